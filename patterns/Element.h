#pragma once

#include "patterns/ElementProperties.h"
#include "patterns/TextFields.h"
#include "platform/Errors.h"
#include "platform/Units.h"

#include <QPointF>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;
class TPicture;
class TPattern;
class TTextElement;
class TGraphElement;
class TBarcodeElement;

// The kinds of element, as the pattern makes them (TPattern::MakeElement).
enum class TElementKind : uint8_t { Text, Graph, Barcode };

// A name that another element of the pattern already has.
class EElemName : public EError {
public:
    using EError::EError;
};

// An element's values, one struct per kind (this one every kind has), apart from its on-screen
// parts: the undo history copies, compares and puts them back whole, so a member added here is
// undone with the rest; the kind's table of file properties (Properties()) says which of them its
// design file section holds and how. The element derives from its structs, so its own code reads
// the members as its own.
struct TElementValues {
    QString name_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int32_t angle_ = 0;
    bool operator==(const TElementValues &) const = default;
};

// Something placed on a pattern: a text or a picture, with a unique name and a rectangle in
// millimetres from the pattern's top-left corner. Elements are made by the pattern (AddElement),
// which owns them; an element joins the pattern's list when made and leaves it when destroyed.
class TElement : protected TElementValues {
public:
    virtual ~TElement();
    TElement(const TElement &) = delete;
    TElement &operator=(const TElement &) = delete;

    TPattern *Pattern() const { return pattern_; }
    // Which element this is, for as long as the pattern is open (not kept in files).
    uint64_t Id() const { return id_; }
    const QString &Name() const { return name_; }
    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    int32_t Angle() const { return angle_; }
    const TElementValues &Values() const { return *this; }
    // The element as a text, a picture or a barcode, or null. Cheaper than a dynamic_cast, which walks the
    // kinds' several bases by name; the undo history asks it of every element at every step.
    virtual TTextElement *AsText() { return nullptr; }
    virtual TGraphElement *AsGraph() { return nullptr; }
    virtual TBarcodeElement *AsBarcode() { return nullptr; }
    const TTextElement *AsText() const { return const_cast<TElement *>(this)->AsText(); }
    const TGraphElement *AsGraph() const { return const_cast<TElement *>(this)->AsGraph(); }
    const TBarcodeElement *AsBarcode() const { return const_cast<TElement *>(this)->AsBarcode(); }

    virtual TElementKind Kind() const = 0;
    // The class name written to pattern files.
    virtual QString ClassName() const = 0;
    // The kind's properties in its design file section after the rectangle and the class name
    // (none of its own for a kind that has only the rectangle).
    virtual TElementProperties Properties() const { return {}; }

    // The naming rule. A name is its element's file section and the column of its text in the
    // records, so it must read back from the file as it was written: the blanks at its ends and
    // "PatternElement_" are taken off; EElemName is raised for a name left empty or holding "[",
    // "]", a control character or "#NEWLINE", and for one another element has (letter case ignored:
    // file sections ignore it).
    virtual void SetName(const QString &name);
    // The name as the rule takes it (the blanks and "PatternElement_" taken off), and whether a file
    // keeps that name apart and whole.
    static QString RuleName(const QString &name);
    static bool NameFitsFile(const QString &ruleName);
    // A name a file gave, made one the rule accepts: brackets become parentheses, control
    // characters and the "#" of "#NEWLINE" go; empty when nothing is left.
    static QString FileNameMended(const QString &name);
    virtual void SetAngle(int32_t angle);
    // Clamps the rectangle to the pattern and stores it.
    virtual void SetBounds(float left, float top, float width, float height);
    // Whether what the element shows holds fields (TTextFields) to expand for each record and item,
    // and shows them expanded with `values` (not a change of the design).
    virtual bool ShowsFields() const { return false; }
    virtual void ShowFields(const TTextFields::TValues & /*values*/) {}
    // The columns its fields name (see TTextFields::ColumnNames); none for an element without fields.
    virtual QStringList FieldColumns(const std::function<bool(const QString &)> & /*hasColumn*/) const { return {}; }
    // The value shown in the main window's value box, and whether it can be edited there.
    virtual QString ValueText() const = 0;
    virtual bool ValueEditable() const = 0;

