// Labels with a photo per record into one PDF: 2,000 labels on 21-up sheets (63.5 x 38.1 mm), each
// with its name and the photo its record names, 200 distinct photos of 800 x 600 pixels (made here)
// taken in turn, so that every photo comes back after all the others. Reports the peak memory of
// the run (the process's resident high-water mark, reset before it) beside the picture cache's bytes
// and bound: the photos are decoded through the one cache, bounded by bytes, which holds all 200
// under the default bound (each decoded once) and keeps the run within a smaller one when set
// lower, at the price of decoding again.

#include "bench/support/ResidentMemory.h"
#include "bench/support/SaveDesign.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "patterns/Pattern.h"
#include "platform/PictureLoader.h"
#include "printing/BatchJob.h"
#include "settings/AppPaths.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr int kLabels = 2000;
constexpr int kPhotos = 200;

struct PhotoDesign {
    QTemporaryDir dir;
    QString design;
    QString pdf;
};

// A photo-like picture: a gradient of its own hue under noise, which a JPEG cannot squeeze to
// nothing.
QImage MakePhoto(int n) {
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 800, 600);
    gradient.setColorAt(0, QColor::fromHsv(n * 360 / kPhotos, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((n * 360 / kPhotos + 90) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QRandomGenerator random(static_cast<quint32>(n) + 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = static_cast<int>(random.bounded(24u)) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + noise, 255), qBound(0, qGreen(p) + noise, 255),
                           qBound(0, qBlue(p) + noise, 255));
        }
    }
    return image;
}

PhotoDesign &Design() {
    static std::unique_ptr<PhotoDesign> made;
    if (made) return *made;
    made = std::make_unique<PhotoDesign>();
    PhotoDesign &d = *made;
    LoadStartupSettings();
    QDir(d.dir.path()).mkpath("photos");
    for (int n = 0; n < kPhotos; ++n)
        MakePhoto(n).save(d.dir.path() + QStringLiteral("/photos/%1.jpg").arg(n), "JPG", 90);
    QByteArray rows = "Name;Photo\r\n";
    for (int i = 0; i < kLabels; ++i)
        rows += "Person " + QByteArray::number(i + 1) + ";photos/" + QByteArray::number(i % kPhotos) + ".jpg\r\n";
    const QString csv = d.dir.path() + "/people.csv";
    QFile f(csv);
    f.open(QIODevice::WriteOnly);
    f.write(rows);
    f.close();

    TPattern p(d.dir.path() + "/badges.tqp");
    p.SetSizeType(SizeTypeCatalogue()->FindSizeType("ptLabel63x38"));
    p.SetPatternType(p.SizeType()->FindPatternType("ptLabelPlain"));
    p.SetOrientation(orLandscape);
    auto *name = static_cast<TTextElement *>(p.AddElement(TPattern::ElementKind::Text, {30, 14}, {32, 8}));
    name->SetDataColumn("Name");
    name->SetFontSize(10);
    auto *photo = static_cast<TGraphElement *>(p.AddElement(TPattern::ElementKind::Graph, {2, 4}, {26, 30}));
    p.SetDataMode(dmDatabase);
    p.SetExtDataFile(csv);
    photo->SetPictureColumn("Photo");
    SaveDesign(p);
    d.design = p.FileName();
    d.pdf = d.dir.path() + "/badges.pdf";
    return d;
}

// The run with the cache bounded to `range(0)` MB (0: the default bound).
void BM_PhotoLabelsToPdf(benchmark::State &state) {
    PhotoDesign &d = Design();
    const qint64 defaultLimit = PictureLoader::CacheLimit();
    if (state.range(0) > 0) PictureLoader::SetCacheLimit(state.range(0) * 1024 * 1024);
    double before = 0, peak = 0, cached = 0;
    for (auto _ : state) {
        PictureLoader::ClearCache();
        ResetPeakResident();
        before = PeakResidentMB();
        TBatchJob job;
        job.design = d.design;
        job.output = d.pdf;
        job.records = QStringLiteral("All");
        job.dataCopies = 1;
        QString errors;
        if (RunBatchJob(job, &errors) != 0) state.SkipWithError(qPrintable(errors));
        peak = PeakResidentMB();
        cached = static_cast<double>(PictureLoader::CachedBytes()) / (1024 * 1024);
    }
    state.counters["peak_MB"] = peak;
    state.counters["peak_over_start_MB"] = peak - before;
    state.counters["cache_MB"] = cached;
    state.counters["cache_limit_MB"] = static_cast<double>(PictureLoader::CacheLimit()) / (1024 * 1024);
    state.counters["pdf_MB"] = QFileInfo(d.pdf).size() / 1e6;
    state.counters["labels_per_s"] = benchmark::Counter(kLabels, benchmark::Counter::kIsIterationInvariantRate);
    PictureLoader::SetCacheLimit(defaultLimit);
    PictureLoader::ClearCache();
}
BENCHMARK(BM_PhotoLabelsToPdf)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
