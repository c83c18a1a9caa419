#include "PatternFixture.h"
#include "printing/BatchJob.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <cmath>

namespace {

// Peak signal-to-noise ratio of `b` against `a` over the colour channels, in dB; infinity for
// equal pixels.
double Psnr(const QImage &a, const QImage &b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size()) return 0;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const double dr = qRed(p[col]) - qRed(q[col]), dg = qGreen(p[col]) - qGreen(q[col]),
                         db = qBlue(p[col]) - qBlue(q[col]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    if (sum == 0) return INFINITY;
    return 10 * std::log10(255.0 * 255.0 / (sum / (3.0 * x.width() * x.height())));
}

// A logo of hard edges: one-pixel black and white stripes, saturated blocks and a thin red line,
// the pictures a JPEG blurs most. With `alpha` its corners are see-through.
QImage SharpLogo(QSize size, bool alpha) {
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < size.width() / 2; x += 2) painter.fillRect(x, 0, 1, size.height(), Qt::black);
    painter.fillRect(size.width() / 2, 0, size.width() / 4, size.height() / 2, QColor(0, 0, 255));
    painter.fillRect(size.width() * 3 / 4, size.height() / 2, size.width() / 4, size.height() / 2, QColor(0, 160, 0));
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(0, size.height() - 3, size.width(), size.height() - 3);
    if (alpha) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, 8, 8, Qt::transparent);
        painter.fillRect(size.width() - 8, size.height() - 8, 8, 8, QColor(255, 0, 0, 128));
    }
    painter.end();
    return image;
}

class PdfPictures : public PatternFixture {};

// A design with a PNG logo, a PNG with transparency and a JPEG photo, printed into a PDF file:
// the PNGs are stored losslessly (the opaque one comes back pixel for pixel), the JPEG as a JPEG
// close to the original.
TEST_F(PdfPictures, PngPicturesStayLosslessAndJpegPicturesStayJpeg) {
    if (QProcess::execute("pdfimages", {"-v"}) < 0) GTEST_SKIP() << "pdfimages is not installed";
    struct Picture {
        QString file;
        QImage pixels;
        QString encoding;  // pdfimages' "enc" column
    };
    std::vector<Picture> pictures = {
        {Path("logo.png"), SharpLogo({120, 80}, false), "image"},
        {Path("seal.png"), SharpLogo({90, 60}, true), "image"},
        {ApplicationFolder() + "System/Graph/Card_GoldCorner.jpg", QImage(), "jpeg"},
    };
    for (Picture &picture : pictures) {
        if (picture.pixels.isNull())
            picture.pixels = QImage(picture.file);
        else
            ASSERT_TRUE(picture.pixels.save(picture.file));
        ASSERT_FALSE(picture.pixels.isNull()) << picture.file.toStdString();
    }

    auto p = NewPattern("labels.tqp");
    p->SetSizeType(SizeType("ptLabel63x38"));
    p->SetPatternType(p->SizeType()->FindPatternType("ptLabelPlain"));
    float left = 2;
    for (const Picture &picture : pictures) {
        auto *graph = static_cast<TGraphElement *>(p->AddElement(TPattern::ElementKind::Graph, {left, 4}, {18, 12}));
        ASSERT_TRUE(graph->LoadPicture(picture.file));
        left += 20;
    }
    ASSERT_TRUE(p->Save());

    TBatchJob job;
    job.design = p->FileName();
    job.output = Path("labels.pdf");
    QString errors;
    ASSERT_EQ(RunBatchJob(job, &errors), 0) << errors.toStdString();

    QProcess list;
    list.start("pdfimages", {"-list", job.output});
    ASSERT_TRUE(list.waitForFinished(30000));
    // page num type width height color comp bpc enc ...; the soft masks are rows of type "smask".
    std::map<std::pair<int, int>, QString> encodings;
    for (const QString &line : QString::fromUtf8(list.readAllStandardOutput()).split('\n').mid(2)) {
        const QStringList columns = line.simplified().split(' ');
        if (columns.size() > 8 && columns[2] == "image")
            encodings[{columns[3].toInt(), columns[4].toInt()}] = columns[8];
    }
    ASSERT_TRUE(QDir().mkpath(Path("images")));
    ASSERT_EQ(QProcess::execute("pdfimages", {"-png", job.output, Path("images/i")}), 0);
    const QStringList extracted = QDir(Path("images")).entryList({"i-*.png"}, QDir::Files, QDir::Name);
    for (const Picture &picture : pictures) {
        SCOPED_TRACE(picture.file.toStdString());
        const QSize size = picture.pixels.size();
        EXPECT_EQ(encodings[std::pair(size.width(), size.height())].toStdString(), picture.encoding.toStdString());
        // The stored pixels, found by their size (a soft mask, grey, has its picture's size too).
        QImage stored;
        for (const QString &name : extracted) {
            const QImage image(Path("images/" + name));
            if (image.size() == size && !image.isGrayscale()) stored = image;
        }
        ASSERT_FALSE(stored.isNull());
        const double psnr = Psnr(picture.pixels, stored);
        if (picture.encoding == "jpeg") {
            EXPECT_GT(psnr, 38);
        } else if (!picture.pixels.hasAlphaChannel()) {
            EXPECT_EQ(psnr, INFINITY);
        }
    }
}

}  // namespace