    // The element's rectangle on a device, for a copy whose top-left corner is at `position` mm.
    QRect GetDeviceRect(const TDeviceMapping &mapping, QPointF position) const;
    // Draws the element into its rectangle on a device (the one renderer of the editor's controls,
    // previews, printer pages and PDF files); DrawAt finds the rectangle of a copy first.
    virtual void Draw(QPainter &painter, const QRect &deviceRect, const TDeviceMapping &mapping) const = 0;
    void DrawAt(QPainter &painter, const TDeviceMapping &mapping, QPointF position) const;

    // The rectangle in panel pixels at a zoom.
    QRect ScreenRect(int zoom) const;

protected:
    TElement(TPattern *pattern, const QString &name);
    // The naming rule without the hint and field side effects of the subclasses.
    void ApplyNameRule(const QString &name);
    // The derived constructor's last step: the element is whole, and the pattern's observers hear
    // of it.
    void Joined();
    // Tells the pattern's observers that the element is to be read again.
    void NotifyChanged() const;
    void SetChanged();
    // Puts back what the undo history kept, as it is: the values were valid when kept, so none of
    // the setters' checks and side effects (names, record fields, messages) apply. The kinds put
    // back their own values, then call NotifyChanged.
    void RestoreValues(uint64_t id, const TElementValues &values);

    TPattern *pattern_;
    uint64_t id_;
};

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
using TFontStyles = uint8_t;

enum TTextAlignment : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum TTextLayout : uint8_t { tlTop = 0, tlCenter = 1, tlBottom = 2 };

constexpr uint32_t kWhite = 0xFFFFFF;

// The smallest size a new text shrinks to, in points.
constexpr double kDefaultMinFontSize = 6;

// A text's values besides its text, which a record may hold (see TElementValues).
struct TTextValues {
    QString fontName_;
    int32_t fontSize_ = 16;
    uint32_t textColor_ = 0;
    uint32_t textBColor_ = kWhite;
    TFontStyles fontStyles_ = 0;
    TTextAlignment alignment_ = taCenter;
    TTextLayout layout_ = tlCenter;
    QString dataColumn_;
    // A text that does not fit its box at fontSize_ is drawn at the largest size that fits, in
    // steps of half a point, but not below minFontSize_.
    bool shrinkToFit_ = false;
    double minFontSize_ = kDefaultMinFontSize;
    // A text with fields ("Dear {Title} {Surname},"): what the user wrote, which the shown text
    // expands for the current record. Only with `fields_`, so that the braces of a text written
    // before fields existed keep meaning themselves.
    QString fieldText_;
    bool fields_ = false;
    // A line whose fields are all empty is left out (an address without its second line).
    bool dropEmptyLines_ = false;
    // How a date of the data column shows (FormatFieldDate); empty: the column's value as it is.
    QString dateFormat_;
    bool operator==(const TTextValues &) const = default;
};

// A text in a font, colours, alignment and rotation, possibly filled from a data record.
class TTextElement : public TElement, protected TTextValues {
public:
    // `name` empty: the pattern names it ("Tekst1", "Tekst2", ...).
    TTextElement(TPattern *pattern, const QString &name);
    ~TTextElement() override;

