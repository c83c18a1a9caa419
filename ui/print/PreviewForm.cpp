/*
 * Shows one page of a print run at a time as a picture, drawn by a TPatternCanvas. The canvas is
 * the open print dialog's, so its settings show, or one the form builds for itself that prints
 * every record once in the design's layout. ShowPage reads the zoom box (a percentage or a fitted
 * zoom), sets the canvas scale, draws the page of the page box into a QImage and places it in a
 * scroll area over a black shadow offset by 7 pixels. The navigation and zoom buttons only change
 * the page and zoom boxes, whose change signals call ShowPage through ShowingErrors. done sets the
 * canvas back to 100 % with no surface, ready for the print dialog's own drawing.
 */
#include "ui/print/PreviewForm.h"

#include "patterns/Pattern.h"
#include "platform/DataTable.h"
#include "platform/Errors.h"
#include "printing/PatternCanvas.h"
#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"
#include "ui/print/PrintForm.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The page box: any number may be typed; leaving it or Enter puts a number beyond the pages to the
// nearest page.
class TPageBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Empty text stays Intermediate so the box can be cleared while typing, and text that is not a
    // number is refused keystroke by keystroke. A number outside the range is Intermediate, so Qt
    // calls fixup when the box loses focus or Enter is pressed.
    QValidator::State validate(QString &text, int &) const override {
        if (text.isEmpty()) return QValidator::Intermediate;
        bool number = false;
        const int page = text.toInt(&number);
        if (!number) return QValidator::Invalid;
        return page >= minimum() && page <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
    // Clamps into the range. With 5 pages, 9 becomes 5 and 0 becomes 1; text that is not a number
    // falls back to the value shown.
    void fixup(QString &text) const override {
        bool number = false;
        const int page = text.toInt(&number);
        text = QString::number(number ? std::clamp(page, minimum(), maximum()) : value());
    }
};

// ApplyCaptions looks the button up by this object name.
QToolButton *AddButton(QToolBar *bar, const char *name, const QString &text) {
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    bar->addWidget(button);
    return button;
}

}  // namespace

// The fitted zooms are added after these in the zoom box, so an index at or past this list's size
// means a fitted zoom. StepZoom relies on the largest-first order.
const QStringList &TPreviewForm::ZoomEntries() {
    static const QStringList entries{QStringLiteral("400%"), QStringLiteral("200%"), QStringLiteral("150%"),
                                     QStringLiteral("100%"), QStringLiteral("75%"),  QStringLiteral("50%"),
                                     QStringLiteral("25%"),  QStringLiteral("10%")};
    return entries;
}

