#pragma once

#include "patterns/BarcodeElement.h"
#include "ui/elements/ElementPropertiesForm.h"

#include <array>

class QCheckBox;
class QPlainTextEdit;
class TColorButton;
class TFieldMenuButton;

// The property window of a barcode: beside the shared rows, the symbology, its error correction
// (shown only for the symbologies that let the user choose), the text under a linear code, the
// quiet zones, the colours of the code and its background (or none), the quarter turn, and what the
// code holds: the data, with an "Insert field" menu as the text window has and the check box of a
// text with fields, or a contact card composed of its parts, each a fixed text or fields with an
// insert menu of its own. A contact card is a 2-D code: turning it on makes a linear code a QR Code,
// and choosing a linear code turns it off. As the user types, the message line under the data says
// why the data (with its fields expanded for the current record) makes no code, in red, or for a
// linear code the text it reads with its check digit; a small picture shows the code. The element
// changes on Apply or OK.
class TBarcodeElementForm : public TElementPropertiesForm {
    Q_OBJECT
public:
    explicit TBarcodeElementForm(QWidget *parent = nullptr);

    TBarcodeElement *BarcodeElement() const;
    // The values Apply gives the element (the shared ones left as the element has them).
    TBarcodeValues ChosenValues() const;
    // The message line: why the chosen data makes no code (`error`), or what a code reads.
    QString Message() const;
    bool MessageIsError() const { return messageIsError_; }

protected:
    bool IsOwnKind(const TElement *element) const override;
    void LoadOwnFields() override;
    void ApplyOwnFields() override;
    // To a hundredth of a millimetre: a code's size is printed to the dot, and the fields show as
    // much.
    float WholeMillimetres(double value) const override;

private:
    TSymbology ChosenSymbology() const;
    void SymbologyChosen();
    void ContactCardToggled(bool on);
    // The error correction levels of the chosen symbology, `level` chosen (0: its default).
    void FillErrorLevels(int level);
    // Which rows show and which are enabled, for the symbology and the mode chosen.
    void ShowRows();
    // The message line and the picture of the code, for what the window shows now.
    void ShowCode();
    void InsertField(const QString &field);
    QString PartText(size_t part) const;
    void SetPartText(size_t part, const QString &text);

    bool loading_ = false;
    bool messageIsError_ = false;

    QLabel *lSymbology = nullptr;
    QComboBox *cbSymbology = nullptr;
    QLabel *lErrorLevel = nullptr;
    QComboBox *cbErrorLevel = nullptr;
    QCheckBox *cbShowText = nullptr;
    QCheckBox *cbQuietZones = nullptr;
    TColorButton *bBarColor = nullptr, *bBackColor = nullptr;
    QCheckBox *cbTransparent = nullptr;
    QLabel *RotateAngle = nullptr;
    QComboBox *cbAngle = nullptr;
    QCheckBox *cbContactCard = nullptr;
    QWidget *wData = nullptr;
    QPlainTextEdit *ElementValue = nullptr;
    TFieldMenuButton *bInsertField = nullptr;
    QCheckBox *cbFields = nullptr;
    QWidget *wContact = nullptr;
    // One line per part of the contact card; the address may have several lines.
    std::array<QLineEdit *, kContactParts> eContact{};
    QPlainTextEdit *eContactAddress = nullptr;
    QLabel *lMessage = nullptr;
    QLabel *lPreview = nullptr;
};

// Opens the window for a barcode, or turns the open one to it, as TextElementDialog does.
void BarcodeElementDialog(TBarcodeElement *element, QWidget *parent = nullptr);
// The open barcode window, or none.
TBarcodeElementForm *BarcodeElementForm();
