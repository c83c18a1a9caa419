/*
 * Lays several designs on one upright sheet and prints them together. Each entry pairs a design,
 * either borrowed or loaded and owned by the form, with a frame on a 210 by 297 preview. The
 * frame's position there is the position used when printing. The list rows, the frames and
 * entries_ share the same index. Clicking a row or dragging a frame selects that entry and fills
 * the Left and Top boxes, and editing those boxes moves the selected frame. Print draws each
 * design once on a single page and lets the printer make the copies. OpenPackPrint returns the
 * final list of files to its caller.
 */
#include "ui/print/MultiPrintForm.h"

#include "patterns/Pattern.h"
#include "patterns/Patterns.h"
#include "platform/MessageBoxes.h"
#include "platform/PrinterDevice.h"
#include "printing/Calibration.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "settings/PrintSettings.h"
#include "settings/UserSettings.h"
#include "ui/common/Captions.h"
#include "ui/print/PrintForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

using namespace PrintDialogParts;

namespace {

// The preview uses one pixel per unit of the design's size, rounded to the nearest whole number;
// for example, 52.6 becomes 53.
QSize RoundedSize(const TPattern &pattern) {
    return {static_cast<int>(std::lround(pattern.GetWidth())), static_cast<int>(std::lround(pattern.GetHeight()))};
}

template <class Box> Box *AddPosition(QFormLayout *form, QLabel *&label, const char *labelName, const char *boxName) {
    auto *box = AddBox<Box>(form, label, labelName, boxName);
    // Positions may range from -1000 to 1000.
    box->setRange(-1000, 1000);
    return box;
}

QPushButton *AddButton(QBoxLayout *row, QWidget *parent, const char *name) {
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

// New frames are placed at x 20. The first one is at y 20, and each later one is 10 pixels below
// the previous frame, but never lower than y 280.
constexpr int kFirstTop = 20, kLeft = 20, kGap = 10, kLowestTop = 280;

}  // namespace

TMultiPrintForm::TMultiPrintForm(QWidget *parent) : TModalForm(parent) {
    setObjectName(QStringLiteral("MultiPrintForm"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    layout->addLayout(left, 1);

    gbPrinter = Group(this, "gbPrinter");
    auto *printer = new QHBoxLayout(gbPrinter);
    lPrinter = new QLabel(gbPrinter);
    lPrinter->setObjectName(QStringLiteral("lPrinter"));
    PrinterName = new QLineEdit(gbPrinter);
    PrinterName->setObjectName(QStringLiteral("PrinterName"));
    PrinterName->setReadOnly(true);
    printer->addWidget(lPrinter);
    printer->addWidget(PrinterName, 1);
    left->addWidget(gbPrinter);

    gbPatterns = Group(this, "gbPatterns");
    auto *patterns = new QVBoxLayout(gbPatterns);
    lbPatterns = new QListWidget(gbPatterns);
    lbPatterns->setObjectName(QStringLiteral("lbPatterns"));
    patterns->addWidget(lbPatterns, 1);
    auto *listButtons = new QHBoxLayout;
    bAdd = AddButton(listButtons, gbPatterns, "bAdd");
    bAddOpened = AddButton(listButtons, gbPatterns, "bAddOpened");
    bRemove = AddButton(listButtons, gbPatterns, "bRemove");
    patterns->addLayout(listButtons);
    left->addWidget(gbPatterns, 1);

    gbCopies = Group(this, "gbCopies");
    auto *copies = new QFormLayout(gbCopies);
    seCopies = AddBox<QSpinBox>(copies, lNoCopies, "lNoCopies", "seCopies");
    // Allows between 1 and 999 copies.
    seCopies->setRange(1, 999);
    // The number of copies the user chose last time.
    seCopies->setValue(PackPrintCopies());
    left->addWidget(gbCopies);

    gbPosition = Group(this, "gbPosition");
    auto *position = new QFormLayout(gbPosition);
    seLeft = AddPosition<QSpinBox>(position, lLeft, "lLeft", "seLeft");
    seTop = AddPosition<QSpinBox>(position, lTop, "lTop", "seTop");
    seWidth = AddPosition<QDoubleSpinBox>(position, lWidth, "lWidth", "seWidth");
    seHeight = AddPosition<QDoubleSpinBox>(position, lHeight, "lHeight", "seHeight");
    // Width and height are shown for information only.
    for (QDoubleSpinBox *box : {seWidth, seHeight}) {
        box->setReadOnly(true);
        box->setEnabled(false);
    }
    // Left and Top stay disabled until an entry is selected.
    seLeft->setEnabled(false);
    seTop->setEnabled(false);
    left->addWidget(gbPosition);

    gbOptions = AddHiddenOptions(this, left, cbMirror, cbFrame);

    auto *right = new QVBoxLayout;
    layout->addLayout(right);
    auto *sheetFrame = new QFrame(this);
    sheetFrame->setObjectName(QStringLiteral("SheetFrame"));
    sheetFrame->setFrameShape(QFrame::Panel);
    sheetFrame->setFrameShadow(QFrame::Sunken);
    auto *sheetLayout = new QVBoxLayout(sheetFrame);
    sheetLayout->setContentsMargins(2, 2, 2, 2);
    pView = new QWidget(sheetFrame);
    pView->setObjectName(QStringLiteral("pView"));
    // The preview has the proportions of an upright sheet, one pixel per unit, matching the
    // positions that Print passes on.
    pView->setFixedSize(210, 297);
    pView->setAutoFillBackground(true);
    QPalette white = pView->palette();
    white.setColor(QPalette::Window, Qt::white);
    pView->setPalette(white);
    sheetLayout->addWidget(pView);
    right->addWidget(sheetFrame);
    right->addStretch(1);
    auto *buttons = new QHBoxLayout;
    bPrint = AddButton(buttons, this, "bPrint");
    bPrinter = AddButton(buttons, this, "bPrinter");
    bCancel = AddButton(buttons, this, "bCancel");
    right->addLayout(buttons);

    connect(lbPatterns, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { SelectEntry(lbPatterns->row(item)); });
    // The number of copies is stored on every change, not only when printing.
    connect(seCopies, &QSpinBox::valueChanged, this, [](int copies) { SavePackPrintCopies(copies); });
    connect(seLeft, &QSpinBox::valueChanged, this, &TMultiPrintForm::MoveSelected);
    connect(seTop, &QSpinBox::valueChanged, this, &TMultiPrintForm::MoveSelected);
    connect(bAdd, &QPushButton::clicked, this, [this] {
        const QStringList files = QFileDialog::getOpenFileNames(this, QString(), GetPatternsFolder(),
                                                                PatternFilesFilter());
        AddFiles(files);
    });
    connect(bAddOpened, &QPushButton::clicked, this, [this] {
        // Each open design is added as a borrowed entry, with no check for one already in the
        // list.
        for (TPattern *pattern : OpenPatterns().Items()) AddEntry(pattern, nullptr);
    });
    connect(bRemove, &QPushButton::clicked, this, [this] {
        // With no row selected, nothing is removed.
        if (lbPatterns->currentRow() >= 0) RemoveEntry(lbPatterns->currentRow());
    });
    // The frame option changes only the frame sizes; the positions stay the same.
    connect(cbFrame, &QCheckBox::clicked, this, &TMultiPrintForm::ResizeViews);
    connect(bPrinter, &QPushButton::clicked, this, [this] {
        // The printer name is refreshed even if the setup failed or was cancelled.
        ShowingErrors([this] { PrinterSetup(this); });
        PrinterName->setText(PrinterDisplayName());
    });
    connect(bPrint, &QPushButton::clicked, this, [this] { ShowingErrors([this] { Print(); }); });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TMultiPrintForm::~TMultiPrintForm() = default;

void TMultiPrintForm::showEvent(QShowEvent *event) {
    // The captions are set each time the window is shown, and " ..." is appended to the caption of
    // bAdd.
    ApplyCaptions(this, {
                            {"", "rsPackPrint"},
                            {"gbPrinter", "rsPrinter"},
                            {"lPrinter", "rsPrinter"},
                            {"gbPatterns", "rsPatterns"},
                            {"bAdd", "rsAdd", TCaption::Text, " ..."},
                            {"bAddOpened", "rsAddOpened"},
                            {"bRemove", "rsRemove"},
                            {"gbCopies", "rsPageCopies"},
                            {"lNoCopies", "rsNoPageCopies"},
                            {"gbPosition", "rsPositionAndSize"},
                            {"lLeft", "rsLeft"},
                            {"lTop", "rsTop"},
                            {"lWidth", "rsWidth"},
                            {"lHeight", "rsHeight"},
                            {"bPrint", "rsPrint"},
                            {"bPrinter", "rsPrinter"},
                            {"bCancel", "rsCancel"},
                        });
    SetOptionsCaptions(this);
    PrinterName->setText(PrinterDisplayName());
    TModalForm::showEvent(event);
}

void TMultiPrintForm::AddFiles(const QStringList &names) {
    for (const QString &name : names) {
        // A design that is already open is borrowed, not read a second time.
        if (TPattern *open = OpenPatterns().FindByFileName(name)) {
            AddEntry(open, nullptr);
        } else if (QFileInfo(name).isFile()) {
            // A file that is no design is reported, and the others are still added.
            ShowingErrors([this, &name] {
                // If Load throws, the unique_ptr frees the design before AddEntry is reached, so
                // no entry is added.
                auto pattern = std::make_unique<TPattern>(name);
                pattern->Load();
                TPattern *raw = pattern.get();
                AddEntry(raw, std::move(pattern));
            });
        }
    }
}

void TMultiPrintForm::AddEntry(TPattern *pattern, std::unique_ptr<TPattern> owned) {
    // The entry must exist first, because AddPatternView looks up its own frame through the last
    // index of entries_.
    entries_.push_back({pattern, std::move(owned), nullptr});
    AddPatternView(pattern);
}

void TMultiPrintForm::AddPatternView(TPattern *pattern) {
    // The list row shows only the file name, not its folder.
    lbPatterns->addItem(QFileInfo(pattern->FileName()).fileName());
    auto *view = new QFrame(pView);
    view->setObjectName(QStringLiteral("PatternView"));
    view->setAutoFillBackground(true);
    // The form's eventFilter receives this frame's mouse events, which makes dragging possible.
    view->installEventFilter(this);
    view->show();
    const size_t index = entries_.size() - 1;
    entries_[index].view = view;
    // All frames are sized before this one is placed, including the new one.
    ResizeViews();
    int top = kFirstTop;
    if (index > 0) {
        const QWidget *previous = entries_[index - 1].view;
        // For example, a previous frame at y 20 with a height of 60 puts this one at 90.
        top = std::min(previous->y() + previous->height() + kGap, kLowestTop);
    }
    view->move(kLeft, top);
    PaintViews();
}

void TMultiPrintForm::ResizeViews() {
    // The frame adds 2 pixels on each side; Print subtracts the same 2 from the position.
    const int grow = cbFrame->isChecked() ? 4 : 0;
    for (Entry &entry : entries_) entry.view->resize(RoundedSize(*entry.pattern) + QSize(grow, grow));
}

void TMultiPrintForm::PaintViews() {
    // The selected row's frame is light grey (192), and the others are darker (128).
    const int selected = lbPatterns->currentRow();
    for (size_t i = 0; i < entries_.size(); ++i) {
        QPalette palette = entries_[i].view->palette();
        palette.setColor(QPalette::Window,
                         static_cast<int>(i) == selected ? QColor(192, 192, 192) : QColor(128, 128, 128));
        entries_[i].view->setPalette(palette);
    }
}

void TMultiPrintForm::SelectEntry(int index) {
    // An index out of range is ignored.
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    lbPatterns->setCurrentRow(index);
    PaintViews();
    const Entry &entry = entries_[static_cast<size_t>(index)];
    {
        // The signals are blocked so that these values do not call MoveSelected and move the frame
        // again.
        const QSignalBlocker blockLeft(seLeft), blockTop(seTop);
        seLeft->setValue(entry.view->x());
        seTop->setValue(entry.view->y());
    }
    seLeft->setEnabled(true);
    seTop->setEnabled(true);
    // Width and height are shown unrounded, unlike the frame size.
    seWidth->setValue(entry.pattern->GetWidth());
    seHeight->setValue(entry.pattern->GetHeight());
}

void TMultiPrintForm::MoveSelected() {
    const int index = lbPatterns->currentRow();
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    // Only the frame moves; the entry keeps no position apart from it.
    entries_[static_cast<size_t>(index)].view->move(seLeft->value(), seTop->value());
}

void TMultiPrintForm::RemoveEntry(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    const auto at = entries_.begin() + index;
    // The list row and the frame are deleted first. Erasing the entry also frees the design if the
    // form owns it.
    delete lbPatterns->takeItem(index);
    delete at->view;
    // An open design belongs to its editor window; only one read for the pack goes here.
    entries_.erase(at);
    if (!entries_.empty()) {
        // After a removal, the first entry is selected, whichever one was selected before.
        SelectEntry(0);
    } else {
        // With the list empty, Left and Top are disabled but keep their last values.
        seLeft->setEnabled(false);
        seTop->setEnabled(false);
    }
}

bool TMultiPrintForm::eventFilter(QObject *watched, QEvent *event) {
    auto *view = qobject_cast<QWidget *>(watched);
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [view](const Entry &e) { return e.view == view; });
    // Objects that are not frames of an entry go to the base class.
    if (!view || entry == entries_.end()) return TModalForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left button starts a drag; other buttons go on to the base class.
        if (mouse->button() != Qt::LeftButton) break;
        dragged_ = view;
        // The point where the frame was pressed stays under the cursor while dragging.
        grab_ = mouse->position().toPoint();
        // Grabbing the mouse sends moves and the release here even when the cursor leaves the
        // frame.
        view->grabMouse();
        SelectEntry(static_cast<int>(entry - entries_.begin()));
        return true;
    }
    case QEvent::MouseMove:
        if (dragged_ == view) {
            // The cursor is mapped into the preview's coordinates, where the frame's position is
            // measured.
            const QPoint at = view->mapToParent(static_cast<QMouseEvent *>(event)->position().toPoint());
            view->move(at - grab_);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (dragged_ == view) {
            const QPoint at = view->mapToParent(static_cast<QMouseEvent *>(event)->position().toPoint());
            view->releaseMouse();
            dragged_ = nullptr;
            // The boxes are updated only on release; they are blocked because the frame is already
            // in place.
            view->move(at - grab_);
            const QSignalBlocker blockLeft(seLeft), blockTop(seTop);
            seLeft->setValue(view->x());
            seTop->setValue(view->y());
            return true;
        }
        break;
    default: break;
    }
    return TModalForm::eventFilter(watched, event);
}

// These three lists keep the order of the entries.
std::vector<TPattern *> TMultiPrintForm::PackPatterns() const {
    std::vector<TPattern *> patterns;
    for (const Entry &entry : entries_) patterns.push_back(entry.pattern);
    return patterns;
}

QStringList TMultiPrintForm::FileNames() const {
    QStringList names;
    for (const Entry &entry : entries_) names << entry.pattern->FileName();
    return names;
}

std::vector<QWidget *> TMultiPrintForm::PatternViews() const {
    std::vector<QWidget *> views;
    for (const Entry &entry : entries_) views.push_back(entry.view);
    return views;
}

void TMultiPrintForm::Print() {
    // The pack is laid out on an upright sheet; the printer repeats it for the copies.
    CurrentPrinter().PrepareRun(false, seCopies->value());
    std::shared_ptr<IPrintJob> job = MakePrintJob();
    // Abort is called only for a job whose Begin succeeded.
    bool begun = false;
    try {
        job->Begin(ApplicationTitle());
        begun = true;
        const bool frame = cbFrame->isChecked();
        const TCalibration calibration = CalibrationFor(CurrentPrinter());
        for (const Entry &entry : entries_) {
            // Each design gets one canvas with a single copy, drawn on the same page at its
            // frame's position.
            TPatternCanvas canvas(&job->Page(), entry.pattern, pdPrinter);
            canvas.Rows = canvas.Columns = 1;
            // Pauses before elements are used only when the job goes to a printer queue.
            canvas.PauseBeforeElements = job->IsPrinterQueue();
            canvas.Calibration = calibration;
            if (cbMirror->isChecked()) canvas.Options |= coMirror;
            if (frame) canvas.Options |= coFrame;
            // With a frame, the drawing starts 2 units up and to the left of the frame's corner.
            canvas.CopyX = entry.view->x() - (frame ? 2 : 0);
            canvas.CopyY = entry.view->y() - (frame ? 2 : 0);
            canvas.DrawCopy();
        }
        job->End();
    } catch (...) {
        if (begun) job->Abort();
        MessageDlg(Lang("rsPrintingWasTerminated"), TMsgDlgType::mtInformation, mbOK);
        // The error is thrown again after the message, so the ShowingErrors around Print reports
        // it.
        throw;
    }
    MessageDlg(Lang("rsPrintingWasFinished"), TMsgDlgType::mtInformation, mbOK);
}

// Opens the given files in the form, then returns the file names as the form holds them when it
// closes, whether by Print or by Cancel.
int OpenPackPrint(QStringList &list, QWidget *parent) {
    TMultiPrintForm form(parent);
    form.AddFiles(list);
    const int result = form.exec();
    list = form.FileNames();
    return result;
}
