// Barcodes printed into PDF files as the batch prints them, the pages rendered at printer
// resolutions by poppler and read by an independent decoder (zxing-cpp): every symbology gives back
// its data, a code bound to the records gives each label its own, and the codes stay vectors.

#include "BarcodeReading.h"
#include "PatternFixture.h"
#include "TestSupport.h"
#include "patterns/BarcodeElement.h"
#include "printing/BatchJob.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <map>
#include <set>

namespace {

class BarcodePrint : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        for (const char *tool : {"pdftoppm", "pdfimages", "zbarimg"})
            if (QProcess::execute(tool, {"--version"}) < 0) GTEST_SKIP() << tool << " is not installed";
    }
    static TBarcodeElement *AddBarcode(TPattern &p, QRectF box) {
        return static_cast<TBarcodeElement *>(p.AddElement(TPattern::ElementKind::Barcode, box.topLeft(), box.size()));
    }
    QString Print(TPattern &p, const QString &pdf, int expected = beDone, QString *errors = nullptr) {
        EXPECT_TRUE(p.Save());
        TBatchJob job;
        job.design = p.FileName();
        job.output = Path(pdf);
        if (p.DataMode() != dmSingle) {
            job.records = "All";
            job.dataCopies = 1;
        }
        QString said;
        EXPECT_EQ(RunBatchJob(job, &said), expected) << said.toStdString();
        if (errors) *errors = said;
        return job.output;
    }
    // A page of the file as a printer of `dpi` dots an inch would print it.
    QImage Render(const QString &pdf, int dpi, int page = 1) {
        const QImage image = TestSupport::RenderPdfPage(pdf, dpi, Path(QStringLiteral("page-%1-%2").arg(dpi).arg(page)),
                                                        page);
        EXPECT_FALSE(image.isNull());
        return image;
    }
    // The codes zbar reads on a page, each as often as it is there: a second decoder, which reads
    // many codes on one page (zxing-cpp 1.4 reads a page of several reliably only one code at a time).
    std::multiset<std::string> ReadAll(const QString &pdf, int dpi, int page) {
        Render(pdf, dpi, page);
        QProcess run;
        run.start("zbarimg", {"-q", "--raw", Path(QStringLiteral("page-%1-%2.png").arg(dpi).arg(page))});
        EXPECT_TRUE(run.waitForFinished(60000));
        std::multiset<std::string> read;
        for (const QByteArray &line : run.readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) read.insert(line.toStdString());
        return read;
    }
    // The one code in a box of the page (millimetres from the page's corner), with a margin.
    static TestSupport::TReadBarcode ReadBox(const QImage &page, int dpi, const QRectF &mm) {
        const double px = dpi / 25.4, margin = 3;
        const QRectF box = mm.adjusted(-margin, -margin, margin, margin);
        return TestSupport::ReadBarcode(page.copy(QRectF(box.topLeft() * px, box.size() * px).toRect()));
    }
    static QString Ean13(int serial) {
        QString digits = QStringLiteral("5901234%1").arg(serial, 5, 10, QLatin1Char('0'));
        int sum = 0;
        for (int i = 0; i < 12; ++i) sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
        return digits + QString::number((10 - sum % 10) % 10);
    }
};

TEST_F(BarcodePrint, EverySymbologyDecodesToItsDataAtPrinterResolutions) {
    struct Case {
        TSymbology symbology;
        const char *data;
        const char *format;  // as the decoder names it
        const char *read;    // what it reads: the data with the check digits worked out
        int quarterTurns = 0;
    };
    const Case cases[] = {
        {TSymbology::QrCode, "https://example.org/verify/0042", "QRCode", "https://example.org/verify/0042"},
        {TSymbology::QrCode, "Zażółć gęślą jaźń — Ünïcödé 日本", "QRCode", "Zażółć gęślą jaźń — Ünïcödé 日本", 1},
        {TSymbology::DataMatrix, "DM-2026-12-17", "DataMatrix", "DM-2026-12-17"},
        {TSymbology::Pdf417, "Certificate 0042 of 2026", "PDF417", "Certificate 0042 of 2026"},
        {TSymbology::Aztec, "Aztec 12345", "Aztec", "Aztec 12345", 2},
        {TSymbology::Code128, "TESSARA-128", "Code128", "TESSARA-128"},
        {TSymbology::Gs1128, "[01]09501101530003[17]261231", "Code128", "010950110153000317261231"},
        {TSymbology::Code39, "CODE39 ABC", "Code39", "CODE39 ABC"},
        {TSymbology::Ean13, "590123412345", "EAN-13", "5901234123457", 3},
        {TSymbology::Ean8, "9638507", "EAN-8", "96385074"},
        {TSymbology::UpcA, "03600029145", "UPC-A", "036000291452"},
        {TSymbology::UpcE, "0123456", "UPC-E", "01234565"},
        {TSymbology::Itf14, "1540014128876", "ITF", "15400141288763"},
        {TSymbology::Codabar, "40156", "Codabar", "40156"},
    };
    auto p = NewPattern();
    p->SetSizeType(SizeType("ptA4Portrait"));
    std::vector<QRectF> boxes;
    int n = 0;
    for (const Case &c : cases) {
        // Three columns of boxes far apart, 2-D codes square, linear ones wide.
        const bool linear = SymbologyInfo(c.symbology).linear;
        const QRectF box(10 + 67 * (n % 3), 10 + 55 * (n / 3), linear && c.quarterTurns % 2 == 0 ? 50 : 30,
                         linear && c.quarterTurns % 2 == 1 ? 50 : 30);
        ++n;
        boxes.push_back(box);
        TBarcodeElement *code = AddBarcode(*p, box);
        code->SetSymbology(c.symbology);
        code->SetData(QString::fromUtf8(c.data));
        code->SetAngle(90 * c.quarterTurns);
        ASSERT_TRUE(code->ErrorText().isEmpty()) << c.data << ": " << code->ErrorText().toStdString();
    }
    const QString pdf = Print(*p, "symbologies.pdf");
    for (const int dpi : {300, 600}) {
        SCOPED_TRACE(dpi);
        const QImage page = Render(pdf, dpi);
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Case &c = cases[k];
            SCOPED_TRACE(c.data);
            const TestSupport::TReadBarcode read = ReadBox(page, dpi, boxes[k]);
            ASSERT_TRUE(read.found);
            EXPECT_EQ(std::string(ZXing::ToString(read.format)), c.format);
            // A GS1 code's text may begin with the decoder's mark of GS1.
            EXPECT_TRUE(read.text.endsWith(QString::fromUtf8(c.read))) << read.text.toStdString();
        }
    }
}

