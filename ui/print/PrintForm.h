#pragma once

#include "patterns/RunningNumber.h"
#include "printing/PatternCanvas.h"
#include "ui/common/ToolForms.h"

#include <QFormLayout>
#include <QImage>
#include <QLabel>

#include <functional>
#include <memory>

class IPrintJob;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TPattern;
class TPatternCanvas;
class TRunningNumberBox;

// The print dialog of one design: the printer, copies of sheets and of data, the records and the
// cells to print, crop marks, the card feeder's paper position and, for the user-defined size, the
// sheet layout. Every setting lives in one canvas, which the example, the preview and the run draw
// with; the example shows page 1 of the run.
class TPrintForm : public TToolForm {
    Q_OBJECT
public:
    TPrintForm(TPattern *pattern, QWidget *parent = nullptr);
    ~TPrintForm() override;

    TPattern *Pattern() const { return pattern_; }
    TPatternCanvas &Canvas() const { return *canvas_; }
    // The example as last drawn (page 1 at 100 %).
    const QImage &Example() const { return example_; }
    // Draws page 1 when asked for by the show button (or at opening); any other call hides a shown
    // example behind the button, so that what shows is never out of date.
    void ShowExample();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildWindow();
    void SetCaptions();
    void Open();
    void LoadLayout();
    void SpacingChanged();
    void MarginsChanged();
    void StoreUserLayout();
    void DataRangeChanged();
    void UpdateDataCopies();
    void CropMarksChanged();
    void PrinterSetupClick();
    void PrintClick();
    void ShowPrinterName();
    // Says how many of the layout's cells fit on the sheet, when not all of them do.
    void ShowCellsOnSheet();
    // After a finished run of a design that keeps its next number: asks whether to keep it.
    void OfferNextNumber(const TPatternCanvas::TRunNumbers &numbers);

    TPattern *pattern_;
    int savedRecNo_ = 0;
    std::unique_ptr<TPatternCanvas> canvas_;
    QImage example_;
    bool exampleRequested_ = false;
    bool opened_ = false;

    QLineEdit *PrinterName = nullptr;
    QPushButton *bPrinter = nullptr;
    // Printing to a PDF file, chosen in one step.
    QPushButton *bPrintToFile = nullptr;
    // The calibration window of the printer shown.
    QPushButton *bCalibrate = nullptr;
    QGroupBox *rgPaperFeeder = nullptr;
    QRadioButton *rbPaperLeft = nullptr, *rbPaperCenter = nullptr;
    QLabel *lNoPageCopies = nullptr, *lNoDataCopies = nullptr;
    QSpinBox *sePageCopies = nullptr, *seDataCopies = nullptr;
    QWidget *tbxDataCopies = nullptr;
    QGroupBox *gbDataRange = nullptr;
    QRadioButton *rbDataAll = nullptr, *rbDataCurrent = nullptr, *rbDataSelected = nullptr;
    QLineEdit *eDataSelected = nullptr;
    QLabel *lDataDescription = nullptr;
    QGroupBox *gbFromTo = nullptr;
    QLineEdit *ePatternRange = nullptr;
    QLabel *lPatternDescription = nullptr;
    QGroupBox *gbCropMarks = nullptr;
    TRunningNumberBox *gbRunningNumber = nullptr;
    // The design's running number as the dialog opened: a cancelled dialog puts it back.
    TRunningNumber openingNumber_;
    bool openingChanged_ = false;
    QComboBox *eCropMarks = nullptr;
    QGroupBox *gbSpaces = nullptr, *gbNumberOf = nullptr, *gbMargins = nullptr;
    QLabel *lSpaceX = nullptr, *lSpaceY = nullptr, *lRows = nullptr, *lCols = nullptr, *lTopMargin = nullptr,
           *lLeftMargin = nullptr;
    QDoubleSpinBox *seSpaceX = nullptr, *seSpaceY = nullptr, *seTop = nullptr, *seLeft = nullptr;
    QSpinBox *seRows = nullptr, *seCols = nullptr;
    QLabel *lCellsOnSheet = nullptr;
    QGroupBox *gbOptions = nullptr;
    QCheckBox *cbMirror = nullptr, *cbFrame = nullptr;
    QCheckBox *cbProof = nullptr;
    QGroupBox *gbPrintPreview = nullptr;
    QWidget *sbPrev = nullptr;
    QLabel *Prev = nullptr;
    QPushButton *bShowPrev = nullptr;
    QPushButton *bPreview = nullptr, *bPrint = nullptr, *bCancel = nullptr;
};

// The canvas of the open print dialog, through which the preview draws with its settings; null
// while no print dialog is open.
TPatternCanvas *PrintCanvas();

// Opens the print dialog on a pattern and returns its result. Without a pattern: EError with the
// language's program-error text.
int OpenPrintDialog(TPattern *pattern, QWidget *parent = nullptr);

// The platform's printer setup: the machine's printer queues and printing to a PDF file. The
// chosen printer becomes the current one; false when cancelled.
bool PrinterSetup(QWidget *parent);

// Asks for the PDF file to print into (in the folder of the last one, named after the design) and
// makes a printer of it the current one; false when cancelled.
bool ChoosePrintFile(const TPattern *pattern);

// Where the print runs of the dialogs go: by default a job on the current printer (a picture job
// for a printer that cannot print, such as a test's fixed device). Tests set their own; an empty
// function restores the default.
void SetPrintJobFactory(std::function<std::shared_ptr<IPrintJob>()> factory);
std::shared_ptr<IPrintJob> MakePrintJob();

// Pieces the printing dialogs share.
namespace PrintDialogParts {
QString Lang(const char *key);
// The current printer as the dialogs show it: its queue, or the path of the PDF file it writes.
QString PrinterDisplayName();
QGroupBox *Group(QWidget *parent, const char *name);
// A box of type Box with its label in a form row, both named.
template <class Box> Box *AddBox(QFormLayout *form, QLabel *&label, const char *labelName, const char *boxName) {
    auto *box = new Box;
    box->setObjectName(QLatin1String(boxName));
    label = new QLabel;
    label->setObjectName(QLatin1String(labelName));
    label->setBuddy(box);
    form->addRow(label, box);
    return box;
}
// The mirror and frame options: carried by the canvas but not offered, so the group stays hidden
// and both are off.
QGroupBox *AddHiddenOptions(QWidget *parent, QBoxLayout *into, QCheckBox *&mirror, QCheckBox *&frame);
// Their captions, in the dialog that has them.
void SetOptionsCaptions(QWidget *dialog);
}  // namespace PrintDialogParts

// Runs a handler of a dialog: an error ends it and is shown in a box, as the main window shows the
// errors of its commands, and the dialog goes on.
void ShowingErrors(const std::function<void()> &handler);

// Connects File > Print, the page preview and pack printing of the main window to their dialogs.
class TMainForm;
void ConnectPrintDialogs(TMainForm &main);

// The picture mode of the printing windows, for the documentation: "print" the print dialog with
// its example, "preview" the preview at 100 %, each over the active design; the picture of the
// window goes to `file` and the program ends. False for another name.
bool GrabPrintScreenshot(TMainForm &main, const QString &dialog, const QString &file);