TPreviewForm::TPreviewForm(TPattern *pattern, TPatternCanvas *canvas, QWidget *parent)
    : TToolForm(parent), pattern_(pattern), canvas_(canvas) {
    setObjectName(QStringLiteral("PreviewForm"));
    setModal(true);
    SetSizeKept(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tbxToolsPrv = new QToolBar(this);
    tbxToolsPrv->setObjectName(QStringLiteral("tbxToolsPrv"));
    tbbFirst = AddButton(tbxToolsPrv, "tbbFirst", QStringLiteral("|<"));
    tbbPrev = AddButton(tbxToolsPrv, "tbbPrev", QStringLiteral("<"));
    ePageNo = new TPageBox(tbxToolsPrv);
    ePageNo->setObjectName(QStringLiteral("ePageNo"));
    // One page until the first ShowPage sets the maximum to the canvas's page count.
    ePageNo->setRange(1, 1);
    // Without keyboard tracking, valueChanged comes only on Enter or on leaving the box, so typing
    // 12 does not draw page 1 first.
    ePageNo->setKeyboardTracking(false);
    tbxToolsPrv->addWidget(ePageNo);
    tbbNext = AddButton(tbxToolsPrv, "tbbNext", QStringLiteral(">"));
    tbbLast = AddButton(tbxToolsPrv, "tbbLast", QStringLiteral(">|"));
    tbxToolsPrv->addSeparator();
    tbbZoomIn = AddButton(tbxToolsPrv, "tbbZoomIn", QStringLiteral("+"));
    tbbZoomOut = AddButton(tbxToolsPrv, "tbbZoomOut", QStringLiteral("-"));
    cbScale = new QComboBox(tbxToolsPrv);
    cbScale->setObjectName(QStringLiteral("cbScale"));
    cbScale->setEditable(true);
    // A typed zoom is not added to the list. The current index stays, so ShowPage reads
    // currentText instead of the index.
    cbScale->setInsertPolicy(QComboBox::NoInsert);
    tbxToolsPrv->addWidget(cbScale);
    tbxToolsPrv->addSeparator();
    sbClose = AddButton(tbxToolsPrv, "sbClose", QString());
    sbClose->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tbxToolsPrv);

    sbScrollBox = new QScrollArea(this);
    sbScrollBox->setObjectName(QStringLiteral("sbScrollBox"));
    // ShowPage sizes the sheet widget itself, to the page plus its margins, so the scroll bars
    // follow the page.
    sbScrollBox->setWidgetResizable(false);
    sbScrollBox->setBackgroundRole(QPalette::Dark);
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("PreviewSheet"));
    // Created before Prev, so as the older sibling it is stacked beneath the page and shows only
    // at the shadow's offset edge.
    Shad = new QWidget(sheet);
    Shad->setObjectName(QStringLiteral("Shad"));
    Shad->setAutoFillBackground(true);
    QPalette shadow = Shad->palette();
    shadow.setColor(QPalette::Window, Qt::black);
    Shad->setPalette(shadow);
    Prev = new QLabel(sheet);
    Prev->setObjectName(QStringLiteral("Prev"));
    sbScrollBox->setWidget(sheet);
    layout->addWidget(sbScrollBox, 1);

    sbPrvStatus = new QStatusBar(this);
    sbPrvStatus->setObjectName(QStringLiteral("sbPrvStatus"));
    sbPrvStatus->setSizeGripEnabled(false);
    StatusPage = new QLabel(sbPrvStatus);
    StatusPage->setObjectName(QStringLiteral("StatusPage"));
    StatusPage->setFixedWidth(200);
    auto *second = new QLabel(sbPrvStatus);
    second->setFixedWidth(50);
    sbPrvStatus->addWidget(StatusPage);
    sbPrvStatus->addWidget(second);
    layout->addWidget(sbPrvStatus);

    // Without the print dialog's canvas, the form owns a screen canvas; ShowPage resets its
    // records and copies on every draw.
    if (!canvas_) {
        ownCanvas_ = std::make_unique<TPatternCanvas>(nullptr, pattern_, pdScreen);
        canvas_ = ownCanvas_.get();
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->size().width() - 50, screen->size().height() - 50);

    // Errors thrown while drawing, such as the one for a wrong typed zoom, are reported by
    // ShowingErrors instead of leaving the slot.
    const auto show = [this] { ShowingErrors([this] { ShowPage(); }); };
    connect(tbbFirst, &QToolButton::clicked, this, [this] { GoToPage(1); });
    connect(tbbPrev, &QToolButton::clicked, this, [this] { GoToPage(std::max(1, ePageNo->value() - 1)); });
    connect(tbbNext, &QToolButton::clicked, this,
            [this] { GoToPage(std::min(ePageNo->maximum(), ePageNo->value() + 1)); });
    // The page count is asked for again and the maximum set first, because setValue would clamp a
    // new last page to the old maximum.
    connect(tbbLast, &QToolButton::clicked, this, [this] {
        ShowingErrors([this] {
            ePageNo->setMaximum(canvas_->PageCount());
            GoToPage(canvas_->PageCount());
        });
    });
    // StepZoom(-1) goes to a larger zoom and StepZoom(1) to a smaller one.
    connect(tbbZoomIn, &QToolButton::clicked, this, [this] { StepZoom(-1); });
    connect(tbbZoomOut, &QToolButton::clicked, this, [this] { StepZoom(1); });
    // A chosen entry changes the index. A typed zoom does not, so Enter in the edit field also
    // redraws.
    connect(cbScale, &QComboBox::currentIndexChanged, this, show);
    connect(cbScale->lineEdit(), &QLineEdit::returnPressed, this, show);
    connect(ePageNo, &QSpinBox::valueChanged, this, show);
    connect(sbClose, &QToolButton::clicked, this, &QDialog::reject);
}

TPreviewForm::~TPreviewForm() = default;

void TPreviewForm::showEvent(QShowEvent *event) {
    ApplyCaptions(this, {
                            {"", "rsPagePreview"},
                            {"tbbZoomIn", "rsZoomIn", TCaption::Hint},
                            {"tbbZoomOut", "rsZoomOut", TCaption::Hint},
                            {"sbClose", "rsClose"},
                        });
    // Only the first show fills the boxes. It does so under signal blockers, so that no single
    // step draws, and then draws once.
    if (!opened_) {
        opened_ = true;
        {
            const QSignalBlocker block(ePageNo);
            ePageNo->setRange(1, 1);
            ePageNo->setValue(1);
        }
        const QSignalBlocker block(cbScale);
        cbScale->addItems(ZoomEntries());
        // After the percentages, the zooms worked out from the window.
        cbScale->addItem(LangString(QStringLiteral("rsFitPage")));
        cbScale->addItem(LangString(QStringLiteral("rsFitWidth")));
        cbScale->setCurrentIndex(static_cast<int>(ZoomEntries().indexOf(QStringLiteral("100%"))));
        ShowingErrors([this] { ShowPage(); });
    }
    TToolForm::showEvent(event);
}

