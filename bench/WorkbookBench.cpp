// A mail merge from a big workbook: a 1,000,000-row, 5-column sheet (made by tools/make_workbook.py,
// as .xlsx and as .ods) bound to a 21-up label sheet, and 10 pages of it printed to PDF. The time is
// opening the design with its workbook (the sheet read whole) and printing; the peak is the resident
// memory's high-water mark over the same, from what the process held before.

#include "bench/support/ResidentMemory.h"
#include "bench/support/SaveDesign.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "patterns/Pattern.h"
#include "printing/BatchJob.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <memory>

namespace {

constexpr int kRows = 1000000;
constexpr int kLabelsPerPage = 21;
constexpr int kPages = 10;

struct WorkbookDesign {
    QString design;
    QString pdf;
    qint64 workbookBytes = 0;
};

QTemporaryDir &Folder() {
    static QTemporaryDir dir;
    return dir;
}

// The design bound to a workbook of the extension given, made once per extension.
const WorkbookDesign *Design(const QString &extension) {
    static std::map<QString, WorkbookDesign> made;
    if (const auto found = made.find(extension); found != made.end()) return &found->second;
    LoadStartupSettings();
    const QString workbook = Folder().filePath("people." + extension);
    const QString script = QStringLiteral(TESSARA_SOURCE_DIR "/tools/make_workbook.py");
    if (QProcess::execute("python3", {script, QString::number(kRows), workbook}) != 0) return nullptr;

    TPattern p(Folder().filePath("labels-" + extension + ".tqp"));
    p.SetSizeType(SizeTypeCatalogue()->FindSizeType("ptLabel63x38"));
    p.SetPatternType(p.SizeType()->FindPatternType("ptLabelPlain"));
    p.SetOrientation(orLandscape);
    auto *text = static_cast<TTextElement *>(p.AddElement(TPattern::ElementKind::Text, {3, 3}, {57, 32}));
    text->SetFontSize(10);
    text->SetFieldText("{Number}\r\n{Name}\r\n{City}, {Date}\r\n{Amount}");
    text->SetHasFields(true);
    p.SetDataMode(dmDatabase);
    p.SetExtDataFile(workbook);
    SaveDesign(p);
    WorkbookDesign &d = made[extension];
    d.design = p.FileName();
    d.pdf = Folder().filePath("labels-" + extension + ".pdf");
    d.workbookBytes = QFileInfo(workbook).size();
    return &d;
}

void BM_WorkbookLabelsToPdf(benchmark::State &state, const QString &extension) {
    const WorkbookDesign *d = Design(extension);
    if (!d) {
        state.SkipWithError("the workbook could not be made (python3 tools/make_workbook.py)");
        return;
    }
    double seconds = 0, before = 0, peak = 0;
    for (auto _ : state) {
        ResetPeakResident();
        before = PeakResidentMB();
        const auto start = std::chrono::steady_clock::now();
        TBatchJob job;
        job.design = d->design;
        job.output = d->pdf;
        job.records = QStringLiteral("1-%1").arg(kLabelsPerPage * kPages);
        job.dataCopies = 1;
        QString errors;
        if (RunBatchJob(job, &errors) != 0) state.SkipWithError(qPrintable(errors));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peak = PeakResidentMB();
    }
    state.counters["s_open_and_print"] = seconds / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peak;
    state.counters["peak_over_start_MB"] = peak - before;
    state.counters["workbook_MB"] = static_cast<double>(d->workbookBytes) / 1e6;
    state.counters["pdf_KB"] = static_cast<double>(QFileInfo(d->pdf).size()) / 1024;
}
BENCHMARK_CAPTURE(BM_WorkbookLabelsToPdf, xlsx, QStringLiteral("xlsx"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_WorkbookLabelsToPdf, ods, QStringLiteral("ods"))->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
