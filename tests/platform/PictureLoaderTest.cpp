#include "CapturedOutput.h"
#include "MetafileBytes.h"
#include "platform/Picture.h"
#include "platform/PictureLoader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <chrono>
#include <cstdlib>
#include <future>
#include <random>
#include <vector>

#include <fcntl.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

// The fixtures are made here, in a temporary folder: rasters through Qt's writers (CMYK JPEG
// through libjpeg), and the metafiles byte by byte. Every picture shows a red left half and a
// blue right half unless its case says otherwise, so that drawing it stretched into a rectangle
// shows whether it landed the right way round, at the right place and at the right size.

using PictureLoader::TLoadResult;
using namespace Metafiles;

namespace {

// ---- rasters ----

QImage Halves(QSize size, const QColor &left, const QColor &right, QImage::Format format = QImage::Format_ARGB32) {
    QImage image(size, format);
    image.fill(right);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), left);
    return image;
}

QByteArray Encode(const QImage &image, const char *format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality)) ADD_FAILURE() << "cannot write a " << format;
    return bytes;
}

// A JPEG written by libjpeg whose rows are all alike: `row` holds the samples of one.
QByteArray LibJpeg(int width, int height, J_COLOR_SPACE space, int components, const std::vector<JSAMPLE> &row) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = const_cast<JSAMPLE *>(row.data());
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

// A CMYK JPEG as Adobe programs write it: the Adobe marker and inverted inks.
QByteArray CmykJpeg(int width, int height) {
    std::vector<JSAMPLE> row(size_t(width) * 4);
    for (int x = 0; x < width; ++x) {
        // Red is magenta and yellow ink, blue cyan and magenta; stored inverted.
        const bool left = x < width / 2;
        const int c = left ? 0 : 255, m = 255, y = left ? 255 : 0, k = 0;
        row[size_t(x) * 4 + 0] = JSAMPLE(255 - c);
        row[size_t(x) * 4 + 1] = JSAMPLE(255 - m);
        row[size_t(x) * 4 + 2] = JSAMPLE(255 - y);
        row[size_t(x) * 4 + 3] = JSAMPLE(255 - k);
    }
    return LibJpeg(width, height, JCS_CMYK, 4, row);
}

// A grey picture of one shade: large ones stay small files and are quick to write and read.
QByteArray GreyJpeg(int width, int height) {
    return LibJpeg(width, height, JCS_GRAYSCALE, 1, std::vector<JSAMPLE>(size_t(width), 200));
}

// The JPEG with other pixel sizes in its frame header (after its marker, length and precision).
QByteArray ClaimJpegSize(QByteArray jpeg, quint16 width, quint16 height) {
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    if (frame < 0) ADD_FAILURE() << "no baseline frame header";
    qToBigEndian<quint16>(height, jpeg.data() + frame + 5);
    qToBigEndian<quint16>(width, jpeg.data() + frame + 7);
    return jpeg;
}

quint32 Crc32(const QByteArray &data) {
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

QByteArray PngChunk(const char *type, const QByteArray &data) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = type + data;
    QByteArray sum(4, '\0');
    qToBigEndian<quint32>(Crc32(body), sum.data());
    return chunk + body + sum;
}

// An RGB PNG written by hand, whose header may claim more rows than `rows` holds (each row a filter
// byte and 3 bytes a pixel). Qt's writer takes seconds over a picture the size of a sheet.
QByteArray MakePng(quint32 width, quint32 height, const QByteArray &rows) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;  // bits a channel
    header[9] = 2;  // RGB
    return QByteArray("\x89PNG\r\n\x1A\n") + PngChunk("IHDR", header) + PngChunk("IDAT", qCompress(rows, 1).mid(4)) +
           PngChunk("IEND", {});  // without qCompress's length
}

// A black picture: the pixels a PNG of this size holds.
QByteArray BlackPng(quint32 width, quint32 height) {
    return MakePng(width, height, QByteArray(qsizetype(height) * (1 + 3 * width), '\0'));
}

// Joins single-picture icon files into one file with all their pictures.
QByteArray JoinIcons(const std::vector<QByteArray> &icons) {
    TBytes dir;
    dir.U16(0).U16(1).U16(quint16(icons.size()));
    QByteArray data;
    quint32 offset = quint32(6 + 16 * icons.size());
    for (const QByteArray &icon : icons) {
        const char *entry = icon.constData() + 6;
        const quint32 bytes = qFromLittleEndian<quint32>(entry + 8);
        const quint32 at = qFromLittleEndian<quint32>(entry + 12);
        dir.Append(QByteArray(entry, 8)).U32(bytes).U32(offset);
        data += icon.mid(at, bytes);
        offset += bytes;
    }
    return dir.Data() + data;
}

const QByteArray kSvgHalves =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
    "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
    "<rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></svg>";

// A 1 x 1 GIF: a real picture file of a kind the loader does not take.
const QByteArray kGif = QByteArray::fromHex(
    "474946383961010001008000000000000000ffffff21f90401000000002c00000000010001000002024401003b");

bool Near(QRgb pixel, const QColor &expected, int tolerance = 48) {
    return qAbs(qRed(pixel) - expected.red()) <= tolerance && qAbs(qGreen(pixel) - expected.green()) <= tolerance &&
           qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString Describe(QRgb pixel) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// Draws the picture stretched into `target` on a white canvas.
QImage DrawOnCanvas(const TPicture &picture, const QRect &target, QSize canvas = QSize(300, 160)) {
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter painter(&image);
    picture.Draw(painter, QRectF(target));
    painter.end();
    return image;
}

// Counts the pictures embedded in a PDF written by Qt: each is one image object.
int PdfImageCount(const QByteArray &pdf) { return int(pdf.count("/Subtype /Image")); }

class PictureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        PictureLoader::ClearCache();
        defaultLimit_ = PictureLoader::CacheLimit();
    }
    void TearDown() override {
        PictureLoader::SetCacheLimit(defaultLimit_);
        PictureLoader::ClearCache();
    }

    QString Path(const QString &name) const { return dir_.filePath(name); }
    QString Write(const QString &name, const QByteArray &bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        return Path(name);
    }
    // Rewrites a file and moves its modification time on, as a later save would.
    QString Rewrite(const QString &name, const QByteArray &bytes, int secondsLater) const {
        const QString path = Write(name, bytes);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(secondsLater), QFileDevice::FileModificationTime));
        return path;
    }

    QTemporaryDir dir_;
    qint64 defaultLimit_ = 0;
};

