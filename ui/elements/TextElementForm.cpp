/*
 * Builds and runs the property window of a text element. The constructor lays out four parts: the
 * format row, the rotation and shrink row, the text box, and the field row. LoadOwnFields copies
 * the element into these controls, and ApplyOwnFields writes them back, then shows the values the
 * element settled on. Between those two calls, the signals only preview the font in the text box,
 * keep at most one alignment down, and keep the size field numeric. One window at most is kept in
 * theTextForm, which TextElementDialog opens or reuses and TextElementForm returns.
 */
#include "ui/elements/TextElementForm.h"

#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "platform/Units.h"
#include "settings/LanguageStrings.h"
#include "ui/elements/ColorButton.h"
#include "ui/elements/FieldMenuButton.h"
#include "ui/elements/MemoEditForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

// The buttons' pictures live in the program's resources, which a static library must ask for (once).
static void InitFormResources() {
    // Function-local, so repeated form constructions initialise the resources only on the first
    // call.
    static bool done = false;
    if (done) return;
    done = true;
    Q_INIT_RESOURCE(tessara);
}

namespace {

// A QPointer, so it reads null once the window is destroyed, and a later dialog then builds a new
// one.
QPointer<TElementPropertiesForm> theTextForm;

QToolButton *ToolButton(QWidget *parent, const char *name, const char *hintKey, const char *icon, bool checkable) {
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(LangString(QLatin1String(hintKey)));
    // An empty icon name leaves the button without a picture.
    if (*icon) button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    return button;
}

// The number of a font-size text; none unless the whole text is a whole number.
std::optional<int> WholeNumber(const QString &text) {
    bool whole = false;
    // "12" gives 12; "12.5", "abc" and "" all fail the conversion and give no value.
    const int value = text.toInt(&whole);
    if (!whole) return std::nullopt;
    return value;
}

// A list that also takes typed text, which it does not add to its entries.
QComboBox *TypedList(QWidget *parent, const char *name, const char *hintKey, int width) {
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setToolTip(LangString(QLatin1String(hintKey)));
    list->setEditable(true);
    // Typed text stays as the edit text only and never becomes an entry.
    list->setInsertPolicy(QComboBox::NoInsert);
    // Measured in characters, not pixels.
    list->setMinimumContentsLength(width);
    return list;
}

}  // namespace

