/*
 * Keeps one editor window's picture of a pattern in step with the pattern. The constructor
 * connects to the pattern's notifier and, when there is a window, builds one control per element;
 * each notification then updates the controls, selection frames, caption, background or record
 * indicator. Zoom, the kept centre and the scroll positions feed LayoutView, which the window runs
 * after Relayout asks for it, and which re-places the panel, controls, frames and rulers. The
 * selection is a list of element pointers that the view trims when the pattern removes an element
 * or closes. Without a window the window calls are skipped, so only the arithmetic and the
 * selection list remain.
 */
#include "patterns/PatternView.h"

#include "patterns/EditorInterfaces.h"
#include "patterns/Element.h"
#include "platform/Units.h"

#include <algorithm>
#include <cmath>

namespace {
// Design millimetres to panel pixels on one axis at the given zoom; PxToMm is the reverse, used
// for mouse positions and the view's centre.
double MmToPx(TAxis axis, int zoom, double mm) { return TDeviceMapping::Screen(zoom).ToDevice(axis, mm); }
double PxToMm(TAxis axis, int zoom, double px) { return TDeviceMapping::Screen(zoom).FromDevice(axis, px); }
}  // namespace

// Connect runs even without a window, so a windowless view still drops removed elements from its
// selection and lets go of a closing pattern.
TPatternView::TPatternView(TPattern &pattern, IEditorWindow *window) : pattern_(&pattern), window_(window) {
    Connect();
    if (!window_) return;
    // The first window to show the pattern decodes its pictures, so that one that does not decode
    // is reported now rather than when it is drawn.
    const bool first = !pattern.IsShown();
    // AddView is matched by RemoveView in the destructor or in PatternClosing, and all three calls
    // happen only with a window, so only windowed views register with the pattern.
    pattern.AddView();
    if (first)
        for (TElement *e : pattern.Elements())
            if (auto *graph = e->AsGraph()) graph->DecodeForView();
    ShowAll();
}

TPatternView::~TPatternView() {
    // The window is going too: its controls go while the panel that holds them still exists, and no
    // frame is asked for.
    controls_.clear();
    // After PatternClosing, pattern_ is null, so a view whose pattern already closed does not
    // remove itself a second time.
    if (pattern_ && window_) pattern_->RemoveView();
}

void TPatternView::Connect() {
    const TPatternNotifier *n = &pattern_->Notifier();
    connect(n, &TPatternNotifier::ElementInserted, this, &TPatternView::ElementInserted);
    connect(n, &TPatternNotifier::ElementRemoving, this, &TPatternView::ElementRemoving);
    connect(n, &TPatternNotifier::ElementChanged, this, &TPatternView::ElementChanged);
    // The lambdas test window_ because Connect also runs for views without a window.
    connect(n, &TPatternNotifier::OrderChanged, this, [this] {
        if (window_) window_->RefreshStacking();
    });
    connect(n, &TPatternNotifier::SizeChanged, this, &TPatternView::Relayout);
    connect(n, &TPatternNotifier::BackgroundChanged, this, [this] {
        if (!window_) return;
        window_->SetBackgroundPicture(pattern_->BackgroundPicture());
        window_->SetPanelColor(pattern_->PanelColor());
    });
    connect(n, &TPatternNotifier::FileNameChanged, this, [this] {
        if (window_) window_->SetCaption(pattern_->Caption());
    });
    connect(n, &TPatternNotifier::RecordMoved, this, &TPatternView::ShowRecord);
    connect(n, &TPatternNotifier::Closing, this, &TPatternView::PatternClosing);
}

void TPatternView::ShowAll() {
    window_->SetCaption(pattern_->Caption());
    window_->SetBackgroundPicture(pattern_->BackgroundPicture());
    window_->SetPanelColor(pattern_->PanelColor());
    // Back to front, so that the controls stack as the list says.
    const auto &elements = pattern_->Elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) AddControl(*it);
    // Both Relayout and ShowRecord do nothing while the pattern's ViewUpdatesEnabled is off.
    Relayout();
    ShowRecord();
}