// ---- decoding, per kind of file ----

struct TProbe {
    double x, y;  // relative position inside the target
    QColor color;
};

struct TOkCase {
    const char *name;  // the extension picks the decoder; letter case varies on purpose
    QByteArray bytes;
    TPictureFormat format;
    bool vector;
    QSizeF size;  // empty: only checked to be non-empty
    std::vector<TProbe> probes;
};

const std::vector<TProbe> kHalves = {{0.25, 0.5, kRed}, {0.75, 0.5, kBlue}};

// Drawn with the y axis pointing up: the same halves must come out upright.
QByteArray UpwardWmf() {
    TWmfSpec spec;
    spec.orgY = 720;
    spec.extY = -720;
    spec.shapes = {{0, 0, 720, 720, kRed}, {720, 0, 1440, 720, kBlue}};
    return MakeWmf(spec);
}

// Only the top left quarter is drawn: the rest of the frame stays empty, the picture does not
// shrink to what is drawn.
QByteArray CornerWmf() {
    TWmfSpec spec;
    spec.shapes = {{0, 0, 720, 360, kRed}};
    return MakeWmf(spec);
}

// 720 units per inch: the same drawing is twice as large on paper.
QByteArray HalfInchWmf() {
    TWmfSpec spec;
    spec.inch = 720;
    spec.shapes = {{0, 0, 720, 720, kRed}, {720, 0, 1440, 720, kBlue}};
    return MakeWmf(spec);
}

// Without the placeable header there is no frame: the picture is what is drawn.
QByteArray BareWmf() {
    TWmfSpec spec;
    spec.placeable = false;
    spec.shapes = {{0, 0, 720, 720, kRed}, {720, 0, 1440, 720, kBlue}};
    return MakeWmf(spec);
}

QByteArray PictureInsideWmf() {
    TWmfSpec spec;
    spec.more = WmfStretchedDib();
    return MakeWmf(spec);
}

// A small blue picture first and a large one with the halves second: the large one is taken.
QByteArray IconOfTwoSizes() {
    return JoinIcons({Encode(Halves({16, 16}, kBlue, kBlue), "ico"), Encode(Halves({48, 48}, kRed, kBlue), "ico")});
}

TEST_F(PictureLoaderTest, DecodesEachKindAndDrawsItStretchedIntoTheTarget) {
    using F = TPictureFormat;
    const QImage opaque = Halves({64, 32}, kRed, kBlue, QImage::Format_RGB32);
    const QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8);
    const QImage halfClear = Halves({64, 32}, kRed, Qt::transparent);
    const QImage square = Halves({32, 32}, kRed, kBlue);
    const QImage grey = Halves({64, 32}, Qt::black, QColor(200, 200, 200), QImage::Format_Grayscale8);
    const std::vector<TProbe> clearProbes = {{0.25, 0.5, kRed}, {0.75, 0.5, kWhite}};
    const std::vector<TProbe> greyProbes = {{0.25, 0.5, Qt::black}, {0.75, 0.5, QColor(200, 200, 200)}};
    const std::vector<TProbe> cornerProbes = {
        {0.2, 0.2, kRed}, {0.75, 0.25, kWhite}, {0.25, 0.75, kWhite}, {0.75, 0.75, kWhite}};
    const std::vector<TOkCase> cases = {
        {"halves.bmp", Encode(opaque, "bmp"), F::Bitmap, false, {64, 32}, kHalves},
        {"indexed.BMP", Encode(indexed, "bmp"), F::Bitmap, false, {64, 32}, kHalves},
        {"halves.png", Encode(opaque, "png"), F::Png, false, {64, 32}, kHalves},
        {"half-transparent.Png", Encode(halfClear, "png"), F::Png, false, {64, 32}, clearProbes},
        {"halves.jpg", Encode(opaque, "jpg", 100), F::Jpeg, false, {64, 32}, kHalves},
        {"UPPER.JPEG", Encode(opaque, "jpg", 90), F::Jpeg, false, {64, 32}, kHalves},
        {"grey.jpe", Encode(grey, "jpg", 95), F::Jpeg, false, {64, 32}, greyProbes},
        {"cmyk.jpg", CmykJpeg(64, 32), F::Jpeg, false, {64, 32}, kHalves},
        {"halves.ico", Encode(square, "ico"), F::Icon, false, {32, 32}, kHalves},
        {"sizes.Ico", IconOfTwoSizes(), F::Icon, false, {48, 48}, kHalves},
        {"halves.svg", kSvgHalves, F::Svg, true, {40, 20}, kHalves},
        {"halves.wmf", TwoHalvesWmf(), F::Wmf, true, {96, 48}, kHalves},
        {"y-up.WMF", UpwardWmf(), F::Wmf, true, {96, 48}, kHalves},
        {"corner.wmf", CornerWmf(), F::Wmf, true, {96, 48}, cornerProbes},
        {"half-inch.wmf", HalfInchWmf(), F::Wmf, true, {192, 96}, kHalves},
        {"bare.wmf", BareWmf(), F::Wmf, true, {}, kHalves},
        {"picture-inside.wmf", PictureInsideWmf(), F::Wmf, true, {96, 48}, kHalves},
        {"halves.emf", TwoHalvesEmf(), F::Emf, true, {96, 48}, kHalves},
        {"described.emf", DescribedEmf(), F::Emf, true, {96, 48}, kHalves},
        {"corner.Emf", MakeEmf({{0, 0, 48, 24, kRed}}), F::Emf, true, {96, 48}, cornerProbes},
        {"picture-inside.emf", MakeEmf({}, EmfStretchedDib()), F::Emf, true, {96, 48}, kHalves},
        {"rich.wmf", RichWmf(), F::Wmf, true, {96, 48}, {}},
        {"rich.emf", RichEmf(), F::Emf, true, {96, 48}, {}},
    };
    const QRect target(50, 30, 200, 100);
    for (const TOkCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TLoadResult result = PictureLoader::Load(Write(QString::fromLatin1(c.name), c.bytes));
        ASSERT_EQ(result.status, TLoadResult::Ok) << result.error.toStdString();
        ASSERT_TRUE(result.picture);
        const TPicture &picture = *result.picture;
        EXPECT_EQ(picture.Format(), c.format);
        EXPECT_EQ(picture.IsVector(), c.vector);
        EXPECT_EQ(picture.IsBitmap(), c.format == TPictureFormat::Bitmap);
        EXPECT_EQ(picture.Image().isNull(), c.vector);
        if (c.size.isEmpty()) {
            EXPECT_FALSE(picture.Size().isEmpty());
        } else {
            EXPECT_NEAR(picture.Size().width(), c.size.width(), 0.5);
            EXPECT_NEAR(picture.Size().height(), c.size.height(), 0.5);
        }
        const QImage canvas = DrawOnCanvas(picture, target);
        for (const TProbe &probe : c.probes) {
            const QPoint at(target.left() + int(probe.x * target.width()),
                            target.top() + int(probe.y * target.height()));
            const QRgb pixel = canvas.pixel(at);
            EXPECT_TRUE(Near(pixel, probe.color))
                << "at " << probe.x << "," << probe.y << ": " << Describe(pixel).toStdString();
        }
        // Nothing spills out of the target.
        for (const QPoint outside :
             {QPoint(target.left() - 3, target.center().y()), QPoint(target.right() + 3, target.center().y()),
              QPoint(target.center().x(), target.top() - 3), QPoint(target.center().x(), target.bottom() + 3)}) {
            EXPECT_TRUE(Near(canvas.pixel(outside), kWhite, 0)) << Describe(canvas.pixel(outside)).toStdString();
        }
    }
}