TTextElementForm::TTextElementForm(QWidget *parent)
    : TElementPropertiesForm(parent, QStringLiteral("TextElementForm"), QStringLiteral("rsText")) {
    InitFormResources();

    auto *format = new QHBoxLayout;
    // A design may name a font this system lacks: the name stays as it is unless the user picks one.
    cbFont = TypedList(this, "cbFont", "rsFont", 14);
    // Font and style changes only preview in the text box; the element is changed on Apply.
    connect(cbFont, &QComboBox::currentTextChanged, this, &TTextElementForm::PreviewFont);
    cbFontSize = TypedList(this, "cbFontSize", "rsFontSize", 3);
    // Reacts to every keystroke, including partly typed text.
    connect(cbFontSize, &QComboBox::editTextChanged, this, &TTextElementForm::FontSizeEdited);
    format->addWidget(cbFont, 1);
    format->addWidget(cbFontSize);

    bBold = ToolButton(this, "bBold", "rsBold", "bold", true);
    bItalic = ToolButton(this, "bItalic", "rsItalic", "italic", true);
    bUnderLine = ToolButton(this, "bUnderLine", "rsUnderline", "underline", true);
    for (QToolButton *b : {bBold, bItalic, bUnderLine}) {
        connect(b, &QToolButton::toggled, this, &TTextElementForm::PreviewFont);
        format->addWidget(b);
    }
    format->addSpacing(6);
    bHAllLeft = ToolButton(this, "bHAllLeft", "rsLeft", "align-left", true);
    bHAllCenter = ToolButton(this, "bHAllCenter", "rsCentered", "align-center", true);
    bHAllRight = ToolButton(this, "bHAllRight", "rsRight", "align-right", true);
    for (QToolButton *b : {bHAllLeft, bHAllCenter, bHAllRight}) {
        // Clicks, not toggles, are handled, so unchecking the other buttons from code does not
        // call back in.
        connect(b, &QToolButton::clicked, this, [this, b] { AlignmentClicked(b); });
        format->addWidget(b);
    }
    format->addSpacing(6);
    bTextColor = new TColorButton(this, "bTextColor", "rsTextColor", true);
    bTextBColor = new TColorButton(this, "bTextBColor", "rsTextBColor", false);
    format->addWidget(bTextColor);
    format->addWidget(bTextBColor);
    Body()->addLayout(format);

    auto *angleRow = new QHBoxLayout;
    RotateAngle = new QLabel(LangString(QStringLiteral("rsRotateAngle")), this);
    RotateAngle->setObjectName(QStringLiteral("RotateAngle"));
    seAngle = new QSpinBox(this);
    seAngle->setObjectName(QStringLiteral("seAngle"));
    // The element brings any angle into 0 to 360; a step back from 0 gives 359 at once.
    seAngle->setRange(-360, 720);
    seAngle->setWrapping(false);
    RotateAngle->setBuddy(seAngle);
    angleRow->addWidget(RotateAngle);
    angleRow->addWidget(seAngle);
    angleRow->addStretch(1);
    cbShrinkToFit = new QCheckBox(LangString(QStringLiteral("rsShrinkToFit")), this);
    cbShrinkToFit->setObjectName(QStringLiteral("cbShrinkToFit"));
    cbShrinkToFit->setToolTip(LangString(QStringLiteral("rsShrinkToFitHint")));
    MinFontSizeLabel = new QLabel(LangString(QStringLiteral("rsMinFontSize")), this);
    MinFontSizeLabel->setObjectName(QStringLiteral("MinFontSizeLabel"));
    // Its value is written to the element and then read back on Apply.
    seMinFontSize = new QDoubleSpinBox(this);
    seMinFontSize->setObjectName(QStringLiteral("seMinFontSize"));
    // Half points, as the element keeps them.
    seMinFontSize->setDecimals(1);
    seMinFontSize->setSingleStep(0.5);
    seMinFontSize->setRange(1, 1000);
    MinFontSizeLabel->setBuddy(seMinFontSize);
    const auto enableMinimum = [this](bool on) {
        MinFontSizeLabel->setEnabled(on);
        seMinFontSize->setEnabled(on);
    };
    connect(cbShrinkToFit, &QCheckBox::toggled, this, enableMinimum);
    // Starts disabled. LoadOwnFields then checks the box only for an element that shrinks to fit,
    // and that change enables the minimum.
    enableMinimum(false);
    angleRow->addWidget(cbShrinkToFit);
    angleRow->addWidget(MinFontSizeLabel);
    angleRow->addWidget(seMinFontSize);
    Body()->addLayout(angleRow);

    Body()->addWidget(ValueLabel());
    ElementValue = new QPlainTextEdit(this);
    ElementValue->setObjectName(QStringLiteral("ElementValue"));
    ElementValue->setLineWrapMode(QPlainTextEdit::NoWrap);
    ElementValue->setMinimumSize(360, 120);
    // Passes the text box to the base form.
    SetValueField(ElementValue);
    Body()->addWidget(ElementValue, 1);

    auto *fieldsRow = new QHBoxLayout;
    // The first callback supplies the element the field menu is built for; the second receives the
    // chosen field text.
    bInsertField = new TFieldMenuButton(
        this, QStringLiteral("bInsertField"), QStringLiteral("mInsertField"), [this] { return Element(); },
        [this](const QString &field) { InsertField(field); });
    bInsertField->setText(LangString(QStringLiteral("rsInsertField")));
    bInsertField->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cbFields = new QCheckBox(LangString(QStringLiteral("rsTextHasFields")), this);
    cbFields->setObjectName(QStringLiteral("cbFields"));
    cbFields->setToolTip(LangString(QStringLiteral("rsTextHasFieldsHint")));
    cbDropEmptyLines = new QCheckBox(LangString(QStringLiteral("rsDropEmptyLines")), this);
    cbDropEmptyLines->setObjectName(QStringLiteral("cbDropEmptyLines"));
    cbDropEmptyLines->setToolTip(LangString(QStringLiteral("rsDropEmptyLinesHint")));
    // Enabled only while the text holds fields.
    cbDropEmptyLines->setEnabled(false);
    connect(cbFields, &QCheckBox::toggled, cbDropEmptyLines, &QWidget::setEnabled);
    fieldsRow->addWidget(bInsertField);
    fieldsRow->addWidget(cbFields);
    fieldsRow->addWidget(cbDropEmptyLines);
    fieldsRow->addStretch(1);
    Body()->addLayout(fieldsRow);

    // Filled last, after every connection is made.
    cbFont->addItems(QFontDatabase::families());
    bTextBColor->SetColor(kWhite);
}

