/*
 * Builds the part every element property window shares and runs its cycle of loading from and
 * applying to one element. ShowElement sets the element and its pattern, has the shared link
 * select it, then rebuilds the list and loads the fields. Apply writes the name, bounds and the
 * kind's own fields inside one history step and rereads the position from what the element took.
 * The link is one static value for all windows. Open keeps at most one window per slot, reusing it
 * while it is open.
 */
#include "ui/elements/ElementPropertiesForm.h"

#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/PatternHistory.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"
#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Positions go down to -9999 and sizes down to 0, both up to 9999 mm, one millimetre per step.
QDoubleSpinBox *MillimetreField(QWidget *parent, const char *name, double minimum) {
    auto *field = new QDoubleSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    // Elements are placed to a hundredth of a millimetre by dragging; the fields show that much.
    field->setDecimals(2);
    field->setRange(minimum, 9999);
    field->setSingleStep(1);
    return field;
}

QPushButton *Button(QWidget *parent, const char *name) {
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

TElementPropertiesForm::TElementPropertiesForm(QWidget *parent, const QString &objectName, const QString &valueKey)
    : TToolForm(parent), valueKey_(valueKey) {
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *elementRow = new QHBoxLayout;
    cbElements = new QComboBox(this);
    cbElements->setObjectName(QStringLiteral("cbElements"));
    cbElements->setMinimumContentsLength(12);
    connect(cbElements, &QComboBox::activated, this, &TElementPropertiesForm::ElementChosen);
    lName = new QLabel(this);
    lName->setObjectName(QStringLiteral("lName"));
    eName = new QLineEdit(this);
    eName->setObjectName(QStringLiteral("eName"));
    lName->setBuddy(eName);
    elementRow->addWidget(cbElements, 1);
    elementRow->addWidget(lName);
    elementRow->addWidget(eName, 1);
    layout->addLayout(elementRow);

    lElementValue = new QLabel(LangString(valueKey), this);
    lElementValue->setObjectName(QStringLiteral("lElementValue"));
    body_ = new QVBoxLayout;
    layout->addLayout(body_, 1);

    gbPosition = new QGroupBox(this);
    gbPosition->setObjectName(QStringLiteral("gbPosition"));
    auto *grid = new QGridLayout(gbPosition);
    sePosX = MillimetreField(gbPosition, "sePosX", -9999);
    sePosY = MillimetreField(gbPosition, "sePosY", -9999);
    seWidth = MillimetreField(gbPosition, "seWidth", 0);
    seHeight = MillimetreField(gbPosition, "seHeight", 0);
    const std::pair<QString, QDoubleSpinBox *> fields[] = {
        {QStringLiteral("X"), sePosX},
        {QStringLiteral("Y"), sePosY},
        {LangString(QStringLiteral("rsWidth")), seWidth},
        {LangString(QStringLiteral("rsHeight")), seHeight},
    };
    // Two rows of two: the position, then the size.
    int index = 0;
    for (const auto &[caption, field] : fields) {
        auto *label = new QLabel(caption, gbPosition);
        label->setBuddy(field);
        // Row is index/2 and label column (index%2)*2: the height, index 3, lands in row 1 with
        // its label in column 2 and its field in column 3.
        grid->addWidget(label, index / 2, (index % 2) * 2, Qt::AlignRight);
        grid->addWidget(field, index / 2, (index % 2) * 2 + 1);
        ++index;
    }
    layout->addWidget(gbPosition);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bOK = Button(this, "bOK");
    bOK->setDefault(true);
    bCancel = Button(this, "bCancel");
    bApply = Button(this, "bApply");
    for (QPushButton *b : {bOK, bCancel, bApply}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(bOK, &QPushButton::clicked, this, &TElementPropertiesForm::OkClicked);
    // Esc and the close box do what Close does: the edits not applied are lost.
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bApply, &QPushButton::clicked, this, &TElementPropertiesForm::Apply);
    ApplyCaptions(this, {
                            {"", "rsElementProperties"},
                            {"cbElements", "rsSelectedElement", TCaption::Hint},
                            {"lName", "rsName"},
                            {"gbPosition", "rsPositionAndSize"},
                            {"bOK", "rsOK"},
                            {"bCancel", "rsCancel"},
                            {"bApply", "rsApply"},
                        });
}

namespace {
TElementPropertiesForm::TLink &Link() {
    // A function-local static made on first use and shared by every window of every kind; it is
    // read on each call, so a later SetLink takes effect at once.
    static TElementPropertiesForm::TLink link;
    return link;
}
}  // namespace

void TElementPropertiesForm::SetLink(TLink link) { Link() = std::move(link); }

void TElementPropertiesForm::TellChanged() {
    if (Link().changed) Link().changed();
}

void TElementPropertiesForm::ShowElement(TElement *element) {
    element_ = element;
    // A null element also clears the pattern, which leaves the list empty and the fields as they
    // were.
    pattern_ = element ? element->Pattern() : nullptr;
    // The element is set before the editor is asked to select it, so anything the selection sets
    // off already finds this window showing it.
    if (element && Link().select) Link().select(element);
    RefillElementList();
    LoadFields(false);
}

void TElementPropertiesForm::LoadFields(bool positionOnly) {
    lElementValue->setText(LangString(valueKey_));
    if (!element_) return;
    sePosX->setValue(element_->Left());
    sePosY->setValue(element_->Top());
    seWidth->setValue(element_->Width());
    seHeight->setValue(element_->Height());
    // The name and the kind's fields are left alone here, so edits to them survive a move or
    // resize in the editor.
    if (positionOnly) return;
    eName->setText(element_->Name());
    LoadOwnFields();
}

void TElementPropertiesForm::RefillElementList() {
    // Clearing and refilling do not emit activated, which Qt sends only for the user's own choice,
    // so ElementChosen never runs from here.
    cbElements->clear();
    if (!pattern_) return;
    for (const TElement *e : pattern_->Elements())
        if (IsOwnKind(e)) cbElements->addItem(e->Name());
    // findText matches the first item of that name; when none has it, -1 leaves no item shown.
    cbElements->setCurrentIndex(element_ ? cbElements->findText(element_->Name()) : -1);
}

void TElementPropertiesForm::AfterElementDeleted() {
    // Cleared before anything else, so nothing below reads the deleted element; the pattern is
    // kept to look up the next one.
    element_ = nullptr;
    TElement *next = nullptr;
    if (pattern_) {
        for (TElement *e : pattern_->Elements()) {
            if (IsOwnKind(e)) {
                next = e;
                break;
            }
        }
    }
    if (next)
        ShowElement(next);
    else
        close();
}

bool TElementPropertiesForm::Apply() {
    if (!element_) return false;
    try {
        // All the window changes is one step of the design's history.
        const TEditStep step(element_->Pattern(), windowTitle());
        if (eName->text() != element_->Name()) {
            // When SetName throws, the catch below reports it and the bounds and own fields are
            // not touched.
            element_->SetName(eName->text());
            // The name as the element took it (without the blanks at its ends).
            eName->setText(element_->Name());
            RefillElementList();
        }
        // Each value goes through the kind's rounding: in a graphic window 12.75 becomes 12.
        element_->SetBounds(WholeMillimetres(sePosX->value()), WholeMillimetres(sePosY->value()),
                            WholeMillimetres(seWidth->value()), WholeMillimetres(seHeight->value()));
        ApplyOwnFields();
    } catch (const std::exception &e) {
        // Any exception from the name, bounds or own fields ends here. Returning false keeps the
        // window open on OK and keeps the old element shown on a list choice.
        MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
        return false;
    }
    // The fields show what the element took: whole millimetres, kept inside the pattern.
    LoadFields(true);
    // The main window's element list, value box and status bar follow the element.
    TellChanged();
    return true;
}

void TElementPropertiesForm::OkClicked() {
    if (Apply()) accept();
}

void TElementPropertiesForm::ElementChosen(int index) {
    // Read before Apply, which refills the list when the name changed, so the index may no longer
    // point at the chosen item afterwards.
    const QString name = cbElements->itemText(index);
    if (!element_) return;
    // The edits belong to the element shown so far; when it refuses them, it stays shown.
    if (!Apply()) {
        // The list is turned back to the element still shown, since the user's choice had already
        // moved it.
        cbElements->setCurrentIndex(cbElements->findText(element_->Name()));
        return;
    }
    // A name no longer in the pattern leaves the window on its current element.
    if (TElement *chosen = pattern_->FindElement(name)) ShowElement(chosen);
}

void TElementPropertiesForm::SetValueField(QWidget *field) {
    valueField_ = field;
    lElementValue->setBuddy(field);
}

void TElementPropertiesForm::showEvent(QShowEvent *event) {
    TToolForm::showEvent(event);
    // Runs on every show, so the value field has the focus each time the window appears.
    if (valueField_) valueField_->setFocus();
}

void TElementPropertiesForm::done(int result) {
    // Set before the base call, so OpenIn reports the window closed from here on while it still
    // exists.
    closed_ = true;
    TToolForm::done(result);
}

TElementPropertiesForm *TElementPropertiesForm::OpenIn(const QPointer<TElementPropertiesForm> &slot) {
    // The QPointer turns null once the window is destroyed; closed_ covers the time between
    // closing and destruction.
    return slot && slot->IsOpen() ? slot.data() : nullptr;
}

void TElementPropertiesForm::Open(QPointer<TElementPropertiesForm> &slot, TElement *element,
                                  const std::function<TElementPropertiesForm *()> &create) {
    // Checked before the slot is touched, so an open window keeps its element.
    if (!element) throw EError(LangString(QStringLiteral("esProgramError")));
    if (TElementPropertiesForm *open = OpenIn(slot)) {
        open->ShowElement(element);
        return;
    }
    TElementPropertiesForm *form = nullptr;
    try {
        form = create();
        // The slot is filled before ShowElement, so while the element is being selected this
        // window already counts as the open one of its kind.
        slot = form;
        form->ShowElement(element);
        form->adjustSize();
        if (const QScreen *screen = form->screen())
            form->move(screen->availableGeometry().center() - form->rect().center());
        // A placement the user left the window in last time wins over the centre.
        form->show();
    } catch (const std::exception &) {
        // The slot is emptied with it, so the next call builds a new window.
        delete form;
        slot = nullptr;
    }
}
