// The label makers' template files: reading all the installed ones (what the first use of a maker's
// product costs; goal under 200 ms), and searching them as the window does on every key typed.
// "products" is how many products the files gave.

#include "catalogue/LabelTemplates.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <memory>

namespace {

const QString kInstalledFolder = QStringLiteral("/usr/share/libglabels-3.0/templates");

// The installed files leave a few damaged products out with a line each: not wanted on every round.
void DropLogLine(QtMsgType, const QMessageLogContext &, const QString &) {}

void BM_LoadInstalledLabelTemplates(benchmark::State &state) {
    if (!QDir(kInstalledFolder).exists()) {
        state.SkipWithError("the label makers' template files are not installed (Debian package glabels-data)");
        return;
    }
    const QStringList folders = TLabelTemplates::DefaultFolders();
    const QtMessageHandler previous = qInstallMessageHandler(DropLogLine);
    std::size_t products = 0;
    for (auto _ : state) {
        const std::unique_ptr<TLabelTemplates> templates = TLabelTemplates::Load(folders);
        products = templates->Products().size();
        benchmark::DoNotOptimize(templates.get());
    }
    qInstallMessageHandler(previous);
    state.counters["products"] = static_cast<double>(products);
}
BENCHMARK(BM_LoadInstalledLabelTemplates)->Unit(benchmark::kMillisecond);

// What typing "avery l7160" and then a size does: one search per key.
void BM_SearchLabelTemplatesPerKey(benchmark::State &state) {
    if (!QDir(kInstalledFolder).exists()) {
        state.SkipWithError("the label makers' template files are not installed (Debian package glabels-data)");
        return;
    }
    const QtMessageHandler previous = qInstallMessageHandler(DropLogLine);
    const std::unique_ptr<TLabelTemplates> templates = TLabelTemplates::Load({kInstalledFolder});
    qInstallMessageHandler(previous);
    QStringList typed;
    for (const QString &text : {QStringLiteral("avery l7160"), QStringLiteral("63,5 x 38,1")})
        for (qsizetype length = 1; length <= text.size(); ++length) typed.push_back(text.left(length));
    std::size_t found = 0;
    for (auto _ : state)
        for (const QString &text : typed) found += templates->Search(text).size();
    benchmark::DoNotOptimize(found);
    state.counters["searches"] = static_cast<double>(typed.size());
}
BENCHMARK(BM_SearchLabelTemplatesPerKey)->Unit(benchmark::kMillisecond);

}  // namespace
