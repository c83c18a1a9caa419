#include "patterns/FrameSnapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// One axis of a frame: where it starts and how long it is, and which of its edges are dragged.
struct TSpan {
    int start, length;
    bool moved;               // the whole frame moves: its two edges and its centre snap together
    bool startEdge, endEdge;  // a resize: the edges dragged
};

int Centre(int start, int length) { return start + length / 2; }

// The nearest line to `edge` within the tolerance, as a distance.
std::optional<int> Nearest(int edge, const std::vector<int> &lines, double gridStep, int tolerance) {
    std::optional<int> best;
    const auto consider = [&](int line) {
        const int d = line - edge;
        if (std::abs(d) <= tolerance && (!best || std::abs(d) < std::abs(*best))) best = d;
    };
    for (int line : lines) consider(line);
    if (gridStep > 0) consider(static_cast<int>(std::lround(std::round(edge / gridStep) * gridStep)));
    return best;
}

// Snaps one axis; returns the lines the snapped edges now lie on.
std::vector<int> SnapAxis(TSpan &span, const std::vector<int> &lines, double gridStep, int tolerance) {
    std::optional<int> shift;
    const auto take = [&shift](std::optional<int> d) {
        if (d && (!shift || std::abs(*d) < std::abs(*shift))) shift = d;
    };
    const int end = span.start + span.length;
    if (span.moved) {
        for (int edge : {span.start, Centre(span.start, span.length), end})
            take(Nearest(edge, lines, gridStep, tolerance));
        if (shift) span.start += *shift;
    } else {
        if (span.startEdge) {
            take(Nearest(span.start, lines, gridStep, tolerance));
            if (shift) {
                span.start += *shift;
                span.length -= *shift;
            }
        }
        if (span.endEdge) {
            shift.reset();
            take(Nearest(end, lines, gridStep, tolerance));
            if (shift) span.length += *shift;
        }
    }
    std::vector<int> guides;
    const int newEnd = span.start + span.length;
    const bool startSnaps = span.moved || span.startEdge, endSnaps = span.moved || span.endEdge;
    for (int line : lines) {
        const bool on = (startSnaps && line == span.start) || (endSnaps && line == newEnd) ||
                        (span.moved && line == Centre(span.start, span.length));
        if (on && std::find(guides.begin(), guides.end(), line) == guides.end()) guides.push_back(line);
    }
    if (gridStep > 0) {
        for (int edge : {span.start, newEnd}) {
            const bool snaps = edge == span.start ? startSnaps : endSnaps;
            const int gridLine = static_cast<int>(std::lround(std::round(edge / gridStep) * gridStep));
            if (snaps && gridLine == edge && std::find(guides.begin(), guides.end(), edge) == guides.end())
                guides.push_back(edge);
        }
    }
    return guides;
}

}  // namespace

TSnapLines SnapLinesOf(const std::vector<QRect> &others, QSize design) {
    TSnapLines lines;
    for (const QRect &r : others) {
        lines.x.insert(lines.x.end(), {r.x(), Centre(r.x(), r.width()), r.x() + r.width()});
        lines.y.insert(lines.y.end(), {r.y(), Centre(r.y(), r.height()), r.y() + r.height()});
    }
    lines.x.push_back(design.width() / 2);
    lines.y.push_back(design.height() / 2);
    return lines;
}

TSnapResult SnapFrame(const QRect &frame, const TFrameStart &start, const TSnapLines &lines, double gridStep,
                      int tolerance) {
    const bool moved = frame.width() == int(start.Width) && frame.height() == int(start.Height);
    TSpan x{frame.x(), frame.width(), moved, frame.x() != int(start.Left),
            frame.x() + frame.width() != int(start.Left + start.Width)};
    TSpan y{frame.y(), frame.height(), moved, frame.y() != int(start.Top),
            frame.y() + frame.height() != int(start.Top + start.Height)};
    TSnapResult result;
    result.guides.x = SnapAxis(x, lines.x, gridStep, tolerance);
    result.guides.y = SnapAxis(y, lines.y, gridStep, tolerance);
    result.frame = QRect(x.start, y.start, x.length, y.length);
    return result;
}
