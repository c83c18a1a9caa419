#include "platform/Picture.h"
#include "platform/PictureLoader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

// A PDF made here with Qt's writer: page 1 is red all over; page 2 is white with a blue box and a
// green box at known millimetres. Drawn through the picture loader, page 2 must show the boxes
// where they are on the page, at every size it is drawn at.

namespace {

using PictureLoader::TLoadResult;

constexpr double kPageWidthMm = 100, kPageHeightMm = 150;
const QRectF kBlueMm(10, 20, 30, 40);  // x, y, width, height
const QRectF kGreenMm(60, 100, 30, 30);

QByteArray TwoPagePdf() {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QSizeF(kPageWidthMm, kPageHeightMm), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        const double perMm = 300 / 25.4;
        const auto onPage = [perMm](const QRectF &mm) { return QRectF(mm.topLeft() * perMm, mm.size() * perMm); };
        painter.fillRect(onPage(QRectF(0, 0, kPageWidthMm, kPageHeightMm)), Qt::red);
        writer.newPage();
        painter.fillRect(onPage(kBlueMm), Qt::blue);
        painter.fillRect(onPage(kGreenMm), Qt::green);
        painter.end();
    }
    return bytes;
}

class PdfPictureTest : public ::testing::Test {
protected:
    void SetUp() override { PictureLoader::ClearCache(); }

    QString Write(const QString &name, const QByteArray &bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir_;
};

// The colour at a point given in mm of the page, in a picture of the page drawn `pixels` wide.
QColor At(const QImage &image, QPointF mm) {
    const double perMm = image.width() / kPageWidthMm;
    return image.pixelColor(int(mm.x() * perMm), int(mm.y() * perMm));
}

bool Near(const QColor &a, const QColor &b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

}  // namespace

TEST_F(PdfPictureTest, TheChosenPageIsDrawnWithItsContentWhereItIsAtAnySize) {
    const QString file = Write(QStringLiteral("boxes.pdf"), TwoPagePdf());
    const TLoadResult second = PictureLoader::Load(PictureLoader::PdfPageName(file, 2));
    ASSERT_EQ(second.status, TLoadResult::Ok) << second.error.toStdString();
    EXPECT_TRUE(second.picture->IsPdf());
    // 96 pixels per inch of the page.
    EXPECT_NEAR(second.picture->Size().width(), kPageWidthMm / 25.4 * 96, 1);
    EXPECT_NEAR(second.picture->Size().height(), kPageHeightMm / 25.4 * 96, 1);

    for (const int wide : {200, 900}) {
        SCOPED_TRACE(wide);
        QImage image(wide, int(wide * kPageHeightMm / kPageWidthMm), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        second.picture->Draw(painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        painter.end();
        EXPECT_TRUE(Near(At(image, kBlueMm.center()), Qt::blue));
        EXPECT_TRUE(Near(At(image, kGreenMm.center()), Qt::green));
        // Just outside the boxes, and in the corners: paper, white (the black canvas covered).
        for (const QPointF mm : {kBlueMm.topRight() + QPointF(2, 0), kGreenMm.bottomLeft() + QPointF(0, 2),
                                 QPointF(1, 1), QPointF(kPageWidthMm - 1, kPageHeightMm - 1)})
            EXPECT_TRUE(Near(At(image, mm), Qt::white)) << mm.x() << " " << mm.y();
    }

    // Without a page suffix: the first page, a picture of its own.
    const TLoadResult first = PictureLoader::Load(file);
    ASSERT_EQ(first.status, TLoadResult::Ok);
    EXPECT_NE(first.picture, second.picture);
    EXPECT_TRUE(Near(first.picture->ToImage().pixelColor(5, 5), Qt::red));
}

TEST_F(PdfPictureTest, AZoomedDrawingRendersThePageAtTheDevicePixelsNotAStretchedRaster) {
    const TLoadResult page = PictureLoader::Load(
        PictureLoader::PdfPageName(Write(QStringLiteral("z.pdf"), TwoPagePdf()), 2));
    ASSERT_EQ(page.status, TLoadResult::Ok);
    // A box of 50 x 75 units shown 16 times larger: the blue box's left edge must be sharp on the
    // device, as a page rendered at 50 pixels and stretched would not be.
    QImage image(800, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(16, 16);
    page.picture->Draw(painter, QRectF(0, 0, 50, 75));
    painter.end();
    const double perMm = 800 / kPageWidthMm;
    const int y = int(kBlueMm.center().y() * perMm);
    const int edge = int(kBlueMm.left() * perMm);
    int blended = 0;
    for (int x = edge - 12; x <= edge + 12; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (!Near(c, Qt::white) && !Near(c, Qt::blue)) ++blended;
    }
    EXPECT_LE(blended, 2) << "the edge is blurred over " << blended << " pixels";
}

TEST_F(PdfPictureTest, DamagedPdfsAndMissingPagesAreAWrongFormatWithAReason) {
    const QByteArray pdf = TwoPagePdf();
    const struct {
        const char *name;
        QByteArray bytes;
        int page;
    } cases[] = {
        {"cut.pdf", pdf.left(pdf.size() / 3), 1},
        {"noise.pdf", QByteArray(3000, '\x5a'), 1},
        {"empty.pdf", {}, 1},
        {"header-only.pdf", "%PDF-1.4\n", 1},
        {"no-such-page.pdf", pdf, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Write(QString::fromLatin1(c.name), c.bytes);
        const TLoadResult result = PictureLoader::Load(PictureLoader::PdfPageName(file, c.page));
        EXPECT_EQ(result.status, TLoadResult::WrongFormat);
        EXPECT_FALSE(result.picture);
        EXPECT_TRUE(result.error.startsWith(QLatin1String("pdf:"))) << result.error.toStdString();
    }
}

TEST(PdfPageNames, ThePageSuffixNamesAPageAndLeavesOtherNamesAlone) {
    const struct {
        const char *name;
        const char *file;
        int page;
    } cases[] = {
        {"/p/a.pdf", "/p/a.pdf", 1},
        {"/p/a.pdf#page=3", "/p/a.pdf", 3},
        {"/p/a.PDF#PAGE=12", "/p/a.PDF", 12},
        {"/p/a#page=x.pdf", "/p/a#page=x.pdf", 1},  // no number: part of the file's name
        {"/p/a.pdf#page=0", "/p/a.pdf#page=0", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int page = 0;
        EXPECT_EQ(PictureLoader::FileOfPictureName(QString::fromUtf8(c.name), &page), QString::fromUtf8(c.file));
        EXPECT_EQ(page, c.page);
    }
    EXPECT_EQ(PictureLoader::PdfPageName(QStringLiteral("/p/a.pdf"), 1), QStringLiteral("/p/a.pdf"));
    EXPECT_EQ(PictureLoader::PdfPageName(QStringLiteral("/p/a.pdf"), 4), QStringLiteral("/p/a.pdf#page=4"));
}