TEST_F(PictureLoaderTest, DamagedOrForeignFilesAreAWrongFormat) {
    const QByteArray jpeg = Encode(Halves({64, 64}, kRed, kBlue, QImage::Format_RGB32), "jpg", 90);
    const QByteArray png = Encode(Halves({20, 10}, kRed, kBlue), "png");
    const QByteArray wmf = TwoHalvesWmf();
    const QByteArray emf = TwoHalvesEmf();
    QByteArray strayDescription = emf;  // the header's description lies past its end
    qToLittleEndian<quint32>(100, strayDescription.data() + 60);
    qToLittleEndian<quint32>(80, strayDescription.data() + 64);
    // A description, as Windows programs write one, that claims more characters than it holds.
    QByteArray longDescription = DescribedEmf();
    qToLittleEndian<quint32>(200, longDescription.data() + 60);
    TWmfSpec giant;
    giant.more = WmfStretchedDib(HalvesDib(60000, 60000));
    const QByteArray giantPicture = MakeWmf(giant);
    std::mt19937 random(7);
    QByteArray noise(2048, '\0');
    for (char &b : noise) b = char(random() & 0xFF);
    const QByteArray zeros(4096, '\0');

    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"cut.jpg", jpeg.left(jpeg.size() / 2)},
        {"header-only.jpg", jpeg.left(200)},
        {"noise.jpg", noise},
        {"empty.jpg", {}},
        {"noise.bmp", noise},
        {"zeros.bmp", zeros},
        {"empty.bmp", {}},
        {"png-named.bmp", png},  // the content never picks another decoder than the extension
        {"cut.png", png.left(png.size() / 2)},
        {"noise.png", noise},
        {"noise.ico", noise},
        {"empty.ico", {}},
        {"noise.svg", noise},
        {"text.svg", "this is not a drawing"},
        {"cut.wmf", wmf.left(wmf.size() - 6)},  // the end record is missing
        {"noise.wmf", noise},
        {"zeros.wmf", zeros},
        {"empty.wmf", {}},
        {"giant-picture.wmf", giantPicture},  // a picture inside claims 60000 x 60000 pixels
        {"cut.emf", emf.left(emf.size() - 20)},
        {"stray-description.emf", strayDescription},
        {"long-description.emf", longDescription},
        {"noise.emf", noise},
        {"zeros.emf", zeros},
        {"emf-named.wmf", emf},
        {"picture.gif", kGif},
        {"picture.tif", Encode(Halves({8, 8}, kRed, kBlue), "tif")},
        {"png-without-extension", png},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TLoadResult result = PictureLoader::Load(Write(QString::fromLatin1(c.name), c.bytes));
        EXPECT_EQ(result.status, TLoadResult::WrongFormat);
        EXPECT_FALSE(result.picture);
        EXPECT_FALSE(result.error.isEmpty());
    }
}

TEST_F(PictureLoaderTest, AbsentFilesAreMissingNotWrong) {
    for (const QString &name : {Path(QStringLiteral("nothing.png")), Path(QStringLiteral("nothing.gif")), QString()}) {
        SCOPED_TRACE(name.toStdString());
        const TLoadResult result = PictureLoader::Load(name);
        EXPECT_EQ(result.status, TLoadResult::FileMissing);
        EXPECT_FALSE(result.picture);
    }
}

// Loads the file; should the loader wait on the FIFO (named as the file system takes it), the load
// fails the test, and the FIFO is opened for writing to let it go on.
TLoadResult LoadUnlessItWaits(const QString &path, const QByteArray &fifo) {
    auto loading = std::async(std::launch::async, [path] { return PictureLoader::Load(path); });
    if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the loader waits on the FIFO";
        const int writer = open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
    }
    return loading.get();
}

