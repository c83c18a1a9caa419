/*
 * Pure pixel and millimetre arithmetic for the pattern view, with no state of its own beyond
 * constant lists. Conversions go through a screen mapping built per zoom, so every result follows
 * from its arguments alone. The zoom box list fixes the order the zoom commands walk: largest
 * percent first, "Auto" last. Rulers take a panel position that is negative when scrolled, and the
 * frame functions take a hit zone from FrameHitTest and pass it to FrameDragBounds, whose result
 * ClampFrameToPattern and AutoScrollPosition then adjust.
 */
#include "patterns/ViewGeometry.h"

#include "platform/Errors.h"
#include "platform/Units.h"
#include "settings/LanguageStrings.h"

#include <algorithm>
#include <cmath>

namespace {

double MmToPx(TAxis axis, int zoom, double mm) { return TDeviceMapping::Screen(zoom).ToDevice(axis, mm); }
double PxToMm(TAxis axis, int zoom, double px) { return TDeviceMapping::Screen(zoom).FromDevice(axis, px); }

// The percent of a list entry ("75%" gives 75).
int EntryPercent(int index) {
    // Drops the last character and reads the rest, so it is meant only for the numeric entries;
    // every caller here passes an index below AutoIndex().
    const QString &text = ZoomEntries().at(index);
    return text.left(text.size() - 1).toInt();
}

// The index of "Auto", which ZoomEntries() keeps last; the numeric entries are all below it.
int AutoIndex() { return static_cast<int>(ZoomEntries().size()) - 1; }

// Open at both ends and in either order of the bounds, so a point on a handle's edge hits nothing.
bool StrictlyBetween(int v, int p, int q) { return (p < v && v < q) || (q < v && v < p); }

}  // namespace

// --- zoom and panel ---------------------------------------------------------------------------

int ClampZoom(int zoom) { return std::clamp(zoom, kMinZoom, kMaxZoom); }

int FitZoom(double widthMm, double heightMm, QSize box) {
    if (widthMm <= 0 || heightMm <= 0) return 100;
    // 10 pixels kept free on each side, and at least one pixel, so the divisions below never
    // divide by zero.
    const int w = std::max(1, box.width() - 20);
    const int h = std::max(1, box.height() - 20);
    double zoom;
    // The side with more millimetres per pixel is the tighter one; its pixels, read as millimetres
    // at 100 %, divided by its length give the percent.
    if (widthMm / w > heightMm / h)
        zoom = PxToMm(axHorizontal, 100, w) * 100.0 / widthMm;
    else
        zoom = PxToMm(axVertical, 100, h) * 100.0 / heightMm;
    return ClampZoom(RoundHalfEven(zoom));
}

QSize PanelSize(double widthMm, double heightMm, int zoom) {
    return QSize(RoundHalfEven(MmToPx(axHorizontal, zoom, widthMm)), RoundHalfEven(MmToPx(axVertical, zoom, heightMm)));
}

TAxisLayout LayoutAxis(int clientLength, int panelLength, int oldScroll, bool keepCentre, double centrePx) {
    const int range = ScrollRange(clientLength, panelLength);
    TAxisLayout layout;
    // Centring uses integer halves, so an odd leftover puts the extra pixel after the panel; here
    // the range is 0 anyway.
    if (panelLength < clientLength) {
        // Nothing to scroll: the panel sits in the middle.
        layout.offset = (clientLength - panelLength) / 2;
        layout.scroll = 0;
    } else if (oldScroll != 0) {
        layout.scroll = std::clamp(oldScroll, 0, range);
    } else if (keepCentre) {
        // Example: centre at 800 pixels in a 400-pixel client gives 600, then kept within
        // 0..range.
        layout.scroll = std::clamp(RoundHalfEven(centrePx) - clientLength / 2, 0, range);
    }
    return layout;
}

// --- rulers -----------------------------------------------------------------------------------

TRulerPlacement HorRulerPlacement(int panelLeft, int panelWidth, int verBarWidth, int clientWidth) {
    // A scrolled panel has a negative left, and the max keeps the strip from sliding under the
    // vertical bar.
    return {std::max(panelLeft + verBarWidth + 1, verBarWidth),
            panelWidth > clientWidth ? clientWidth - 2 : panelWidth};
}

TRulerPlacement VerRulerPlacement(int panelTop, int panelHeight, int clientHeight) {
    return {std::max(panelTop + 1, 0), panelHeight > clientHeight ? clientHeight - 2 : panelHeight};
}