    TElementKind Kind() const override { return TElementKind::Text; }
    QString ClassName() const override { return QStringLiteral("TTextElement"); }
    TTextElement *AsText() override { return this; }
    using TElement::AsText;
    const QString &FontName() const { return fontName_; }
    int32_t FontSize() const { return fontSize_; }
    const QString &Text() const { return text_; }
    uint32_t TextColor() const { return textColor_; }
    uint32_t TextBColor() const { return textBColor_; }
    TFontStyles FontStyles() const { return fontStyles_; }
    TTextAlignment Alignment() const { return alignment_; }
    TTextLayout Layout() const { return layout_; }
    const QString &DataColumn() const { return dataColumn_; }
    bool ShrinkToFit() const { return shrinkToFit_; }
    double MinFontSize() const { return minFontSize_; }
    // The size in points the text is drawn at, on every device alike: FontSize, or for a text
    // that shrinks to fit, the size its shown text fits at (see TextFitting).
    double ShownFontSize() const;
    // Whether the text holds fields, which the shown text (Text()) expands; see TTextFields.
    bool HasFields() const { return fields_; }
    // The text with its fields as written.
    const QString &FieldText() const { return fieldText_; }
    bool DropEmptyLines() const { return dropEmptyLines_; }
    const QString &DateFormat() const { return dateFormat_; }
    bool Transparent() const { return textBColor_ == kWhite; }
    const TTextValues &TextValues() const { return *this; }
    TElementProperties Properties() const override;

    void SetName(const QString &name) override;
    void SetAngle(int32_t angle) override;
    void SetFontName(const QString &fontName);
    void SetFontSize(int32_t size);
    // Also writes the text into the current record's field of the element's name.
    void SetText(const QString &text);
    void SetTextColor(uint32_t color);
    void SetTextBColor(uint32_t color);
    void SetFontStyles(TFontStyles styles);
    void SetAlignment(TTextAlignment alignment);
    void SetLayout(TTextLayout layout);
    void SetShrinkToFit(bool shrink);
    // Rounded to half a point, at least 1 point.
    void SetMinFontSize(double size);
    // Only stored: binding a column is not a change of the design.
    void SetDataColumn(const QString &column) { dataColumn_ = column; }
    // The fields' setters show the text expanded for the pattern's current record at once.
    void SetHasFields(bool on);
    void SetFieldText(const QString &text);
    void SetDropEmptyLines(bool drop);
    // The value box's text, typed: the text with its fields when it has them (so that editing the
    // value never loses them), else the text itself.
    void SetValueText(const QString &text);
    bool ShowsFields() const override { return fields_; }
    // Shows the fields expanded with `values` (nothing for a text without fields).
    void ShowFields(const TTextFields::TValues &values) override;
    // The text with its fields expanded with `values`.
    QString Expanded(const TTextFields::TValues &values) const;
    // The columns the fields name (see TTextFields::ColumnNames); none for a text without fields.
    QStringList FieldColumns(const std::function<bool(const QString &)> &hasColumn) const override;
    // The form a date of the data column takes in the text (see TPattern::ColumnText).
    void SetDateFormat(const QString &format);
    // Puts back what the undo history kept (see TElement::RestoreValues); `text` null when the text
    // shows a record's value, which the records put back.
    void Restore(uint64_t id, const TElementValues &values, const TTextValues &textValues, const QString *text);
    // Puts back a text shown from the data as it was, without writing it into the record.
    void RestoreText(const QString &text);

    QString ValueText() const override { return fields_ ? fieldText_ : text_; }
    bool ValueEditable() const override { return true; }
    void Draw(QPainter &painter, const QRect &deviceRect, const TDeviceMapping &mapping) const override;

    // "Arial" when the system has a font of that name (or a metric twin), else empty.
    static QString DefaultFontName();

private:
    // The fields of fieldText_, parsed once per text.
    const TTextFields &ParsedFields() const;

    QString text_;
    bool syncField_ = false;
    mutable QString parsedText_;
    mutable TTextFields parsed_;
};

// A picture's values (see TElementValues).
struct TGraphValues {
    QString fileName_;
    QString storedName_;   // the text of the design file that named the picture
    QString picturePath_;  // where the picture was found; empty for none
    bool stretch_ = true;
    bool center_ = true;
    std::shared_ptr<const TPicture> picture_;
    // The data column whose value names each record's picture; empty: the element's own file.
    QString pictureColumn_;
    bool operator==(const TGraphValues &) const = default;
};

