#include "platform/ScanStraightening.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

// A "scan" is made here: a known sheet drawn through a perspective onto a larger grey canvas, as a
// photo of a sheet lying on a desk, and stored as JPEG. Straightened from its four corners it must
// give the sheet back.

using namespace ScanStraightening;

namespace {

// The sheet: four coloured quarters, a black frame and a black cross, so that a picture turned,
// mirrored or shifted does not match.
QImage Sheet(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width(), h = size.height();
    QPainter painter(&image);
    painter.fillRect(0, 0, w / 2, h / 2, QColor(220, 30, 30));
    painter.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(30, 160, 30));
    painter.fillRect(0, h / 2, w / 2, h - h / 2, QColor(30, 30, 220));
    painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(240, 220, 40));
    painter.setPen(QPen(Qt::black, 8));
    painter.drawRect(QRectF(4, 4, w - 8, h - 8));
    painter.drawLine(QPointF(w * 0.2, h * 0.3), QPointF(w * 0.7, h * 0.8));
    painter.end();
    return image;
}

QImage ThroughJpeg(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg", 92);
    return QImage::fromData(bytes, "jpg").convertToFormat(QImage::Format_RGB32);
}

// The mean difference per channel, leaving out a margin where the edges blend.
double MeanDifference(const QImage &a, const QImage &b, int margin) {
    double sum = 0;
    qint64 count = 0;
    for (int y = margin; y < a.height() - margin; ++y)
        for (int x = margin; x < a.width() - margin; ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            count += 3;
        }
    return sum / double(count);
}

}  // namespace

TEST(ScanStraighteningTest, APhotographedSheetComesBackStraightFromItsCornersInAnyOrder) {
    const QImage sheet = Sheet(QSize(300, 420));
    // Where the sheet's corners landed in the photo: top left, top right, bottom right, bottom left.
    const TCorners seen{QPointF(140, 90), QPointF(610, 150), QPointF(560, 790), QPointF(90, 700)};
    QImage photo(760, 900, QImage::Format_RGB32);
    photo.fill(QColor(90, 90, 90));
    {
        QTransform transform;
        const double w = sheet.width(), h = sheet.height();
        ASSERT_TRUE(QTransform::quadToQuad(QPolygonF({QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)}),
                                           QPolygonF({seen[0], seen[1], seen[2], seen[3]}), transform));
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(transform);
        painter.drawImage(0, 0, sheet);
    }
    photo = ThroughJpeg(photo);

    // Clicked bottom right first, then round the other way.
    const TCorners clicked{seen[2], seen[1], seen[0], seen[3]};
    const QImage straight = Straighten(photo, clicked, sheet.size());
    ASSERT_EQ(straight.size(), sheet.size());
    EXPECT_LT(MeanDifference(straight, sheet, 6), 8.0);
    // The same photo taken as if its corners were the canvas's: nothing like the sheet.
    const TCorners wrong{QPointF(0, 0), QPointF(759, 0), QPointF(759, 899), QPointF(0, 899)};
    EXPECT_GT(MeanDifference(Straighten(photo, wrong, sheet.size()), sheet, 6), 30.0);
}

TEST(ScanStraighteningTest, CornersAreSortedTopLeftClockwiseWhateverTheClickingOrder) {
    // A sheet turned a little either way, and one upright.
    const TCorners shapes[] = {
        {QPointF(140, 90), QPointF(610, 150), QPointF(560, 790), QPointF(90, 700)},
        {QPointF(100, 150), QPointF(500, 80), QPointF(560, 700), QPointF(150, 760)},
        {QPointF(0, 0), QPointF(10, 0), QPointF(10, 20), QPointF(0, 20)},
    };
    for (const TCorners &expected : shapes) {
        std::array<int, 4> order{0, 1, 2, 3};
        do {
            const TCorners clicked{expected[order[0]], expected[order[1]], expected[order[2]], expected[order[3]]};
            EXPECT_EQ(SortCorners(clicked), expected) << order[0] << order[1] << order[2] << order[3];
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(ScanStraighteningTest, TheSizeFollowsThePhotoUpTo300DpiAndCornersThatEncloseNothingGiveNothing) {
    const TCorners small{QPointF(0, 0), QPointF(420, 0), QPointF(420, 594), QPointF(0, 594)};
    // A4 seen at 2 pixels per mm: kept.
    EXPECT_EQ(StraightenedSize(small, QSizeF(210, 297)), QSize(420, 594));
    // Seen at 40 pixels per mm (a close-up of a business card): 300 dpi of the card.
    const TCorners close{QPointF(0, 0), QPointF(3400, 0), QPointF(3400, 2200), QPointF(0, 2200)};
    const QSize card = StraightenedSize(close, QSizeF(85, 55));
    EXPECT_NEAR(card.width(), 85 / 25.4 * 300, 1);
    EXPECT_NEAR(card.height(), 55 / 25.4 * 300, 1);
    // A sheet of a square metre at 300 dpi would be 139 million pixels: 100 million at most.
    const TCorners huge{QPointF(0, 0), QPointF(20000, 0), QPointF(20000, 20000), QPointF(0, 20000)};
    const QSize big = StraightenedSize(huge, QSizeF(1000, 1000));
    EXPECT_LE(qint64(big.width()) * big.height(), 100'000'000);
    EXPECT_GT(qint64(big.width()) * big.height(), 99'000'000);

    const TCorners line{QPointF(0, 0), QPointF(10, 10), QPointF(20, 20), QPointF(30, 30)};
    EXPECT_TRUE(StraightenedSize(line, QSizeF(210, 297)).isEmpty());
    QImage photo(40, 40, QImage::Format_RGB32);
    photo.fill(Qt::white);
    EXPECT_TRUE(Straighten(photo, line, QSize(20, 20)).isNull());
    EXPECT_TRUE(Straighten(photo, small, QSize(20000, 20000)).isNull());
}
