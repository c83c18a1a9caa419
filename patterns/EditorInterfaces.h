#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class TElement;
class TPicture;
struct TRulerPlacement;
struct TRulerScale;

// What a view needs of an element's on-screen control. The control reads the element's current
// properties when told to refresh; the document never touches a widget.
class IElementControl {
public:
    virtual ~IElementControl() = default;
    // Re-reads text, font, colours, alignment, angle, picture and stretch from the element.
    virtual void Refresh() = 0;
    // Places the control on the pattern panel, in panel pixels.
    virtual void SetGeometry(const QRect &rect) = 0;
    virtual void SetHint(const QString &hint) = 0;
};

// What a pattern's view (TPatternView) needs of the window that shows it. The window code
// implements it; a view without a window (a test of the view's arithmetic) simply has none.
class IEditorWindow {
public:
    virtual ~IEditorWindow() = default;
    virtual void SetCaption(const QString &caption) = 0;
    // The product's background: a picture, or a plain face of a colour (0x00BBGGRR); null clears.
    virtual void SetBackgroundPicture(std::shared_ptr<const TPicture> picture) = 0;
    virtual void SetPanelColor(uint32_t colorRef) = 0;
    virtual std::unique_ptr<IElementControl> CreateElementControl(TElement *element) = 0;
    // Status-bar texts: "3/10" and the data mode's name.
    virtual void ShowRecordPosition(const QString &position) = 0;
    virtual void ShowDataMode(const QString &modeText) = 0;
    // Lays the panel, rulers and controls out again (TPatternView::LayoutView), now or once the
    // window's own layout pass is over.
    virtual void Relayout() = 0;
    // Puts the controls in the stacking order of the pattern's element list.
    virtual void RefreshStacking() = 0;
    // Shows or removes the selection frame of an element, and moves it (panel pixels).
    virtual void ShowSelectionFrame(TElement *element, bool visible) = 0;
    virtual void MoveSelectionFrame(TElement *element, const QRect &rect) = 0;

    // The geometry the view lays out. A window without a scroll box keeps the defaults, which show
    // nothing.
    // The scroll box's outer size (the fitting zoom is worked out from it) and its client area.
    virtual QSize ScrollBoxSize() const { return {}; }
    virtual QSize ScrollClientSize() const { return ScrollBoxSize(); }
    virtual QPoint ScrollPositions() const { return {}; }
    virtual void SetScrollPositions(QPoint) {}
    // Sizes the pattern panel (the scroll ranges follow), and places it in the client area when the
    // box is not scrolled.
    virtual void SetPanelSize(QSize) {}
    virtual void SetPanelOffset(QPoint) {}
    // The panel in the client area: left and top are negative when the view is scrolled.
    virtual QRect PanelGeometry() const { return {}; }
    // The width of the bar that holds the vertical ruler.
    virtual int VerBarWidth() const { return 0; }
    virtual void ShowHorRuler(const TRulerPlacement &, const TRulerScale &) {}
    virtual void ShowVerRuler(const TRulerPlacement &, const TRulerScale &) {}
    // Ruler marker positions, in ruler pixels.
    virtual void MoveRulerMarkers(int, int) {}
};
