/*
 * Runs the print dialog of one design and the helpers that other print dialogs share. On first
 * show, Open builds a TPatternCanvas for the design, publishes it through openPrintCanvas so the
 * preview draws with the same settings, and loads the boxes from the design's size type, cell
 * grids and records. Each box's handler copies its value into the canvas and calls ShowExample,
 * which refreshes the cells note and the run numbers, and redraws page 1 only when a picture has
 * been asked for. PrintClick checks the output file and the run size, stores the user layout and
 * the printer's calibration, and hands the canvas to RunPrint with a job from MakePrintJob. done
 * gives a dialog that printed nothing its opening running number back and unpublishes the canvas.
 */
#include "ui/print/PrintForm.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Pattern.h"
#include "platform/DataTable.h"
#include "platform/Errors.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/PrinterDevice.h"
#include "printing/Calibration.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "settings/PrintSettings.h"
#include "ui/common/Captions.h"
#include "ui/main/MainForm.h"
#include "ui/print/CalibrationForm.h"
#include "ui/print/MultiPrintForm.h"
#include "ui/print/PreviewForm.h"
#include "ui/print/RunningNumberBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <cmath>
#include <iterator>

using namespace PrintDialogParts;

namespace {

// The canvas of the print dialog that is open, or null. Open sets it; done and the destructor
// clear it only when it is their own form's canvas; PrintCanvas hands it to the preview.
TPatternCanvas *openPrintCanvas = nullptr;

// Empty until SetPrintJobFactory sets it; MakePrintJob tries it before any printer.
std::function<std::shared_ptr<IPrintJob>()> &JobFactory() {
    static std::function<std::shared_ptr<IPrintJob>()> factory;
    return factory;
}

// The design's sheet: the user-defined size or a catalogue product with more than one copy on it.
bool HasSheetOfCopies(const TPatternSizeType *type) {
    // A null type has no sheet; the user-defined size always counts as one.
    return type && (type->IsUser() || type->Rows > 1 || type->Columns > 1);
}

// The cells on one sheet of the product: 2 rows by 5 columns give 10. A design without a size type
// counts 1.
int CatalogueCells(const TPattern &pattern) {
    const TPatternSizeType *type = pattern.SizeType();
    return type ? type->Rows * type->Columns : 1;
}

// 0 to 1000 with two decimals; StoreUserLayout's 0.005 tolerance is half of that last decimal.
QDoubleSpinBox *AddMillimetres(QFormLayout *form, QLabel *&label, const char *labelName, const char *boxName) {
    auto *box = AddBox<QDoubleSpinBox>(form, label, labelName, boxName);
    box->setRange(0, 1000);
    box->setDecimals(2);
    return box;
}

}  // namespace

QString PrintDialogParts::Lang(const char *key) { return LangString(QLatin1String(key)); }

