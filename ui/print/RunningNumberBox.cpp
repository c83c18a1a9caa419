/*
 * Builds and runs the print dialog's running number group box. The constructor lays out a start
 * field, step and digits spin boxes and two check boxes, and routes every user edit to Edited.
 * Load copies a TRunningNumber into number_ and into the widgets. Edited writes widget values back
 * into number_ and emits Changed. ShowRun formats the run's first and last numbers through
 * number_, and SetCaptions fills the label texts, which the constructor leaves empty.
 */
#include "ui/print/RunningNumberBox.h"

#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>

#include <limits>

TRunningNumberBox::TRunningNumberBox(QWidget *parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("gbRunningNumber"));
    auto *form = new QFormLayout(this);
    // Each label gets an object name so ApplyCaptions can find it later, and becomes the buddy of
    // its box so its mnemonic moves focus there.
    const auto row = [form](QWidget *box, QLabel *&label, const char *labelName) {
        label = new QLabel;
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(box);
        form->addRow(label, box);
    };
    eNumberStart = new QLineEdit;
    eNumberStart->setObjectName(QStringLiteral("eNumberStart"));
    // Any number the design can keep: a sign and up to 18 digits stay within 64 bits.
    eNumberStart->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{1,18}")), eNumberStart));
    row(eNumberStart, lNumberStart, "lNumberStart");
    auto *stepAndDigits = new QHBoxLayout;
    seNumberStep = new QSpinBox;
    seNumberStep->setObjectName(QStringLiteral("seNumberStep"));
    seNumberStep->setRange(-1'000'000, 1'000'000);
    seNumberDigits = new QSpinBox;
    seNumberDigits->setObjectName(QStringLiteral("seNumberDigits"));
    seNumberDigits->setRange(0, TRunningNumber::kMaxDigits);
    lNumberDigits = new QLabel;
    lNumberDigits->setObjectName(QStringLiteral("lNumberDigits"));
    lNumberDigits->setBuddy(seNumberDigits);
    stepAndDigits->addWidget(seNumberStep, 1);
    stepAndDigits->addWidget(lNumberDigits);
    stepAndDigits->addWidget(seNumberDigits, 1);
    lNumberStep = new QLabel;
    lNumberStep->setObjectName(QStringLiteral("lNumberStep"));
    lNumberStep->setBuddy(seNumberStep);
    // Step and digits share one form row, so the digits label sits inside that row's layout rather
    // than in the label column.
    form->addRow(lNumberStep, stepAndDigits);
    cbNumberPerCopy = new QCheckBox;
    cbNumberPerCopy->setObjectName(QStringLiteral("cbNumberPerCopy"));
    form->addRow(cbNumberPerCopy);
    cbNumberKeepNext = new QCheckBox;
    cbNumberKeepNext->setObjectName(QStringLiteral("cbNumberKeepNext"));
    form->addRow(cbNumberKeepNext);
    lRunNumbers = new QLabel;
    lRunNumbers->setObjectName(QStringLiteral("lRunNumbers"));
    form->addRow(lRunNumbers);

    // textEdited fires only on user typing, not on setText from Load.
    connect(eNumberStart, &QLineEdit::textEdited, this, &TRunningNumberBox::Edited);
    connect(seNumberStep, &QSpinBox::valueChanged, this, &TRunningNumberBox::Edited);
    connect(seNumberDigits, &QSpinBox::valueChanged, this, &TRunningNumberBox::Edited);
    connect(cbNumberPerCopy, &QCheckBox::toggled, this, &TRunningNumberBox::Edited);
    connect(cbNumberKeepNext, &QCheckBox::toggled, this, &TRunningNumberBox::Edited);
}

void TRunningNumberBox::SetCaptions() {
    setTitle(LangString(QStringLiteral("rsRunningNumber")));
    ApplyCaptions(this, {
                            {"lNumberStart", "rsNumberStart"},
                            {"lNumberStep", "rsNumberStep"},
                            {"lNumberDigits", "rsNumberDigits"},
                            {"cbNumberPerCopy", "rsNumberPerCopy"},
                            {"cbNumberKeepNext", "rsNumberKeepNext"},
                        });
}

void TRunningNumberBox::Load(const TRunningNumber &number) {
    number_ = number;
    // The blockers keep Load from reaching Edited. Without them, a design step of 5,000,000 would
    // be clamped to 1,000,000 by setValue, and valueChanged would write that clamped value into
    // number_.step and emit Changed.
    const QSignalBlocker start(eNumberStart), step(seNumberStep), digits(seNumberDigits), perCopy(cbNumberPerCopy),
        keepNext(cbNumberKeepNext);
    eNumberStart->setText(QString::number(number.start));
    // A step the box cannot show is kept as the design has it until the user changes the box.
    seNumberStep->setValue(
        static_cast<int>(std::clamp<int64_t>(number.step, seNumberStep->minimum(), seNumberStep->maximum())));
    seNumberDigits->setValue(number.digits);
    cbNumberPerCopy->setChecked(number.perCopy);
    cbNumberKeepNext->setChecked(number.keepNext);
}

void TRunningNumberBox::Edited() {
    bool ok = false;
    // toLongLong fails on empty text or a lone "-". The validator's 18-digit limit keeps every
    // accepted text within qlonglong range.
    const qlonglong start = eNumberStart->text().toLongLong(&ok);
    // A box being typed into ("-") keeps the number it had.
    if (ok) number_.start = start;
    // The step is taken only when the step box itself sent the signal. A step beyond the box's
    // range therefore survives edits to the other widgets.
    if (sender() == seNumberStep) number_.step = seNumberStep->value();
    // Digits and both flags are reread on every edit, since their boxes always hold the full
    // value.
    number_.digits = seNumberDigits->value();
    number_.perCopy = cbNumberPerCopy->isChecked();
    number_.keepNext = cbNumberKeepNext->isChecked();
    emit Changed(number_);
}

void TRunningNumberBox::ShowRun(const TPatternCanvas::TRunNumbers &numbers) {
    // A run with zero or negative count prints nothing, so the label is emptied.
    if (numbers.count <= 0) {
        lRunNumbers->clear();
        return;
    }
    // Both ends of the run are formatted by the current number_ and fill the two placeholders of
    // the fsRunNumbers string.
    lRunNumbers->setText(
        LangString(QStringLiteral("fsRunNumbers")).arg(number_.Text(numbers.first), number_.Text(numbers.last)));
}