uint32_t TTextElementForm::ChosenTextColor() const { return bTextColor->Color(); }

uint32_t TTextElementForm::ChosenBackColor() const { return bTextBColor->Color(); }

TTextElement *TTextElementForm::TextElement() const { return dynamic_cast<TTextElement *>(Element()); }

void TTextElementForm::SetFontSizes(const QStringList &sizes) {
    const QString shown = cbFontSize->currentText();
    // clear() also empties an editable list's edit text, so the shown size is saved first and put
    // back afterwards.
    cbFontSize->clear();
    cbFontSize->addItems(sizes);
    cbFontSize->setEditText(shown);
}

bool TTextElementForm::IsOwnKind(const TElement *element) const { return dynamic_cast<const TTextElement *>(element); }

// Passes the value through RoundHalfEven and narrows it to float.
float TTextElementForm::WholeMillimetres(double value) const { return static_cast<float>(RoundHalfEven(value)); }

void TTextElementForm::LoadOwnFields() {
    const TTextElement *t = TextElement();
    if (!t) return;
    // A text with fields shows them as written: that is what the user edits.
    ElementValue->setPlainText(LineBreaks::ToLf(t->ValueText()));
    cbFields->setChecked(t->HasFields());
    cbDropEmptyLines->setChecked(t->DropEmptyLines());
    // Set directly, because setChecked emits no toggled signal when the box already has that
    // state.
    cbDropEmptyLines->setEnabled(t->HasFields());
    // The element's font name is shown even when it is not among the system's families.
    cbFont->setEditText(t->FontName());
    cbFontSize->setEditText(QString::number(t->FontSize()));
    bBold->setChecked(t->FontStyles() & fsBold);
    bItalic->setChecked(t->FontStyles() & fsItalic);
    bUnderLine->setChecked(t->FontStyles() & fsUnderline);
    bHAllCenter->setChecked(t->Alignment() == taCenter);
    bHAllLeft->setChecked(t->Alignment() == taLeftJustify);
    bHAllRight->setChecked(t->Alignment() == taRightJustify);
    bTextColor->SetColor(t->TextColor());
    bTextBColor->SetColor(t->TextBColor());
    seAngle->setValue(t->Angle());
    // Alignment buttons are enabled only for text at angle 0.
    EnableAlignment(t->Angle() == 0);
    cbShrinkToFit->setChecked(t->ShrinkToFit());
    seMinFontSize->setValue(t->MinFontSize());
    // Called explicitly, since loading may leave every font control's state unchanged and so emit
    // nothing.
    PreviewFont();
}

