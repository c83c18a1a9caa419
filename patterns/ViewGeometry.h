#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The arithmetic of a pattern's view (TPatternView), kept free of widgets and of any state so that
// it can be checked on its own: the zoom that fits a pattern into the scroll box, where the pattern panel sits and how
// far the box is scrolled, the scales of the two rulers, the zoom box's list and how the zoom commands move through it,
// and the selection frame's hit zones, dragging and clamping.
//
// Lengths of the document are millimetres; everything else here is screen pixels at a zoom percent
// (5 pixels per millimetre at 100 %).

// --- zoom and panel ---------------------------------------------------------------------------

constexpr int kMinZoom = 1;
// Far above any listed zoom; it keeps panels and ruler arithmetic inside what a widget can be.
constexpr int kMaxZoom = 1000;
int ClampZoom(int zoom);

// The zoom at which a pattern fits into a scroll box of `box` pixels with 10 pixels to spare on
// every side: the scale of whichever side is tighter, rounded, and never below kMinZoom.
int FitZoom(double widthMm, double heightMm, QSize box);

// The pattern panel's size at a zoom, each side rounded to whole pixels.
QSize PanelSize(double widthMm, double heightMm, int zoom);

// One axis of a re-layout: where the panel sits in the scroll box's client area when the box is not
// scrolled (`offset`), and the scroll position.
struct TAxisLayout {
    int offset = 0;
    int scroll = 0;
};

// Places the panel on one axis after its size changed. `oldScroll` is the scroll position before;
// `centrePx` the pattern point, in pixels at the new zoom, to bring to the middle when `keepCentre`.
// - A box that was not scrolled centres a panel narrower than the box, or shows a wider one from its
//   start, or with `keepCentre` scrolls so that `centrePx` is in the middle.
// - A box that was scrolled keeps its scroll position (within the new range).
TAxisLayout LayoutAxis(int clientLength, int panelLength, int oldScroll, bool keepCentre, double centrePx);

// The largest scroll position of a panel in a client area.
inline int ScrollRange(int clientLength, int panelLength) {
    return panelLength > clientLength ? panelLength - clientLength : 0;
}

// --- rulers -----------------------------------------------------------------------------------

// A ruler's strip: its start within the bar that holds it and its length.
struct TRulerPlacement {
    int start = 0;
    int length = 0;
};

// The horizontal ruler lies over the panel, shifted right by the vertical bar, but never left of the
// bar; it is as long as the panel, or as the visible client area less 2 when the panel is longer.
TRulerPlacement HorRulerPlacement(int panelLeft, int panelWidth, int verBarWidth, int clientWidth);
// The vertical ruler starts one pixel below the panel's top, never above 0.
TRulerPlacement VerRulerPlacement(int panelTop, int panelHeight, int clientHeight);

struct TRulerTick {
    int pos = 0;       // pixel of the tick on the ruler strip
    int label = 0;     // millimetres written beside it
    int halfPos = -1;  // pixel of the half tick after it; -1 when it falls off the strip
};

struct TRulerScale {
    int stepMm = 0;      // millimetres between labelled ticks
    int stepPx = 0;      // the same in pixels, rounded
    int firstLabel = 0;  // millimetres of the first tick
    int firstTick = 0;   // pixel of the first tick
    std::vector<TRulerTick> ticks;
};

// The label steps, smallest first.
const std::vector<int> &RulerSteps();

// The scale of a ruler `surfaceLength` pixels long over a pattern side of `lengthMm`. At most one
// label per 30 pixels: the step is the first of RulerSteps() above the side divided by the label
// count. `panelPos` is the panel's left (or top) in the client area: negative when the view is
// scrolled, and the ticks then start at the first step not hidden.
TRulerScale RulerScale(double lengthMm, int surfaceLength, int zoom, int panelPos);

// Where a ruler marker goes for a mouse position in panel pixels: the rulers' strips start at the
// panel, or at the visible area's edge when the panel is scrolled past it.
int RulerMarkerPos(int panelCoordinate, int panelPos);

// --- zoom box -----------------------------------------------------------------------------------

// "400%", "200%", "150%", "100%", "75%", "50%", "25%", "10%", "Auto": largest zoom first, "Auto" last.
const QStringList &ZoomEntries();
const QString &AutoZoomEntry();
// The index of "<zoom>%" in the list, or -1.
int ZoomEntryIndex(int zoom);
// The percent of a zoom text: the text without its last character, read as a whole number. Throws
// EError for anything else, or for a zoom outside kMinZoom..kMaxZoom.
int ParseZoomText(const QString &text);

// What the zoom commands select. `selected` is the zoom box's entry (-1: a typed zoom that is not in
// the list), `fit` whether the pattern fits itself to the window, `zoom` its zoom, `widthMm` its
// width, and `panelWidth` the panel's current width in pixels. Returns the entry to select, or -1
// when the command has nowhere to go.
//
// Zoom in from "Auto" takes the smallest listed zoom at which the pattern is wider than now ("400%"
// at most); zoom out from "Auto" the largest zoom from "200%" down at which it is narrower ("10%" at
// least). Otherwise they step to the neighbouring entry; from a typed zoom, to the nearest listed
// zoom above or below it.
int ZoomInEntry(int selected, bool fit, int zoom, double widthMm, int panelWidth);
int ZoomOutEntry(int selected, bool fit, int zoom, double widthMm, int panelWidth);
// Whether the commands are enabled for the box's selection: zoom in unless on the first entry, zoom
// out unless on the last numeric one (it is enabled on "Auto").
bool CanZoomIn(int selected, int zoom);
bool CanZoomOut(int selected, int zoom);

// --- selection frame ----------------------------------------------------------------------------

// The cursor a frame shows over a zone; Unchanged outside the frame.
enum class TFrameCursor { Unchanged, Arrow, SizeNWSE, SizeWE, SizeNESW, SizeNS };

struct TFrameHit {
    int zone = 0;
    TFrameCursor cursor = TFrameCursor::Unchanged;
};

// Zones of a frame of `size` with handles of `boxSize` pixels, for a mouse position in the frame:
// 1 inside, 2 top-left, 3 top, 4 top-right, 5 left, 6 right, 7 bottom-left, 8 bottom,
// 9 bottom-right, 0 elsewhere. A handle is hit only strictly inside its square.
TFrameHit FrameHitTest(QPoint mouse, QSize size, int boxSize);

// The frame's new bounds for a drag of zone `zone`, with `mouse` the mouse and `down` the press
// position, both in the frame's coordinates. None when the zone moves nothing or the result would be
// narrower or lower than 3 handles.
std::optional<QRect> FrameDragBounds(int zone, const QRect &bounds, QPoint mouse, QPoint down, int boxSize);

// The handle size a frame takes when asked for `requested`: only values from 2 to 50 that differ
// from `current` are taken, made odd upwards (8 becomes 9).
int NormalizeBoxSize(int current, int requested);

// The frame's bounds when the mouse went down on it, in pixels.
struct TFrameStart {
    float Left = 0, Top = 0, Width = 0, Height = 0;
};

// Keeps a dragged frame on the pattern (`patternHeight` unrounded and `patternWidth` rounded pixels
// at the zoom): a frame moved past the bottom or right edge stops at it, a lower or right edge dragged
// past it stays on it, and a left or top below 0 becomes 0.
QRect ClampFrameToPattern(QRect frame, const TFrameStart &start, double patternHeight, int patternWidth);

// The scroll position while a frame is dragged out of the visible area: 20 pixels further each tick
// in the direction it left.
QPoint AutoScrollPosition(const QRect &frame, const TFrameStart &start, QPoint scroll, QSize client);