const std::vector<int> &RulerSteps() {
    static const std::vector<int> steps = {5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    return steps;
}

TRulerScale RulerScale(double lengthMm, int surfaceLength, int zoom, int panelPos) {
    zoom = ClampZoom(zoom);
    TRulerScale scale;
    // One label per 30 pixels, at least one, so a strip shorter than 30 pixels still gets a step.
    const int labelCount = std::max(1, surfaceLength / 30);
    scale.stepMm = RulerSteps().back();
    // The first step strictly above the side per label wins; 210 mm over 600 pixels (20 labels,
    // 10.5 mm each) gives 20. When none is above, the largest step is kept.
    for (int step : RulerSteps()) {
        if (step > lengthMm / labelCount) {
            scale.stepMm = step;
            break;
        }
    }
    // A step is never below one pixel, so the ticks always advance.
    scale.stepPx = std::max(1, RoundHalfEven(MmToPx(axHorizontal, zoom, scale.stepMm)));
    if (panelPos < 0) {
        // Example: 33 hidden millimetres with a 20 mm step round up to a first label of 40, and
        // its tick lies that many pixels past the hidden part.
        const int hidden = -panelPos;
        const int hiddenMm = RoundHalfEven(PxToMm(axHorizontal, zoom, hidden));
        scale.firstLabel = (hiddenMm + scale.stepMm - 1) / scale.stepMm * scale.stepMm;
        scale.firstTick = RoundHalfEven(MmToPx(axHorizontal, zoom, scale.firstLabel) - hidden);
    }
    // Ends when a tick reaches the strip's end; a step of at least one pixel guarantees it does.
    for (int q = 0;; ++q) {
        const int x = scale.firstTick + q * scale.stepPx;
        if (x >= surfaceLength) break;
        TRulerTick tick;
        tick.pos = x;
        tick.label = scale.firstLabel + q * scale.stepMm;
        const int half = x + scale.stepPx / 2;
        tick.halfPos = half < surfaceLength ? half : -1;
        scale.ticks.push_back(tick);
    }
    return scale;
}

int RulerMarkerPos(int panelCoordinate, int panelPos) {
    // Shifts by the scrolled-off part so the marker is measured from the visible edge, as the
    // strips are.
    return panelPos < 0 ? panelCoordinate + panelPos : panelCoordinate;
}

// --- zoom box -----------------------------------------------------------------------------------

const QStringList &ZoomEntries() {
    // The order matters: AutoIndex, EntryPercent and the zoom commands rely on descending percents
    // with "Auto" last.
    static const QStringList entries = {QStringLiteral("400%"), QStringLiteral("200%"), QStringLiteral("150%"),
                                        QStringLiteral("100%"), QStringLiteral("75%"),  QStringLiteral("50%"),
                                        QStringLiteral("25%"),  QStringLiteral("10%"),  QStringLiteral("Auto")};
    return entries;
}

const QString &AutoZoomEntry() { return ZoomEntries().back(); }

int ZoomEntryIndex(int zoom) {
    // A zoom not in the list, such as 120, gives -1.
    return static_cast<int>(ZoomEntries().indexOf(QString::number(zoom) + QLatin1Char('%')));
}

int ParseZoomText(const QString &text) {
    bool ok = false;
    // The last character is dropped and blanks trimmed, so " 75 %" reads as 75.
    const int zoom = text.left(text.size() - 1).trimmed().toInt(&ok);
    if (!ok || zoom < kMinZoom || zoom > kMaxZoom)
        throw EError(
            LangString(QStringLiteral("esWrongZoom")).arg(text, QString::number(kMinZoom), QString::number(kMaxZoom)));
    return zoom;
}

int ZoomInEntry(int selected, bool fit, int zoom, double widthMm, int panelWidth) {
    if (fit) {
        // Walks up from 10 % towards 400 %, stopping at the first entry whose panel would be wider
        // than now; if none is, it ends on 400 %.
        int index = AutoIndex();
        while (index != 0) {
            --index;
            if (MmToPx(axHorizontal, EntryPercent(index), widthMm) > panelWidth) break;
        }
        return index;
    }
    if (selected > 0) return selected - 1;
    if (selected < 0) {
        // Scans from 10 % upwards, so a typed 120 gives 150 %, the nearest listed zoom above.
        for (int i = AutoIndex() - 1; i >= 0; --i)
            if (EntryPercent(i) > zoom) return i;
    }
    return -1;
}

int ZoomOutEntry(int selected, bool fit, int zoom, double widthMm, int panelWidth) {
    const int lastNumeric = AutoIndex() - 1;
    if (fit) {
        // The first step makes 200 % the first candidate; if no entry gives a narrower panel, it
        // ends on 10 %.
        int index = 0;
        while (index != lastNumeric) {
            ++index;
            if (panelWidth > MmToPx(axHorizontal, EntryPercent(index), widthMm)) break;
        }
        return index;
    }
    if (selected >= 0 && selected < lastNumeric) return selected + 1;
    if (selected < 0) {
        // Scans from 400 % down, so a typed 120 gives 100 %.
        for (int i = 0; i <= lastNumeric; ++i)
            if (EntryPercent(i) < zoom) return i;
    }
    return -1;
}

// On "Auto" the selection is above 0, so zoom in is enabled there.
bool CanZoomIn(int selected, int zoom) { return selected > 0 || (selected < 0 && zoom < EntryPercent(0)); }

bool CanZoomOut(int selected, int zoom) {
    const int lastNumeric = AutoIndex() - 1;
    return selected >= 0 ? selected != lastNumeric : zoom > EntryPercent(lastNumeric);
}

// --- selection frame ----------------------------------------------------------------------------

TFrameHit FrameHitTest(QPoint mouse, QSize size, int boxSize) {
    const int x = mouse.x(), y = mouse.y(), w = size.width(), h = size.height(), b = boxSize;
    // The top-left corners of the centre handles on the left/right edges (hm) and top/bottom edges
    // (wm).
    const int hm = (h - b) / 2, wm = (w - b) / 2;
    const bool top = StrictlyBetween(y, 0, b), middle = StrictlyBetween(y, hm, hm + b),
               bottom = StrictlyBetween(y, h - b, h);
    // The side columns are tested first, so on a frame narrower than three handles a corner or
    // side handle wins over a centre one.
    if (StrictlyBetween(x, 0, b)) {
        if (top) return {2, TFrameCursor::SizeNWSE};
        if (middle) return {5, TFrameCursor::SizeWE};
        if (bottom) return {7, TFrameCursor::SizeNESW};
        return {0, TFrameCursor::Arrow};
    }
    if (StrictlyBetween(x, w - b, w)) {
        if (top) return {4, TFrameCursor::SizeNESW};
        if (middle) return {6, TFrameCursor::SizeWE};
        if (bottom) return {9, TFrameCursor::SizeNWSE};
        return {0, TFrameCursor::Arrow};
    }
    if (StrictlyBetween(x, wm, wm + b) && (top || bottom)) return {top ? 3 : 8, TFrameCursor::SizeNS};
    // Zone 1 is the frame's open interior; on its border the cursor is left unchanged.
    if (StrictlyBetween(x, 0, w) && StrictlyBetween(y, 0, h)) return {1, TFrameCursor::Arrow};
    return {0, TFrameCursor::Unchanged};
}

std::optional<QRect> FrameDragBounds(int zone, const QRect &bounds, QPoint mouse, QPoint down, int boxSize) {
    const int l = bounds.x(), t = bounds.y(), w = bounds.width(), h = bounds.height();
    const int x = mouse.x(), y = mouse.y();
    QRect r;
    switch (zone) {
    // Zone 1 moves by the distance since the press; the handle zones use the mouse position itself
    // as the dragged edge's offset within the frame.
    case 1: r = QRect(l + x - down.x(), t + y - down.y(), w, h); break;
    case 2: r = QRect(l + x, t + y, w - x, h - y); break;
    case 3: r = QRect(l, t + y, w, h - y); break;
    case 4: r = QRect(l, t + y, x, h - y); break;
    case 5: r = QRect(l + x, t, w - x, h); break;
    case 6: r = QRect(l, t, x, h); break;
    case 7: r = QRect(l + x, t, w - x, y); break;
    case 8: r = QRect(l, t, w, y); break;
    // Example: a 100×80 frame dragged at its bottom-right to (60, 50) becomes 60×50 at the same
    // corner.
    case 9: r = QRect(l, t, x, y); break;
    default: return std::nullopt;
    }
    if (r.width() < 3 * boxSize || r.height() < 3 * boxSize) return std::nullopt;
    return r;
}

int NormalizeBoxSize(int current, int requested) {
    if (requested == current || requested < 2 || requested > 50) return current;
    // An even request goes up by one, an odd one stays; 50 gives 51.
    return requested / 2 * 2 + 1;
}

QRect ClampFrameToPattern(QRect frame, const TFrameStart &start, double patternHeight, int patternWidth) {
    int left = frame.x(), top = frame.y(), width = frame.width(), height = frame.height();
    const int roundedHeight = RoundHalfEven(patternHeight);
    // Only a frame that moved or was resized since the press is clamped; the overrun test uses the
    // unrounded height, the new edges the rounded one.
    if ((top != start.Top || height != start.Height) && top + height > patternHeight) {
        if (height == start.Height) {
            // Moved past the bottom.
            if (height > patternHeight) {
                top = 0;
                height = roundedHeight;
            } else {
                top = roundedHeight - height;
            }
        } else if (top == start.Top) {
            // The lower edge was dragged past the bottom.
            height = roundedHeight - top;
        }
    }
    if ((left != start.Left || width != start.Width) && left + width > patternWidth) {
        // A moved frame wider than the pattern stops at left 0; the following check can then also
        // trim its width.
        if (width == start.Width) left = std::max(0, patternWidth - width);
        if (left == start.Left) {
            if (patternWidth - left < 0)
                left = 0;
            else
                width = patternWidth - left;
        }
    }
    // Left and top are clamped last, catching drags past the top or left edge.
    return QRect(std::max(0, left), std::max(0, top), width, height);
}

QPoint AutoScrollPosition(const QRect &frame, const TFrameStart &start, QPoint scroll, QSize client) {
    QPoint s = scroll;
    // Scrolls only in the direction the frame moved since the press, and only while its edge is
    // outside the visible area; each call adds 20 pixels.
    if (frame.x() < start.Left && frame.x() < scroll.x())
        s.rx() -= 20;
    else if (frame.x() > start.Left && frame.x() > scroll.x() + client.width() - frame.width())
        s.rx() += 20;
    if (frame.y() < start.Top && frame.y() < scroll.y())
        s.ry() -= 20;
    else if (frame.y() > start.Top && frame.y() > scroll.y() + client.height() - frame.height())
        s.ry() += 20;
    return s;
}
