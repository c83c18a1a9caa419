#include "ui/elements/TextElementForm.h"

#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "platform/Units.h"
#include "settings/LanguageStrings.h"
#include "ui/common/ColorGlyphs.h"
#include "ui/elements/MemoEditForm.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

// The buttons' pictures live in the program's resources, which a static library must ask for (once).
static void InitFormResources() {
    static bool done = false;
    if (done) return;
    done = true;
    Q_INIT_RESOURCE(tessara);
}

namespace {

QPointer<TElementPropertiesForm> theTextForm;

TColorChooser &ColorChooser() {
    static TColorChooser chooser = [](const QColor &initial, const QString &title) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow(), title,
                                                     QColorDialog::DontUseNativeDialog);
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
    return chooser;
}

QToolButton *ToolButton(QWidget *parent, const char *name, const char *hintKey, const char *icon, bool checkable) {
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(LangString(QLatin1String(hintKey)));
    if (*icon) button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    return button;
}

// The number of a font-size text; none unless the whole text is a whole number.
std::optional<int> WholeNumber(const QString &text) {
    bool whole = false;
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
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumContentsLength(width);
    return list;
}

}  // namespace

void SetColorChooser(const TColorChooser &chooser) {
    static const TColorChooser standard = ColorChooser();
    ColorChooser() = chooser ? chooser : standard;
}

TTextElementForm::TTextElementForm(QWidget *parent)
    : TElementPropertiesForm(parent, QStringLiteral("TextElementForm"), QStringLiteral("rsText")) {
    InitFormResources();

    auto *format = new QHBoxLayout;
    // A design may name a font this system lacks: the name stays as it is unless the user picks one.
    cbFont = TypedList(this, "cbFont", "rsFont", 14);
    connect(cbFont, &QComboBox::currentTextChanged, this, &TTextElementForm::PreviewFont);
    cbFontSize = TypedList(this, "cbFontSize", "rsFontSize", 3);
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
        connect(b, &QToolButton::clicked, this, [this, b] { AlignmentClicked(b); });
        format->addWidget(b);
    }
    format->addSpacing(6);
    bTextColor = ToolButton(this, "bTextColor", "rsTextColor", "", false);
    bTextBColor = ToolButton(this, "bTextBColor", "rsTextBColor", "", false);
    connect(bTextColor, &QToolButton::clicked, this, [this] { ChooseColor(true); });
    connect(bTextBColor, &QToolButton::clicked, this, [this] { ChooseColor(false); });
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
    SetValueField(ElementValue);
    Body()->addWidget(ElementValue, 1);

    auto *fieldsRow = new QHBoxLayout;
    bInsertField = new QToolButton(this);
    bInsertField->setObjectName(QStringLiteral("bInsertField"));
    bInsertField->setText(LangString(QStringLiteral("rsInsertField")));
    bInsertField->setPopupMode(QToolButton::InstantPopup);
    bInsertField->setToolButtonStyle(Qt::ToolButtonTextOnly);
    mInsertField = new QMenu(bInsertField);
    mInsertField->setObjectName(QStringLiteral("mInsertField"));
    bInsertField->setMenu(mInsertField);
    // Filled as it opens: the data may have changed since the window opened.
    connect(mInsertField, &QMenu::aboutToShow, this, &TTextElementForm::FillFieldMenu);
    cbFields = new QCheckBox(LangString(QStringLiteral("rsTextHasFields")), this);
    cbFields->setObjectName(QStringLiteral("cbFields"));
    cbFields->setToolTip(LangString(QStringLiteral("rsTextHasFieldsHint")));
    cbDropEmptyLines = new QCheckBox(LangString(QStringLiteral("rsDropEmptyLines")), this);
    cbDropEmptyLines->setObjectName(QStringLiteral("cbDropEmptyLines"));
    cbDropEmptyLines->setToolTip(LangString(QStringLiteral("rsDropEmptyLinesHint")));
    cbDropEmptyLines->setEnabled(false);
    connect(cbFields, &QCheckBox::toggled, cbDropEmptyLines, &QWidget::setEnabled);
    fieldsRow->addWidget(bInsertField);
    fieldsRow->addWidget(cbFields);
    fieldsRow->addWidget(cbDropEmptyLines);
    fieldsRow->addStretch(1);
    Body()->addLayout(fieldsRow);

    cbFont->addItems(QFontDatabase::families());
    SetChosenColors(0, kWhite);
}

