#pragma once

#include "patterns/Element.h"
#include "patterns/RecordNotes.h"
#include "platform/Barcode.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

// The parts of a contact card (vCard 3.0) that a barcode can be composed of.
enum class TContactPart : uint8_t { Name, Organisation, Title, Phone, Mobile, Email, Web, Address };
constexpr size_t kContactParts = 8;
using TContactParts = std::array<QString, kContactParts>;

// A barcode's values (see TElementValues).
struct TBarcodeValues {
    TSymbology symbology_ = TSymbology::QrCode;
    // What the code holds as the user wrote it; with fields_, a text with fields ("{Number}",
    // "https://example.org/check/{Id}") expanded for each record and printed item.
    QString data_;
    bool fields_ = false;
    // A contact card composed of its parts instead of data_; each part a text with fields, so that
    // a part is a fixed text or a column.
    bool contactCard_ = false;
    TContactParts contact_;
    // 0: the symbology's default; else a level of TSymbologyInfo::errorLevels.
    int32_t errorLevel_ = 0;
    bool showText_ = true;
    bool quietZones_ = true;
    uint32_t color_ = 0;  // Windows colour values, as texts keep theirs
    uint32_t backColor_ = kWhite;
    bool transparent_ = false;
    bool operator==(const TBarcodeValues &) const = default;

    // The options the symbol is encoded and drawn with.
    TBarcodeOptions Options() const;
    // What the code holds with `values` for a record and item: the contact card composed of its
    // parts with their fields expanded, or the data (with its fields expanded when it has them).
    // The element window asks it of the values it shows, before they are applied.
    QString Expanded(const TTextFields::TValues &values) const;
};

// A barcode or a 2-D code, drawn as vectors by libzint's symbols (TBarcode), turned in quarter
// turns (the element's angle: 0, 90, 180 or 270 degrees).
class TBarcodeElement : public TElement, protected TBarcodeValues {
public:
    // `name` empty: the pattern names it ("Kod1", "Barcode1", ...).
    TBarcodeElement(TPattern *pattern, const QString &name);
    ~TBarcodeElement() override;

    TElementKind Kind() const override { return TElementKind::Barcode; }
    QString ClassName() const override { return QStringLiteral("TBarcodeElement"); }
    TBarcodeElement *AsBarcode() override { return this; }
    using TElement::AsBarcode;
    TElementProperties Properties() const override;
    const TBarcodeValues &BarcodeValues() const { return *this; }

    TSymbology Symbology() const { return symbology_; }
    const QString &Data() const { return data_; }
    bool HasFields() const { return fields_; }
    bool IsContactCard() const { return contactCard_; }
    const QString &ContactPart(TContactPart part) const { return contact_[static_cast<size_t>(part)]; }
    const TContactParts &ContactParts() const { return contact_; }
    int32_t ErrorLevel() const { return errorLevel_; }
    bool ShowText() const { return showText_; }
    bool QuietZones() const { return quietZones_; }
    uint32_t Color() const { return color_; }
    uint32_t BackColor() const { return backColor_; }
    bool Transparent() const { return transparent_; }
    using TBarcodeValues::Options;

    // Each setter shows the code for the pattern's current record at once.
    void SetSymbology(TSymbology symbology);
    void SetData(const QString &data);
    void SetHasFields(bool on);
    void SetContactCard(bool on);
    void SetContactPart(TContactPart part, const QString &text);
    // Held to the symbology's levels (0 when it has none).
    void SetErrorLevel(int32_t level);
    void SetShowText(bool show);
    void SetQuietZones(bool on);
    void SetColor(uint32_t color);
    void SetBackColor(uint32_t color);
    void SetTransparent(bool transparent);
    // Taken to the nearest quarter turn.
    void SetAngle(int32_t angle) override;

    // What the code holds for the current record and item: the data with its fields expanded, or
    // the contact card composed of its parts.
    const QString &ShownData() const { return shownData_; }
    // Shows the fields expanded with `values` (the pattern calls it as it moves between records and
    // printed items; not a change of the design).
    bool ShowsFields() const override { return fields_ || contactCard_; }
    void ShowFields(const TTextFields::TValues &values) override;
    // What the code would hold with `values`, without showing it.
    using TBarcodeValues::Expanded;
    // The symbol of the shown data, encoded once for each data and options.
    const TBarcode &Symbol() const;
    // Why the shown data makes no code, in the interface language; empty when it makes one.
    QString ErrorText() const { return ErrorText(Symbol(), symbology_); }
    static QString ErrorText(const TBarcode &symbol, TSymbology symbology);
    // The columns the fields name (see TTextFields::ColumnNames).
    QStringList FieldColumns(const std::function<bool(const QString &)> &hasColumn) const override;

    // Puts back what the undo history kept (see TElement::RestoreValues).
    void Restore(uint64_t id, const TElementValues &values, const TBarcodeValues &barcodeValues);

    // The value box edits the data (a contact card only in the element window).
    QString ValueText() const override { return contactCard_ ? shownData_ : data_; }
    bool ValueEditable() const override { return !contactCard_; }
    void SetValueText(const QString &text) { SetData(text); }
    // The code, or where the data makes none, a crossed box with the reason: never a code that
    // scans as something else.
    void Draw(QPainter &painter, const QRect &deviceRect, const TDeviceMapping &mapping) const override;

    // The contact card (vCard 3.0) of parts already expanded; empty parts are left out.
    static QString ComposeContactCard(const TContactParts &parts);

private:
    // Shows the code for the pattern's current record and item, and tells the views.
    void Changed();

    QString shownData_;
    mutable TBarcode symbol_;
    mutable QString symbolData_;
    mutable TBarcodeOptions symbolOptions_;
    mutable bool symbolValid_ = false;
};

// The codes the records of a run cannot make (see WalkRunRecords): one note a barcode and reason
// ("Code1: EAN-13 takes digits only"), with the records, in order of first record. The running
// number counts the walked records.
std::vector<TRecordNote> BadRecordBarcodes(TPattern &pattern, const TRecordSpans &spans);
// What a message says of them, one line a note (see RecordNoteLines).
QStringList BadRecordBarcodeLines(const std::vector<TRecordNote> &bad);