QGroupBox *PrintDialogParts::Group(QWidget *parent, const char *name) {
    auto *group = new QGroupBox(parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

// The mirror and frame boxes come back through the reference parameters, inside a group that
// starts hidden and is added to the caller's layout.
QGroupBox *PrintDialogParts::AddHiddenOptions(QWidget *parent, QBoxLayout *into, QCheckBox *&mirror,
                                              QCheckBox *&frame) {
    QGroupBox *group = Group(parent, "gbOptions");
    auto *options = new QVBoxLayout(group);
    mirror = new QCheckBox(group);
    mirror->setObjectName(QStringLiteral("cbMirror"));
    frame = new QCheckBox(group);
    frame->setObjectName(QStringLiteral("cbFrame"));
    options->addWidget(mirror);
    options->addWidget(frame);
    group->hide();
    into->addWidget(group);
    return group;
}

void PrintDialogParts::SetOptionsCaptions(QWidget *dialog) {
    ApplyCaptions(dialog, {{"gbOptions", "rsOptions"}, {"cbMirror", "rsMirror"}, {"cbFrame", "rsFrame"}});
}

// Only a std::exception becomes an error box; anything else goes on to the caller.
void ShowingErrors(const std::function<void()> &handler) {
    try {
        handler();
    } catch (const std::exception &e) {
        MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

void SetPrintJobFactory(std::function<std::shared_ptr<IPrintJob>()> factory) { JobFactory() = std::move(factory); }

// A set factory wins; otherwise a job on the current device's QPrinter; a device without a
// QPrinter gets a job that draws into images.
std::shared_ptr<IPrintJob> MakePrintJob() {
    if (JobFactory()) return JobFactory()();
    if (QPrinter *printer = CurrentPrinter().Printer()) return std::make_shared<TPrinterJob>(*printer);
    return std::make_shared<TImagePrintJob>();
}

bool PrinterSetup(QWidget *parent) {
    IPrinterDevice &current = CurrentPrinter();
    // A device that cannot print (a fixed geometry) is replaced by the machine's printer the user
    // picks; a real printer is set up in place, so that the geometry follows it at once.
    std::shared_ptr<TQtPrinterDevice> fresh;
    QPrinter *printer = current.Printer();
    // The fresh device becomes current only once the dialog is accepted, so a cancel leaves the
    // previous device in place.
    if (!printer) {
        fresh = std::make_shared<TQtPrinterDevice>();
        printer = fresh->Printer();
    }
    QPrintDialog dialog(printer, parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    // Pages and copies are the print dialog's own business.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (fresh) SetCurrentPrinter(fresh);
    return true;
}

QString PrintDialogParts::PrinterDisplayName() {
    const IPrinterDevice &printer = CurrentPrinter();
    if (!printer.WritesFile()) return printer.Name();
    const QString file = printer.OutputFile();
    // A file device shows its path, or the print-to-file text while no file has been chosen.
    return file.isEmpty() ? Lang("rsPrintToFile") : QDir::toNativeSeparators(file);
}

bool ChoosePrintFile(const TPattern *pattern) {
    TSaveFileRequest request;
    request.Title = LangString(QStringLiteral("rsPrintToFile"));
    // Example: with no file yet, a design saved as Pack.ptn proposes Pack.pdf.
    const QString current = CurrentPrinter().OutputFile();
    // The file printed into last, else one named after the design, in the folder of the last file.
    request.FileName = !current.isEmpty() ? QFileInfo(current).fileName()
                       : pattern          ? QFileInfo(pattern->FileName()).completeBaseName() + QStringLiteral(".pdf")
                                          : QString();
    request.InitialFolder = PrintFileFolder();
    if (request.InitialFolder.isEmpty() && !current.isEmpty())
        request.InitialFolder = QFileInfo(current).absolutePath();
    request.Filter = LangString(QStringLiteral("rsPdfFiles")) + QStringLiteral(" (*.pdf)");
    request.DefaultSuffix = QStringLiteral("pdf");
    const QString file = FileDialogs().AskSaveFileName(request);
    // An empty name is a cancelled dialog, and then neither the saved folder nor the printer
    // changes.
    if (file.isEmpty()) return false;
    SavePrintFileFolder(QFileInfo(file).absolutePath());
    // Every accepted choice replaces the current printer with a new PDF device writing to that
    // file.
    SetCurrentPrinter(TQtPrinterDevice::PdfFile(file));
    return true;
}

TPatternCanvas *PrintCanvas() { return openPrintCanvas; }

TPrintForm::TPrintForm(TPattern *pattern, QWidget *parent) : TToolForm(parent), pattern_(pattern) {
    // Saved before anything draws, so the example and the run return the design to this record.
    savedRecNo_ = pattern->CurrentDataSet().RecNo();
    setObjectName(QStringLiteral("PrintForm"));
    setModal(true);
    BuildWindow();
}

TPrintForm::~TPrintForm() {
    // Only this form's own canvas is unpublished; a pointer set by another form stays.
    if (openPrintCanvas == canvas_.get()) openPrintCanvas = nullptr;
}

void TPrintForm::BuildWindow() {
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    layout->addLayout(left);

    auto *printerRow = new QHBoxLayout;
    PrinterName = new QLineEdit(this);
    PrinterName->setObjectName(QStringLiteral("PrinterName"));
    PrinterName->setReadOnly(true);
    bPrinter = new QPushButton(this);
    bPrinter->setObjectName(QStringLiteral("bPrinter"));
    // Only bPrint is the default button. The other buttons never become default on focus, so Enter
    // prints rather than pressing them.
    bPrinter->setAutoDefault(false);
    bPrintToFile = new QPushButton(this);
    bPrintToFile->setObjectName(QStringLiteral("bPrintToFile"));
    bPrintToFile->setAutoDefault(false);
    bCalibrate = new QPushButton(this);
    bCalibrate->setObjectName(QStringLiteral("bCalibrate"));
    bCalibrate->setAutoDefault(false);
    printerRow->addWidget(PrinterName, 1);
    printerRow->addWidget(bPrinter);
    printerRow->addWidget(bPrintToFile);
    printerRow->addWidget(bCalibrate);
    left->addLayout(printerRow);

    auto *copiesRow = new QHBoxLayout;
    rgPaperFeeder = Group(this, "rgPaperFeeder");
    auto *feeder = new QVBoxLayout(rgPaperFeeder);
    rbPaperLeft = new QRadioButton(rgPaperFeeder);
    rbPaperLeft->setObjectName(QStringLiteral("rbPaperLeft"));
    rbPaperCenter = new QRadioButton(rgPaperFeeder);
    rbPaperCenter->setObjectName(QStringLiteral("rbPaperCenter"));
    rbPaperLeft->setChecked(true);
    feeder->addWidget(rbPaperLeft);
    feeder->addWidget(rbPaperCenter);
    copiesRow->addWidget(rgPaperFeeder);
    auto *copies = new QFormLayout;
    // Page copies start at 1, while data copies may be 0.
    sePageCopies = AddBox<QSpinBox>(copies, lNoPageCopies, "lNoPageCopies", "sePageCopies");
    sePageCopies->setRange(1, 9999);
    tbxDataCopies = new QWidget(this);
    tbxDataCopies->setObjectName(QStringLiteral("tbxDataCopies"));
    auto *dataCopies = new QFormLayout(tbxDataCopies);
    dataCopies->setContentsMargins(0, 0, 0, 0);
    seDataCopies = AddBox<QSpinBox>(dataCopies, lNoDataCopies, "lNoDataCopies", "seDataCopies");
    seDataCopies->setRange(0, 9999);
    copies->addRow(tbxDataCopies);
    copiesRow->addLayout(copies, 1);
    left->addLayout(copiesRow);

    gbDataRange = Group(this, "gbDataRange");
    auto *range = new QVBoxLayout(gbDataRange);
    rbDataAll = new QRadioButton(gbDataRange);
    rbDataAll->setObjectName(QStringLiteral("rbDataAll"));
    rbDataCurrent = new QRadioButton(gbDataRange);
    rbDataCurrent->setObjectName(QStringLiteral("rbDataCurrent"));
    rbDataSelected = new QRadioButton(gbDataRange);
    rbDataSelected->setObjectName(QStringLiteral("rbDataSelected"));
    eDataSelected = new QLineEdit(gbDataRange);
    eDataSelected->setObjectName(QStringLiteral("eDataSelected"));
    lDataDescription = new QLabel(gbDataRange);
    lDataDescription->setObjectName(QStringLiteral("lDataDescription"));
    auto *selected = new QHBoxLayout;
    selected->addWidget(rbDataSelected);
    selected->addWidget(eDataSelected, 1);
    range->addWidget(rbDataAll);
    range->addWidget(rbDataCurrent);
    range->addLayout(selected);
    range->addWidget(lDataDescription);
    left->addWidget(gbDataRange);

    gbFromTo = Group(this, "gbFromTo");
    auto *fromTo = new QVBoxLayout(gbFromTo);
    ePatternRange = new QLineEdit(gbFromTo);
    ePatternRange->setObjectName(QStringLiteral("ePatternRange"));
    lPatternDescription = new QLabel(gbFromTo);
    lPatternDescription->setObjectName(QStringLiteral("lPatternDescription"));
    fromTo->addWidget(ePatternRange);
    fromTo->addWidget(lPatternDescription);
    left->addWidget(gbFromTo);

    gbCropMarks = Group(this, "gbCropMarks");
    auto *crop = new QVBoxLayout(gbCropMarks);
    eCropMarks = new QComboBox(gbCropMarks);
    eCropMarks->setObjectName(QStringLiteral("eCropMarks"));
    crop->addWidget(eCropMarks);
    left->addWidget(gbCropMarks);

    gbRunningNumber = new TRunningNumberBox(this);
    left->addWidget(gbRunningNumber);

    gbSpaces = Group(this, "gbSpaces");
    auto *spaces = new QFormLayout(gbSpaces);
    seSpaceX = AddMillimetres(spaces, lSpaceX, "lSpaceX", "seSpaceX");
    seSpaceY = AddMillimetres(spaces, lSpaceY, "lSpaceY", "seSpaceY");
    gbNumberOf = Group(this, "gbNumberOf");
    auto *numbers = new QFormLayout(gbNumberOf);
    seRows = AddBox<QSpinBox>(numbers, lRows, "lRows", "seRows");
    seRows->setRange(1, 1000);
    seCols = AddBox<QSpinBox>(numbers, lCols, "lCols", "seCols");
    seCols->setRange(1, 100);
    gbMargins = Group(this, "gbMargins");
    auto *margins = new QFormLayout(gbMargins);
    seTop = AddMillimetres(margins, lTopMargin, "lTopMargin", "seTop");
    seLeft = AddMillimetres(margins, lLeftMargin, "lLeftMargin", "seLeft");
    auto *sheet = new QHBoxLayout;
    sheet->addWidget(gbSpaces);
    sheet->addWidget(gbNumberOf);
    sheet->addWidget(gbMargins);
    left->addLayout(sheet);
    lCellsOnSheet = new QLabel(this);
    lCellsOnSheet->setObjectName(QStringLiteral("lCellsOnSheet"));
    lCellsOnSheet->setWordWrap(true);
    lCellsOnSheet->hide();
    left->addWidget(lCellsOnSheet);
    cbProof = new QCheckBox(this);
    cbProof->setObjectName(QStringLiteral("cbProof"));
    cbProof->hide();
    left->addWidget(cbProof);

    gbOptions = AddHiddenOptions(this, left, cbMirror, cbFrame);
    left->addStretch(1);

    auto *right = new QVBoxLayout;
    layout->addLayout(right);
    gbPrintPreview = Group(this, "gbPrintPreview");
    auto *preview = new QVBoxLayout(gbPrintPreview);
    sbPrev = new QWidget(gbPrintPreview);
    sbPrev->setObjectName(QStringLiteral("sbPrev"));
    // bShowPrev below sits centred in this box: (230 - 100) / 2 = 65 across and (310 - 30) / 2 =
    // 140 down.
    sbPrev->setFixedSize(230, 310);
    sbPrev->setAutoFillBackground(true);
    Prev = new QLabel(sbPrev);
    Prev->setObjectName(QStringLiteral("Prev"));
    // ShowExample gives the label a geometry fitted to the box, and the picture scales into it.
    Prev->setScaledContents(true);
    Prev->setFrameShape(QFrame::Box);
    bShowPrev = new QPushButton(sbPrev);
    bShowPrev->setObjectName(QStringLiteral("bShowPrev"));
    bShowPrev->setAutoDefault(false);
    bShowPrev->setGeometry(65, 140, 100, 30);
    preview->addWidget(sbPrev);
    right->addWidget(gbPrintPreview);
    right->addStretch(1);
    bPreview = new QPushButton(this);
    bPreview->setObjectName(QStringLiteral("bPreview"));
    bPreview->setAutoDefault(false);
    bPrint = new QPushButton(this);
    bPrint->setObjectName(QStringLiteral("bPrint"));
    bPrint->setDefault(true);
    bCancel = new QPushButton(this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bPreview);
    buttons->addStretch(1);
    buttons->addWidget(bPrint);
    buttons->addWidget(bCancel);
    right->addLayout(buttons);

    // Wraps a member handler in ShowingErrors, so a canvas that throws on a value shows a message
    // instead of the exception leaving the slot.
    const auto guarded = [this](void (TPrintForm::*handler)()) {
        return [this, handler] { ShowingErrors([this, handler] { (this->*handler)(); }); };
    };
    for (QDoubleSpinBox *box : {seSpaceX, seSpaceY})
        connect(box, &QDoubleSpinBox::valueChanged, this, guarded(&TPrintForm::SpacingChanged));
    for (QSpinBox *box : {seRows, seCols})
        connect(box, &QSpinBox::valueChanged, this, guarded(&TPrintForm::SpacingChanged));
    for (QDoubleSpinBox *box : {seTop, seLeft})
        connect(box, &QDoubleSpinBox::valueChanged, this, guarded(&TPrintForm::MarginsChanged));
    for (QRadioButton *button : {rbDataAll, rbDataCurrent, rbDataSelected})
        connect(button, &QRadioButton::clicked, this, guarded(&TPrintForm::DataRangeChanged));
    // Enter in a range box accepts the range; it must not reach the default button and print.
    eDataSelected->installEventFilter(this);
    ePatternRange->installEventFilter(this);
    connect(seDataCopies, &QSpinBox::valueChanged, this, [this] {
        // A box cleared while typing leaves the canvas's count as it was; the example is refreshed
        // either way.
        if (!seDataCopies->text().isEmpty()) canvas_->DataCopies = seDataCopies->value();
        ShowExample();
    });
    connect(sePageCopies, &QSpinBox::valueChanged, this, [this] {
        if (!sePageCopies->text().isEmpty()) canvas_->PageCopies = sePageCopies->value();
        ShowExample();
    });
    connect(eCropMarks, &QComboBox::currentIndexChanged, this, guarded(&TPrintForm::CropMarksChanged));
    // The numbers are the design's: the example, the preview and the run all show them.
    connect(gbRunningNumber, &TRunningNumberBox::Changed, this, [this](const TRunningNumber &number) {
        pattern_->SetRunningNumber(number);
        ShowExample();
    });
    // The paper position only moves what the printer receives; the example stays as it is.
    connect(rbPaperLeft, &QRadioButton::toggled, this, [this](bool left) {
        // The left button's toggled signal carries both choices, because unchecked means the
        // centre button is checked.
        if (left)
            canvas_->Options &= static_cast<uint8_t>(~coCenter);
        else
            canvas_->Options |= coCenter;
    });
    connect(cbProof, &QCheckBox::toggled, this, [this](bool proof) {
        if (proof)
            canvas_->Options |= coProof;
        else
            canvas_->Options &= static_cast<uint8_t>(~coProof);
        // The proof changes what is drawn, so the picture is redrawn at once instead of waiting
        // for Show.
        exampleRequested_ = true;
        ShowExample();
    });
    connect(bPrinter, &QPushButton::clicked, this, guarded(&TPrintForm::PrinterSetupClick));
    connect(bPrintToFile, &QPushButton::clicked, this, [this] {
        ShowingErrors([this] {
            if (!ChoosePrintFile(pattern_)) return;
            ShowPrinterName();
            ShowExample();
        });
    });
    connect(bCalibrate, &QPushButton::clicked, this, [this] {
        ShowingErrors([this] {
            TCalibrationForm calibration(this);
            calibration.exec();
        });
    });
    connect(bShowPrev, &QPushButton::clicked, this, [this] {
        exampleRequested_ = true;
        ShowExample();
    });
    // The preview takes this dialog's canvas through PrintCanvas and so shows its settings.
    connect(bPreview, &QPushButton::clicked, this, [this] { ShowingErrors([this] { OpenPreview(pattern_, this); }); });
    connect(bPrint, &QPushButton::clicked, this, &TPrintForm::PrintClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TPrintForm::eventFilter(QObject *watched, QEvent *event) {
    // Enter in the record range applies it as a range button would; in the position range it hands
    // the text to the canvas and redraws. Returning true eats the key, and every other key goes on
    // as usual.
    if ((watched == eDataSelected || watched == ePatternRange) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == eDataSelected) {
                ShowingErrors([this] { DataRangeChanged(); });
            } else {
                ShowingErrors([this] { canvas_->SetPositions(ePatternRange->text()); });
                ShowExample();
            }
            return true;
        }
    }
    return TToolForm::eventFilter(watched, event);
}

void TPrintForm::SetCaptions() {
    ApplyCaptions(this, {
                            {"", "rsPrinting"},
                            {"bPrinter", "rsPrinter"},
                            {"bPrinter", "rsProperties", TCaption::Hint},
                            {"bPrintToFile", "rsPrintToFileButton", TCaption::Text, "..."},
                            {"bCalibrate", "rsCalibrate"},
                            {"bCalibrate", "rsCalibrateHint", TCaption::Hint},
                            {"rgPaperFeeder", "rsPaperFeeder"},
                            {"rbPaperLeft", "rsPaperLeft"},
                            {"rbPaperCenter", "rsPaperCenter"},
                            // Crosswise on purpose: the language files name the two boxes the other way round.
                            {"lNoPageCopies", "rsNoDataCopies"},
                            {"lNoDataCopies", "rsNoPageCopies"},
                            {"gbDataRange", "rsPrintDataRange"},
                            {"rbDataAll", "rsAllData"},
                            {"rbDataCurrent", "rsCurrentData"},
                            {"rbDataSelected", "rsSelected"},
                            {"lDataDescription", "rsExample", TCaption::Text, ": 1-5,8-10,7,6"},
                            {"gbFromTo", "rsFromTo"},
                            {"lPatternDescription", "rsExample", TCaption::Text, ": 1-3,5,10"},
                            {"gbCropMarks", "rsCropMarks"},
                            {"gbSpaces", "rsLayout"},
                            {"lSpaceX", "rsSpaceX"},
                            {"lSpaceY", "rsSpaceY"},
                            {"gbNumberOf", "rsNumberOf"},
                            {"lRows", "rsRows"},
                            {"lCols", "rsCols"},
                            {"gbMargins", "rsMargins"},
                            {"lTopMargin", "rsTopMargin"},
                            {"lLeftMargin", "rsLeftMargin"},
                            {"cbProof", "rsPrintPaperProof"},
                            {"gbPrintPreview", "rsPrintPreview"},
                            {"bShowPrev", "rsShow"},
                            {"bPreview", "rsPrintPreview"},
                            {"bPrint", "rsPrint"},
                            {"bCancel", "rsCancel"},
                        });
    // Mirror and frame get their captions from the shared helper, the running number group from
    // its own method.
    SetOptionsCaptions(this);
    gbRunningNumber->SetCaptions();
}

void TPrintForm::showEvent(QShowEvent *event) {
    // Captions are applied on every show, the form's contents only on the first.
    SetCaptions();
    if (!opened_) {
        opened_ = true;
        Open();
    }
    TToolForm::showEvent(event);
}

void TPrintForm::ShowPrinterName() {
    PrinterName->setText(PrinterDisplayName());
    PrinterName->setToolTip(PrinterName->text());
}

// Until the canvas below exists, the handlers that check canvas_ do nothing; the calls after it
// rely on it being set.
void TPrintForm::Open() {
    ShowPrinterName();
    const TPatternSizeType *type = pattern_->SizeType();
    const bool user = !type || type->IsUser();
    const bool cards = type && type->Name == QLatin1String("ptBusinessCards");
    // The paper feed choice shows only for a size type named ptBusinessCards.
    rgPaperFeeder->setVisible(cards);
    PrinterName->setMinimumWidth(cards ? 265 : 270);
    tbxDataCopies->setVisible(HasSheetOfCopies(type) || !type);
    TDataTable &data = pattern_->CurrentDataSet();
    const bool severalRecords = pattern_->DataMode() != dmSingle;
    // The range shows only for a design in a several-record mode that really has more than one
    // record.
    gbDataRange->setVisible(severalRecords && data.RecordCount() > 1);
    gbFromTo->setVisible(HasSheetOfCopies(type) || !type);
    gbCropMarks->setVisible(type && type->CutMarks);
    // Spacing, rows and margins can be edited only for the user-defined size or when there is no
    // size type.
    for (QGroupBox *group : {gbSpaces, gbNumberOf, gbMargins}) group->setVisible(user);
    cbMirror->setChecked(false);
    cbFrame->setChecked(false);
    // The user's own paper has its design pre-printed: printing it is only for a proof on plain paper.
    cbProof->setChecked(false);
    cbProof->setVisible(type && !type->PrintBackground && pattern_->BackgroundPicture());
    // Kept so that done can give the design of a cancelled dialog back its number and changed
    // flag.
    openingNumber_ = pattern_->RunningNumber();
    openingChanged_ = pattern_->Changed();
    gbRunningNumber->Load(openingNumber_);

    // Each Open builds a new canvas and publishes it for the preview.
    canvas_ = std::make_unique<TPatternCanvas>(nullptr, pattern_, pdScreen);
    canvas_->ScreenGuides = true;
    openPrintCanvas = canvas_.get();

    {
        // Filled while blocked, so CropMarksChanged runs just once, explicitly, after the items
        // exist.
        const QSignalBlocker block(eCropMarks);
        eCropMarks->addItems({Lang("rsCropMarks1"), Lang("rsCropMarks2"), Lang("rsCropMarksNone")});
        eCropMarks->setCurrentIndex(0);
    }
    CropMarksChanged();

    LoadLayout();

    eDataSelected->clear();
    ePatternRange->clear();
    {
        const QSignalBlocker block(sePageCopies);
        sePageCopies->setValue(1);
    }
    // Set directly as well, because the box's signal was blocked.
    canvas_->PageCopies = 1;

    const int cells = CatalogueCells(*pattern_);
    const int records = data.RecordCount();
    {
        const QSignalBlocker block(seDataCopies);
        // Each record gets cells / records copies; when that is 0, or in single-record mode, the
        // whole sheet. 10 cells and 3 records give 3; 10 cells and 20 records give 10.
        seDataCopies->setValue(severalRecords && records > 0 && cells / records > 0 ? cells / records : cells);
    }
    canvas_->DataCopies = seDataCopies->value();
    (severalRecords ? rbDataAll : rbDataCurrent)->setChecked(true);
    // DataRangeChanged recomputes the data copies from the chosen range and overwrites the value
    // set above.
    DataRangeChanged();

    // Mirror and frame start off, matching the unchecked boxes.
    canvas_->Options &= static_cast<uint8_t>(~(coMirror | coFrame));
    MarginsChanged();
    SpacingChanged();
    // The first example is drawn without the user asking for it.
    exampleRequested_ = true;
    ShowExample();
}

void TPrintForm::LoadLayout() {
    // The boxes hold the first grid; a sheet of several grids keeps the others as they are.
    const std::vector<TCellGrid> grids = pattern_->CellGrids();
    // front() requires CellGrids to return at least one grid.
    const TCellGrid &first = grids.front();
    // Every grid after the first goes to the canvas unchanged.
    canvas_->MoreGrids.assign(grids.begin() + 1, grids.end());
    {
        // Blocked, so the six values do not each copy into the canvas and redraw; the handlers run
        // once below.
        const QSignalBlocker blocks[] = {QSignalBlocker(seLeft),   QSignalBlocker(seTop),  QSignalBlocker(seSpaceX),
                                         QSignalBlocker(seSpaceY), QSignalBlocker(seRows), QSignalBlocker(seCols)};
        seLeft->setValue(first.Left);
        seTop->setValue(first.Top);
        seSpaceX->setValue(first.SpaceX);
        seSpaceY->setValue(first.SpaceY);
        seRows->setValue(first.Rows);
        seCols->setValue(first.Columns);
    }
    // The boxes' handlers copy the values into the canvas, as a change by the user would.
    MarginsChanged();
    SpacingChanged();
    ShowExample();
}

void TPrintForm::SpacingChanged() {
    // Signals emitted before Open made the canvas land here and are ignored.
    if (!canvas_) return;
    TPatternCanvas &c = *canvas_;
    c.SpaceX = seSpaceX->value();
    c.SpaceY = seSpaceY->value();
    c.Rows = seRows->value();
    c.Columns = seCols->value();
    ShowExample();
}

void TPrintForm::MarginsChanged() {
    if (!canvas_) return;
    TPatternCanvas &c = *canvas_;
    c.TopMargin = seTop->value();
    c.LeftMargin = seLeft->value();
    ShowExample();
}

void TPrintForm::StoreUserLayout() {
    // Only the user-defined size keeps its layout in the design (a product's is the catalogue's),
    // and only a value the user changed changes the design.
    const TPatternSizeType *type = pattern_->SizeType();
    // A design with no size type is treated as the user-defined size.
    if (type && !type->IsUser()) return;
    TPattern &p = *pattern_;
    // Example: a stored left of 12.3456 shows as 12.35 in the box; the difference, 0.0044, is
    // under 0.005, so the design is not changed. The lambda is generic, so the int rows and
    // columns go through the same test.
    const auto store = [&p](auto &field, auto value) {
        // The boxes hold two decimals: a value they only rounded is no change.
        if (std::abs(static_cast<double>(field) - static_cast<double>(value)) < 0.005) return;
        field = value;
        p.SetChanged(true);
    };
    store(p.UserTop, seTop->value());
    store(p.UserLeft, seLeft->value());
    store(p.UserSpaceX, seSpaceX->value());
    store(p.UserSpaceY, seSpaceY->value());
    store(p.UserRows, seRows->value());
    store(p.UserColumns, seCols->value());
}

void TPrintForm::DataRangeChanged() {
    // The range text can be edited only while Selected is chosen.
    eDataSelected->setEnabled(rbDataSelected->isChecked());
    if (rbDataAll->isChecked()) {
        canvas_->SetRecordRange(QStringLiteral("All"));
    } else if (rbDataCurrent->isChecked()) {
        canvas_->SetRecordRange(QStringLiteral("Current"));
    } else if (rbDataSelected->isChecked()) {
        // An empty selection starts as the current record: record 4 gives "4".
        if (eDataSelected->text().isEmpty())
            eDataSelected->setText(QString::number(pattern_->CurrentDataSet().RecNo()));
        canvas_->SetRecordRange(eDataSelected->text());
    }
    UpdateDataCopies();
    ShowExample();
}

void TPrintForm::UpdateDataCopies() {
    const int cells = CatalogueCells(*pattern_);
    int copies = cells;
    // Example: 10 cells and all of 3 records give 3 copies each. A selected "1-5,8-10" divides by
    // the first range's count, 5, which gives 2.
    if (pattern_->DataMode() != dmSingle && canvas_->RecordRange == QLatin1String("All")) {
        const int records = pattern_->CurrentDataSet().RecordCount();
        if (records > 0) copies = cells / records;
    } else if (!canvas_->RecordRanges.empty()) {
        copies = cells / canvas_->RecordRanges.front().Count;
    }
    // A range of more records than the sheet has cells is printed once: 0 copies would say "none"
    // in the box, though a run of 0 prints a pass all the same.
    copies = std::max(1, copies);
    {
        const QSignalBlocker block(seDataCopies);
        seDataCopies->setValue(copies);
    }
    // Set directly, because the box's signal was blocked.
    canvas_->DataCopies = copies;
}

void TPrintForm::CropMarksChanged() {
    // In the order of the box's items.
    static constexpr TCropMarks kMarks[] = {cmCross, cmEdge, cmNone};
    const int index = eCropMarks->currentIndex();
    // An index outside the table, such as the -1 of an empty box, means no marks.
    canvas_->CropMarks = index >= 0 && index < static_cast<int>(std::size(kMarks)) ? kMarks[index] : cmNone;
    ShowExample();
}

void TPrintForm::PrinterSetupClick() {
    // The name and the example are refreshed even when the setup was cancelled.
    PrinterSetup(this);
    ShowPrinterName();
    ShowExample();
}

void TPrintForm::ShowCellsOnSheet() {
    // Counted on the paper as the run turns it.
    canvas_->TurnPrinterToSheet();
    // The note shows only when the layout asks for more cells than one page holds.
    const bool offSheet = canvas_->CellsPerPage() < canvas_->LayoutCells();
    lCellsOnSheet->setText(offSheet ? canvas_->CellsOnSheetNote() : QString());
    lCellsOnSheet->setVisible(offSheet);
}

// Every call refreshes the cells note and the run's numbers. The picture is drawn only when one
// was asked for (by Open, Show or the proof box), and one draw spends that request; otherwise the
// old picture is hidden behind the Show button.
void TPrintForm::ShowExample() {
    if (!canvas_) return;
    // Every change of the layout, the paper or the printer comes here.
    ShowCellsOnSheet();
    gbRunningNumber->ShowRun(canvas_->RunNumbers());
    if (!exampleRequested_) {
        Prev->hide();
        bShowPrev->show();
        return;
    }
    Prev->show();
    bShowPrev->hide();
    exampleRequested_ = false;
    // The page drawn starts from the record the dialog opened on.
    pattern_->GoToRecord(savedRecNo_);
    TPatternCanvas &c = *canvas_;
    c.Dest = pdScreen;
    c.SetScale(100);
    c.TurnPrinterToSheet();
    const TSinglePoint size = c.PageSize();
    // Drawn at 100 % and shown at a tenth: a page of 2100 by 2970 pixels goes to FitPictureInBox
    // as 210 by 297, together with the 230 by 310 box.
    example_ = QImage(RoundHalfEven(size.X), RoundHalfEven(size.Y), QImage::Format_RGB32);
    example_.fill(Qt::white);
    // Runs on every way out, a throw from DrawPage included: the canvas drops the painter that is
    // being destroyed, and the record is restored. Any error from that is swallowed inside the
    // destructor.
    struct Restore {
        TPrintForm *form;
        ~Restore() {
            form->canvas_->Canvas = nullptr;
            try {
                form->pattern_->GoToRecord(form->savedRecNo_);
            } catch (...) {
            }
        }
    } restore{this};
    {
        QPainter painter(&example_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        c.Canvas = &painter;
        // Always page 1, the first sheet of the run.
        c.DrawPage(1);
    }
    Prev->setPixmap(QPixmap::fromImage(example_));
    Prev->setGeometry(FitPictureInBox(example_.size() / 10, sbPrev->size()));
}

void TPrintForm::PrintClick() {
    // A PDF printer that has no file yet asks for it first; without one the dialog stays open.
    if (CurrentPrinter().WritesFile() && CurrentPrinter().OutputFile().isEmpty()) {
        // Errors from ChoosePrintFile are shown here, and the printer name is refreshed whatever
        // the outcome.
        bool chosen = false;
        ShowingErrors([this, &chosen] { chosen = ChoosePrintFile(pattern_); });
        ShowPrinterName();
        if (!chosen) return;
    }
    // Too many copies is a number to correct here: the dialog stays open.
    bool sizeable = false;
    ShowingErrors([this, &sizeable] {
        // CheckRunSize throws for a run that is too large; ShowingErrors shows the message and
        // sizeable stays false.
        canvas_->CheckRunSize();
        sizeable = true;
    });
    if (!sizeable) return;
    // Stays Failed unless the lambda reaches its end, so an exception shown by ShowingErrors
    // closes the dialog.
    enum { Printed, Declined, Failed } outcome = Failed;
    // Read before the run, for the offer of the next number after it.
    const TPatternCanvas::TRunNumbers numbers = canvas_->RunNumbers();
    ShowingErrors([this, &outcome] {
        std::shared_ptr<IPrintJob> job = MakePrintJob();
        // The wait cursor is pushed when the run starts; the end hook pops every pushed override
        // cursor, however many there are.
        const TPrintRunHooks hooks{[] { QApplication::setOverrideCursor(Qt::WaitCursor); },
                                   [] {
                                       while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
                                   }};
        // Its destructor runs whether RunPrint returns or throws.
        struct Back {
            TPatternCanvas &canvas;
            ~Back() {
                // The example and the preview draw on the screen again.
                canvas.Canvas = nullptr;
                canvas.Dest = pdScreen;
            }
        } back{*canvas_};
        // The layout typed here becomes the design's when it is printed; a cancelled dialog
        // leaves the design as it was.
        StoreUserLayout();
        // The printer's correction, as it stands when the run starts: it moves the print only.
        canvas_->Calibration = CalibrationFor(CurrentPrinter());
        // RunPrint returning false is the user declining, and the dialog then stays open.
        outcome = RunPrint(*canvas_, *job, savedRecNo_, hooks) ? Printed : Declined;
    });
    // Declining to print without the missing pictures leaves the dialog open to change course; a
    // failed run was reported and closes it.
    if (outcome == Printed) {
        OfferNextNumber(numbers);
        // accept closes with Accepted, so done keeps the running number.
        accept();
    } else if (outcome == Failed)
        reject();
}

void TPrintForm::OfferNextNumber(const TPatternCanvas::TRunNumbers &numbers) {
    TRunningNumber number = pattern_->RunningNumber();
    // Nothing is asked when the number does not carry on, the run printed no numbers, or the next
    // number already equals the start. Example: start 100 and numbers.next 120; Yes makes 120 the
    // start.
    if (!number.keepNext || numbers.count <= 0 || numbers.next == number.start) return;
    // The paper is printed: the design changes only when the user says so, and undo takes it back.
    if (MessageDlg(LangString(QStringLiteral("fsKeepNextNumber")).arg(number.Text(numbers.next)),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo) != TModalResult::mrYes)
        return;
    number.start = numbers.next;
    pattern_->SetRunningNumber(number);
}

void TPrintForm::done(int result) {
    // Numbers typed into a dialog that printed nothing leave the design as it was.
    if (result != Accepted && pattern_->RunningNumber() != openingNumber_ && canvas_) {
        // canvas_ is set only once Open has run and taken the opening values.
        pattern_->SetRunningNumber(openingNumber_);
        pattern_->SetChanged(openingChanged_);
    }
    // The size type's layout is saved on every close, accepted or not.
    if (const TPatternSizeType *type = pattern_->SizeType()) type->SaveUserLayout();
    // Unpublished here as well, so the preview no longer finds this canvas once the dialog is
    // closing.
    if (openPrintCanvas == canvas_.get()) openPrintCanvas = nullptr;
    TToolForm::done(result);
}

int OpenPrintDialog(TPattern *pattern, QWidget *parent) {
    // A null design is reported with the language's program-error text.
    if (!pattern) throw EError(LangString(QStringLiteral("esProgramError")));
    TPrintForm form(pattern, parent);
    return form.exec();
}

void ConnectPrintDialogs(TMainForm &main) {
    main.SetCommand(Cmd::Print, [&main] { OpenPrintDialog(main.ActivePattern(), &main); });
    main.SetCommand(Cmd::PagePreview, [&main] { OpenPreview(main.ActivePattern(), &main); });
    // Pack printing reads the main form's list of pack files and writes it back.
    main.SetCommand(Cmd::MultiPrint, [&main] { OpenPackPrint(main.PackPrintList, &main); });
}

bool GrabPrintScreenshot(TMainForm &main, const QString &dialog, const QString &file) {
    // Only "print" and "preview" are known; anything else returns false with nothing scheduled.
    const bool print = dialog == QLatin1String("print");
    if (!print && dialog != QLatin1String("preview")) return false;
    QTimer::singleShot(800, &main, [&main, print, file] {
        // Once the window shows over the active design, and has painted.
        QTimer::singleShot(1200, &main, [print, file] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible() &&
                    (print ? qobject_cast<TPrintForm *>(w) != nullptr : qobject_cast<TPreviewForm *>(w) != nullptr)) {
                    // The first visible dialog of the kind is saved and the application exits with
                    // 0; when none is found it exits with 1.
                    w->grab().save(file);
                    return QApplication::exit(0);
                }
            }
            QApplication::exit(1);
        });
        main.UpdateActions();
        main.Action(print ? Cmd::Print : Cmd::PagePreview)->trigger();
    });
    return true;
}
