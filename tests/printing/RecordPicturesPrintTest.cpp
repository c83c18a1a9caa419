#include "PatternFixture.h"
#include "platform/PrinterDevice.h"
#include "printing/BatchJob.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"
#include "settings/LanguageStrings.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>

namespace {

// A label per record of a CSV table, each with the photo its record names, printed into PDF files.
// Each photo has a size of its own, so the PDF's pictures tell which record's photo each label got.
class RecordPicturesPrint : public PatternFixture {
protected:
    static constexpr int kRecords = 100;
    // Records naming a file that is not here, and one naming a file that is no picture.
    const QSet<int> gone = {7, 8, 9, 40};
    static constexpr int kNotAPicture = 60;
    // A record that names no picture: it shows the element's own file.
    static constexpr int kEmpty = 20;

    void SetUp() override {
        PatternFixture::SetUp();
        if (QProcess::execute("pdfimages", {"-v"}) < 0) GTEST_SKIP() << "pdfimages is not installed";
        ASSERT_TRUE(QDir().mkpath(Path("data/photos")));
        ASSERT_TRUE(QDir().mkpath(Path("design/photos")));
        QByteArray rows = "NAME,PHOTO\r\n";
        for (int record = 1; record <= kRecords; ++record) {
            QByteArray name = "photos/p" + QByteArray::number(record) + ".png";
            if (gone.contains(record)) name = "photos/gone.png";
            if (record == kNotAPicture) name = "photos/notes.txt";
            if (record == kEmpty) name = "";
            rows += "R" + QByteArray::number(record) + "," + name + "\r\n";
            // The last ten lie beside the design, the others beside the data.
            const QString folder = record > 90 ? "design/" : "data/";
            if (!gone.contains(record) && record != kNotAPicture && record != kEmpty)
                ASSERT_TRUE(Photo(record).save(Path(folder + name)));
        }
        TestSupport::WriteFile(Path("data/photos/notes.txt"), "no picture");
        TestSupport::WriteFile(Path("data/staff.csv"), rows);
        ASSERT_TRUE(Photo(0).save(Path("design/frame.png")));

        auto p = NewPattern("design/labels.tqp");
        p->SetSizeType(SizeType("ptLabel63x38"));
        p->SetPatternType(p->SizeType()->FindPatternType("ptLabelPlain"));
        auto *graph = static_cast<TGraphElement *>(p->AddElement(TPattern::ElementKind::Graph, {3, 3}, {25, 30}));
        ASSERT_TRUE(graph->LoadPicture(Path("design/frame.png")));
        p->SetDataMode(dmDatabase);
        p->SetExtDataFile(Path("data/staff.csv"));
        graph->SetPictureColumn("PHOTO");
        ASSERT_TRUE(p->Save());
        design = p->FileName();
    }
    void TearDown() override {
        SetCurrentPrinter(nullptr);
        PatternFixture::TearDown();
    }
    // Record n's photo: 40 + n pixels wide; the element's own picture (0) is 40 x 31.
    static QImage Photo(int record) {
        QImage image(40 + record, 31 + record % 3, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(record * 3 % 360, 200, 200));
        return image;
    }
    // What a label of the record shows: its photo, the frame for no name, the placeholder for a
    // file not here or not a picture.
    QSize Expected(int record) const {
        if (gone.contains(record) || record == kNotAPicture) return {300, 300};
        return Photo(record == kEmpty ? 0 : record).size();
    }
    // The pictures of the PDF in the order its pages draw them, by size.
    static std::vector<QSize> Pictures(const QString &pdf) {
        QProcess list;
        list.start("pdfimages", {"-list", pdf});
        EXPECT_TRUE(list.waitForFinished(60000));
        std::vector<QSize> sizes;
        for (const QString &line : QString::fromUtf8(list.readAllStandardOutput()).split('\n').mid(2)) {
            const QStringList columns = line.simplified().split(' ');
            if (columns.size() > 4 && columns[2] == "image") sizes.emplace_back(columns[3].toInt(), columns[4].toInt());
        }
        return sizes;
    }
    QString design;
};

// The command line refuses a run whose records name pictures that are not here, naming the
// records; a run of the other records prints each label with its record's photo.
TEST_F(RecordPicturesPrint, TheBatchReportsMissingPicturesAndPrintsEachRecordsPhoto) {
    TBatchJob job;
    job.design = design;
    job.output = Path("labels.pdf");
    QString errors;
    EXPECT_EQ(RunBatchJob(job, &errors), beUnreadable);
    EXPECT_EQ(errors, QStringLiteral("tessara: %1: pictures not found: %2; %3\n")
                          .arg(design, LangString("fsRecordPicture").arg("7-9, 40", "photos/gone.png"),
                               LangString("fsRecordPicture").arg("60", "photos/notes.txt")));
    EXPECT_FALSE(QFileInfo::exists(job.output));

    job.records = "1-6, 10-39, 41-59, 61-100";
    errors.clear();
    ASSERT_EQ(RunBatchJob(job, &errors), beDone) << errors.toStdString();
    std::vector<QSize> expected;
    for (int record = 1; record <= kRecords; ++record)
        if (!gone.contains(record) && record != kNotAPicture) expected.push_back(Expected(record));
    EXPECT_EQ(Pictures(job.output), expected);
}

// The print window's run asks once, naming the records, and prints the placeholder on their labels.
TEST_F(RecordPicturesPrint, APrintRunAsksOnceAndPrintsThePlaceholderForTheMissing) {
    TPattern p(design);
    p.Load();
    const QString pdf = Path("run.pdf");
    const std::shared_ptr<TQtPrinterDevice> device = TQtPrinterDevice::PdfFile(pdf);
    SetCurrentPrinter(device);
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print);
        boxes.shown.clear();
        boxes.answers = {print ? TModalResult::mrYes : TModalResult::mrNo, TModalResult::mrOk};
        TPrinterJob job(*device->Printer());
        TPatternCanvas canvas(nullptr, &p, pdScreen);
        canvas.LoadLayoutFromPattern();
        canvas.SetRecordRange("All");
        canvas.DataCopies = 1;
        EXPECT_EQ(RunPrint(canvas, job, 1), print);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown[0].text, LangString("rsPrintWithoutPictures")
                                           .arg("\n" + LangString("fsRecordPicture").arg("7-9, 40", "photos/gone.png") +
                                                "\n" + LangString("fsRecordPicture").arg("60", "photos/notes.txt")));
    }
    std::vector<QSize> expected;
    for (int record = 1; record <= kRecords; ++record) expected.push_back(Expected(record));
    EXPECT_EQ(Pictures(pdf), expected);
    EXPECT_EQ(p.CurrentDataSet().RecNo(), 1);
}

}  // namespace
