/*
 * Straightens the photo of a sheet. SortCorners puts the clicked corners in a fixed order, and
 * both StraightenedSize and Straighten sort again, so callers may pass them in any order.
 * DoubleArea rejects corners that enclose nothing. StraightenedSize picks an output size capped at
 * 300 dpi and 100 million pixels, and Straighten checks the pixel cap again before mapping the
 * corners onto that rectangle.
 */
#include "platform/ScanStraightening.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace ScanStraightening {
namespace {

constexpr double kMaxDpi = 300;
constexpr double kMaxPixels = 100e6;
constexpr double kMmPerInch = 25.4;

// Twice the signed area; zero when the four points enclose nothing.
double DoubleArea(const TCorners &c) {
    // Shoelace sum: the square (0,0), (1,0), (1,1), (0,1) gives 2, and four points on one line
    // give 0.
    double sum = 0;
    for (size_t i = 0; i < 4; ++i) {
        const QPointF &a = c[i], &b = c[(i + 1) % 4];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum;
}

}  // namespace

TCorners SortCorners(const TCorners &corners) {
    TCorners byHeight = corners;
    // The two points with the smallest y become the top edge.
    std::sort(byHeight.begin(), byHeight.end(), [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    const auto leftFirst = [](QPointF &a, QPointF &b) {
        if (b.x() < a.x()) std::swap(a, b);
    };
    leftFirst(byHeight[0], byHeight[1]);
    leftFirst(byHeight[2], byHeight[3]);
    // After the swaps byHeight[3] is the bottom right, so it comes third to keep the order going
    // round the sheet.
    return {byHeight[0], byHeight[1], byHeight[3], byHeight[2]};
}

QSize StraightenedSize(const TCorners &corners, QSizeF sheetMm) {
    const TCorners c = SortCorners(corners);
    if (sheetMm.isEmpty() || std::abs(DoubleArea(c)) < 1) return {};
    // Opposite edges are averaged, so a sheet seen in perspective gets a single scale per
    // direction.
    const double across = (QLineF(c[0], c[1]).length() + QLineF(c[3], c[2]).length()) / 2;
    const double down = (QLineF(c[0], c[3]).length() + QLineF(c[1], c[2]).length()) / 2;
    // As many pixels per mm as the picture shows, on average over the two directions.
    double perMm = (across / sheetMm.width() + down / sheetMm.height()) / 2;
    // 300 dpi is about 11.81 pixels per mm; a photo showing 2000 pixels across an A4 width of 210
    // mm gives 9.52, under the cap.
    perMm = std::min(perMm, kMaxDpi / kMmPerInch);
    // For A4 the pixel cap allows sqrt(1e8 / 62370), about 40 pixels per mm, so the dpi cap binds
    // first.
    perMm = std::min(perMm, std::sqrt(kMaxPixels / (sheetMm.width() * sheetMm.height())));
    return QSize(std::max(1, int(std::lround(sheetMm.width() * perMm))),
                 std::max(1, int(std::lround(sheetMm.height() * perMm))));
}

QImage Straighten(const QImage &image, const TCorners &corners, QSize size) {
    const TCorners c = SortCorners(corners);
    if (image.isNull() || size.isEmpty() || double(size.width()) * size.height() > kMaxPixels) return {};
    if (std::abs(DoubleArea(c)) < 1) return {};
    const QPolygonF from({c[0], c[1], c[2], c[3]});
    const QPolygonF to(
        {QPointF(0, 0), QPointF(size.width(), 0), QPointF(size.width(), size.height()), QPointF(0, size.height())});
    QTransform transform;
    // The corners seen in the picture go to the corners of the upright sheet.
    if (!QTransform::quadToQuad(from, to, transform)) return {};
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull()) return out;
    // Parts of the sheet the photo does not cover stay white.
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    painter.drawImage(QPointF(0, 0), image);
    painter.end();
    return out;
}

}  // namespace ScanStraightening