void TTextElementForm::ApplyOwnFields() {
    TTextElement *t = TextElement();
    if (!t) return;
    // The text box uses bare LF; the element receives CR LF.
    const QString value = LineBreaks::ToCrLf(ElementValue->toPlainText());
    // An empty text has no fields to show.
    if (cbFields->isChecked() && !value.isEmpty()) {
        t->SetDropEmptyLines(cbDropEmptyLines->isChecked());
        t->SetFieldText(value);
        t->SetHasFields(true);
    } else {
        t->SetHasFields(false);
        t->SetValueText(value);
    }
    // The name is written only when it differs, so a font the system lacks survives an Apply that
    // did not touch it.
    if (cbFont->currentText() != t->FontName()) t->SetFontName(cbFont->currentText());
    const std::optional<int> size = WholeNumber(cbFontSize->currentText());
    // A size that is not a whole number is skipped, and the element keeps its size.
    if (size && *size != t->FontSize()) t->SetFontSize(*size);
    t->SetAngle(seAngle->value());
    t->SetShrinkToFit(cbShrinkToFit->isChecked());
    t->SetMinFontSize(seMinFontSize->value());
    // Read back so the box shows the minimum the element actually kept.
    seMinFontSize->setValue(t->MinFontSize());
    const bool rotated = t->Angle() != 0;
    // Shows the angle the element kept: a value of -90 in the box would come back as 270.
    seAngle->setValue(t->Angle());
    // Starts from the element's styles, so bits other than bold, italic and underline are carried
    // over unchanged.
    TFontStyles styles = t->FontStyles();
    const std::pair<QToolButton *, TFontStyle> bits[] = {
        {bBold, fsBold}, {bItalic, fsItalic}, {bUnderLine, fsUnderline}};
    for (const auto &[button, bit] : bits)
        styles = static_cast<TFontStyles>(button->isChecked() ? (styles | bit) : (styles & ~bit));
    t->SetFontStyles(styles);
    t->SetTextColor(bTextColor->Color());
    t->SetTextBColor(bTextBColor->Color());
    // Uses the angle as the element stored it, so 360 in the box, if the element stores it as 0,
    // re-enables alignment.
    EnableAlignment(!rotated);
    // With no button down, the element's alignment is left unchanged.
    if (bHAllCenter->isChecked())
        t->SetAlignment(taCenter);
    else if (bHAllLeft->isChecked())
        t->SetAlignment(taLeftJustify);
    else if (bHAllRight->isChecked())
        t->SetAlignment(taRightJustify);
}

// The buttons are checkable, so a click on the button already down releases it, and none is down.
void TTextElementForm::AlignmentClicked(QToolButton *pressed) {
    // At most one alignment is down; releasing the one down leaves the element's as it is.
    for (QToolButton *b : {bHAllLeft, bHAllCenter, bHAllRight})
        if (b != pressed) b->setChecked(false);
}

void TTextElementForm::FontSizeEdited(const QString &text) {
    // An emptied field is being typed into; anything else must be a whole number.
    if (text.isEmpty() || !TextElement()) return;
    // Any typed text that is not a whole number puts the element's size back, not the previous
    // text; "1a" becomes the element's size.
    if (!WholeNumber(text)) cbFontSize->setEditText(QString::number(TextElement()->FontSize()));
}

void TTextElementForm::PreviewFont() {
    // Starting from the box's own font keeps its point size: only the family and styles follow the
    // controls.
    QFont font = ElementValue->font();
    // An empty font field keeps the current family.
    if (!cbFont->currentText().isEmpty()) font.setFamily(cbFont->currentText());
    font.setBold(bBold->isChecked());
    font.setItalic(bItalic->isChecked());
    font.setUnderline(bUnderLine->isChecked());
    ElementValue->setFont(font);
}

void TTextElementForm::EnableAlignment(bool enabled) {
    for (QToolButton *b : {bHAllLeft, bHAllCenter, bHAllRight}) b->setEnabled(enabled);
}

void TTextElementForm::InsertField(const QString &field) {
    // Inserts at the cursor and replaces any selection.
    ElementValue->insertPlainText(field);
    ElementValue->setFocus();
    // A text with an inserted field is marked as holding fields, which also enables
    // cbDropEmptyLines.
    cbFields->setChecked(true);
}

TTextElementForm *TextElementForm() {
    // The cast gives null when no window is open or the open one is not a text form.
    return qobject_cast<TTextElementForm *>(TElementPropertiesForm::OpenIn(theTextForm));
}

void TextElementDialog(TTextElement *element, const QStringList &fontSizes, QWidget *parent) {
    // The factory builds a window and fills its size list from fontSizes; Open decides whether it
    // is called.
    TElementPropertiesForm::Open(theTextForm, element, [&] {
        auto *form = new TTextElementForm(parent);
        form->SetFontSizes(fontSizes);
        return form;
    });
}