TTextElement *TTextElementForm::TextElement() const { return dynamic_cast<TTextElement *>(Element()); }

void TTextElementForm::SetFontSizes(const QStringList &sizes) {
    const QString shown = cbFontSize->currentText();
    cbFontSize->clear();
    cbFontSize->addItems(sizes);
    cbFontSize->setEditText(shown);
}

bool TTextElementForm::IsOwnKind(const TElement *element) const { return dynamic_cast<const TTextElement *>(element); }

float TTextElementForm::WholeMillimetres(double value) const { return static_cast<float>(RoundHalfEven(value)); }

void TTextElementForm::LoadOwnFields() {
    const TTextElement *t = TextElement();
    if (!t) return;
    // A text with fields shows them as written: that is what the user edits.
    ElementValue->setPlainText(LineBreaks::ToLf(t->ValueText()));
    cbFields->setChecked(t->HasFields());
    cbDropEmptyLines->setChecked(t->DropEmptyLines());
    cbDropEmptyLines->setEnabled(t->HasFields());
    cbFont->setEditText(t->FontName());
    cbFontSize->setEditText(QString::number(t->FontSize()));
    bBold->setChecked(t->FontStyles() & fsBold);
    bItalic->setChecked(t->FontStyles() & fsItalic);
    bUnderLine->setChecked(t->FontStyles() & fsUnderline);
    bHAllCenter->setChecked(t->Alignment() == taCenter);
    bHAllLeft->setChecked(t->Alignment() == taLeftJustify);
    bHAllRight->setChecked(t->Alignment() == taRightJustify);
    SetChosenColors(t->TextColor(), t->TextBColor());
    seAngle->setValue(t->Angle());
    EnableAlignment(t->Angle() == 0);
    cbShrinkToFit->setChecked(t->ShrinkToFit());
    seMinFontSize->setValue(t->MinFontSize());
    PreviewFont();
}

void TTextElementForm::ApplyOwnFields() {
    TTextElement *t = TextElement();
    if (!t) return;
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
    if (cbFont->currentText() != t->FontName()) t->SetFontName(cbFont->currentText());
    const std::optional<int> size = WholeNumber(cbFontSize->currentText());
    if (size && *size != t->FontSize()) t->SetFontSize(*size);
    t->SetAngle(seAngle->value());
    t->SetShrinkToFit(cbShrinkToFit->isChecked());
    t->SetMinFontSize(seMinFontSize->value());
    seMinFontSize->setValue(t->MinFontSize());
    const bool rotated = t->Angle() != 0;
    seAngle->setValue(t->Angle());
    TFontStyles styles = t->FontStyles();
    const std::pair<QToolButton *, TFontStyle> bits[] = {
        {bBold, fsBold}, {bItalic, fsItalic}, {bUnderLine, fsUnderline}};
    for (const auto &[button, bit] : bits)
        styles = static_cast<TFontStyles>(button->isChecked() ? (styles | bit) : (styles & ~bit));
    t->SetFontStyles(styles);
    t->SetTextColor(textColor_);
    t->SetTextBColor(backColor_);
    EnableAlignment(!rotated);
    if (bHAllCenter->isChecked())
        t->SetAlignment(taCenter);
    else if (bHAllLeft->isChecked())
        t->SetAlignment(taLeftJustify);
    else if (bHAllRight->isChecked())
        t->SetAlignment(taRightJustify);
}

void TTextElementForm::SetChosenColors(uint32_t textColor, uint32_t backColor) {
    textColor_ = textColor;
    backColor_ = backColor;
    bTextColor->setIcon(ColorGlyphIcon(true, textColor_));
    bTextBColor->setIcon(ColorGlyphIcon(false, backColor_));
}

