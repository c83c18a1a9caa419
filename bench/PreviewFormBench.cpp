// The page preview of a 21-up label sheet (63.5 x 38.1 mm), each label with three merged texts and
// a JPEG picture, 2,100 records kept in the design: one page at 100 % and at 400 %, and paging
// through all 100 pages at 100 %. The preview redraws the whole page into a new picture at each
// change, so these are the times a user waits. Targets: under 50 ms a page at 100 %, under 500 ms
// at 400 %.

#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "platform/PrinterDevice.h"
#include "settings/AppPaths.h"
#include "ui/print/PreviewForm.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

constexpr int kRecords = 2100;

struct LabelSheet {
    QTemporaryDir dir;
    std::unique_ptr<TPattern> pattern;
};

TPattern &Labels() {
    static LabelSheet sheet;
    if (sheet.pattern) return *sheet.pattern;
    LoadStartupSettings();
    SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("A4", 600, 210, 297, 4));
    sheet.pattern = std::make_unique<TPattern>(sheet.dir.path() + "/labels.tqp");
    TPattern &p = *sheet.pattern;
    p.SetSizeType(SizeTypeCatalogue()->FindSizeType("ptLabel63x38"));
    p.SetPatternType(p.SizeType()->FindPatternType("ptLabelPlain"));
    p.SetOrientation(orLandscape);
    TTextElement *texts[3];
    for (int i = 0; i < 3; ++i) {
        texts[i] = static_cast<TTextElement *>(p.AddElement(TPattern::ElementKind::Text, {22, 4.0f + 8 * i}, {40, 7}));
        texts[i]->SetFontSize(10);
    }
    auto *logo = static_cast<TGraphElement *>(p.AddElement(TPattern::ElementKind::Graph, {2, 4}, {18, 18}));
    logo->LoadPicture(ApplicationFolder() + "System/Graph/Card_GoldCorner.jpg");
    p.SetDataMode(dmMultiple);
    for (int r = 1; r <= kRecords; ++r) {
        if (r > 1) p.InsertRecord();
        texts[0]->SetText(QStringLiteral("Person %1").arg(r));
        texts[1]->SetText(QStringLiteral("Street %1").arg(r % 500));
        texts[2]->SetText(QStringLiteral("%1 City").arg(10000 + r % 9000));
    }
    p.GoToRecord(1);
    return p;
}

void SetZoom(TPreviewForm &preview, const char *zoom) {
    auto *scale = preview.findChild<QComboBox *>(QStringLiteral("cbScale"));
    scale->setCurrentIndex(scale->findText(QLatin1String(zoom)));
}

void BM_PreviewPage(benchmark::State &state) {
    TPreviewForm preview(&Labels(), nullptr);
    preview.show();
    const int zoom = static_cast<int>(state.range(0));
    SetZoom(preview, zoom == 400 ? "400%" : "100%");
    for (auto _ : state) {
        preview.ShowPage();
        benchmark::DoNotOptimize(preview.Page().constBits());
    }
    state.counters["pixels"] = static_cast<double>(preview.Page().width()) * preview.Page().height();
}
BENCHMARK(BM_PreviewPage)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_PagingThroughHundredPages(benchmark::State &state) {
    TPreviewForm preview(&Labels(), nullptr);
    preview.show();
    auto *pageNo = preview.findChild<QSpinBox *>(QStringLiteral("ePageNo"));
    for (auto _ : state) {
        for (int page = 1; page <= 100; ++page) pageNo->setValue(page);
        pageNo->setValue(1);
    }
    // 101 pages an iteration: the hundred and back to the first.
    state.counters["pages"] = benchmark::Counter(static_cast<double>(state.iterations()) * 101,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PagingThroughHundredPages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
