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

int GridLine(int edge, double gridStep) {
    return static_cast<int>(std::lround(std::round(edge / gridStep) * gridStep));
}

// The nearest line to `edge` within the tolerance, as a distance.
std::optional<int> Nearest(int edge, const std::vector<int> &lines, double gridStep, int tolerance) {
    std::optional<int> best;
    const auto consider = [&](int line) {
        const int d = line - edge;
        if (std::abs(d) <= tolerance && (!best || std::abs(d) < std::abs(*best))) best = d;
    };
    for (int line : lines) consider(line);
    if (gridStep > 0) consider(GridLine(edge, gridStep));
    return best;
}

// Snaps one axis; returns the lines the snapped edges now lie on.
std::vector<int> SnapAxis(TSpan &span, const std::vector<int> &lines, double gridStep, int tolerance) {
    if (span.moved) {
        std::optional<int> shift;
        for (int edge : {span.start, Centre(span.start, span.length), span.start + span.length}) {
            const std::optional<int> d = Nearest(edge, lines, gridStep, tolerance);
            if (d && (!shift || std::abs(*d) < std::abs(*shift))) shift = d;
        }
        if (shift) span.start += *shift;
    } else {
        if (const std::optional<int> d = span.startEdge ? Nearest(span.start, lines, gridStep, tolerance)
                                                        : std::nullopt) {
            span.start += *d;
            span.length -= *d;
        }
        if (const std::optional<int> d = span.endEdge ? Nearest(span.start + span.length, lines, gridStep, tolerance)
                                                      : std::nullopt)
            span.length += *d;
    }
    // The edges that snap, where they are now; a centre shows its guide on the elements' lines only.
    struct TEdge {
        int at;
        bool snaps, onGrid;
    };
    const TEdge edges[] = {{span.start, span.moved || span.startEdge, true},
                           {Centre(span.start, span.length), span.moved, false},
                           {span.start + span.length, span.moved || span.endEdge, true}};
    std::vector<int> guides;
    const auto has = [](const std::vector<int> &v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); };
    for (const TEdge &edge : edges) {
        const bool onLine = has(lines, edge.at) ||
                            (edge.onGrid && gridStep > 0 && GridLine(edge.at, gridStep) == edge.at);
        if (edge.snaps && onLine && !has(guides, edge.at)) guides.push_back(edge.at);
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