void TPreviewForm::resizeEvent(QResizeEvent *event) {
    TToolForm::resizeEvent(event);
    // A fitted page fits the window at its new size.
    if (opened_ && cbScale->currentIndex() >= ZoomEntries().size()) ShowingErrors([this] { ShowPage(); });
}

// setValue with the value already shown emits no valueChanged, so the page is drawn here instead;
// this is how Last redraws when the page count changed but the page did not.
void TPreviewForm::GoToPage(int page) {
    if (ePageNo->value() == page) {
        ShowingErrors([this] { ShowPage(); });
        return;
    }
    ePageNo->setValue(page);
}

namespace {
// Drops the percent sign: "150%" gives 150.
int EntryZoom(const QString &entry) { return entry.chopped(1).toInt(); }
}  // namespace

void TPreviewForm::StepZoom(int step) {
    // The next listed zoom larger (step -1) or smaller (step 1) than the one shown, which may be a
    // fitted or a typed one.
    const QStringList &entries = ZoomEntries();
    const qsizetype count = entries.size();
    // Example: for a typed 120 %, step -1 scans 10, 25, 50, 75 and 100 and stops at 150; step 1
    // scans 400, 200 and 150 and stops at 100. At 400 or 10 nothing matches and the zoom stays.
    // Setting the index emits currentIndexChanged, which draws.
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype entry = step < 0 ? count - 1 - i : i;
        const int zoom = EntryZoom(entries[entry]);
        if (step < 0 ? zoom > zoom_ : zoom < zoom_) {
            cbScale->setCurrentIndex(static_cast<int>(entry));
            return;
        }
    }
}

int TPreviewForm::FitZoom(bool widthOnly) {
    TPatternCanvas &c = *canvas_;
    // The page size is measured at 100 %, so the ratios below are the fitted scale directly.
    c.SetScale(100);
    c.TurnPrinterToSheet();
    const TSinglePoint page = c.PageSize();
    // The page fits with its margin and shadow on either side, beside the vertical scroll bar that a
    // page taller than the window brings.
    constexpr int kMargins = 2 * (10 + 7);
    // Example: a room of 868 by 668, less 34, leaves 834 by 634. A page of 794 by 1123 then gives
    // 1.05 across and 0.56 down, so the fitted page is 56 %.
    QSize room = sbScrollBox->contentsRect().size() - QSize(kMargins, kMargins);
    if (widthOnly) room.rwidth() -= sbScrollBox->verticalScrollBar()->sizeHint().width();
    const double across = room.width() / double(page.X), down = room.height() / double(page.Y);
    const double scale = widthOnly ? across : std::min(across, down);
    // Floored, so the fitted page never overflows, and held within 10 to 400 like a typed zoom.
    return std::clamp(static_cast<int>(std::floor(scale * 100)), kMinZoom, kMaxZoom);
}

