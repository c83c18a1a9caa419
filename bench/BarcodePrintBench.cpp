// Codes in a mail merge: a 21-up label sheet (63.5 x 38.1 mm) with a QR code per label whose data
// comes from each record (a link with the record's number), printed to one PDF: 21 codes a page,
// 100 pages. The time a code is the run's time over its codes, with the rest of the label.

#include "bench/support/SaveDesign.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "patterns/BarcodeElement.h"
#include "patterns/Pattern.h"
#include "printing/BatchJob.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

constexpr int kRecords = 2100;

struct CodeDesign {
    QTemporaryDir dir;
    QString design;
    QString pdf;
};

CodeDesign &Design() {
    static std::unique_ptr<CodeDesign> made;
    if (made) return *made;
    made = std::make_unique<CodeDesign>();
    CodeDesign &d = *made;
    LoadStartupSettings();
    const QString csv = d.dir.path() + "/certificates.csv";
    QByteArray rows = "Id;Name\r\n";
    for (int i = 1; i <= kRecords; ++i)
        rows += QByteArray::number(100000 + i) + ";Person " + QByteArray::number(i) + "\r\n";
    QFile f(csv);
    f.open(QIODevice::WriteOnly);
    f.write(rows);
    f.close();

    TPattern p(d.dir.path() + "/codes.tqp");
    p.SetSizeType(SizeTypeCatalogue()->FindSizeType("ptLabel63x38"));
    p.SetPatternType(p.SizeType()->FindPatternType("ptLabelPlain"));
    p.SetOrientation(orLandscape);
    auto *code = static_cast<TBarcodeElement *>(p.AddElement(TPattern::ElementKind::Barcode, {3, 4}, {28, 28}));
    code->SetData("https://example.org/verify/{Id}");
    code->SetHasFields(true);
    auto *name = static_cast<TTextElement *>(p.AddElement(TPattern::ElementKind::Text, {33, 12}, {28, 8}));
    name->SetDataColumn("Name");
    name->SetFontSize(9);
    p.SetExtDataFile(csv);
    SaveDesign(p);
    d.design = p.FileName();
    d.pdf = d.dir.path() + "/codes.pdf";
    return d;
}

void BM_QrCodesToPdf(benchmark::State &state) {
    CodeDesign &d = Design();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TBatchJob job;
        job.design = d.design;
        job.output = d.pdf;
        job.records = QStringLiteral("All");
        job.dataCopies = 1;
        if (RunBatchJob(job) != 0) state.SkipWithError("batch print failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["us_per_code"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * kRecords);
    state.counters["pdf_KB_per_code"] = QFileInfo(d.pdf).size() / 1024.0 / kRecords;
}
BENCHMARK(BM_QrCodesToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
