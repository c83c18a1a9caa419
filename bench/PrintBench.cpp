// A mail merge into one PDF: a 21-up label sheet (63.5 x 38.1 mm) with three merged texts, one
// fixed text and one JPEG picture per label, 21,000 records from a CSV table: 1,000 pages.

#include "bench/support/SaveDesign.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "patterns/Pattern.h"
#include "platform/MessageBoxes.h"
#include "platform/PrinterDevice.h"
#include "printing/BatchJob.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"
#include "settings/AppPaths.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

// The temporary folder holds the CSV, the saved design and the PDF, and deletes them when it goes;
// each instance lives in the static map below until the process ends.
struct MergeDesign {
    QTemporaryDir dir;
    QString design;
    QString pdf;
};

// Builds the CSV and the design once per record count and returns the cached one on later calls.
// Each row is "Person i;Street i%500;(10000+i%9000) City"; for i = 501 that is "Person 501;Street
// 1;10501 City".
MergeDesign &Design(int records) {
    static std::map<int, std::unique_ptr<MergeDesign>> made;
    // operator[] inserts a null slot the first time a count is asked for, so a null slot means
    // that count is not built yet.
    auto &slot = made[records];
    if (slot) return *slot;
    slot = std::make_unique<MergeDesign>();
    MergeDesign &d = *slot;
    LoadStartupSettings();
    const QString csv = d.dir.path() + "/addresses.csv";
    QByteArray rows = "Name;Street;City\r\n";
    for (int i = 1; i <= records; ++i)
        rows += "Person " + QByteArray::number(i) + ";Street " + QByteArray::number(i % 500) + ";" +
                QByteArray::number(10000 + i % 9000) + " City\r\n";
    QFile f(csv);
    f.open(QIODevice::WriteOnly);
    f.write(rows);
    f.close();

    TPattern p(d.dir.path() + "/labels.tqp");
    p.SetSizeType(SizeTypeCatalogue()->FindSizeType("ptLabel63x38"));
    p.SetPatternType(p.SizeType()->FindPatternType("ptLabelPlain"));
    p.SetOrientation(orLandscape);
    const char *columns[] = {"Name", "Street", "City"};
    for (int i = 0; i < 3; ++i) {
        auto *t = static_cast<TTextElement *>(p.AddElement(TPattern::ElementKind::Text, {22, 4.0 + 8 * i}, {40, 7}));
        // Binds each of the three texts to the CSV column of the same index: Name, Street, City.
        t->SetDataColumn(columns[i]);
        t->SetFontSize(10);
    }
    auto *fixed = static_cast<TTextElement *>(p.AddElement(TPattern::ElementKind::Text, {22, 29}, {40, 6}));
    fixed->SetText("Fixed sender line");
    fixed->SetFontSize(7);
    auto *logo = static_cast<TGraphElement *>(p.AddElement(TPattern::ElementKind::Graph, {2, 4}, {18, 18}));
    logo->LoadPicture(ApplicationFolder() + "System/Graph/Card_GoldCorner.jpg");
    p.SetExtDataFile(csv);
    // The first save asks for a file name, and SaveDesign answers with the pattern's own name, so
    // d.design below names a file that exists.
    SaveDesign(p);
    d.design = p.FileName();
    d.pdf = d.dir.path() + "/labels.pdf";
    return d;
}

// The run into the PDF; with `calibrated` corrected as a printer would be (1.5 and -0.8 mm, 0.3 %
// larger), which must cost nothing worth naming.
void MailMergeToPdf(benchmark::State &state, bool calibrated) {
    const int records = static_cast<int>(state.range(0));
    MergeDesign &d = Design(records);
    int pages = 0;
    for (auto _ : state) {
        // Every iteration runs a complete batch job into the same PDF path, so the file left
        // behind is the one from the last pass.
        TBatchJob job;
        job.design = d.design;
        job.output = d.pdf;
        job.records = QStringLiteral("All");
        job.dataCopies = 1;
        // The calibrated case sets an offset of 1.5 and -0.8 mm and a scale of 0.3 on both axes.
        if (calibrated) {
            job.offset = QPointF(1.5, -0.8);
            job.scale = QPointF(0.3, 0.3);
        }
        const int code = RunBatchJob(job);
        if (code != 0) state.SkipWithError("batch print failed");
        // Whole sheets of 21 labels, rounded up: 2,100 records give 2120 / 21 = 100 pages, 21,000
        // give 1,000, and 22 would give 2.
        pages = (records + 20) / 21;
    }
    // An iteration-invariant rate multiplies the page count by the iterations and divides by the
    // measured time, which gives pages per second.
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pdf_MB"] = QFileInfo(d.pdf).size() / 1e6;
    // Keep the PDF for a look (pdfinfo, pdfimages -list) when asked.
    const QString keep = qEnvironmentVariable("TESSARA_BENCH_KEEP_PDF");
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(d.pdf, keep);
    }
}
void BM_MailMergeToPdf(benchmark::State &state) { MailMergeToPdf(state, false); }
void BM_MailMergeToPdfCalibrated(benchmark::State &state) { MailMergeToPdf(state, true); }
// Each case runs one timed iteration, at 2,100 and at 21,000 records.
BENCHMARK(BM_MailMergeToPdf)->Arg(2100)->Arg(21000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MailMergeToPdfCalibrated)->Arg(2100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
