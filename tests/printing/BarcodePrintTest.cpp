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
        if (QProcess::execute("pdftoppm", {"-v"}) < 0) GTEST_SKIP() << "pdftoppm is not installed";
    }
    static TBarcodeElement *AddBarcode(TPattern &p, QRectF box) {
        return static_cast<TBarcodeElement *>(
            p.AddElement(TPattern::ElementKind::Barcode, box.topLeft(), box.size()));
    }
    QString Print(TPattern &p, const QString &pdf, int expected = beDone, QString *errors = nullptr) {
        EXPECT_TRUE(p.Save());
        TBatchJob job;
        job.design = p.FileName();
        job.output = Path(pdf);
        job.records = "All";
        job.dataCopies = 1;
        QString said;
        EXPECT_EQ(RunBatchJob(job, &said), expected) << said.toStdString();
        if (errors) *errors = said;
        return job.output;
    }
    // A page of the file as a printer of `dpi` dots an inch would print it.
    QImage Render(const QString &pdf, int dpi, int page = 1) {
        const QString base = Path(QStringLiteral("page-%1-%2").arg(dpi).arg(page));
        const int rc = QProcess::execute("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l",
                                                      QString::number(page), "-png", "-singlefile", pdf, base});
        EXPECT_EQ(rc, 0);
        QImage image(base + ".png");
        EXPECT_FALSE(image.isNull());
        return image;
    }
    static std::multimap<std::string, std::string> Read(const QImage &page) { return TestSupport::ReadBarcodes(page); }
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
        {TSymbology::Gs1_128, "[01]09501101530003[17]261231", "Code128", "010950110153000317261231"},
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
    int n = 0;
    for (const Case &c : cases) {
        // Three columns of boxes far apart, 2-D codes square, linear ones wide.
        const bool linear = SymbologyInfo(c.symbology).linear;
        const QRectF box(10 + 67 * (n % 3), 10 + 55 * (n / 3), linear && c.quarterTurns % 2 == 0 ? 50 : 30,
                         linear && c.quarterTurns % 2 == 1 ? 50 : 30);
        ++n;
        TBarcodeElement *code = AddBarcode(*p, box);
        code->SetSymbology(c.symbology);
        code->SetData(QString::fromUtf8(c.data));
        code->SetAngle(90 * c.quarterTurns);
        ASSERT_TRUE(code->ErrorText().isEmpty()) << c.data << ": " << code->ErrorText().toStdString();
    }
    const QString pdf = Print(*p, "symbologies.pdf");
    std::multimap<std::string, std::string> expected;
    for (const Case &c : cases) expected.emplace(c.format, c.read);
    for (const int dpi : {300, 600}) {
        SCOPED_TRACE(dpi);
        const std::multimap<std::string, std::string> read = Read(Render(pdf, dpi));
        for (const auto &[format, text] : expected) {
            const auto range = read.equal_range(format);
            const bool found =
                std::any_of(range.first, range.second, [&text = text](const auto &r) { return r.second.find(text) != std::string::npos; });
            EXPECT_TRUE(found) << format << " " << text;
        }
        EXPECT_EQ(read.size(), expected.size());
    }
}

// Fifty labels whose EAN-13 comes from the records, printed on three sheets of 21: each label's
// code is its record's, and the file holds the codes as vectors, a few KB each.
TEST_F(BarcodePrint, RecordsGiveEachLabelItsOwnCodeAsVectors) {
    const auto labels = [this](const QString &name, bool withCodes) {
        auto p = NewPattern(name);
        p->SetSizeType(SizeType("ptLabel63x38"));
        p->SetPatternType(p->SizeType()->FindPatternType("ptLabelPlain"));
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
    std::multiset<std::string> read;
    for (int page = 1; page <= 3; ++page)
        for (const auto &[format, text] : Read(Render(pdf, 300, page))) {
            EXPECT_EQ(format, "EAN-13");
            read.insert(text);
        }
    std::multiset<std::string> expected;
    for (int k = 1; k <= 50; ++k) expected.insert(Ean13(k).toStdString());
    EXPECT_EQ(read, expected);
    // The same at 600 dpi, on the first sheet.
    EXPECT_EQ(Read(Render(pdf, 600, 1)).size(), 21U);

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