// A folder, a FIFO or a device under a picture's name is not a file, and is never opened: a FIFO
// would keep the loader waiting for a writer, a device may never end.
TEST_F(PictureLoaderTest, WhatIsNotAFileIsSaidToBeNoneAndNeverOpened) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.png")));
    const QByteArray fifo = QFile::encodeName(Path(QStringLiteral("fifo.jpg")));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), Path(QStringLiteral("device.png"))));
    for (const char *name : {"folder.png", "fifo.jpg", "device.png"}) {
        SCOPED_TRACE(name);
        const TLoadResult result = LoadUnlessItWaits(Path(name), fifo);
        EXPECT_EQ(result.status, TLoadResult::NotAFile) << result.error.toStdString();
        EXPECT_FALSE(result.picture);
    }
}

// An SVG that shows a picture from a file, at its left half, over a blue right half.
QByteArray SvgShowing(const QString &href) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" "
           "height=\"20\"><rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000ff\"/>"
           "<image x=\"0\" y=\"0\" width=\"20\" height=\"20\" xlink:href=\"" +
           href.toHtmlEscaped().toUtf8() + "\"/></svg>";
}

// The pictures an SVG names are looked for beside it and taken only from plain files of picture
// formats: a FIFO would keep Qt's renderer waiting for a writer for ever, a device may never end,
// and another SVG would be drawn with its own references unchecked. The SVG itself still loads,
// without what it could not take.
TEST_F(PictureLoaderTest, PicturesAnSvgNamesComeOnlyFromPlainFiles) {
    Write(QStringLiteral("red.png"), Encode(Halves({8, 8}, kRed, kRed), "png"));
    Write(QStringLiteral("inner.svg"), kSvgHalves);
    const QByteArray fifo = QFile::encodeName(Path(QStringLiteral("fifo.png")));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path(QStringLiteral("zero.png"))));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("fifo.png")), Path(QStringLiteral("link-to-fifo.png"))));
    QByteArray large = Encode(Halves({8, 8}, kRed, kRed), "png");
    large.append(QByteArray(33 * 1024 * 1024, '\0'));  // a PNG ends at its end chunk; the rest is ignored
    Write(QStringLiteral("large.png"), large);
    const QString carriedSvg = QStringLiteral("data:image/svg+xml;base64,") +
                               QString::fromLatin1(SvgShowing(Path("fifo.png")).toBase64());
    const QString carriedPng = QStringLiteral("data:image/png;base64,") +
                               QString::fromLatin1(Encode(Halves({8, 8}, kRed, kRed), "png").toBase64());
    const QColor none = kWhite;  // the <image> draws nothing
    const struct {
        const char *name;
        QString href;
        QColor left;
    } cases[] = {
        {"beside", QStringLiteral("red.png"), kRed},
        {"absolute", Path(QStringLiteral("red.png")), kRed},
        {"carried", carriedPng, kRed},
        {"fifo", QStringLiteral("fifo.png"), none},
        {"absolute fifo", Path(QStringLiteral("fifo.png")), none},
        {"link to a fifo", QStringLiteral("link-to-fifo.png"), none},
        {"device", QStringLiteral("zero.png"), none},
        {"folder", QStringLiteral("."), none},
        {"missing", QStringLiteral("none.png"), none},
        {"too large", QStringLiteral("large.png"), none},
        {"svg file", QStringLiteral("inner.svg"), none},
        {"carried svg", carriedSvg, none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString svg = Write(QStringLiteral("showing.svg"), SvgShowing(c.href));
        PictureLoader::ClearCache();
        const TLoadResult result = LoadUnlessItWaits(svg, fifo);
        ASSERT_EQ(result.status, TLoadResult::Ok) << result.error.toStdString();
        const QImage canvas = DrawOnCanvas(*result.picture, QRect(0, 0, 200, 100), QSize(200, 100));
        EXPECT_TRUE(Near(canvas.pixel(50, 50), c.left)) << Describe(canvas.pixel(50, 50)).toStdString();
        EXPECT_TRUE(Near(canvas.pixel(150, 50), kBlue)) << Describe(canvas.pixel(150, 50)).toStdString();
    }
}

// Shapes of a metafile reaching millions of units past its frame, as a damaged or hostile file has
// them: a red rectangle from far left to 40 across the whole height, and a blue triangle on a base
// from 50 to 90 at 10 whose apex lies far below. The frame is 96 x 48.
QByteArray FarReachingEmf() {
    TBytes more;
    more.U32(39).U32(24).U32(2).U32(0).U32(ColorRef(kBlue)).U32(0);  // CREATEBRUSHINDIRECT 2
    more.U32(37).U32(12).U32(2);                                     // SELECTOBJECT
    more.U32(3).U32(52).S32(0).S32(0).S32(95).S32(47).U32(3);        // POLYGON, 3 points
    more.S32(50).S32(10).S32(90).S32(10).S32(70).S32(400000);
    return MakeEmf({{-16777209, 0, 40, 48, kRed}}, more.Data());
}

// Qt scans every row such a shape covers, and a page took seconds or minutes; near its frame the
// drawing is still what the file draws, to the pixel at the rectangle's edge.
TEST_F(PictureLoaderTest, MetafileShapesReachingFarPastTheFrameDrawQuicklyAndTheSame) {
    const TLoadResult result = PictureLoader::Load(Write(QStringLiteral("far.emf"), FarReachingEmf()));
    ASSERT_EQ(result.status, TLoadResult::Ok) << result.error.toStdString();
    constexpr int kScale = 25;  // a picture of 4 x 2 inches at 600 dpi
    QElapsedTimer timer;
    timer.start();
    const QImage canvas = DrawOnCanvas(*result.picture, QRect(0, 0, 96 * kScale, 48 * kScale),
                                       QSize(96 * kScale, 48 * kScale));
    EXPECT_LT(timer.elapsed(), 8000);
    const struct {
        double x, y;
        QColor color;
    } probes[] = {{2, 24, kRed},   {38, 24, kRed},  {41.5, 24, kWhite}, {45, 30, kWhite}, {52, 30, kBlue},
                  {88, 30, kBlue}, {70, 46, kBlue}, {70, 8.5, kWhite},  {93, 30, kWhite}};
    for (const auto &probe : probes) {
        const QRgb pixel = canvas.pixel(int(probe.x * kScale), int(probe.y * kScale));
        EXPECT_TRUE(Near(pixel, probe.color, 8)) << probe.x << "," << probe.y << ": " << Describe(pixel).toStdString();
    }
}

