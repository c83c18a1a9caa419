#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TElement;
class TPattern;
class TPicture;
class TDataTable;
struct TRulerPlacement;
struct TRulerScale;

// What an element needs of its on-screen control. The control reads the element's current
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

// What a pattern needs of its editor window. The window code implements it; a pattern without an
// editor (printing, the batch mode, a templates preview) simply has none.
class IPatternEditor {
public:
    virtual ~IPatternEditor() = default;
    virtual void SetCaption(const QString &caption) = 0;
    // The product's background: a picture, or a plain face of a colour (0x00BBGGRR); null clears.
    virtual void SetBackgroundPicture(std::shared_ptr<const TPicture> picture) = 0;
    virtual void SetPanelColor(uint32_t colorRef) = 0;
    virtual std::unique_ptr<IElementControl> CreateElementControl(TElement *element) = 0;
    // Status-bar texts: "3/10" and the data mode's name.
    virtual void ShowRecordPosition(const QString &position) = 0;
    virtual void ShowDataMode(const QString &modeText) = 0;
    // Re-lays out the panel, rulers and controls at the pattern's zoom.
    virtual void Relayout() = 0;
    // Puts the controls in the stacking order of the pattern's element list.
    virtual void RefreshStacking() = 0;
    // Shows or removes the selection frame of an element, and moves it (panel pixels).
    virtual void ShowSelectionFrame(TElement *element, bool visible) = 0;
    virtual void MoveSelectionFrame(TElement *element, const QRect &rect) = 0;

    // The view the pattern lays out (TPattern::LayoutView, DrawRulers). An editor without a view
    // keeps the defaults, which show nothing.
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

// What the document asks of the main window: to bring its commands, element list and value box in
// line after a change. Without a main window nothing happens.
class IMainWindowHooks {
public:
    virtual ~IMainWindowHooks() = default;
    virtual void RefreshMainWindow(bool full) = 0;
    // The element-value box: its text and whether it can be edited.
    virtual void ShowElementValue(const QString &value, bool editable) = 0;
    // An undo or redo put the pattern back into another state; `deleted` are elements it removed
    // (pointers only to be compared). Open windows load what they show anew.
    virtual void DesignRestored(TPattern *, const std::vector<const TElement *> &) { RefreshMainWindow(true); }
};

IMainWindowHooks *MainWindowHooks();
void SetMainWindowHooks(IMainWindowHooks *hooks);
inline void RequestMainWindowRefresh(bool full = true) {
    if (IMainWindowHooks *hooks = MainWindowHooks()) hooks->RefreshMainWindow(full);
}