// A picture file shown in the element's rectangle.
class TGraphElement : public TElement, protected TGraphValues {
public:
    TGraphElement(TPattern *pattern, const QString &name);
    ~TGraphElement() override;

    TElementKind Kind() const override { return TElementKind::Graph; }
    QString ClassName() const override { return QStringLiteral("TGraphElement"); }
    TGraphElement *AsGraph() override { return this; }
    using TElement::AsGraph;
    TElementProperties Properties() const override;
    const TGraphValues &GraphValues() const { return *this; }
    // The picture file the element names (empty: none).
    const QString &FileName() const { return fileName_; }
    bool Stretch() const { return stretch_; }
    bool Center() const { return center_; }
    // The picture shown: the file's, or the "no file" placeholder when there is no file or the
    // file named is not here. Throws EInputError for a file that is there but does not decode.
    // Bound to a column, it is the current record's picture (see ShowRecordPicture).
    std::shared_ptr<const TPicture> Picture() const;
    // True when the element names a file that was not found: it shows the placeholder, and the
    // name is kept for the file to be written back unchanged.
    bool PictureMissing() const { return !fileName_.isEmpty() && picturePath_.isEmpty(); }
    // The name to write into the design file: the text the file gave while it still means the
    // same file from the design's place, else the path ("$" form inside the application folder).
    QString StoredFileName() const;

    void SetStretch(bool stretch);
    void SetCenter(bool center);
    // The data column that names each record's picture file (empty: none). The element's own file
    // stays what a record that names no picture shows, and what the Windows version prints.
    const QString &PictureColumn() const { return pictureColumn_; }
    void SetPictureColumn(const QString &column);
    // Takes the picture the current record of the pattern's data names, when the element is bound
    // to a column of it; the pattern calls it as it moves between records. A record whose file is
    // not here or does not decode shows the placeholder, without a message: a print run checks
    // the records before it prints (RecordPictures.h).
    void ShowRecordPicture();
    // The current record's picture file as the record names it, and where it was found (empty
    // when not found); both empty when the element shows its own picture.
    const QString &RecordPictureName() const { return recordName_; }
    const QString &RecordPicturePath() const { return recordPath_; }
    // Loads a picture file the user chose (empty: none). A missing file or one that does not decode
    // is reported in a box, and the element keeps its picture; returns whether the picture was taken.
    // The name the design file gave is looked for again instead, and kept when it is still missing.
    bool LoadPicture(const QString &fileName);
    // Takes the picture a design file names: `stored` as the file gives it, `found` the file found
    // for it (empty when none was: the element keeps the name and shows the placeholder). Nothing
    // is reported here; the pattern tells about all missing pictures at once.
    void TakeStoredPicture(const QString &stored, const QString &found);
    // Puts back what the undo history kept (see TElement::RestoreValues).
    void Restore(uint64_t id, const TElementValues &values, const TGraphValues &graphValues);

    // Decodes the picture now, for a pattern that a view begins to show (a shown pattern decodes
    // pictures as they are chosen; see ShowPicture).
    void DecodeForView();
    QString ValueText() const override { return fileName_; }
    bool ValueEditable() const override { return false; }
    void Draw(QPainter &painter, const QRect &deviceRect, const TDeviceMapping &mapping) const override;

private:
    // In a shown pattern the picture is decoded at once and a file that does not decode is
    // reported; otherwise it is decoded when first drawn. Returns false after a report.
    bool ShowPicture(const QString &path);

    // What the current record shows (not undone: the record decides it, as a text's value).
    QString recordName_;
    QString recordPath_;
    // Decoded on first use and held while the record is shown; the loader's cache, bounded,
    // keeps the run's pictures between records.
    mutable std::shared_ptr<const TPicture> recordPicture_;
};