IElementControl *TPatternView::Control(const TElement *element) const {
    const auto it = controls_.find(element);
    return it == controls_.end() ? nullptr : it->second.get();
}

// --- following the pattern ----------------------------------------------------------------------

void TPatternView::AddControl(TElement *element) {
    auto control = window_->CreateElementControl(element);
    control->SetHint(element->Name());
    control->SetGeometry(ScreenRect(*element));
    control->Refresh();
    // The map is keyed by element, so adding an element that already has a control replaces the
    // old control, which is then freed.
    controls_[element] = std::move(control);
}

void TPatternView::ElementInserted(TElement *element) {
    if (!window_) return;
    AddControl(element);
    // RefreshStacking lets the window put the new control in its place among the others.
    window_->RefreshStacking();
}

void TPatternView::ElementRemoving(TElement *element) {
    // The element leaves both selection_ and controls_, so no later layout or frame call reaches
    // it; the map is emptied even without a window, where it holds nothing anyway.
    const auto it = std::find(selection_.begin(), selection_.end(), element);
    if (it != selection_.end()) {
        selection_.erase(it);
        if (window_) window_->ShowSelectionFrame(element, false);
    }
    controls_.erase(element);
}

void TPatternView::ElementChanged(TElement *element) {
    if (!window_) return;
    // Computed once and used for both the control and the selection frame.
    const QRect rect = ScreenRect(*element);
    if (IElementControl *control = Control(element)) {
        control->SetHint(element->Name());
        control->SetGeometry(rect);
        control->Refresh();
    }
    if (IsSelected(element)) window_->MoveSelectionFrame(element, rect);
}

void TPatternView::ShowRecord() {
    // With updates off, the indicators keep their old text; LayoutView calls ShowRecord again at
    // its end.
    if (!window_ || !pattern_ || !pattern_->ViewUpdatesEnabled) return;
    window_->ShowRecordPosition(pattern_->RecordPositionText());
    window_->ShowDataMode(pattern_->DataModeText());
}

// Hides the frames, drops the controls, and disconnects every notifier signal so no handler runs
// again. It then ends the view's registration and nulls pattern_, after which Pattern() returns
// null and the handlers that test pattern_ return early.
void TPatternView::PatternClosing() {
    for (TElement *e : selection_)
        if (window_) window_->ShowSelectionFrame(e, false);
    selection_.clear();
    controls_.clear();
    disconnect(&pattern_->Notifier(), nullptr, this, nullptr);
    if (window_) pattern_->RemoveView();
    pattern_ = nullptr;
}

// --- zoom and layout ----------------------------------------------------------------------------

void TPatternView::Relayout() {
    if (window_ && pattern_ && pattern_->ViewUpdatesEnabled) window_->Relayout();
}

void TPatternView::LayoutView() {
    if (!window_ || !pattern_ || !pattern_->ViewUpdatesEnabled) return;
    TPattern &p = *pattern_;
    const QPoint oldScroll = window_->ScrollPositions();
    // Fitting the window recomputes the zoom from the pattern's size and the scroll box; otherwise
    // the zoom set by SetZoom stays. Either is clamped.
    if (fitToWindow_) zoom_ = FitZoom(p.GetWidth(), p.GetHeight(), window_->ScrollBoxSize());
    zoom_ = ClampZoom(zoom_);
    const QSize panel = PanelSize(p.GetWidth(), p.GetHeight(), zoom_);
    window_->SetPanelSize(panel);
    const QSize client = window_->ScrollClientSize();
    // Each axis is laid out alone from the client size, the panel size and the old scroll
    // position. When keepCentre_ is set, the kept centre is converted to pixels at the new zoom;
    // the result gives the panel's offset and the scroll position.
    const TAxisLayout h = LayoutAxis(client.width(), panel.width(), oldScroll.x(), keepCentre_,
                                     MmToPx(axHorizontal, zoom_, viewCentre_.x()));
    const TAxisLayout v = LayoutAxis(client.height(), panel.height(), oldScroll.y(), keepCentre_,
                                     MmToPx(axVertical, zoom_, viewCentre_.y()));
    window_->SetPanelOffset(QPoint(h.offset, v.offset));
    window_->SetScrollPositions(QPoint(h.scroll, v.scroll));
    // The controls and frames follow the zoom; names and values are as they were.
    for (TElement *e : p.Elements()) {
        if (IElementControl *control = Control(e)) {
            control->SetGeometry(ScreenRect(*e));
            control->Refresh();
        }
    }
    // Selection frames are moved after the controls so they match the new geometry.
    for (TElement *e : selection_) window_->MoveSelectionFrame(e, ScreenRect(*e));
    window_->RefreshStacking();
    DrawRulers();
    p.RefreshElementTexts();
    ShowRecord();
}

