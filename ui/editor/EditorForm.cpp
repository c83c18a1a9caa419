/*
 * Provides an MDI child window that edits one pattern: a horizontal and a vertical ruler, a scroll
 * box holding a white pattern panel, and below them a navigation toolbar and a status bar. On the
 * panel the background image lies lowest, then the grid overlay, the element controls, the
 * selection frames and the snap guides. A TPatternView held in view_ does the layout and drives
 * this window through the interface methods: captions, frames, rulers, scroll geometry and
 * Relayout. Most callbacks do nothing until Attach has made the view. Dragging a selection frame
 * runs through three steps. FrameMouseDown records the start rectangle and the snap lines, starts
 * the auto-scroll timer and opens one history step. FrameMoved clamps the frame and snaps it.
 * FrameMouseUp converts pixels back to pattern units at the view's zoom and closes the step.
 */
#include "ui/editor/EditorForm.h"

#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/PatternHistory.h"
#include "patterns/Patterns.h"
#include "platform/MessageBoxes.h"
#include "platform/Units.h"
#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"
#include "ui/common/ElidedLabel.h"
#include "ui/editor/ElementControls.h"
#include "ui/editor/RectBox.h"
#include "ui/editor/ScrollBox.h"
#include "ui/elements/ElementForms.h"
#include "ui/main/MainForm.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {

