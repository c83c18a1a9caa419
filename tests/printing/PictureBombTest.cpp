#include "PatternFixture.h"
#include "platform/Errors.h"
#include "platform/PictureLoader.h"
#include "platform/PrinterDevice.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"

#include <QImage>
#include <QtEndian>

namespace {

// A BMP of `width` x `height` in 256 colours, run-length encoded, whose pixels are a single
// end-of-picture code: a file of about a kilobyte that unpacks into hundreds of megabytes.
QByteArray RleBomb(qint32 width, qint32 height) {
    QByteArray info(40, '\0');
    qToLittleEndian<quint32>(40, info.data());
    qToLittleEndian<qint32>(width, info.data() + 4);
    qToLittleEndian<qint32>(height, info.data() + 8);
    qToLittleEndian<quint16>(1, info.data() + 12);    // planes
    qToLittleEndian<quint16>(8, info.data() + 14);    // bits a pixel
    qToLittleEndian<quint32>(1, info.data() + 16);    // BI_RLE8
    qToLittleEndian<quint32>(2, info.data() + 20);    // bytes of pixels
    qToLittleEndian<quint32>(256, info.data() + 32);  // colours used
    QByteArray palette(256 * 4, '\0');
    for (int i = 0; i < 256; ++i) palette[i * 4] = palette[i * 4 + 1] = palette[i * 4 + 2] = char(i);
    const QByteArray pixels("\x00\x01", 2);
    QByteArray header(14, '\0');
    header[0] = 'B';
    header[1] = 'M';
    const quint32 offset = quint32(14 + info.size() + palette.size());
    qToLittleEndian<quint32>(offset + quint32(pixels.size()), header.data() + 2);
    qToLittleEndian<quint32>(offset, header.data() + 10);
    return header + info + palette + pixels;
}

class PictureBombs : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        PictureLoader::ClearCache();
    }
    void TearDown() override {
        PictureLoader::ClearCache();
        PatternFixture::TearDown();
    }
};

// A picture whose few bytes claim more pixels than a run may decode for its pages stops the run
// before a pixel of it is unpacked, saying how large it is: it used to take a minute and the
// better part of a gigabyte to print one sheet.
TEST_F(PictureBombs, APictureBeyondWhatTheRunMayDecodeStopsTheRunNamingItsSize) {
    TestSupport::WriteFile(Path("bomb.bmp"), RleBomb(11500, 11500));
    TestSupport::WriteFile(Path("card.tqp"), "[Pattern options]\r\nWidth=90\r\nHeight=50\r\n"
                                             "[PatternElement_Logo]\r\nClassType=TGraphElement\r\nLeft=2\r\n"
                                             "Top=2\r\nWidth=20\r\nHeight=20\r\nStretch=1\r\nFileName=bomb.bmp\r\n");
    TPattern p(Path("card.tqp"));
    p.Load();
    ASSERT_TRUE(p.MissingPictures().isEmpty());
    TImagePrintJob job;
    TPatternCanvas canvas(nullptr, &p, pdScreen);
    canvas.Rows = canvas.Columns = 1;
    canvas.SetRecordRange("Current");
    try {
        RunPrint(canvas, job, 1);
        ADD_FAILURE() << "the run printed";
    } catch (const EInputError &e) {
        EXPECT_TRUE(e.Message().startsWith(LangString("rsPictureTooLarge").arg(11500).arg(11500)))
            << e.Message().toStdString();
    }
    EXPECT_TRUE(job.Aborted());
    EXPECT_EQ(boxes.Texts(), QStringList({LangString("rsPrintingWasTerminated")}));
}

// A record's picture is held to the same bound: the run stops at the record that names the bomb
// rather than print a placeholder where the record's photo should be.
TEST_F(PictureBombs, ARecordsPictureBeyondItStopsTheRunToo) {
    TestSupport::WriteFile(Path("bomb.bmp"), RleBomb(11500, 11500));
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::green);
    ASSERT_TRUE(photo.save(Path("photo.png")));
    TestSupport::WriteFile(Path("staff.csv"), "NAME,PHOTO\r\nAnna,photo.png\r\nJan,bomb.bmp\r\n");
    TPattern p(Path("badge.tqp"));
    auto *graph = static_cast<TGraphElement *>(p.AddElement(TPattern::ElementKind::Graph, {2, 2}, {20, 20}));
    p.SetDataMode(dmDatabase);
    p.SetExtDataFile(Path("staff.csv"));
    graph->SetPictureColumn("PHOTO");
    TImagePrintJob job;
    TPatternCanvas canvas(nullptr, &p, pdScreen);
    canvas.Rows = canvas.Columns = 1;
    canvas.SetRecordRange("All");
    EXPECT_THROW(RunPrint(canvas, job, 1), EInputError);
    EXPECT_TRUE(job.Aborted());
}

}  // namespace
