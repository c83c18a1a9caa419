/*
 * Edits the print calibration of the current printer, or of printing to a file, kept under that
 * printer's queue key. The constructor reads the printer, the upright paper size and two of the
 * calibration crosses, builds the widgets, and then fills them from the stored calibration. The
 * four correction boxes are the only source of Calibration(), and each change redraws the view.
 * ApplyMeasurement turns the cross positions the user measured into new values, PrintSheet prints
 * the values in the boxes without storing them, and Save stores them and accepts. Each button
 * action runs inside ShowingErrors, so an exception it throws is reported instead of leaving the
 * slot.
 */
#include "ui/print/CalibrationForm.h"

#include "platform/MessageBoxes.h"
#include "platform/PrinterDevice.h"
#include "printing/Calibration.h"
#include "printing/CalibrationSheet.h"
#include "printing/PrintJob.h"
#include "settings/LanguageStrings.h"
#include "settings/PrinterCalibration.h"
#include "ui/common/Captions.h"
#include "ui/print/CalibrationView.h"
#include "ui/print/PrintForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace PrintDialogParts;

namespace {

// A box of millimetres or percent: its range either side of 0, its step and its decimals.
void Limit(QDoubleSpinBox *box, double limit, double step, int decimals) {
    // The range is symmetric around zero, so a correction may go either way.
    box->setRange(-limit, limit);
    box->setSingleStep(step);
    box->setDecimals(decimals);
}

QDoubleSpinBox *NewBox(QWidget *parent, const char *name, double limit) {
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // The defaults are steps of 0.1 with one decimal; the correction boxes are given their own
    // limits afterwards in BuildWindow.
    Limit(box, limit, 0.1, 1);
    return box;
}

QLabel *NewLabel(QWidget *parent, const char *name) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton *NewButton(QWidget *parent, const char *name) {
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // With auto-default off, Enter is handled only by the button that is set as default (bOK).
    button->setAutoDefault(false);
    return button;
}

// The default format drops trailing zeros, so a cross at 10 mm reads "10", not "10.0".
QString Mm(double value) { return QString::number(value); }

}  // namespace

TCalibrationForm::TCalibrationForm(QWidget *parent) : TModalForm(parent) {
    setObjectName(QStringLiteral("CalibrationForm"));
    IPrinterDevice &printer = CurrentPrinter();
    // The checkbox for PDF calibration is shown, and saved, only when this is true.
    file_ = printer.WritesFile();
    // The same key is used to load the values here and to store them in Save.
    queue_ = CalibrationQueue(printer);
    paper_ = UprightPaperMm();
    // The first and the fourth cross are the reference points; at(3) throws std::out_of_range if
    // fewer than four crosses are returned.
    const std::vector<QPoint> crosses = CalibrationCrosses(paper_);
    meantA_ = crosses.front();
    meantB_ = crosses.at(3);
    BuildWindow();
    SetCaptions();
    // The boxes are already connected by this point, so setting them also draws the view. The
    // measurement boxes are reset afterwards, so they start at the positions the crosses are meant
    // to have.
    SetCalibration(StoredCalibration(queue_));
    cbCalibratePdf->setChecked(CalibratePdfFiles());
    ResetMeasurement();
}