void TPatternView::SetZoom(int zoom) {
    // Choosing a zoom ends fitting the window. The centre is measured with the old zoom_, before
    // it changes, so the same design point can stay in the middle.
    fitToWindow_ = false;
    viewCentre_ = GetViewCentre();
    keepCentre_ = true;
    zoom_ = ClampZoom(zoom);
    Relayout();
    // keepCentre_ is set only around the Relayout call, so LayoutView keeps the centre only when
    // the window runs it within that call.
    keepCentre_ = false;
    emit ZoomChanged();
}

void TPatternView::SetFitToWindow(bool fit) {
    fitToWindow_ = fit;
    // Turning fitting off leaves the current zoom and layout as they are.
    if (fit) Relayout();
}

QPointF TPatternView::GetViewCentre() const {
    if (!window_) return {};
    const QSize client = window_->ScrollClientSize();
    const QRect panel = window_->PanelGeometry();
    // The centre in whole pixels, as the view has always taken it.
    const int x = client.width() / 2 - panel.x(), y = client.height() / 2 - panel.y();
    return QPointF(PxToMm(axHorizontal, zoom_, x), PxToMm(axVertical, zoom_, y));
}

void TPatternView::OnEditorResize() {
    // Same steps as SetZoom, but the zoom itself is unchanged unless the view fits the window.
    viewCentre_ = GetViewCentre();
    keepCentre_ = true;
    Relayout();
    keepCentre_ = false;
}

void TPatternView::DrawRulers() {
    if (!window_ || !pattern_) return;
    const QRect panel = window_->PanelGeometry();
    const QSize client = window_->ScrollClientSize();
    // The horizontal ruler's placement takes the vertical scroll bar's width into account; the
    // vertical ruler's does not take a bar width.
    const TRulerPlacement hor = HorRulerPlacement(panel.x(), panel.width(), window_->VerBarWidth(), client.width());
    window_->ShowHorRuler(hor, RulerScale(pattern_->GetWidth(), hor.length, zoom_, panel.x()));
    const TRulerPlacement ver = VerRulerPlacement(panel.y(), panel.height(), client.height());
    window_->ShowVerRuler(ver, RulerScale(pattern_->GetHeight(), ver.length, zoom_, panel.y()));
    // Remembered so that OnViewScrolled redraws only when scrolling actually moved the view.
    lastScrollPositions_ = window_->ScrollPositions();
}

void TPatternView::OnViewScrolled() {
    if (window_ && window_->ScrollPositions() != lastScrollPositions_) DrawRulers();
}

void TPatternView::MoveRulerMarkers(QPoint panelPos) {
    if (!window_) return;
    const QRect panel = window_->PanelGeometry();
    window_->MoveRulerMarkers(RulerMarkerPos(panelPos.x(), panel.x()), RulerMarkerPos(panelPos.y(), panel.y()));
}

// --- selection ----------------------------------------------------------------------------------

bool TPatternView::IsSelected(const TElement *element) const {
    return std::find(selection_.begin(), selection_.end(), element) != selection_.end();
}