void TTextElementForm::ChooseColor(bool text) {
    const uint32_t current = text ? textColor_ : backColor_;
    const QString title = LangString(QLatin1String(text ? "rsTextColor" : "rsTextBColor"));
    const std::optional<QColor> chosen = ColorChooser()(QColor::fromRgb(ColorRefToRgb(current)), title);
    if (!chosen) return;
    const uint32_t color = RgbToColorRef(chosen->rgb());
    SetChosenColors(text ? color : textColor_, text ? backColor_ : color);
}

void TTextElementForm::AlignmentClicked(QToolButton *pressed) {
    // At most one alignment is down; releasing the one down leaves the element's as it is.
    for (QToolButton *b : {bHAllLeft, bHAllCenter, bHAllRight})
        if (b != pressed) b->setChecked(false);
}

void TTextElementForm::FontSizeEdited(const QString &text) {
    // An emptied field is being typed into; anything else must be a whole number.
    if (text.isEmpty() || !TextElement()) return;
    if (!WholeNumber(text)) cbFontSize->setEditText(QString::number(TextElement()->FontSize()));
}

void TTextElementForm::PreviewFont() {
    QFont font = ElementValue->font();
    if (!cbFont->currentText().isEmpty()) font.setFamily(cbFont->currentText());
    font.setBold(bBold->isChecked());
    font.setItalic(bItalic->isChecked());
    font.setUnderline(bUnderLine->isChecked());
    ElementValue->setFont(font);
}

void TTextElementForm::EnableAlignment(bool enabled) {
    for (QToolButton *b : {bHAllLeft, bHAllCenter, bHAllRight}) b->setEnabled(enabled);
}

void TTextElementForm::FillFieldMenu() {
    mInsertField->clear();
    const TTextElement *t = TextElement();
    if (!t) return;
    for (const QString &column : t->Pattern()->FieldColumns()) {
        if (column == t->Name()) continue;
        QAction *action = mInsertField->addAction(column);
        action->setObjectName(QStringLiteral("actField_") + column);
        connect(action, &QAction::triggered, this, [this, column] { InsertField(TTextFields::ColumnField(column)); });
    }
    mInsertField->addSeparator();
    QAction *number = mInsertField->addAction(LangString(QStringLiteral("rsFieldNumber")));
    number->setObjectName(QStringLiteral("actFieldNumber"));
    connect(number, &QAction::triggered, this, [this] { InsertField(TTextFields::NumberField()); });
    QMenu *dates = mInsertField->addMenu(LangString(QStringLiteral("rsFieldDate")));
    dates->setObjectName(QStringLiteral("mFieldDate"));
    // Each form with today's date written in it, in the language the fields print in.
    const TTextFields::TValues values = t->Pattern()->FieldValues();
    const struct {
        const char *name, *key, *format;
    } forms[] = {
        {"actFieldDateShort", "fsFieldDateShort", ""},
        {"actFieldDateLong", "fsFieldDateLong", "long"},
        {"actFieldDateWords", "fsFieldDateWords", "d MMMM yyyy"},
    };
    for (const auto &form : forms) {
        const QString format = QLatin1String(form.format);
        QAction *date = dates->addAction(
            LangString(QLatin1String(form.key)).arg(FormatFieldDate(values.date, format, values.locale)));
        date->setObjectName(QLatin1String(form.name));
        connect(date, &QAction::triggered, this, [this, format] { InsertField(TTextFields::DateField(format)); });
    }
}

void TTextElementForm::InsertField(const QString &field) {
    ElementValue->insertPlainText(field);
    ElementValue->setFocus();
    cbFields->setChecked(true);
}

TTextElementForm *TextElementForm() {
    return qobject_cast<TTextElementForm *>(TElementPropertiesForm::OpenIn(theTextForm));
}

void TextElementDialog(TTextElement *element, const QStringList &fontSizes, QWidget *parent) {
    TElementPropertiesForm::Open(theTextForm, element, [&] {
        auto *form = new TTextElementForm(parent);
        form->SetFontSizes(fontSizes);
        return form;
    });
}