// Fifty labels whose EAN-13 comes from the records, printed on three sheets of 21: each label's
// code is its record's, and the file holds the codes as vectors, a few KB each.
TEST_F(BarcodePrint, RecordsGiveEachLabelItsOwnCodeAsVectors) {
    const auto labels = [this](const QString &name, bool withCodes) {
        auto p = NewPattern(name);
        p->SetSizeType(SizeType("ptLabel63x38"));
        p->SetPatternType(p->SizeType()->FindPatternType("ptLabelPlain"));
        p->SetOrientation(orLandscape);  // 21 labels a sheet
        TTextElement *number = AddText(*p, 3, 30, 57, 6);
        number->SetName("EAN");
        number->SetFontSize(8);
        if (withCodes) {
            TBarcodeElement *code = AddBarcode(*p, QRectF(8, 3, 47, 26));
            code->SetSymbology(TSymbology::Ean13);
            code->SetData("{EAN}");
            code->SetHasFields(true);
        }
        p->SetDataMode(dmMultiple);
        for (int k = 1; k <= 50; ++k) {
            if (k > 1) p->InsertRecord();
            number->SetText(Ean13(k));
        }
        return p;
    };
    auto p = labels("codes.tqp", true);
    const QString pdf = Print(*p, "codes.pdf");
    std::multiset<std::string> read, expected;
    for (int page = 1; page <= 3; ++page) read.merge(ReadAll(pdf, 300, page));
    for (int k = 1; k <= 50; ++k) expected.insert(Ean13(k).toStdString());
    EXPECT_EQ(read, expected);
    // The same at 600 dpi, on the first sheet.
    std::multiset<std::string> first;
    for (int k = 1; k <= 21; ++k) first.insert(Ean13(k).toStdString());
    EXPECT_EQ(ReadAll(pdf, 600, 1), first);

    // No picture in the file: the bars are vectors.
    QProcess images;
    images.start("pdfimages", {"-list", pdf});
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 2) << lines.join('\n').toStdString();  // the header only

    auto plain = labels("plain.tqp", false);
    const qint64 perCode = (QFileInfo(pdf).size() - QFileInfo(Print(*plain, "plain.pdf")).size()) / 50;
    EXPECT_GT(perCode, 0);
    EXPECT_LT(perCode, 8 * 1024);
}

// Data some records cannot make a code of: the batch names the records and prints nothing.
TEST_F(BarcodePrint, TheBatchStopsOnRecordsWhoseDataMakesNoCode) {
    auto p = NewPattern();
    p->SetSizeType(SizeType("ptLabel63x38"));
    TTextElement *number = AddText(*p, 3, 30, 57, 6);
    number->SetName("EAN");
    TBarcodeElement *code = AddBarcode(*p, QRectF(8, 3, 47, 26));
    code->SetSymbology(TSymbology::Ean13);
    code->SetData("{EAN}");
    code->SetHasFields(true);
    p->SetDataMode(dmMultiple);
    const char *values[] = {"5901234123457", "ABC", "5901234123457", "123"};
    for (size_t k = 0; k < std::size(values); ++k) {
        if (k > 0) p->InsertRecord();
        number->SetText(values[k]);
    }
    QString errors;
    const QString pdf = Print(*p, "bad.pdf", beUnreadable, &errors);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(errors.contains("record 2: Barcode1: ")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("record 4: Barcode1: ")) << errors.toStdString();
}

}  // namespace
