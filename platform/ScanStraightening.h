#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>

#include <array>

// A scan or photo of a sheet made straight: the four corners of the sheet as seen in the picture
// are pulled to the corners of an upright rectangle, and what lies outside them is cut away.
namespace ScanStraightening {

using TCorners = std::array<QPointF, 4>;

// The corners in the order top left, top right, bottom right, bottom left, whatever order they
// were clicked in: the two uppermost are the top edge, each pair ordered left to right. A sheet
// photographed turned by up to 45 degrees either way keeps its upright sense.
TCorners SortCorners(const TCorners &corners);

// The pixels the straightened picture of a sheet of `sheetMm` should have: as many as the
// picture shows along the sheet's edges, in the sheet's proportions, but at most 300 dots per inch
// of the sheet and 100 million pixels in all. Empty for corners that enclose nothing.
QSize StraightenedSize(const TCorners &corners, QSizeF sheetMm);

// The quadrilateral of `corners` (in the image's pixels, any order) of `image` drawn upright onto
// `size` pixels, smoothly. A null image when the corners enclose nothing or the size is empty or
// larger than the bound above.
QImage Straighten(const QImage &image, const TCorners &corners, QSize size);

}  // namespace ScanStraightening