void TCalibrationForm::BuildWindow() {
    auto *layout = new QVBoxLayout(this);
    lPrinter = NewLabel(this, "lPrinter");
    layout->addWidget(lPrinter);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    columns->addLayout(left);

    gbCorrection = Group(this, "gbCorrection");
    auto *correction = new QFormLayout(gbCorrection);
    seOffsetX = AddBox<QDoubleSpinBox>(correction, lOffsetX, "lOffsetX", "seOffsetX");
    seOffsetY = AddBox<QDoubleSpinBox>(correction, lOffsetY, "lOffsetY", "seOffsetY");
    seScaleX = AddBox<QDoubleSpinBox>(correction, lScaleX, "lScaleX", "seScaleX");
    seScaleY = AddBox<QDoubleSpinBox>(correction, lScaleY, "lScaleY", "seScaleY");
    // The offsets and scales are limited by the constants of TCalibration; the scales are shown
    // with two decimals.
    for (QDoubleSpinBox *box : {seOffsetX, seOffsetY})
        Limit(box, TCalibration::kMaxOffsetMm, TCalibration::kOffsetStep, 1);
    for (QDoubleSpinBox *box : {seScaleX, seScaleY})
        Limit(box, TCalibration::kMaxScalePercent, TCalibration::kScaleStep, 2);
    cbCalibratePdf = new QCheckBox(gbCorrection);
    cbCalibratePdf->setObjectName(QStringLiteral("cbCalibratePdf"));
    // This checkbox is shown only when printing to a file.
    cbCalibratePdf->setVisible(file_);
    correction->addRow(cbCalibratePdf);
    left->addWidget(gbCorrection);

    gbMeasured = Group(this, "gbMeasured");
    auto *measured = new QGridLayout(gbMeasured);
    lCrossA = NewLabel(gbMeasured, "lCrossA");
    lCrossB = NewLabel(gbMeasured, "lCrossB");
    // A ruler laid at the paper's edge reaches any cross of the largest paper.
    constexpr double kRuler = 2000;
    // Each measured coordinate may range over ±2000 mm.
    seFoundAX = NewBox(gbMeasured, "seFoundAX", kRuler);
    seFoundAY = NewBox(gbMeasured, "seFoundAY", kRuler);
    seFoundBX = NewBox(gbMeasured, "seFoundBX", kRuler);
    seFoundBY = NewBox(gbMeasured, "seFoundBY", kRuler);
    measured->addWidget(lCrossA, 0, 0);
    measured->addWidget(seFoundAX, 0, 1);
    measured->addWidget(seFoundAY, 0, 2);
    measured->addWidget(lCrossB, 1, 0);
    measured->addWidget(seFoundBX, 1, 1);
    measured->addWidget(seFoundBY, 1, 2);
    bApplyMeasurement = NewButton(gbMeasured, "bApplyMeasurement");
    // The apply button spans all three columns and is aligned right.
    measured->addWidget(bApplyMeasurement, 2, 0, 1, 3, Qt::AlignRight);
    left->addWidget(gbMeasured);
    left->addStretch(1);

    gbView = Group(this, "gbView");
    auto *view = new QVBoxLayout(gbView);
    View = new TCalibrationView(gbView);
    View->setObjectName(QStringLiteral("View"));
    view->addWidget(View);
    columns->addWidget(gbView, 1);

    auto *buttons = new QHBoxLayout;
    bPrintSheet = NewButton(this, "bPrintSheet");
    bOK = NewButton(this, "bOK");
    bOK->setDefault(true);
    bCancel = NewButton(this, "bCancel");
    buttons->addWidget(bPrintSheet);
    buttons->addStretch(1);
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);

    for (QDoubleSpinBox *box : {seOffsetX, seOffsetY, seScaleX, seScaleY})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { View->SetSheet(paper_, Calibration()); });
    connect(bApplyMeasurement, &QPushButton::clicked, this, [this] { ShowingErrors([this] { ApplyMeasurement(); }); });
    connect(bPrintSheet, &QPushButton::clicked, this, [this] { ShowingErrors([this] { PrintSheet(); }); });
    connect(bOK, &QPushButton::clicked, this, [this] { ShowingErrors([this] { Save(); }); });
    // Cancel closes the window without storing anything.
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TCalibrationForm::SetCaptions() {
    // The empty name stands for the window itself, so it receives the title.
    ApplyCaptions(this, {
                            {"", "rsPrinterCalibration"},
                            {"gbCorrection", "rsCalibrationCorrection"},
                            {"lOffsetX", "rsOffsetX"},
                            {"lOffsetY", "rsOffsetY"},
                            {"lScaleX", "rsScaleX"},
                            {"lScaleY", "rsScaleY"},
                            {"cbCalibratePdf", "rsCalibratePdfFiles"},
                            {"gbMeasured", "rsCalibrationMeasured"},
                            {"bApplyMeasurement", "rsApplyMeasurement"},
                            {"gbView", "rsCalibrationView"},
                            {"bPrintSheet", "rsPrintCalibrationSheet"},
                            {"bOK", "rsOK"},
                            {"bCancel", "rsCancel"},
                        });
    // The texts that say which printer and which crosses carry their values.
    lPrinter->setText(LangString(QStringLiteral("fsCalibrationPrinter"))
                          .arg(file_ ? Lang("rsPrintToFile") : CurrentPrinter().Name()));
    // The two placeholders take the coordinates of the cross in millimetres.
    lCrossA->setText(LangString(QStringLiteral("fsCalibrationCross")).arg(Mm(meantA_.x()), Mm(meantA_.y())));
    lCrossB->setText(LangString(QStringLiteral("fsCalibrationCross")).arg(Mm(meantB_.x()), Mm(meantB_.y())));
}

TCalibration TCalibrationForm::Calibration() const {
    // The values pass through Normalized, so the view, the printed sheet and the stored values all
    // receive the same form of them.
    return TCalibration{seOffsetX->value(), seOffsetY->value(), seScaleX->value(), seScaleY->value()}.Normalized();
}

void TCalibrationForm::SetCalibration(const TCalibration &calibration) {
    // The value is normalised before it is written, so the boxes show what Calibration() will
    // return (within the boxes' ranges).
    const TCalibration c = calibration.Normalized();
    seOffsetX->setValue(c.OffsetX);
    seOffsetY->setValue(c.OffsetY);
    seScaleX->setValue(c.ScaleX);
    seScaleY->setValue(c.ScaleY);
    View->SetSheet(paper_, c);
}

void TCalibrationForm::ResetMeasurement() {
    seFoundAX->setValue(meantA_.x());
    seFoundAY->setValue(meantA_.y());
    seFoundBX->setValue(meantB_.x());
    seFoundBY->setValue(meantB_.y());
}

void TCalibrationForm::ApplyMeasurement() {
    // The new values come from the current ones, together with the meant and measured positions of
    // both crosses.
    const std::optional<TCalibration> corrected = CorrectedCalibration(Calibration(), meantA_, meantB_,
                                                                       QPointF(seFoundAX->value(), seFoundAY->value()),
                                                                       QPointF(seFoundBX->value(), seFoundBY->value()));
    // An empty result leaves the boxes as they were and shows only an error.
    if (!corrected) {
        MessageDlg(Lang("esCalibrationBeyondRange"), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The new values pass through SetCalibration, which also redraws the view.
    SetCalibration(*corrected);
    // A sheet printed with the new values is measured afresh.
    ResetMeasurement();
}

void TCalibrationForm::PrintSheet() {
    // The sheet shows the values in the boxes, so that they can be tried before they are kept.
    std::shared_ptr<IPrintJob> job = MakePrintJob();
    PrintCalibrationSheet(*job, Calibration());
    // This is reached only if printing returns normally. An exception skips it and is reported by
    // ShowingErrors.
    MessageDlg(Lang("rsPrintingWasFinished"), TMsgDlgType::mtInformation, mbOK);
}

void TCalibrationForm::Save() {
    // The values are stored under the queue key read in the constructor. The PDF flag is stored
    // only when printing to a file, because only then is its checkbox shown.
    SaveCalibration(queue_, Calibration());
    if (file_) SetCalibratePdfFiles(cbCalibratePdf->isChecked());
    accept();
}
