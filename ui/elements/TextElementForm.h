#pragma once

#include "ui/elements/ElementPropertiesForm.h"

#include <QStringList>

#include <cstdint>

class QCheckBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
class TColorButton;
class TFieldMenuButton;
class TTextElement;

// The property window of a text element: beside the shared rows, the font, its size and styles, the
// alignment, the text and background colours, the rotation, shrinking to fit with its smallest size,
// and the text itself; the size box shows the design size, whatever size a record's text is drawn at.
// The text box previews the chosen font and styles; the element changes on Apply or OK. Below the
// text, "Insert field" offers the columns of the design's data, the running number and the date of
// printing; the text then holds fields (a check box the user may clear to print braces as written).
class TTextElementForm : public TElementPropertiesForm {
    Q_OBJECT
public:
    explicit TTextElementForm(QWidget *parent = nullptr);

    TTextElement *TextElement() const;
    // The entries of the size list (the main window's).
    void SetFontSizes(const QStringList &sizes);
    // The colours Apply gives the element (0x00BBGGRR).
    uint32_t ChosenTextColor() const;
    uint32_t ChosenBackColor() const;

protected:
    bool IsOwnKind(const TElement *element) const override;
    void LoadOwnFields() override;
    void ApplyOwnFields() override;
    // Rounded to the nearest whole millimetre.
    float WholeMillimetres(double value) const override;

private:
    void AlignmentClicked(QToolButton *pressed);
    void FontSizeEdited(const QString &text);
    // The text box shows the chosen font and styles.
    void PreviewFont();
    void EnableAlignment(bool enabled);
    void InsertField(const QString &field);

    QComboBox *cbFont = nullptr;
    QComboBox *cbFontSize = nullptr;
    QToolButton *bBold = nullptr, *bItalic = nullptr, *bUnderLine = nullptr;
    QToolButton *bHAllLeft = nullptr, *bHAllCenter = nullptr, *bHAllRight = nullptr;
    TColorButton *bTextColor = nullptr, *bTextBColor = nullptr;
    QLabel *RotateAngle = nullptr;
    QSpinBox *seAngle = nullptr;
    QCheckBox *cbShrinkToFit = nullptr;
    QLabel *MinFontSizeLabel = nullptr;
    QDoubleSpinBox *seMinFontSize = nullptr;
    QPlainTextEdit *ElementValue = nullptr;
    TFieldMenuButton *bInsertField = nullptr;
    QCheckBox *cbFields = nullptr;
    QCheckBox *cbDropEmptyLines = nullptr;
};

// Opens the window for a text element, or turns the open one to it (its edits not applied are lost).
// `fontSizes` fills the size list of a new window. Without an element: EError with the language's
// program-error text. A window that fails to open is dropped without a word.
void TextElementDialog(TTextElement *element, const QStringList &fontSizes = {}, QWidget *parent = nullptr);
// The open text element window, or none.
TTextElementForm *TextElementForm();