// The white panel that carries the pattern: the background picture fills it, the element controls
// and the selection frame lie over it; a right click anywhere on it opens the editor's menu.
class TPatternPanel : public QWidget {
public:
    // The panel paints itself white; SetPanelColor later replaces that colour.
    explicit TPatternPanel(QWidget *parent) : QWidget(parent) {
        setObjectName(QStringLiteral("PatternPanel"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }
    QWidget *background = nullptr;
    QWidget *grid = nullptr;
    QMenu *popup = nullptr;

protected:
    // The background and the grid always cover the whole panel, so they follow each size the view
    // gives it through SetPanelSize.
    void resizeEvent(QResizeEvent *) override {
        if (background) background->setGeometry(rect());
        if (grid) grid->setGeometry(rect());
    }
    // No menu opens when the editor was built without a main window, since popup stays null then.
    void contextMenuEvent(QContextMenuEvent *event) override {
        if (popup) popup->popup(event->globalPos());
    }
};

// The grid over the design: lines every grid step, drawn over the background and under the
// elements, passing the mouse through.
class TGridOverlay : public QWidget {
public:
    // The view comes through a function because the view is created after this overlay and may be
    // absent. The snap settings are held by reference, so SetSnapSettings reaches the overlay
    // without copying.
    TGridOverlay(QWidget *parent, std::function<const TPatternView *()> view, const TSnapSettings &snap)
        : QWidget(parent), view_(std::move(view)), snap_(snap) {
        setObjectName(QStringLiteral("GridOverlay"));
        // Clicks pass through to the background and the elements below the grid.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const TPatternView *view = view_();
        if (!view || !snap_.showGrid) return;
        // The grid step is converted to pixels at the view's zoom, separately for each axis.
        const TDeviceMapping screen = TDeviceMapping::Screen(view->Zoom());
        const double stepX = screen.ToDevice(axHorizontal, snap_.gridStep);
        const double stepY = screen.ToDevice(axVertical, snap_.gridStep);
        // Lines closer than four pixels would only grey the design.
        if (stepX < 4 || stepY < 4) return;
        QPainter painter(this);
        painter.setPen(QPen(QColor(0x5D, 0xAD, 0xE2, 110), 0, Qt::DotLine));
        // Lines start one step in from the edge and advance in fractions. A step of 4.5 pixels
        // draws lines at 4.5, 9 and 13.5, and so on up to the width.
        for (double x = stepX; x < width(); x += stepX) painter.drawLine(QLineF(x, 0, x, height()));
        for (double y = stepY; y < height(); y += stepY) painter.drawLine(QLineF(0, y, width(), y));
    }

private:
    std::function<const TPatternView *()> view_;
    const TSnapSettings &snap_;  // the editor's
};

// Builds the sunken frame that carries each ruler.
QFrame *LoweredPanel(QWidget *parent, const char *name) {
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

}  // namespace

TEditorForm::TEditorForm(TMainForm *mainForm, QWidget *parent) : TMDIChild(parent), mainForm_(mainForm) {
    setObjectName(QStringLiteral("EditorForm"));
    SetPlacementRemembered(false);
    setWindowTitle(QStringLiteral("EditorForm"));

    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    HorBar = LoweredPanel(content, "HorBar");
    HorBar->setFixedHeight(20);
    Panel1 = new QFrame(HorBar);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    // Raised 19-pixel square in the corner where the two rulers meet.
    Panel1->setGeometry(0, 0, 19, 19);
    HorRuler = new TRuler(Qt::Horizontal, HorBar);
    // The ruler starts with zero length; ShowHorRuler gives it its place and length.
    HorRuler->setGeometry(21, 1, 0, 18);
    column->addWidget(HorBar);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    VerBar = LoweredPanel(content, "VerBar");
    VerBar->setFixedWidth(20);
    VerRuler = new TRuler(Qt::Vertical, VerBar);
    VerRuler->setGeometry(1, 1, 18, 0);
    middle->addWidget(VerBar);
    sbEditor = new TScrollBox(content);
    sbEditor->setObjectName(QStringLiteral("sbEditor"));
    middle->addWidget(sbEditor, 1);
    column->addLayout(middle, 1);

    auto *panel = new TPatternPanel(sbEditor);
    PatternPanel = panel;
    TPanelMouse backgroundMouse;
    // The panel and its background exist before Attach, so each mouse callback checks view_ first.
    backgroundMouse.down = [this](QPoint pos) {
        if (view_) view_->BackgroundMouseDown(pos);
    };
    backgroundMouse.click = [this] {
        if (view_) view_->BackgroundClick();
    };
    backgroundMouse.move = [this](QPoint pos) {
        if (view_) view_->MoveRulerMarkers(pos);
    };
    // Without a pattern the background draws an empty cell outline.
    BackgroundImage = new TBackgroundImage(PatternPanel, backgroundMouse, ViewZoom(), [this] {
        const TPattern *pattern = Pattern();
        return pattern ? pattern->CellOutline() : TCellOutline{};
    });
    panel->background = BackgroundImage;
    GridOverlay = new TGridOverlay(
        PatternPanel, [this] { return View(); }, snap_);
    panel->grid = GridOverlay;
    sbEditor->SetPanel(PatternPanel);

    Panel2 = new QFrame(content);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(22);
    auto *bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    tbxNavigateTools = new QToolBar(Panel2);
    tbxNavigateTools->setObjectName(QStringLiteral("tbxNavigateTools"));
    tbxNavigateTools->setFixedWidth(145);
    tbxNavigateTools->setContentsMargins(0, 0, 0, 0);
    tbxNavigateTools->layout()->setSpacing(0);
    tbxNavigateTools->setMovable(false);
    tbxNavigateTools->setFloatable(false);
    tbxNavigateTools->setIconSize(QSize(16, 16));
    bottom->addWidget(tbxNavigateTools);
    StatusBar = new QStatusBar(Panel2);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // The record position always shows whole; the data mode takes what is left and gives way first.
    recordLabel_ = new QLabel(StatusBar);
    recordLabel_->setObjectName(QStringLiteral("RecordPosition"));
    recordLabel_->setFixedWidth(50);
    modeLabel_ = new TElidedLabel(StatusBar);
    modeLabel_->setObjectName(QStringLiteral("DataMode"));
    StatusBar->addWidget(recordLabel_);
    StatusBar->addWidget(modeLabel_, 1);
    bottom->addWidget(StatusBar, 1);
    column->addWidget(Panel2);

    setWidget(content);
    resize(542, 498);
    BuildMenus();
    // The popup is hooked up only after BuildMenus; it stays null when there is no main window.
    panel->popup = PattPopupMenu;

    // Resizing and scrolling the scroll box are passed on to the view, which lays the pattern out
    // again.
    sbEditor->onClientResized = [this] {
        if (view_) view_->OnEditorResize();
    };
    sbEditor->onScrolled = [this] {
        if (view_) view_->OnViewScrolled();
    };
}

TEditorForm::~TEditorForm() {
    ClearFrames();
    // The controls go while the panel that holds them still exists.
    view_.reset();
}

void TEditorForm::BuildMenus() {
    // Without a main window there are no actions, so no menus are built. mEdit stays null, and
    // showEvent checks it.
    if (!mainForm_) return;
    const auto add = [this](QWidget *target, std::initializer_list<TCommandId> ids) {
        mainForm_->AddActions(target, ids);
    };
    mEdit = new QMenu(this);
    mEdit->setObjectName(QStringLiteral("mEdit"));
    add(mEdit, {Cmd::Undo, Cmd::Redo, Cmd::Separator, Cmd::EditDelete, Cmd::Separator, Cmd::BringToFront,
                Cmd::SendToBack, Cmd::Separator, Cmd::CenterInsertText, Cmd::CenterInsertGraph,
                Cmd::CenterInsertBarcode, Cmd::Separator, Cmd::CenterOnDesignH, Cmd::CenterOnDesignV, Cmd::Separator,
                Cmd::ChangeTemplate, Cmd::PatternOptions, Cmd::Separator, Cmd::ElementProperties});
    mData = new QMenu(this);
    mData->setObjectName(QStringLiteral("mData"));
    add(mData, {Cmd::DataModeSingle, Cmd::DataModeMultiple, Cmd::DataModeDb, Cmd::Separator, Cmd::FirstData,
                Cmd::PriorData, Cmd::NextData, Cmd::LastData, Cmd::Separator, Cmd::InsertData, Cmd::DeleteData,
                Cmd::Separator, Cmd::DataSource});
    PattPopupMenu = new QMenu(this);
    PattPopupMenu->setObjectName(QStringLiteral("PattPopupMenu"));
    add(PattPopupMenu, {Cmd::EditDelete, Cmd::Separator, Cmd::BringToFront, Cmd::SendToBack, Cmd::Separator,
                        Cmd::InsertText, Cmd::InsertGraph, Cmd::InsertBarcode, Cmd::Separator, Cmd::ChangeTemplate,
                        Cmd::Separator, Cmd::ElementProperties});
    // Element properties is the popup's default action, the same command a double click on a frame
    // triggers.
    PattPopupMenu->setDefaultAction(mainForm_->Action(Cmd::ElementProperties));
    add(tbxNavigateTools,
        {Cmd::FirstData, Cmd::PriorData, Cmd::NextData, Cmd::LastData, Cmd::InsertData, Cmd::DeleteData});
    // 145 by 22 pixels, or what the style needs for its six buttons.
    const QSize buttons = tbxNavigateTools->sizeHint();
    tbxNavigateTools->setFixedWidth(std::max(145, buttons.width()));
    Panel2->setFixedHeight(std::max(22, buttons.height()));
    // The toolbar may have grown, so the window's minimum width is worked out again.
    KeepNavigationRowWhole();
}

void TEditorForm::Attach(TPattern *pattern) {
    // A null pattern is ignored. Any earlier view is replaced, and its controls go with it.
    if (!pattern) return;
    view_ = std::make_unique<TPatternView>(*pattern, this);
    // The view asked for its first layout before the window held it.
    view_->Relayout();
}

TPattern *TEditorForm::Pattern() const { return view_ ? view_->Pattern() : nullptr; }

QString TEditorForm::StatusText(int panel) const {
    // Panel 0 is the record counter and panel 1 the data mode as full, unelided text; any other
    // index gives empty text.
    if (panel == 0) return recordLabel_->text();
    if (panel == 1) return modeLabel_->FullText();
    return {};
}

TRectBox *TEditorForm::Frame(TElement *element) const {
    // Null for an element that has no selection frame.
    const auto it = frames_.find(element);
    return it == frames_.end() ? nullptr : it->second.frame.data();
}

void TEditorForm::showEvent(QShowEvent *event) {
    TMDIChild::showEvent(event);
    // Only the first show clears the counter and sets the menu captions.
    if (shown_) return;
    shown_ = true;
    recordLabel_->clear();
    if (mEdit) ApplyCaptions(this, {{"mEdit", "rsEdit"}, {"mData", "rsData"}});
}

void TEditorForm::closeEvent(QCloseEvent *event) {
    // ChildClosed is false until the close is really accepted, so a refused close leaves it false.
    if (mainForm_) mainForm_->ChildClosed = false;
    if (Pattern()) {
        // The property windows let go of the pattern's elements before it may go.
        ElementForms::PatternClosing(Pattern());
        // mayClose stays false when OnEditorClose throws, so the window is kept.
        bool mayClose = false;
        try {
            mayClose = OpenPatterns().OnEditorClose(Pattern());
        } catch (const std::exception &e) {
            // A save that fails keeps the window and its pattern.
            MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
        }
        if (!mayClose) {
            event->ignore();
            return;
        }
    }
    // The frames go before the base class closes the window.
    ClearFrames();
    TMDIChild::closeEvent(event);
    // The main window hears of the close only when no handler ignored the event.
    if (event->isAccepted() && mainForm_) {
        mainForm_->ChildClosed = true;
        mainForm_->DocumentWindowClosed();
    }
}

// --- IEditorWindow -------------------------------------------------------------------------------

// The main window marks unsaved changes in the placeholder (setWindowModified).
void TEditorForm::SetCaption(const QString &caption) { setWindowTitle(caption + QStringLiteral("[*]")); }

void TEditorForm::SetBackgroundPicture(std::shared_ptr<const TPicture> picture) {
    BackgroundImage->SetPicture(std::move(picture));
}

void TEditorForm::SetPanelColor(uint32_t colorRef) {
    QPalette pal = PatternPanel->palette();
    // The colour arrives as a colour reference and is converted to RGB for the palette.
    pal.setColor(QPalette::Window, QColor::fromRgb(ColorRefToRgb(colorRef)));
    PatternPanel->setPalette(pal);
}

std::unique_ptr<IElementControl> TEditorForm::CreateElementControl(TElement *element) {
    TPanelMouse mouse;
    // A press selects the element; dragging on from there moves it through its new frame, whatever
    // part of the frame lies under the mouse (its handles were not there to be aimed at).
    mouse.down = [this, element](QPoint) {
        // A press on an element that is already selected keeps the selection as it is.
        if (view_ && !view_->IsSelected(element)) view_->SelectElement(element);
    };
    // The frame, if any, is returned as the widget that takes over the drag.
    mouse.drag = [this, element]() -> QWidget * {
        TRectBox *frame = Frame(element);
        if (frame) frame->MoveOnNextPress();
        return frame;
    };
    mouse.move = [this](QPoint pos) {
        if (view_) view_->MoveRulerMarkers(pos);
    };
    // The control type is chosen by kind: text by dynamic_cast, barcode through AsBarcode, and
    // anything else is treated as a graph element.
    if (auto *text = dynamic_cast<TTextElement *>(element))
        return std::make_unique<TVisibleTextElement>(text, PatternPanel, mouse, ViewZoom());
    if (TBarcodeElement *barcode = element->AsBarcode())
        return std::make_unique<TVisibleBarcodeElement>(barcode, PatternPanel, mouse, ViewZoom());
    return std::make_unique<TVisibleGraphElement>(static_cast<TGraphElement *>(element), PatternPanel, mouse,
                                                  ViewZoom());
}

std::function<int()> TEditorForm::ViewZoom() {
    // The view makes its first controls while it is being made, before view_ holds it.
    return [this] { return view_ ? view_->Zoom() : 100; };
}

void TEditorForm::ShowRecordPosition(const QString &position) {
    recordLabel_->setText(position);
    // "1000/1000" needs more than the usual 50 pixels; the counter never shrinks below its text.
    const QMargins m = recordLabel_->contentsMargins();
    // Suppose the text measures 58 pixels and the margins are 1 and 1: 58 + 2 + 4 = 64, so the
    // label becomes 64 wide. A short text falls back to 50.
    const int needed = recordLabel_->fontMetrics().horizontalAdvance(position) + m.left() + m.right() + 4;
    recordLabel_->setFixedWidth(std::max(50, needed));
    KeepNavigationRowWhole();
}

void TEditorForm::KeepNavigationRowWhole() {
    // Tiling or the user may ask for less: the window is never narrower than its navigation row.
    QWidget *content = widget();
    if (!content) return;
    // The status bar lays itself out again on a posted request; until then it holds the counter's old
    // width.
    QCoreApplication::sendPostedEvents(StatusBar, QEvent::LayoutRequest);
    // The row needs the toolbar's fixed width plus the status bar's smallest hint, which holds the
    // counter's fixed width and the elided mode label.
    const int row = tbxNavigateTools->minimumWidth() + StatusBar->minimumSizeHint().width();
    // The content's own minimum, if its layout asks for more, still wins.
    content->setMinimumWidth(std::max(row, content->layout() ? content->layout()->minimumSize().width() : 0));
    if (layout()) layout()->invalidate();
    // The window's minimum follows from the content's new minimum once the layout is invalidated.
    setMinimumWidth(minimumSizeHint().width());
}

void TEditorForm::ShowDataMode(const QString &modeText) { modeLabel_->SetFullText(modeText); }

void TEditorForm::Relayout() {
    // A Relayout that arrives during LayoutView only marks the layout as pending, and the running
    // loop repeats. This stops LayoutView from re-entering itself.
    if (inLayout_) {
        layoutPending_ = true;
        return;
    }
    if (!view_ || !Pattern()) return;
    // inLayout_ is restored on every exit, including a throw from LayoutView.
    const QScopedValueRollback inLayout(inLayout_, true);
    // Scroll bars that come or go change the visible area, which may ask for one more pass.
    for (int pass = 0; pass < 3; ++pass) {
        layoutPending_ = false;
        view_->LayoutView();
        if (!layoutPending_) break;
    }
}

void TEditorForm::RefreshStacking() {
    TPattern *p = Pattern();
    if (!p) return;
    // From the bottom: the background, the elements from the back-most to the front-most, the frames.
    std::vector<QWidget *> order{BackgroundImage, GridOverlay};
    const auto &elements = p->Elements();
    // The pattern keeps its elements front-most first, so walking them in reverse raises the
    // back-most first.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (auto *control = dynamic_cast<QWidget *>(view_->Control(*it))) order.push_back(control);
    for (const auto &[element, binding] : frames_)
        if (binding.frame) order.push_back(binding.frame);
    order.insert(order.end(), guides_.begin(), guides_.end());
    std::vector<QWidget *> current;
    // The panel's child list follows its stacking order, and raise() reorders it. It is compared
    // with the wanted order, limited to the widgets that take part.
    for (QObject *child : PatternPanel->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && std::find(order.begin(), order.end(), w) != order.end())
            current.push_back(w);
    // Raising is skipped when the order already matches, so the widgets are not restacked on every
    // call.
    if (current == order) return;
    // Each raise() puts its widget on top, so the last one in order, a guide, ends up topmost.
    for (QWidget *w : order) w->raise();
}

void TEditorForm::ShowSelectionFrame(TElement *element, bool visible) {
    const auto it = frames_.find(element);
    if (!visible) {
        // Hiding a frame that does not exist does nothing.
        if (it == frames_.end()) return;
        // The timer is stopped before the binding goes, so no tick arrives for a removed frame.
        if (it->second.scrollTimer) it->second.scrollTimer->stop();
        if (TRectBox *frame = it->second.frame) {
            frame->hide();
            // The frame may be the one whose mouse event is running.
            frame->deleteLater();
        }
        frames_.erase(it);
        return;
    }
    // A frame that is already shown is left alone, with its start and snap lines intact.
    if (it != frames_.end()) return;
    auto *frame = new TRectBox(this, PatternPanel);
    frame->setObjectName(QStringLiteral("Frame"));
    // The frame takes the element's rectangle on screen at the current zoom.
    frame->setGeometry(view_->ScreenRect(*element));
    frame->SetFocus(true);
    frame->SetBoxSize(7);
    frame->SetAutoForeGround(false);
    frame->setToolTip(element->Name());
    connect(frame, &TRectBox::RectMove, this, [this, element] { FrameMoved(element); });
    connect(frame, &TRectBox::MouseDown, this, [this, element](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
        if (button == Qt::LeftButton) FrameMouseDown(element);
    });
    connect(frame, &TRectBox::MouseUp, this, [this, element](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
        if (button == Qt::LeftButton) FrameMouseUp(element);
    });
    connect(frame, &TRectBox::DblClick, this, [this] {
        if (mainForm_) mainForm_->Action(Cmd::ElementProperties)->trigger();
    });
    // This inserts the binding. The map is keyed by element, so each element has at most one
    // frame.
    TFrameBinding &binding = frames_[element];
    binding.frame = frame;
    // Every 200 ms during a drag the timer checks whether the frame nears the visible edge and
    // scrolls the view.
    binding.scrollTimer = std::make_unique<QTimer>();
    binding.scrollTimer->setInterval(200);
    connect(binding.scrollTimer.get(), &QTimer::timeout, this, [this, element] { ScrollTimerTick(element); });
    const QRect r = frame->geometry();
    // The start is kept in floats; FrameMouseUp compares against it to tell a plain click from a
    // move.
    binding.start = {float(r.x()), float(r.y()), float(r.width()), float(r.height())};
    frame->show();
    frame->raise();
}

void TEditorForm::MoveSelectionFrame(TElement *element, const QRect &rect) {
    if (TRectBox *frame = Frame(element)) frame->setGeometry(rect);
}

void TEditorForm::ClearFrames() {
    // Frames are deleted later, because one of them may be handling the current mouse event.
    for (auto &[element, binding] : frames_) {
        if (binding.scrollTimer) binding.scrollTimer->stop();
        if (binding.frame) {
            binding.frame->hide();
            binding.frame->deleteLater();
        }
    }
    frames_.clear();
}

// How near (in screen pixels) an edge must come to a line to snap to it.
constexpr int kSnapTolerance = 5;

// --- the element side of the frame ------------------------------------------------------------------

void TEditorForm::FrameMouseDown(TElement *element) {
    // The press may come from a frame whose binding is gone, and then it is ignored.
    const auto it = frames_.find(element);
    if (it == frames_.end() || !it->second.frame) return;
    // The start is taken again on each press, since the frame may have moved since it was shown.
    const QRect r = it->second.frame->geometry();
    it->second.start = {float(r.x()), float(r.y()), float(r.width()), float(r.height())};
    it->second.scrollTimer->start();
    if (TPattern *p = Pattern()) {
        // The dragged element is left out, so it cannot snap to itself.
        std::vector<QRect> others;
        for (const TElement *e : p->Elements())
            if (e != element) others.push_back(view_->ScreenRect(*e));
        const TDeviceMapping screen = TDeviceMapping::Screen(view_->Zoom());
        // The pattern's pixel size goes with the other rectangles, so its edges give snap lines as
        // well.
        it->second.lines = SnapLinesOf(others, QSize(RoundHalfEven(screen.ToDevice(axHorizontal, p->GetWidth())),
                                                     RoundHalfEven(screen.ToDevice(axVertical, p->GetHeight()))));
    }
    // From press to release the drag is one step of the design's history.
    dragStep_ = std::make_unique<TEditStep>(Pattern(), LangString(QStringLiteral("rsUndoMoveResize")));
}

void TEditorForm::FrameMoved(TElement *element) {
    const auto it = frames_.find(element);
    TPattern *p = Pattern();
    if (it == frames_.end() || !it->second.frame || !p) return;
    // Each move marks the pattern changed, even before the release writes the bounds.
    p->SetChanged(true);
    const TDeviceMapping screen = TDeviceMapping::Screen(view_->Zoom());
    const double patternHeight = screen.ToDevice(axVertical, p->GetHeight());
    const int patternWidth = RoundHalfEven(screen.ToDevice(axHorizontal, p->GetWidth()));
    TRectBox *frame = it->second.frame;
    const TFrameBinding &b = it->second;
    // The frame is clamped first; with snapping off, this result and no guides are what gets
    // applied.
    TSnapResult snapped{ClampFrameToPattern(frame->geometry(), b.start, patternHeight, patternWidth), {}};
    // Ctrl held during the drag places the frame freely (Alt+drag belongs to many window managers).
    if ((snap_.toElements || snap_.toGrid) && !(frame->DragModifiers() & Qt::ControlModifier)) {
        // The horizontal grid step in pixels serves both axes; 0 turns grid snapping off.
        const double gridStep = snap_.toGrid ? screen.ToDevice(axHorizontal, snap_.gridStep) : 0;
        snapped = SnapFrame(snapped.frame, b.start, snap_.toElements ? b.lines : TSnapLines{}, gridStep,
                            kSnapTolerance);
        // A snap may push the frame past the pattern's edge, so it is clamped again.
        snapped.frame = ClampFrameToPattern(snapped.frame, b.start, patternHeight, patternWidth);
    }
    frame->setGeometry(snapped.frame);
    frame->update();
    ShowGuides(snapped.guides);
}

void TEditorForm::ShowGuides(const TSnapLines &lines) {
    // One guide is needed for each vertical line and each horizontal line.
    const size_t count = lines.x.size() + lines.y.size();
    // Guides are pooled: the list grows when needed and never shrinks, and spare guides are only
    // hidden.
    while (guides_.size() < count) {
        auto *guide = new QFrame(PatternPanel);
        guide->setObjectName(QStringLiteral("SnapGuide"));
        guide->setAttribute(Qt::WA_TransparentForMouseEvents);
        guide->setAutoFillBackground(true);
        QPalette pal = guide->palette();
        pal.setColor(QPalette::Window, QColor(0xE0, 0x1E, 0x8C));
        guide->setPalette(pal);
        guides_.push_back(guide);
    }
    size_t i = 0;
    // With one x line and two y lines, guide 0 becomes a 1-pixel-wide vertical line and guides 1
    // and 2 become 1-pixel-high horizontal ones.
    for (int x : lines.x) guides_[i++]->setGeometry(x, 0, 1, PatternPanel->height());
    for (int y : lines.y) guides_[i++]->setGeometry(0, y, PatternPanel->width(), 1);
    for (size_t j = 0; j < guides_.size(); ++j) {
        guides_[j]->setVisible(j < count);
        if (j < count) guides_[j]->raise();
    }
}

TSnapLines TEditorForm::ShownGuides() const {
    TSnapLines shown;
    for (const QFrame *guide : guides_) {
        if (!guide->isVisible()) continue;
        // A guide's width tells a vertical line from a horizontal one.
        if (guide->width() == 1)
            shown.x.push_back(guide->x());
        else
            shown.y.push_back(guide->y());
    }
    return shown;
}

void TEditorForm::SetSnapSettings(const TSnapSettings &snap) {
    snap_ = snap;
    // Only the grid repaints now. The element snap lines taken at the last press stay as they were
    // until the next press.
    GridOverlay->update();
}

void TEditorForm::FrameMouseUp(TElement *element) {
    const auto it = frames_.find(element);
    TPattern *p = Pattern();
    if (it == frames_.end() || !it->second.frame || !p) return;
    const QRect r = it->second.frame->geometry();
    const TDeviceMapping screen = TDeviceMapping::Screen(view_->Zoom());
    // A click that moved nothing leaves the element where it is, not where its pixels round to.
    const TFrameStart &start = it->second.start;
    // The frame's pixels are converted back through the zoom mapping only when they differ from
    // the start, so a still click cannot shift the element by rounding.
    if (QRectF(r) != QRectF(start.Left, start.Top, start.Width, start.Height))
        element->SetBounds(float(screen.FromDevice(axHorizontal, r.x())), float(screen.FromDevice(axVertical, r.y())),
                           float(screen.FromDevice(axHorizontal, r.width())),
                           float(screen.FromDevice(axVertical, r.height())));
    if (mainForm_) mainForm_->RefreshMainWindow(false);
    // The drag is over: the timer stops, the guides are hidden, and destroying the step closes the
    // history step opened at the press.
    it->second.scrollTimer->stop();
    ShowGuides({});
    dragStep_.reset();
}

void TEditorForm::ScrollTimerTick(TElement *element) {
    const auto it = frames_.find(element);
    TPattern *p = Pattern();
    // While the pattern's view updates are off, the timer does not scroll.
    if (it == frames_.end() || !it->second.frame || !p || !p->ViewUpdatesEnabled) return;
    SetScrollPositions(
        AutoScrollPosition(it->second.frame->geometry(), it->second.start, ScrollPositions(), ScrollClientSize()));
}

// --- view geometry -------------------------------------------------------------------------------

QSize TEditorForm::ScrollBoxSize() const { return sbEditor->size(); }
// These forward the view's geometry questions and settings to the scroll box, the panel and the
// vertical bar.
QSize TEditorForm::ScrollClientSize() const { return sbEditor->viewport()->size(); }
QPoint TEditorForm::ScrollPositions() const { return sbEditor->ScrollPositions(); }
void TEditorForm::SetScrollPositions(QPoint positions) { sbEditor->SetScrollPositions(positions); }
void TEditorForm::SetPanelSize(QSize size) { sbEditor->SetPanelSize(size); }
void TEditorForm::SetPanelOffset(QPoint offset) { sbEditor->SetPanelOffset(offset); }
QRect TEditorForm::PanelGeometry() const { return PatternPanel->geometry(); }
int TEditorForm::VerBarWidth() const { return VerBar->width(); }

void TEditorForm::ShowHorRuler(const TRulerPlacement &placement, const TRulerScale &scale) {
    // Negative lengths from the view are shown as an empty ruler.
    HorRuler->setGeometry(placement.start, 1, std::max(0, placement.length), 18);
    HorRuler->SetScale(scale);
}

void TEditorForm::ShowVerRuler(const TRulerPlacement &placement, const TRulerScale &scale) {
    VerRuler->setGeometry(1, placement.start, 18, std::max(0, placement.length));
    VerRuler->SetScale(scale);
}

void TEditorForm::MoveRulerMarkers(int x, int y) {
    // Each ruler moves its own marker: x on the horizontal one, y on the vertical one.
    HorRuler->MoveMarker(x);
    VerRuler->MoveMarker(y);
}