void TPreviewForm::ShowPage() {
    // Each draw starts at the top left of the page.
    sbScrollBox->horizontalScrollBar()->setValue(0);
    sbScrollBox->verticalScrollBar()->setValue(0);
    // Restore below puts this record back, whether the drawing ends or throws.
    const int savedRecNo = pattern_->CurrentDataSet().RecNo();
    TPatternCanvas &c = *canvas_;
    c.Dest = pdScreen;
    c.ScreenGuides = true;
    if (ownCanvas_) {
        c.SetRecordRange(QStringLiteral("All"));
        c.DataCopies = 1;
        c.PageCopies = 1;
        c.LoadLayoutFromPattern();
    }
    const QString zoomText = cbScale->currentText();
    int zoom = 0;
    if (zoomText == LangString(QStringLiteral("rsFitPage")) || zoomText == LangString(QStringLiteral("rsFitWidth"))) {
        zoom = FitZoom(zoomText == LangString(QStringLiteral("rsFitWidth")));
    } else {
        bool isNumber = false;
        // Drops the last character, the percent sign of a listed entry. The min keeps chopped from
        // removing more characters than an empty text has.
        zoom = zoomText.chopped(std::min<qsizetype>(1, zoomText.size())).toInt(&isNumber);
        // The list's own bounds: a larger page would be a picture of hundreds of megabytes.
        if (!isNumber || zoom < kMinZoom || zoom > kMaxZoom)
            throw EError(LangString(QStringLiteral("esWrongZoom")).arg(zoomText).arg(kMinZoom).arg(kMaxZoom));
    }
    zoom_ = zoom;
    // At a bound, the step button that would pass it is disabled.
    tbbZoomOut->setEnabled(zoom > kMinZoom);
    tbbZoomIn->setEnabled(zoom < kMaxZoom);

    c.SetScale(zoom);
    c.TurnPrinterToSheet();
    const TSinglePoint size = c.PageSize();
    QImage page(RoundHalfEven(size.X), RoundHalfEven(size.Y), QImage::Format_RGB32);
    page.fill(Qt::white);
    const int pages = c.PageCount();
    {
        // Setting the maximum may clamp the value. While blocked, that clamp does not call
        // ShowPage again, and shown then reads the clamped page.
        const QSignalBlocker block(ePageNo);
        ePageNo->setMaximum(pages);
    }
    const int shown = ePageNo->value();
    // On every way out, a throw from DrawPage included, the canvas loses the painter that the
    // inner block destroyed and the record is restored. A failing GoToRecord is swallowed, because
    // a destructor must not throw.
    struct Restore {
        TPatternCanvas &canvas;
        TPattern *pattern;
        int recNo;
        ~Restore() {
            canvas.Canvas = nullptr;
            try {
                pattern->GoToRecord(recNo);
            } catch (...) {
            }
        }
    } restore{c, pattern_, savedRecNo};
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        c.Canvas = &painter;
        c.DrawPage(shown);
    }
    page_ = page;
    Prev->setPixmap(QPixmap::fromImage(page_));
    Prev->resize(page_.size());
    // The room the page has: the scroll box less the bars it will bring, a page too large one way
    // taking a bar's breadth from the other.
    QSize box = sbScrollBox->contentsRect().size();
    // Whether a page, with its 10-pixel margin, its 7-pixel shadow and 10 more beyond, needs a
    // scroll bar. Example: a page 1123 high in a room of 600 gives 10 + 1123 + 17 > 600, so yes. A
    // page 400 high in 600 is centred at 100, and 100 + 400 + 17 = 517 fits.
    const auto overflows = [](int page, int room) {
        return (page < room ? room / 2 - page / 2 : 10) + page + 17 > room;
    };
    const bool down = overflows(page_.height(), box.height());
    // A vertical bar narrows the room. A horizontal bar then lowers it and can bring the vertical
    // bar after all, so the height is checked again only in that case.
    if (down) box.rwidth() -= sbScrollBox->verticalScrollBar()->sizeHint().width();
    if (overflows(page_.width(), box.width())) {
        box.rheight() -= sbScrollBox->horizontalScrollBar()->sizeHint().height();
        if (!down && overflows(page_.height(), box.height()))
            box.rwidth() -= sbScrollBox->verticalScrollBar()->sizeHint().width();
    }
    // Centred when smaller than the room, otherwise 10 pixels from the edge so the page scrolls
    // from its start.
    const int left = page_.width() < box.width() ? box.width() / 2 - page_.width() / 2 : 10;
    const int top = page_.height() < box.height() ? box.height() / 2 - page_.height() / 2 : 10;
    Prev->move(left, top);
    Shad->setGeometry(left + 7, top + 7, page_.width(), page_.height());
    // At least the box's size, so a page that fits brings no bar; otherwise the page plus its
    // 17-pixel margin.
    sbScrollBox->widget()->resize(std::max(box.width(), left + page_.width() + 17),
                                  std::max(box.height(), top + page_.height() + 17));
    tbbFirst->setEnabled(shown > 1);
    tbbPrev->setEnabled(shown > 1);
    tbbNext->setEnabled(shown < pages);
    tbbLast->setEnabled(shown < pages);
    StatusPage->setText(
        LangString(QStringLiteral("fsPageOfPages")).arg(QString::number(shown), QString::number(pages)));
}

void TPreviewForm::done(int result) {
    // The print dialog's example and run draw at 100 %.
    canvas_->SetScale(100);
    // The canvas is shared with the print dialog, which goes on drawing with it after this form
    // closes.
    canvas_->Canvas = nullptr;
    TToolForm::done(result);
}

int OpenPreview(TPattern *pattern, QWidget *parent) {
    if (!pattern) throw EError(LangString(QStringLiteral("esProgramError")));
    // PrintCanvas is the open print dialog's canvas, or null, in which case the form makes its
    // own.
    TPreviewForm form(pattern, PrintCanvas(), parent);
    return form.exec();
}
