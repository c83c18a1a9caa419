#pragma once

#include "patterns/ViewGeometry.h"

#include <QRect>
#include <QSize>

#include <vector>

// Snapping of a dragged selection frame, in panel pixels at the editor's zoom: the edges and the
// centre of a moved frame (only the dragged edges of a resized one) are pulled onto the lines of the
// other elements' edges and centres, the design's centre lines and, when asked, a grid, as soon as
// they come within `tolerance` pixels. The lines it snapped to are the guides the editor shows.
struct TSnapLines {
    std::vector<int> x;  // vertical lines, by their left position
    std::vector<int> y;  // horizontal lines
};

struct TSnapResult {
    QRect frame;
    TSnapLines guides;
};

// The lines a frame snaps to: the edges and centres of `others` and the centre lines of a design
// of `design` pixels.
TSnapLines SnapLinesOf(const std::vector<QRect> &others, QSize design);

// `gridStep`: the grid's step in pixels, 0 for no grid.
TSnapResult SnapFrame(const QRect &frame, const TFrameStart &start, const TSnapLines &lines, double gridStep,
                      int tolerance);
