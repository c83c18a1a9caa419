/*
 * Builds the barcode property window and keeps its widgets, the element and a live preview in
 * step. LoadOwnFields copies the element into the widgets with loading_ set, so the handlers that
 * would change other widgets or redraw stay idle until one ShowRows and one ShowCode at the end.
 * ApplyOwnFields writes ChosenValues back in a fixed order. While the user edits, each change
 * signal leads to ShowCode, which encodes the chosen values with the pattern's field values and
 * refreshes the message and picture. The symbology and contact card handlers keep those two
 * choices compatible.
 */
#include "ui/elements/BarcodeElementForm.h"

#include "patterns/Pattern.h"
#include "platform/Barcode.h"
#include "platform/Units.h"
#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"
#include "ui/common/HelpPages.h"
#include "ui/elements/ColorButton.h"
#include "ui/elements/FieldMenuButton.h"
#include "ui/elements/MemoEditForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>

#include <cmath>

namespace {

// This is a guarded pointer: it reads null once the window is destroyed, so the two functions at
// the end never reach a deleted form.
QPointer<TElementPropertiesForm> theBarcodeForm;

// The parts of a contact card in the order the window lists them, with the names their widgets
// take ("eContactPhone", "bFieldPhone", "mFieldPhone") and their captions.
struct TPartRow {
    TContactPart part;
    const char *name;
    // The string key that LangString turns into the row's label text.
    const char *key;
};
constexpr TPartRow kPartRows[] = {
    {TContactPart::Name, "Name", "rsContactName"},
    {TContactPart::Organisation, "Organisation", "rsContactOrganisation"},
    {TContactPart::Title, "Title", "rsContactTitle"},
    {TContactPart::Phone, "Phone", "rsContactPhone"},
    {TContactPart::Mobile, "Mobile", "rsContactMobile"},
    {TContactPart::Email, "Email", "rsContactEmail"},
    {TContactPart::Web, "Web", "rsContactWeb"},
    {TContactPart::Address, "Address", "rsContactAddress"},
};
// The number of rows must match the number of contact parts, or the build stops.
static_assert(std::size(kPartRows) == kContactParts);

// The only part edited in a multi-line editor; its slot in eContact stays null.
constexpr size_t kAddress = static_cast<size_t>(TContactPart::Address);
// Angle combo index i stands for i × 90 degrees.
constexpr int kQuarterTurns = 4;
// Side in pixels of the square preview label and of the pixmap drawn into it.
constexpr int kPreviewSide = 96;

QCheckBox *CheckBox(QWidget *parent, const char *name) {
    auto *box = new QCheckBox(parent);
    // Object names matter here, because ApplyCaptions finds its widgets by them.
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel *Label(QWidget *parent, const char *name) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

TBarcodeElementForm::TBarcodeElementForm(QWidget *parent)
    : TElementPropertiesForm(parent, QStringLiteral("BarcodeElementForm"), QStringLiteral("rsBarcodeData")) {
    HelpPages::SetPageOf(this, HelpPages::kBarcode);

    // The code: its symbology and error correction, the text under it, its quiet zones.
    auto *codeRow = new QHBoxLayout;
    lSymbology = Label(this, "lSymbology");
    cbSymbology = new QComboBox(this);
    cbSymbology->setObjectName(QStringLiteral("cbSymbology"));
    for (const TSymbologyInfo &info : Symbologies())
        cbSymbology->addItem(QLatin1String(info.shownName), static_cast<int>(info.id));
    lSymbology->setBuddy(cbSymbology);
    lErrorLevel = Label(this, "lErrorLevel");
    cbErrorLevel = new QComboBox(this);
    cbErrorLevel->setObjectName(QStringLiteral("cbErrorLevel"));
    // Left empty here; FillErrorLevels fills it for the chosen symbology.
    lErrorLevel->setBuddy(cbErrorLevel);
    codeRow->addWidget(lSymbology);
    codeRow->addWidget(cbSymbology, 1);
    codeRow->addSpacing(12);
    codeRow->addWidget(lErrorLevel);
    codeRow->addWidget(cbErrorLevel, 1);
    Body()->addLayout(codeRow);

    auto *lookRow = new QHBoxLayout;
    cbShowText = CheckBox(this, "cbShowText");
    cbQuietZones = CheckBox(this, "cbQuietZones");
    bBarColor = new TColorButton(this, "bBarColor", "rsBarcodeColor", false);
    bBackColor = new TColorButton(this, "bBackColor", "rsTextBColor", false);
    cbTransparent = CheckBox(this, "cbTransparent");
    RotateAngle = Label(this, "RotateAngle");
    cbAngle = new QComboBox(this);
    cbAngle->setObjectName(QStringLiteral("cbAngle"));
    // A code is turned in quarter turns only: its bars stay upright or level on the printer's dots.
    for (int turn = 0; turn < kQuarterTurns; ++turn) cbAngle->addItem(QStringLiteral("%1°").arg(turn * 90));
    RotateAngle->setBuddy(cbAngle);
    for (QWidget *w : std::initializer_list<QWidget *>{cbShowText, cbQuietZones, bBarColor, bBackColor, cbTransparent})
        lookRow->addWidget(w);
    lookRow->addStretch(1);
    lookRow->addWidget(RotateAngle);
    lookRow->addWidget(cbAngle);
    Body()->addLayout(lookRow);

    cbContactCard = CheckBox(this, "cbContactCard");
    Body()->addWidget(cbContactCard);

    // What the code holds: the data with its fields ...
    wData = new QWidget(this);
    wData->setObjectName(QStringLiteral("wData"));
    auto *dataLayout = new QVBoxLayout(wData);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(ValueLabel());
    ElementValue = new QPlainTextEdit(wData);
    ElementValue->setObjectName(QStringLiteral("ElementValue"));
    ElementValue->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ElementValue->setMinimumSize(360, 90);
    SetValueField(ElementValue);
    dataLayout->addWidget(ElementValue, 1);
    auto *fieldsRow = new QHBoxLayout;
    // The first callback tells the menu which element it serves. The second puts the chosen field
    // at the cursor and turns on cbFields.
    bInsertField = new TFieldMenuButton(
        wData, QStringLiteral("bInsertField"), QStringLiteral("mInsertField"), [this] { return Element(); },
        [this](const QString &field) { InsertField(field); });
    bInsertField->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cbFields = CheckBox(wData, "cbFields");
    fieldsRow->addWidget(bInsertField);
    fieldsRow->addWidget(cbFields);
    fieldsRow->addStretch(1);
    dataLayout->addLayout(fieldsRow);
    Body()->addWidget(wData, 1);

    // ... or a contact card of its parts, each with an insert menu of its own.
    wContact = new QWidget(this);
    wContact->setObjectName(QStringLiteral("wContact"));
    auto *contactGrid = new QGridLayout(wContact);
    contactGrid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const TPartRow &part : kPartRows) {
        const auto index = static_cast<size_t>(part.part);
        const QString name = QLatin1String(part.name);
        auto *label = new QLabel(LangString(QLatin1String(part.key)), wContact);
        label->setObjectName(QStringLiteral("lContact") + name);
        QWidget *edit = nullptr;
        // The address gets a plain text editor about three lines high (plus 12 pixels). Every
        // other part gets a one-line edit.
        if (index == kAddress) {
            eContactAddress = new QPlainTextEdit(wContact);
            eContactAddress->setLineWrapMode(QPlainTextEdit::NoWrap);
            eContactAddress->setMaximumHeight(eContactAddress->fontMetrics().lineSpacing() * 3 + 12);
            // Edits to each part redraw the preview, as edits to the data editor do.
            connect(eContactAddress, &QPlainTextEdit::textChanged, this, &TBarcodeElementForm::ShowCode);
            edit = eContactAddress;
        } else {
            eContact[index] = new QLineEdit(wContact);
            connect(eContact[index], &QLineEdit::textChanged, this, &TBarcodeElementForm::ShowCode);
            edit = eContact[index];
        }
        edit->setObjectName(QStringLiteral("eContact") + name);
        label->setBuddy(edit);
        auto *insert = new TFieldMenuButton(
            wContact, QStringLiteral("bField") + name, QStringLiteral("mField") + name, [this] { return Element(); },
            [this, index](const QString &field) {
                if (index == kAddress) {
                    eContactAddress->insertPlainText(field);
                    eContactAddress->setFocus();
                } else {
                    eContact[index]->insert(field);
                    eContact[index]->setFocus();
                }
            });
        // Braces: what the menu puts into the line.
        insert->setText(QStringLiteral("{ }"));
        insert->setToolTip(LangString(QStringLiteral("rsInsertField")));
        // The address label sits at the top of its taller editor.
        contactGrid->addWidget(label, row, 0, index == kAddress ? Qt::AlignTop : Qt::Alignment());
        contactGrid->addWidget(edit, row, 1);
        contactGrid->addWidget(insert, row, 2, Qt::AlignTop);
        ++row;
    }
    contactGrid->setColumnStretch(1, 1);
    Body()->addWidget(wContact, 1);

    // Whether the data makes a code, and the code.
    auto *resultRow = new QHBoxLayout;
    lMessage = Label(this, "lMessage");
    lMessage->setWordWrap(true);
    lMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lPreview = Label(this, "lPreview");
    lPreview->setFixedSize(kPreviewSide, kPreviewSide);
    lPreview->setAlignment(Qt::AlignCenter);
    resultRow->addWidget(lMessage, 1);
    resultRow->addWidget(lPreview);
    Body()->addLayout(resultRow);

    // Captions are looked up by object name. The Hint entries give the same widgets their hints.
    ApplyCaptions(this, {
                            {"lSymbology", "rsSymbology"},
                            {"lErrorLevel", "rsErrorCorrection"},
                            {"cbErrorLevel", "rsErrorCorrectionHint", TCaption::Hint},
                            {"cbShowText", "rsBarcodeShowText"},
                            {"cbQuietZones", "rsBarcodeQuietZones"},
                            {"cbQuietZones", "rsBarcodeQuietZonesHint", TCaption::Hint},
                            {"cbTransparent", "rsTransparentBackground"},
                            {"RotateAngle", "rsRotateAngle"},
                            {"cbContactCard", "rsContactCard"},
                            {"cbContactCard", "rsContactCardHint", TCaption::Hint},
                            {"bInsertField", "rsInsertField"},
                            {"cbFields", "rsTextHasFields"},
                            {"cbFields", "rsTextHasFieldsHint", TCaption::Hint},
                        });

    connect(cbSymbology, &QComboBox::currentIndexChanged, this, &TBarcodeElementForm::SymbologyChosen);
    connect(cbContactCard, &QCheckBox::toggled, this, &TBarcodeElementForm::ContactCardToggled);
    // A transparent code has no background colour to choose.
    connect(cbTransparent, &QCheckBox::toggled, this, [this](bool on) {
        bBackColor->setEnabled(!on);
        ShowCode();
    });
    for (QComboBox *box : {cbErrorLevel, cbAngle})
        connect(box, &QComboBox::currentIndexChanged, this, &TBarcodeElementForm::ShowCode);
    for (QCheckBox *box : {cbShowText, cbQuietZones, cbFields})
        connect(box, &QCheckBox::toggled, this, &TBarcodeElementForm::ShowCode);
    for (TColorButton *button : {bBarColor, bBackColor})
        connect(button, &TColorButton::ColorChosen, this, &TBarcodeElementForm::ShowCode);
    connect(ElementValue, &QPlainTextEdit::textChanged, this, &TBarcodeElementForm::ShowCode);
    // A new window starts with a white background. The bar colour stays at the button's initial 0.
    bBackColor->SetColor(kWhite);
    // This runs after cbSymbology is filled, so the levels are those of its first symbology, with
    // item 0, the default, selected.
    FillErrorLevels(0);
    ShowRows();
}

// Null when no element is open or when the element is not a barcode; callers check for it.
TBarcodeElement *TBarcodeElementForm::BarcodeElement() const { return Element() ? Element()->AsBarcode() : nullptr; }

bool TBarcodeElementForm::IsOwnKind(const TElement *element) const { return element && element->AsBarcode(); }

// Rounds half away from zero to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35.
float TBarcodeElementForm::WholeMillimetres(double value) const {
    return static_cast<float>(std::round(value * 100) / 100);
}

TSymbology TBarcodeElementForm::ChosenSymbology() const {
    return static_cast<TSymbology>(cbSymbology->currentData().toInt());
}

QString TBarcodeElementForm::PartText(size_t part) const {
    // The element keeps address lines with CR LF breaks, and the editor keeps them with LF. This
    // method and SetPartText convert in each direction.
    return part == kAddress ? LineBreaks::ToCrLf(eContactAddress->toPlainText()) : eContact[part]->text();
}

void TBarcodeElementForm::SetPartText(size_t part, const QString &text) {
    if (part == kAddress)
        eContactAddress->setPlainText(LineBreaks::ToLf(text));
    else
        eContact[part]->setText(text);
}

TBarcodeValues TBarcodeElementForm::ChosenValues() const {
    TBarcodeValues v;
    // Starting from the element's values keeps the fields this window does not edit as the element
    // has them.
    if (const TBarcodeElement *b = BarcodeElement()) v = b->BarcodeValues();
    v.symbology_ = ChosenSymbology();
    v.data_ = LineBreaks::ToCrLf(ElementValue->toPlainText());
    // An empty text has no fields to show.
    v.fields_ = cbFields->isChecked() && !v.data_.isEmpty();
    v.contactCard_ = cbContactCard->isChecked();
    // All parts are read whether or not the card is on, and Apply writes them all.
    for (size_t i = 0; i < kContactParts; ++i) v.contact_[i] = PartText(i);
    // An empty combo has index -1, which is taken as 0, the default level.
    v.errorLevel_ = std::max(0, cbErrorLevel->currentIndex());
    v.showText_ = cbShowText->isChecked();
    v.quietZones_ = cbQuietZones->isChecked();
    v.color_ = bBarColor->Color();
    v.backColor_ = bBackColor->Color();
    v.transparent_ = cbTransparent->isChecked();
    return v;
}

void TBarcodeElementForm::LoadOwnFields() {
    const TBarcodeElement *b = BarcodeElement();
    if (!b) return;
    // The fields as the element has them; the rows and the message follow once all are there.
    loading_ = true;
    // This raises SymbologyChosen, which only refills the levels while loading_ is set. The next
    // line refills them again with the element's level.
    cbSymbology->setCurrentIndex(cbSymbology->findData(static_cast<int>(b->Symbology())));
    FillErrorLevels(b->ErrorLevel());
    ElementValue->setPlainText(LineBreaks::ToLf(b->Data()));
    cbFields->setChecked(b->HasFields());
    cbContactCard->setChecked(b->IsContactCard());
    for (size_t i = 0; i < kContactParts; ++i) SetPartText(i, b->ContactParts()[i]);
    cbShowText->setChecked(b->ShowText());
    cbQuietZones->setChecked(b->QuietZones());
    bBarColor->SetColor(b->Color());
    bBackColor->SetColor(b->BackColor());
    cbTransparent->setChecked(b->Transparent());
    // Angles map to quarter-turn indexes: 270 gives 3, and 450 gives 1.
    cbAngle->setCurrentIndex((b->Angle() / 90) % kQuarterTurns);
    loading_ = false;
    // These run once, after every field is set, so the rows and the preview reflect the whole
    // element.
    ShowRows();
    ShowCode();
}

void TBarcodeElementForm::ApplyOwnFields() {
    TBarcodeElement *b = BarcodeElement();
    if (!b) return;
    const TBarcodeValues v = ChosenValues();
    // The symbology first: the error level is held to its levels.
    b->SetSymbology(v.symbology_);
    b->SetContactCard(v.contactCard_);
    for (size_t i = 0; i < kContactParts; ++i) b->SetContactPart(static_cast<TContactPart>(i), v.contact_[i]);
    b->SetData(v.data_);
    b->SetHasFields(v.fields_);
    b->SetErrorLevel(v.errorLevel_);
    b->SetShowText(v.showText_);
    b->SetQuietZones(v.quietZones_);
    b->SetColor(v.color_);
    b->SetBackColor(v.backColor_);
    b->SetTransparent(v.transparent_);
    // Converts the index back to degrees: index 3 writes 270.
    b->SetAngle(cbAngle->currentIndex() * 90);
    // The check box then shows what the element kept.
    cbFields->setChecked(b->HasFields());
}

void TBarcodeElementForm::SymbologyChosen() {
    // A contact card needs a 2-D code.
    if (!loading_ && SymbologyInfo(ChosenSymbology()).linear) cbContactCard->setChecked(false);
    // Keeps the level index if the new symbology has it. Example: index 3 with a symbology of two
    // levels (three items with the default) falls back to 0.
    FillErrorLevels(cbErrorLevel->currentIndex());
    if (loading_) return;
    ShowRows();
    ShowCode();
}

void TBarcodeElementForm::ContactCardToggled(bool on) {
    if (loading_) return;
    if (on && SymbologyInfo(ChosenSymbology()).linear)
        cbSymbology->setCurrentIndex(cbSymbology->findData(static_cast<int>(TSymbology::QrCode)));
    ShowRows();
    ShowCode();
}

void TBarcodeElementForm::FillErrorLevels(int level) {
    // Blocks the combo's signals so that clearing and refilling raise no ShowCode for intermediate
    // indexes; callers redraw themselves.
    const QSignalBlocker quiet(cbErrorLevel);
    cbErrorLevel->clear();
    cbErrorLevel->addItem(LangString(QStringLiteral("rsErrorCorrectionDefault")));
    cbErrorLevel->addItems(ErrorLevelNames(ChosenSymbology()));
    // Item 0 is the default, and the symbology's own levels follow from 1.
    cbErrorLevel->setCurrentIndex(level >= 0 && level < cbErrorLevel->count() ? level : 0);
}

void TBarcodeElementForm::ShowRows() {
    const TSymbologyInfo &info = SymbologyInfo(ChosenSymbology());
    // The error row is hidden for symbologies that have no levels to choose.
    lErrorLevel->setVisible(info.errorLevels > 0);
    cbErrorLevel->setVisible(info.errorLevels > 0);
    // The text under the code applies only to linear codes.
    cbShowText->setEnabled(info.linear);
    bBackColor->setEnabled(!cbTransparent->isChecked());
    const bool contact = cbContactCard->isChecked();
    wData->setVisible(!contact);
    wContact->setVisible(contact);
}

void TBarcodeElementForm::ShowCode() {
    // Without a pattern there are no field values to expand, so nothing is shown.
    if (loading_ || !Pattern()) return;
    // What the element would hold and show with the window's values, for the current record.
    const TBarcodeValues values = ChosenValues();
    const TBarcode symbol = TBarcode::Encode(values.Expanded(Pattern()->FieldValues()), values.Options());
    QString message = TBarcodeElement::ErrorText(symbol, values.symbology_);
    // An empty error text means the data makes a code.
    messageIsError_ = !message.isEmpty();
    // A linear code confirms what it reads, its check digit included.
    if (!messageIsError_ && SymbologyInfo(values.symbology_).linear && !symbol.HumanText().isEmpty())
        message = LangString(QStringLiteral("fsBarcodeReads")).arg(symbol.HumanText());
    lMessage->setText(message);
    QPalette palette = lMessage->palette();
    palette.setColor(QPalette::WindowText,
                     messageIsError_ ? QColor(0xC0, 0x39, 0x2B) : this->palette().color(QPalette::WindowText));
    lMessage->setPalette(palette);

    // Without a valid code, the previous picture is removed.
    if (!symbol.Valid()) {
        lPreview->clear();
        return;
    }
    // The code in the proportions of the element's box, turned as chosen.
    QPixmap picture(kPreviewSide, kPreviewSide);
    picture.fill(Qt::transparent);
    const TElement *e = Element();
    // A missing element, or a size of 0 or less, counts as 1, so an unknown box is drawn square.
    const double width = e && e->Width() > 0 ? e->Width() : 1, height = e && e->Height() > 0 ? e->Height() : 1;
    // The longer side fits with 2 pixels spare on each side. Example: a 40 × 20 box gets a scale
    // of 92 / 40 = 2.3, so it is drawn 92 × 46 at (2, 25).
    const double scale = (kPreviewSide - 4) / std::max(width, height);
    const QSizeF box(width * scale, height * scale);
    {
        // The painter lives in its own block, so it finishes before the pixmap goes to the label.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        symbol.Draw(painter, QRectF(QPointF((kPreviewSide - box.width()) / 2, (kPreviewSide - box.height()) / 2), box),
                    cbAngle->currentIndex(), false);
    }
    lPreview->setPixmap(picture);
}

QString TBarcodeElementForm::Message() const { return lMessage->text(); }

void TBarcodeElementForm::InsertField(const QString &field) {
    ElementValue->insertPlainText(field);
    ElementValue->setFocus();
    // Text with an inserted field is text with fields.
    cbFields->setChecked(true);
}

TBarcodeElementForm *BarcodeElementForm() {
    // Null when no window is open.
    return qobject_cast<TBarcodeElementForm *>(TElementPropertiesForm::OpenIn(theBarcodeForm));
}

void BarcodeElementDialog(TBarcodeElement *element, QWidget *parent) {
    // The lambda builds a new window with the given parent whenever Open needs one.
    TElementPropertiesForm::Open(theBarcodeForm, element, [parent] { return new TBarcodeElementForm(parent); });
}
