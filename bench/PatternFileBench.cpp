// Loading and saving a large design: 200 elements (100 texts, 100 pictures) and 10,000 records.

#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "patterns/Pattern.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int kTexts = 100;
constexpr int kPictures = 100;
constexpr int kRecords = 10000;

// The directory and the name are function-local statics, so the 10,000-record file is written once
// and both BM_LoadPattern and BM_SavePattern read the same file.
const QString &DesignFile() {
    static QTemporaryDir dir;
    static const QString file = [] {
        // Settings are loaded before the file is first made, ahead of any TPattern loading it.
        LoadStartupSettings();
        const QString name = dir.path() + "/big.tqp";
        QByteArray out =
            "[Pattern options]\r\nWidth=210\r\nHeight=297\r\nOrientation=0\r\nPatternSizeType=ptA4Portrait\r\n"
            "PatternType=ptA4Waves\r\n";
        for (int i = 0; i < kPictures; ++i)
            out +=
                "[PatternElement_Picture" + QByteArray::number(i) +
                "]\r\nLeft=1\r\nTop=1\r\nWidth=20\r\nHeight=20\r\nClassType=TGraphElement\r\nFileName=$System\\Graph\\Card_BlueWave.bmp\r\n"
                "Stretch=1\r\nCenter=1\r\n";
        // The Data section's TextElements line names Text0 to Text99, joined by "#NEWLINE#".
        QByteArray fields;
        for (int i = 0; i < kTexts; ++i) {
            out +=
                "[PatternElement_Text" + QByteArray::number(i) +
                "]\r\nLeft=10\r\nTop=10\r\nWidth=80\r\nHeight=10\r\nClassType=TTextElement\r\nText=Some text\r\nFontName=Arial\r\n"
                "FontSize=12\r\nTextAngle=0\r\nTextColor=0\r\nTextBColor=16777215\r\nAlignment=Left\r\nLayout=Top\r\n";
            fields += "Text" + QByteArray::number(i) + "#NEWLINE#";
        }
        out += "[Data]\r\nTextElements=" + fields + "\r\nRecordCount=" + QByteArray::number(kRecords) + "\r\n";
        // Each record line holds 100 values joined by "#NEWREC#", so the file carries 1,000,000
        // values; record 7's value for Text3 is "Value 7/3".
        for (int r = 1; r <= kRecords; ++r) {
            out += "Record" + QByteArray::number(r) + "=";
            for (int i = 0; i < kTexts; ++i)
                out += "Value " + QByteArray::number(r) + "/" + QByteArray::number(i) + "#NEWREC#";
            out += "\r\n";
        }
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(out);
        return name;
    }();
    return file;
}

void BM_LoadPattern(benchmark::State &state) {
    // A copy of the shared name; only the load is timed, and the file size is reported in
    // megabytes.
    const QString file = DesignFile();
    for (auto _ : state) {
        TPattern pattern(file);
        pattern.Load();
        benchmark::DoNotOptimize(pattern.Records().RecordCount());
    }
    state.counters["file_MB"] = QFileInfo(file).size() / 1e6;
}
BENCHMARK(BM_LoadPattern)->Unit(benchmark::kMillisecond);

void BM_SavePattern(benchmark::State &state) {
    TPattern pattern(DesignFile());
    pattern.Load();
    QTemporaryDir dir;
    // Saving goes to a separate copy, so the shared file that BM_LoadPattern reads stays as it was
    // written.
    pattern.SetFileName(dir.path() + "/copy.tqp");
    for (auto _ : state) benchmark::DoNotOptimize(pattern.Save());
}
BENCHMARK(BM_SavePattern)->Unit(benchmark::kMillisecond);

// Texts named as the program names new ones ("Text1" ... "TextN"): each is made with its name and
// checked against the others by a lookup, so the cost grows with the number of texts, not with its
// square (10,000 of them once took half a minute).
void BM_LoadDefaultNamedTexts(benchmark::State &state) {
    // Startup settings are loaded only while SizeTypeCatalogue() still returns nothing, so a run
    // after the other benchmarks does not load them again.
    if (!SizeTypeCatalogue()) LoadStartupSettings();
    static QTemporaryDir dir;
    const auto texts = static_cast<int>(state.range(0));
    // One file per argument, such as texts2500.tqp, in a static directory. Each file is made only
    // if it does not exist, so repetitions reuse it.
    const QString name = dir.path() + "/texts" + QString::number(texts) + ".tqp";
    if (!QFileInfo::exists(name)) {
        QByteArray out = "[Pattern options]\r\nWidth=210\r\nHeight=297\r\n";
        QByteArray fields;
        // Numbering starts at 1, giving the names Text1 to TextN.
        for (int i = 1; i <= texts; ++i) {
            out += "[PatternElement_Text" + QByteArray::number(i) +
                   "]\r\nLeft=10\r\nTop=10\r\nWidth=80\r\nHeight=10\r\nClassType=TTextElement\r\nText=Value\r\n";
            fields += "Text" + QByteArray::number(i) + "#NEWLINE#";
        }
        // Two records, each holding the value "v" for every text.
        out += "[Data]\r\nTextElements=" + fields + "\r\nRecordCount=2\r\n";
        for (int r = 1; r <= 2; ++r) {
            out += "Record" + QByteArray::number(r) + "=";
            for (int i = 1; i <= texts; ++i) out += "v#NEWREC#";
            out += "\r\n";
        }
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(out);
    }
    for (auto _ : state) {
        TPattern pattern(name);
        pattern.Load();
        benchmark::DoNotOptimize(pattern.Elements().size());
    }
    // With Complexity(), the library fits the times for 2500 and 10000 texts against N.
    state.SetComplexityN(texts);
}
BENCHMARK(BM_LoadDefaultNamedTexts)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