// ---- the size of pictures ----

// A picture file and the pixel size it gives.
struct TSizedPicture {
    const char *name;
    QByteArray bytes;
    QSize size;
};

// Backgrounds and pictures of a whole sheet, scanned or drawn at printer resolution (an A4 page at
// 600 dpi has 4960 x 7016 pixels), up to the largest sheet printed on, A3 at 600 dpi (some 278 MB of
// pixels); kept in the cache like smaller pictures, so that a print run decodes them once. The PNG
// goes through Qt's reader, whose own bound is lower unless raised.
TEST_F(PictureLoaderTest, PicturesOfASheetAtPrinterResolutionLoad) {
    const TSizedPicture cases[] = {
        {"a3-600dpi.jpg", GreyJpeg(7016, 9921), {7016, 9921}},
        {"a4-600dpi.png", BlackPng(4960, 7016), {4960, 7016}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        const TLoadResult result = PictureLoader::Load(path);
        ASSERT_EQ(result.status, TLoadResult::Ok) << result.error.toStdString();
        EXPECT_EQ(result.picture->Size(), QSizeF(c.size));
        EXPECT_EQ(PictureLoader::Load(path).picture.get(), result.picture.get());
    }
}

// A picture whose pixels would take more memory than a decoder allocates says so, with its size.
TEST_F(PictureLoaderTest, TooLargePicturesSaySoWithTheirSize) {
    const QByteArray jpeg = Encode(Halves({16, 16}, kRed, kBlue, QImage::Format_RGB32), "jpg", 90);
    const QByteArray fewRows(1000, '\0');
    const TSizedPicture cases[] = {
        {"a2-600dpi.jpg", GreyJpeg(9921, 14031), {9921, 14031}},
        {"forged.jpg", ClaimJpegSize(jpeg, 65500, 65500), {65500, 65500}},
        {"forged.png", MakePng(100000, 100000, fewRows), {100000, 100000}},
        {"forged-wide.png", MakePng(300000, 500, fewRows), {300000, 500}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TLoadResult result = PictureLoader::Load(Write(QString::fromLatin1(c.name), c.bytes));
        EXPECT_EQ(result.status, TLoadResult::TooLarge) << result.error.toStdString();
        EXPECT_EQ(result.pixels, c.size);
        EXPECT_FALSE(result.picture);
    }
}

// While a budget is in force (a print run's), the pixels decoded from files add up against it, and a
// picture that would go over it is refused as too large, before any of its pixels is decoded.
// Pictures already in the cache cost nothing. Budgets nest, and without one the decoders' own bound
// is all there is.
TEST_F(PictureLoaderTest, ADecodeBudgetBoundsThePixelsDecodedWhileItLasts) {
    const QString png = Write(QStringLiteral("a.png"), BlackPng(1000, 1000));
    const QString jpeg = Write(QStringLiteral("b.jpg"), GreyJpeg(1000, 800));
    const QString bmp = Write(QStringLiteral("c.bmp"), Encode(Halves({600, 500}, kRed, kBlue), "bmp"));
    {
        const PictureLoader::TDecodeBudget budget(1500000);
        EXPECT_EQ(PictureLoader::Load(png).status, TLoadResult::Ok);  // 500000 left
        EXPECT_EQ(PictureLoader::Load(png).status, TLoadResult::Ok);  // from the cache
        const TLoadResult over = PictureLoader::Load(jpeg);
        EXPECT_EQ(over.status, TLoadResult::TooLarge);
        EXPECT_EQ(over.pixels, QSize(1000, 800));
        {
            const PictureLoader::TDecodeBudget none(-1);
            EXPECT_EQ(PictureLoader::Load(jpeg).status, TLoadResult::Ok);
        }
        EXPECT_EQ(PictureLoader::Load(bmp).status, TLoadResult::Ok);  // 300000 of the 500000
        PictureLoader::ClearCache();
        EXPECT_EQ(PictureLoader::Load(png).status, TLoadResult::TooLarge);
    }
    EXPECT_EQ(PictureLoader::Load(png).status, TLoadResult::Ok);

    // A run's budget: three pages' worth, and never less than a sheet of A3 at 600 dpi.
    const qint64 a3At600Dpi = qint64(7016) * 9921;
    EXPECT_EQ(PictureLoader::RunDecodeBudget(QSize(100, 100)), a3At600Dpi);
    EXPECT_EQ(PictureLoader::RunDecodeBudget(QSize()), a3At600Dpi);
    EXPECT_EQ(PictureLoader::RunDecodeBudget(QSize(9921, 14031)), 3 * qint64(9921) * 14031);
}

// A raster drawn into a box much smaller than itself on the device reaches the painter halved as
// often as it keeps at least the box's pixels, the same copy every time: a printer or PDF file
// takes in, and compresses, no more than it can show. On a device that shows all of it, it is the
// picture itself.
TEST_F(PictureLoaderTest, ALargeRasterReachesThePainterAtTheSizeItIsDrawn) {
    const TLoadResult result = PictureLoader::Load(
        Write(QStringLiteral("wall.png"), Encode(Halves({4000, 2000}, kRed, kBlue), "png")));
    ASSERT_EQ(result.status, TLoadResult::Ok);
    const auto pdfOf = [&](const QRectF &box, int copies) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        QPainter painter(&writer);
        for (int i = 0; i < copies; ++i) result.picture->Draw(painter, box.translated(0, i * box.height()));
        painter.end();
        return pdf;
    };
    // 300 x 150 device pixels: drawn from a copy of 500 x 250 (4000 halved three times).
    const QByteArray small = pdfOf(QRectF(0, 0, 300, 150), 5);
    EXPECT_EQ(PdfImageCount(small), 1);
    EXPECT_TRUE(small.contains("/Width 500")) << "no picture of 500 pixels across";
    EXPECT_FALSE(small.contains("/Width 4000"));
    // A box with more than half its pixels across or down gets the picture itself.
    EXPECT_TRUE(pdfOf(QRectF(0, 0, 2100, 900), 1).contains("/Width 4000"));

    // Drawn small, the halves are where they were.
    const QImage canvas = DrawOnCanvas(*result.picture, QRect(10, 10, 80, 40), QSize(100, 60));
    EXPECT_TRUE(Near(canvas.pixel(25, 30), kRed));
    EXPECT_TRUE(Near(canvas.pixel(75, 30), kBlue));
}

// ---- what the libraries say ----

QStringList *qtMessages = nullptr;

void RecordQtMessage(QtMsgType, const QMessageLogContext &, const QString &message) {
    if (qtMessages) *qtMessages << message;
}

// libpng reports a damaged PNG itself on the standard error, libUEMF an EMF record it cannot check;
// neither reaches the program's output. What Qt's PNG reader passes on of libpng's warnings goes
// through Qt's messages, which the program's message handler keeps off the output.
TEST_F(PictureLoaderTest, DamagedPicturesLeaveTheOutputAlone) {
    const QByteArray png = Encode(Halves({20, 10}, kRed, kBlue), "png");
    QByteArray badHeaderSum = png;
    badHeaderSum[29] = char(badHeaderSum[29] ^ 0x55);
    QByteArray badResolutionSum = png;  // an ancillary chunk: a warning, and the picture loads
    const qsizetype resolution = png.indexOf("pHYs");
    ASSERT_GT(resolution, 0);
    badResolutionSum[resolution + 4 + 9] = char(badResolutionSum[resolution + 4 + 9] ^ 0x55);
    const QByteArray uncheckableRecord = QByteArray::fromHex("4500000008000000");  // type 69, 8 bytes
    const struct {
        const char *name;
        QByteArray bytes;
        TLoadResult::Status status;
    } cases[] = {
        {"cut.png", png.left(png.size() / 2), TLoadResult::WrongFormat},
        {"bad-header-sum.png", badHeaderSum, TLoadResult::WrongFormat},
        {"bad-resolution-sum.png", badResolutionSum, TLoadResult::Ok},
        {"uncheckable-record.emf", MakeEmf({{0, 0, 48, 48, kRed}}, uncheckableRecord), TLoadResult::Ok},
    };
    QStringList messages;
    qtMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(RecordQtMessage);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        TCapturedOutput output;
        const TLoadResult result = PictureLoader::Load(path);
        const std::string written = output.Stop();
        EXPECT_EQ(written, "");
        EXPECT_EQ(result.status, c.status) << result.error.toStdString();
    }
    qInstallMessageHandler(previous);
    qtMessages = nullptr;
    EXPECT_TRUE(messages.join('\n').contains(QStringLiteral("pHYs"))) << messages.join('\n').toStdString();
}

