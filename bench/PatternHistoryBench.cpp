// The undo history under a long session: 10,000 edits of a 200-element design (moves, sizes, texts,
// colours and styles of element after element, so no two steps merge), each one step, then all
// undone. Reported: the time of the edits with their steps, of the undo, the history's own estimate
// of its size and how much the process grew. Targets: under 1 s, under 50 MB of history.

#include "catalogue/StartupSettings.h"
#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/PatternHistory.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kElements = 200;
constexpr int kEdits = 10000;

// Resident memory of the process in megabytes.
double ResidentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / 1e6 : 0;
}

// The n-th round over the elements changes each element in one way, a different one each round.
void Edit(TPattern &p, TTextElement &t, int n) {
    const TEditStep step(&p, QStringLiteral("edit"));
    switch (n % 5) {
    case 0: t.SetBounds(float(n % 50), float(n % 30), 40, 8); break;
    case 1: t.SetFontSize(8 + n % 40); break;
    case 2: t.SetText(QStringLiteral("value %1").arg(n)); break;
    case 3: t.SetTextColor(uint32_t(n)); break;
    default: t.SetFontStyles(TFontStyles(n % 8)); break;
    }
}

void BM_TenThousandEditsThenUndoAll(benchmark::State &state) {
    LoadStartupSettings();
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<TPattern>(dir.path() + "/design.tqp");
        p->SetWidth(300);
        p->SetHeight(400);
        std::vector<TTextElement *> texts;
        for (int i = 0; i < kElements; ++i)
            texts.push_back(static_cast<TTextElement *>(
                p->AddElement(TPattern::ElementKind::Text, {float(i % 10) * 25, float(i / 10) * 18}, {24, 8})));
        const double residentBefore = ResidentMegabytes();
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kEdits; ++i) Edit(*p, *texts[size_t(i % kElements)], i / kElements);
        const double editing = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        while (p->History().CanUndo()) p->History().Undo();
        const double undoing = double(timer.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        state.counters["edits_ms"] = editing;
        state.counters["undo_all_ms"] = undoing;
        state.counters["steps"] = p->History().Stack().count();
        state.counters["history_MB"] = double(p->History().Bytes()) / 1e6;
        state.counters["process_growth_MB"] = ResidentMegabytes() - residentBefore;
        p.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TenThousandEditsThenUndoAll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
