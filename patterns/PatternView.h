#pragma once

#include "patterns/Pattern.h"
#include "patterns/ViewGeometry.h"

#include <QObject>
#include <QPoint>
#include <QPointF>

#include <memory>
#include <unordered_map>
#include <vector>

class IEditorWindow;
class IElementControl;
class TElement;

// One view of a pattern, as an editor window shows it: its zoom (or fitting the window), the point
// it keeps in the middle, the scroll positions the rulers were drawn for, where the mouse last went
// down on the background, the selected elements and one control per element. A pattern may have any
// number of views; each follows the pattern through its notifier, so an edit made through one view
// shows in all of them.
//
// Lengths of the design are millimetres; panel positions are pixels at the view's zoom.
class TPatternView : public QObject {
    Q_OBJECT
public:
    // `window` null: a view of the arithmetic alone, with no controls.
    TPatternView(TPattern &pattern, IEditorWindow *window);
    ~TPatternView() override;
    TPatternView(const TPatternView &) = delete;
    TPatternView &operator=(const TPatternView &) = delete;

    // The pattern shown; none once it closed.
    TPattern *Pattern() const { return pattern_; }
    IEditorWindow *Window() const { return window_; }
    // The control that shows an element in this view, or none.
    IElementControl *Control(const TElement *element) const;
    // An element's rectangle in panel pixels at this view's zoom.
    QRect ScreenRect(const TElement &element) const { return element.ScreenRect(zoom_); }

    // --- zoom and layout ------------------------------------------------------------------------
    int Zoom() const { return zoom_; }
    bool FitToWindow() const { return fitToWindow_; }
    // Stops fitting the window and zooms about the middle of the view.
    void SetZoom(int zoom);
    void SetFitToWindow(bool fit);
    // The pattern point under the middle of the scroll box.
    QPointF GetViewCentre() const;
    // True only during a re-layout that keeps the view's centre in the middle.
    bool KeepsCentre() const { return keepCentre_; }
    // Asks the window for a re-layout (it runs LayoutView when its own layout allows).
    void Relayout();
    // The re-layout itself: zoom, panel, scroll positions, controls, stacking, rulers, record
    // indicator.
    void LayoutView();
    void OnEditorResize();
    void DrawRulers();
    // The scroll positions at the last ruler drawing.
    QPoint LastScrollPositions() const { return lastScrollPositions_; }
    // Redraws the rulers when the view was scrolled since they were drawn.
    void OnViewScrolled();
    // The mouse moved over the panel (a position in panel pixels): the ruler markers follow.
    void MoveRulerMarkers(QPoint panelPos);

    // --- selection ------------------------------------------------------------------------------
    // The selected elements, in the order they were selected.
    const std::vector<TElement *> &Selection() const { return selection_; }
    bool IsSelected(const TElement *element) const;
    // The one selected element; none when none or several are selected.
    TElement *SelectedElement() const { return selection_.size() == 1 ? selection_.front() : nullptr; }
    // Selects these elements and no others.
    void SetSelection(const std::vector<TElement *> &elements);
    // Selects this element alone (null: none).
    void SelectElement(TElement *element);
    void DeselectAll();
    // The element after (before) the selected one, wrapping round; the first (last) with none.
    void SelectNext();
    void SelectPrior();

    // --- the background's mouse and the insertion point ---------------------------------------
    // Where a new element goes: centred on the mouse-down point, never left of or above the pattern,
    // and a few millimetres down and to the right of any element that starts exactly there.
    QPointF InsertionPoint(TPattern::ElementKind kind) const;
    QPointF MouseDownPoint() const { return mouseDownPoint_; }
    void SetMouseDownPoint(QPointF point) { mouseDownPoint_ = point; }
    // A press (panel pixels) sets the mouse-down point; a click deselects.
    void BackgroundMouseDown(QPoint panelPos);
    void BackgroundClick();

signals:
    void SelectionChanged();
    void ZoomChanged();

private:
    void Connect();
    void ShowAll();
    void AddControl(TElement *element);
    void ElementInserted(TElement *element);
    void ElementRemoving(TElement *element);
    void ElementChanged(TElement *element);
    void ShowRecord();
    void PatternClosing();

    TPattern *pattern_;
    IEditorWindow *window_;
    int zoom_ = 100;
    bool fitToWindow_ = true;
    QPointF viewCentre_;
    bool keepCentre_ = false;
    QPoint lastScrollPositions_;
    QPointF mouseDownPoint_;
    std::vector<TElement *> selection_;
    std::unordered_map<const TElement *, std::unique_ptr<IElementControl>> controls_;
};