TEST_F(PictureLoaderTest, ExtensionsAreRecognisedInAnyLetterCase) {
    for (const char *name : {"a.bmp", "a.BMP", "a.ico", "a.jpg", "a.JPEG", "a.jpe", "a.png", "a.svg", "a.wmf", "a.Emf",
                             "/some/folder.gif/a.jpg"}) {
        EXPECT_TRUE(PictureLoader::IsSupportedExtension(QString::fromLatin1(name))) << name;
    }
    for (const char *name : {"a.gif", "a.tif", "a.webp", "a.bmp.txt", "jpg", "a.", "", "/folder.jpg/a"}) {
        EXPECT_FALSE(PictureLoader::IsSupportedExtension(QString::fromLatin1(name))) << name;
    }
}

// ---- the cache ----

TEST_F(PictureLoaderTest, AnUnchangedFileIsDecodedOnce) {
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"once.png", Encode(Halves({20, 10}, kRed, kBlue), "png")},
        {"once.jpg", Encode(Halves({20, 10}, kRed, kBlue), "jpg")},
        {"once.svg", kSvgHalves},
        {"once.wmf", TwoHalvesWmf()},
        {"once.emf", TwoHalvesEmf()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const TLoadResult first = PictureLoader::Load(Write(name, c.bytes));
        ASSERT_EQ(first.status, TLoadResult::Ok);
        // Another spelling of the same file finds the same picture.
        const TLoadResult second = PictureLoader::Load(dir_.path() + QStringLiteral("/./") + name);
        ASSERT_EQ(second.status, TLoadResult::Ok);
        EXPECT_EQ(first.picture.get(), second.picture.get());
    }
}

TEST_F(PictureLoaderTest, ASavedOverFileIsDecodedAgain) {
    const QString path = Write(QStringLiteral("changing.png"), Encode(Halves({20, 10}, kRed, kRed), "png"));
    const TLoadResult before = PictureLoader::Load(path);
    ASSERT_EQ(before.status, TLoadResult::Ok);
    // Same dimensions and, for PNGs of one colour, very nearly the same size: only the time tells.
    Rewrite(QStringLiteral("changing.png"), Encode(Halves({20, 10}, kBlue, kBlue), "png"), 10);
    const TLoadResult after = PictureLoader::Load(path);
    ASSERT_EQ(after.status, TLoadResult::Ok);
    EXPECT_NE(before.picture.get(), after.picture.get());
    EXPECT_TRUE(Near(after.picture->Image().pixel(5, 5), kBlue, 0));
    EXPECT_TRUE(Near(before.picture->Image().pixel(5, 5), kRed, 0));  // held pictures never change
    EXPECT_EQ(PictureLoader::Load(path).picture.get(), after.picture.get());

    // A file that became damaged is reported, not served from the cache.
    Rewrite(QStringLiteral("changing.png"), "damaged", 20);
    EXPECT_EQ(PictureLoader::Load(path).status, TLoadResult::WrongFormat);
}

