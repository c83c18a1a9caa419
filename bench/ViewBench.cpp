// Re-laying out a design of 200 elements (100 texts, 100 pictures) in a real editor window at each
// zoom of the zoom box: panel size, scroll positions, every control's place and font, stacking
// order, rulers and record indicator. A second measure adds painting the visible part of the view,
// which is what the user waits for.

#include "catalogue/StartupSettings.h"
#include "patterns/Pattern.h"
#include "patterns/PatternView.h"
#include "patterns/Patterns.h"
#include "patterns/ViewGeometry.h"
#include "settings/AppPaths.h"
#include "ui/editor/EditorForm.h"
#include "ui/editor/ScrollBox.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

constexpr int kTexts = 100;
constexpr int kPictures = 100;

QString DesignFile() {
    static QTemporaryDir dir;
    static const QString file = [] {
        LoadStartupSettings();
        const QString name = dir.path() + "/view.tqp";
        QByteArray out =
            "[Pattern options]\r\nWidth=210\r\nHeight=297\r\nOrientation=0\r\nPatternSizeType=ptA4Portrait\r\n"
            "PatternType=ptA4Waves\r\n";
        for (int i = 0; i < kPictures; ++i) {
            const QByteArray left = QByteArray::number(5 + (i % 10) * 20), top = QByteArray::number(5 + (i / 10) * 28);
            out +=
                "[PatternElement_Picture" + QByteArray::number(i) + "]\r\nLeft=" + left + "\r\nTop=" + top +
                "\r\nWidth=18\r\nHeight=12\r\nClassType=TGraphElement\r\nFileName=$System\\Graph\\Card_BlueWave.bmp\r\n"
                "Stretch=1\r\nCenter=1\r\n";
        }
        for (int i = 0; i < kTexts; ++i) {
            const QByteArray left = QByteArray::number(5 + (i % 10) * 20), top = QByteArray::number(18 + (i / 10) * 28);
            out += "[PatternElement_Text" + QByteArray::number(i) + "]\r\nLeft=" + left + "\r\nTop=" + top +
                   "\r\nWidth=18\r\nHeight=8\r\nClassType=TTextElement\r\nText=Text " + QByteArray::number(i) +
                   "\r\nFontName=Arial\r\nFontSize=9\r\nTextAngle=0\r\nTextColor=0\r\nTextBColor=16777215\r\n"
                   "Alignment=Center\r\nLayout=Center\r\n";
        }
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(out);
        return name;
    }();
    return file;
}

// The design open in an editor window of the size a new one gets.
struct OpenDesign {
    OpenDesign() {
        TPatternRecord record;
        record.FileName = DesignFile();
        pattern = OpenPatterns().NewPattern(record);
        editor = new TEditorForm;
        editor->show();
        editor->Attach(pattern);
    }
    ~OpenDesign() {
        delete editor;  // detaches the pattern
        OpenPatterns().ClosePattern(pattern);
    }
    TPattern *pattern;
    TEditorForm *editor;
};

// Each entry of the zoom box: the listed percents, then "Auto".
void ApplyEntry(TPatternView &view, int entry) {
    const QString &text = ZoomEntries().at(entry);
    if (text == AutoZoomEntry()) {
        // From another zoom, so that fitting really lays out again.
        view.SetFitToWindow(false);
        view.SetFitToWindow(true);
    } else {
        view.SetZoom(ParseZoomText(text));
    }
}

void BM_Relayout(benchmark::State &state) {
    OpenDesign design;
    const int entry = static_cast<int>(state.range(0));
    state.SetLabel(ZoomEntries().at(entry).toStdString());
    for (auto _ : state) {
        // Zoom to the entry from the neighbouring one, so that every pass changes the panel.
        state.PauseTiming();
        design.editor->View()->SetZoom(entry == 0 ? 200 : 400);
        state.ResumeTiming();
        ApplyEntry(*design.editor->View(), entry);
    }
    if (design.pattern->Elements().size() != kTexts + kPictures) state.SkipWithError("the design did not load");
}

void BM_RelayoutAndPaint(benchmark::State &state) {
    OpenDesign design;
    const int entry = static_cast<int>(state.range(0));
    state.SetLabel(ZoomEntries().at(entry).toStdString());
    QWidget *viewport = design.editor->findChild<QAbstractScrollArea *>(QStringLiteral("sbEditor"))->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        design.editor->View()->SetZoom(entry == 0 ? 200 : 400);
        state.ResumeTiming();
        ApplyEntry(*design.editor->View(), entry);
        viewport->render(&image);
    }
}

void ZoomEntriesArgs(benchmark::internal::Benchmark *b) {
    for (int i = 0; i < ZoomEntries().size(); ++i) b->Arg(i);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Relayout)->Apply(ZoomEntriesArgs);
BENCHMARK(BM_RelayoutAndPaint)->Apply(ZoomEntriesArgs);