// Only the difference reaches the window: frames of elements that leave are hidden, and frames of
// new ones are shown and placed. selection_ is replaced only afterwards, because IsSelected below
// must still see the old selection.
void TPatternView::SetSelection(const std::vector<TElement *> &elements) {
    if (window_) {
        for (TElement *e : selection_)
            if (std::find(elements.begin(), elements.end(), e) == elements.end()) window_->ShowSelectionFrame(e, false);
        for (TElement *e : elements) {
            if (IsSelected(e)) continue;
            window_->ShowSelectionFrame(e, true);
            window_->MoveSelectionFrame(e, ScreenRect(*e));
        }
    }
    selection_ = elements;
    if (window_) window_->RefreshStacking();
    // Emitted even when the new list equals the old one.
    emit SelectionChanged();
}

void TPatternView::SelectElement(TElement *element) {
    SetSelection(element ? std::vector<TElement *>{element} : std::vector<TElement *>{});
}

void TPatternView::DeselectAll() { SetSelection({}); }

void TPatternView::SelectNext() {
    if (!pattern_ || pattern_->Elements().empty()) return;
    const auto &elements = pattern_->Elements();
    // With no element or several selected, SelectedElement is null and find gives end, so the
    // first element is chosen. With A, B, C and C selected, the selection wraps to A.
    const auto it = std::find(elements.begin(), elements.end(), SelectedElement());
    if (it == elements.end() || it + 1 == elements.end())
        SelectElement(elements.front());
    else
        SelectElement(*(it + 1));
}

void TPatternView::SelectPrior() {
    if (!pattern_ || pattern_->Elements().empty()) return;
    const auto &elements = pattern_->Elements();
    const auto it = std::find(elements.begin(), elements.end(), SelectedElement());
    // With A, B, C and A selected, the selection wraps to C; with none or several selected, the
    // last element is chosen.
    if (it == elements.end() || it == elements.begin())
        SelectElement(elements.back());
    else
        SelectElement(*(it - 1));
}

// --- the background's mouse ---------------------------------------------------------------------

QPointF TPatternView::InsertionPoint(TPattern::ElementKind kind) const {
    // The offset moves the new element's corner up and to the left of the mouse-down point. For a
    // non-text element at a mouse point of (30, 10), this gives (5, -15), which is clamped to (5,
    // 0).
    const QPointF offset = kind == TPattern::ElementKind::Text ? QPointF(20, 4) : QPointF(25, 25);
    const QPointF p = mouseDownPoint_ - offset;
    QPointF point(std::max(0.0, p.x()), std::max(0.0, p.y()));
    if (!pattern_) return point;
    // An element inserted where another one starts would hide it exactly (the same command twice
    // at the view's centre): it goes a few millimetres down and to the right of each one there.
    constexpr double kStep = 5;
    const auto taken = [this](QPointF at) {
        return std::any_of(pattern_->Elements().begin(), pattern_->Elements().end(), [at](const TElement *e) {
            // Two starts count as the same when they are within 0.05 mm on both axes.
            return std::abs(e->Left() - at.x()) < 0.05 && std::abs(e->Top() - at.y()) < 0.05;
        });
    };
    // With n elements there are at most n taken points along the diagonal, so n steps always
    // suffice. With elements at (5, 5) and (10, 10), the point (5, 5) becomes (15, 15).
    for (size_t n = 0; n < pattern_->Elements().size() && taken(point); ++n) point += QPointF(kStep, kStep);
    return point;
}

void TPatternView::BackgroundMouseDown(QPoint panelPos) {
    // Stored in millimetres at the current zoom, so a later change of zoom does not move the
    // insertion point.
    mouseDownPoint_ = QPointF(PxToMm(axHorizontal, zoom_, panelPos.x()), PxToMm(axVertical, zoom_, panelPos.y()));
}

void TPatternView::BackgroundClick() { DeselectAll(); }