TEST_F(PictureLoaderTest, TheCacheStaysWithinItsBoundDroppingTheLeastRecentlyUsed) {
    // Each 100 x 100 PNG takes 40000 bytes decoded; room for two.
    PictureLoader::SetCacheLimit(90000);
    const QString a = Write(QStringLiteral("a.png"), Encode(Halves({100, 100}, kRed, kBlue), "png"));
    const QString b = Write(QStringLiteral("b.png"), Encode(Halves({100, 100}, kBlue, kRed), "png"));
    const QString c = Write(QStringLiteral("c.png"), Encode(Halves({100, 100}, kRed, kRed), "png"));
    const TPictureRef pa = PictureLoader::Load(a).picture;
    const TPictureRef pb = PictureLoader::Load(b).picture;
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(PictureLoader::Load(a).picture.get(), pa.get());  // a is now the most recent
    const TPictureRef pc = PictureLoader::Load(c).picture;      // pushes out b
    ASSERT_TRUE(pc);
    EXPECT_LE(PictureLoader::CachedBytes(), 90000);
    EXPECT_EQ(PictureLoader::Load(a).picture.get(), pa.get());
    EXPECT_EQ(PictureLoader::Load(c).picture.get(), pc.get());
    EXPECT_NE(PictureLoader::Load(b).picture.get(), pb.get());  // decoded anew
    // The dropped picture is still whole for whoever holds it.
    EXPECT_TRUE(Near(pb->Image().pixel(10, 50), kBlue, 0));

    // A picture larger than the whole bound is handed out but not kept.
    PictureLoader::ClearCache();
    PictureLoader::SetCacheLimit(1000);
    const TLoadResult big = PictureLoader::Load(a);
    EXPECT_EQ(big.status, TLoadResult::Ok);
    EXPECT_EQ(PictureLoader::CachedBytes(), 0);
    EXPECT_NE(PictureLoader::Load(a).picture.get(), big.picture.get());
}

// ---- the placeholder ----

TEST_F(PictureLoaderTest, NoFilePlaceholderIsATwoColourSquareOf300) {
    const TPictureRef picture = PictureLoader::NoFilePicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.get(), PictureLoader::NoFilePicture().get());
    EXPECT_EQ(picture->Format(), TPictureFormat::Placeholder);
    EXPECT_FALSE(picture->IsVector());
    EXPECT_EQ(picture->Size(), QSizeF(300, 300));
    const QImage &image = picture->Image();
    ASSERT_EQ(image.size(), QSize(300, 300));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    }
    EXPECT_EQ(colours.size(), 2);
    // A frame round the edge and the cross through the middle, in the same colour.
    EXPECT_EQ(image.pixel(0, 150), image.pixel(150, 150));
    EXPECT_NE(image.pixel(0, 150), image.pixel(40, 150));
}

// ---- drawing and pixels ----

TEST_F(PictureLoaderTest, RastersReachThePainterAsTheSameImageEveryTime) {
    // Qt's PDF writer stores an image once per cacheKey(); a copy per drawing would store the
    // picture once per printed copy.
    const TLoadResult raster = PictureLoader::Load(
        Write(QStringLiteral("copies.jpg"), Encode(Halves({64, 32}, kRed, kBlue, QImage::Format_RGB32), "jpg")));
    const TLoadResult vector = PictureLoader::Load(Write(QStringLiteral("copies.emf"), TwoHalvesEmf()));
    ASSERT_EQ(raster.status, TLoadResult::Ok);
    ASSERT_EQ(vector.status, TLoadResult::Ok);
    const qint64 key = raster.picture->Image().cacheKey();

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        for (int i = 0; i < 12; ++i) {
            raster.picture->Draw(painter, QRectF(100 + 300 * (i % 4), 100 + 300 * (i / 4), 250 + i, 120));
            vector.picture->Draw(painter, QRectF(100 + 300 * (i % 4), 1200 + 300 * (i / 4), 250, 120 + i));
        }
        writer.newPage();
        raster.picture->Draw(painter, QRectF(0, 0, 500, 500));
    }
    EXPECT_EQ(PdfImageCount(pdf), 1);  // the metafile stays vector drawing
    EXPECT_EQ(raster.picture->Image().cacheKey(), key);
}

TEST_F(PictureLoaderTest, BitmapsGetTheirWhiteMadeTransparentOnce) {
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter painter(&image);
    painter.fillRect(QRect(10, 0, 10, 10), QColor(254, 255, 255));  // nearly white stays
    painter.fillRect(QRect(20, 0, 10, 10), kRed);
    painter.end();
    const TLoadResult result = PictureLoader::Load(Write(QStringLiteral("white.bmp"), Encode(image, "bmp")));
    ASSERT_EQ(result.status, TLoadResult::Ok);
    ASSERT_TRUE(result.picture->IsBitmap());
    const QImage &transparent = result.picture->WhiteAsTransparentImage();
    EXPECT_EQ(&transparent, &result.picture->WhiteAsTransparentImage());
    ASSERT_EQ(transparent.size(), QSize(30, 10));
    EXPECT_EQ(qAlpha(transparent.pixel(5, 5)), 0);
    EXPECT_EQ(transparent.pixel(15, 5), qRgba(254, 255, 255, 255));
    EXPECT_EQ(transparent.pixel(25, 5), qRgba(255, 0, 0, 255));
    // The picture itself, which prints, keeps its white.
    EXPECT_EQ(result.picture->Image().pixel(5, 5), qRgb(255, 255, 255));

    // Pixels that are already partly transparent are not white pixels.
    QImage translucent(2, 1, QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(255, 255, 255, 128));
    translucent.setPixel(1, 0, qRgba(255, 255, 255, 255));
    const QImage converted = WhiteAsTransparent(translucent).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(converted.pixel(0, 0)), 128);
    EXPECT_EQ(qAlpha(converted.pixel(1, 0)), 0);
}

TEST_F(PictureLoaderTest, VectorPicturesTurnIntoPixelsOfAnySize) {
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"pixels.svg", kSvgHalves},
        {"pixels.wmf", TwoHalvesWmf()},
        {"pixels.emf", TwoHalvesEmf()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TLoadResult result = PictureLoader::Load(Write(QString::fromLatin1(c.name), c.bytes));
        ASSERT_EQ(result.status, TLoadResult::Ok);
        const QImage natural = result.picture->ToImage();
        EXPECT_EQ(natural.size(), result.picture->Size().toSize());
        const QImage large = result.picture->ToImage(QSize(400, 100));
        ASSERT_EQ(large.size(), QSize(400, 100));
        EXPECT_TRUE(Near(large.pixel(100, 50), kRed));
        EXPECT_TRUE(Near(large.pixel(300, 50), kBlue));
    }
    // A raster asked for its own size is itself.
    const TLoadResult raster = PictureLoader::Load(
        Write(QStringLiteral("own.png"), Encode(Halves({20, 10}, kRed, kBlue), "png")));
    ASSERT_EQ(raster.status, TLoadResult::Ok);
    EXPECT_EQ(raster.picture->ToImage().cacheKey(), raster.picture->Image().cacheKey());
    EXPECT_EQ(raster.picture->ToImage(QSize(40, 20)).size(), QSize(40, 20));
}

// ---- robustness ----

// The offsets of a metafile's record lengths and kinds (and of the EMF signature). Damage that
// spares them gets past the loader's own walk through the records and reaches the converter.
QSet<qsizetype> MetafileFraming(const QByteArray &bytes, bool wmf) {
    QSet<qsizetype> framing;
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    if (wmf) {
        const qsizetype header = u32(0) == 0x9AC6CDD7 ? 22 : 0;
        for (qsizetype i = 0; i < header + 18; ++i) framing.insert(i);
        for (qsizetype at = header + 18; at + 6 <= bytes.size(); at += u32(at) * 2) {
            for (qsizetype i = at; i < at + 6; ++i) framing.insert(i);
        }
    } else {
        for (qsizetype i = 40; i < 44; ++i) framing.insert(i);
        for (qsizetype at = 0; at + 8 <= bytes.size(); at += u32(at + 4)) {
            for (qsizetype i = at; i < at + 8; ++i) framing.insert(i);
        }
    }
    return framing;
}

// Damaged inputs of every kind: cut at random places, bytes changed at random (in metafiles also
// with the record framing spared), and pure noise. None may crash, hang or leak; each either
// decodes or is a wrong format, and whatever decodes must also draw.
TEST_F(PictureLoaderTest, RandomlyDamagedFilesNeverCrash) {
    const struct {
        const char *name;
        QByteArray bytes;
    } seeds[] = {
        {"x.bmp", Encode(Halves({24, 12}, kRed, kBlue, QImage::Format_RGB32), "bmp")},
        {"x.png", Encode(Halves({24, 12}, kRed, Qt::transparent), "png")},
        {"x.ico", Encode(Halves({16, 16}, kRed, kBlue), "ico")},
        {"x.jpg", Encode(Halves({40, 24}, kRed, kBlue, QImage::Format_RGB32), "jpg")},
        {"x.jpg", CmykJpeg(24, 16)},
        {"x.svg", kSvgHalves},
        {"x.wmf", TwoHalvesWmf()},
        {"x.wmf", RichWmf()},
        {"x.emf", TwoHalvesEmf()},
        {"x.emf", RichEmf()},
    };
    // TESSARA_FUZZ_ROUNDS raises the number of inputs per seed for a longer run by hand.
    const int rounds = qEnvironmentVariableIsSet("TESSARA_FUZZ_ROUNDS")
                           ? qMax(1, qEnvironmentVariableIntValue("TESSARA_FUZZ_ROUNDS"))
                           : 300;
    std::mt19937 random(20240611);
    QImage canvas(32, 32, QImage::Format_RGB32);
    for (const auto &seed : seeds) {
        SCOPED_TRACE(seed.name);
        const QString name = QString::fromLatin1(seed.name);
        const bool metafile = name.endsWith(u".wmf") || name.endsWith(u".emf");
        const QSet<qsizetype> framing = metafile ? MetafileFraming(seed.bytes, name.endsWith(u".wmf"))
                                                 : QSet<qsizetype>();
        for (int round = 0; round < rounds; ++round) {
            QByteArray bytes = seed.bytes;
            switch (round % 4) {
            case 0: bytes.truncate(qsizetype(random() % quint32(bytes.size()))); break;
            case 1:
            case 2:
                for (int flips = 1 + int(random() % 8); flips > 0; --flips) {
                    const qsizetype at = qsizetype(random() % quint32(bytes.size()));
                    if (round % 4 == 2 && framing.contains(at)) continue;
                    bytes[at] = char(random() & 0xFF);
                }
                break;
            default:
                bytes.resize(qsizetype(random() % 600));
                for (char &b : bytes) b = char(random() & 0xFF);
                break;
            }
            const TLoadResult result = PictureLoader::Decode(bytes, name);
            ASSERT_TRUE(result.status == TLoadResult::Ok || result.status == TLoadResult::WrongFormat);
            ASSERT_EQ(result.status == TLoadResult::Ok, result.picture != nullptr);
            if (!result.picture) continue;
            canvas.fill(kWhite);
            QPainter painter(&canvas);
            result.picture->Draw(painter, QRectF(2, 2, 28, 28));
        }
    }
}

}  // namespace
