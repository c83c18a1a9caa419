// Barcodes on certificates: 21 QR codes a page (a link to check each one, numbered), 100 pages
// into a PDF, each code encoded and drawn; and encoding and drawing one QR code alone.

#include "platform/Barcode.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

constexpr int kPages = 100;
constexpr int kCodesPerPage = 21;  // 3 across, 7 down on A4
constexpr double kDotsPerMm = 1200 / 25.4;

QString VerifyLink(int number) {
    return QStringLiteral("https://example.org/verify/%1").arg(number, 6, 10, QLatin1Char('0'));
}

void BM_QrCodePagesToPdf(benchmark::State &state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath("codes.pdf"));
        writer.setResolution(1200);
        QPainter painter(&writer);
        int number = 0;
        for (int page = 0; page < kPages; ++page) {
            if (page > 0) writer.newPage();
            for (int i = 0; i < kCodesPerPage; ++i) {
                const QRectF box((15 + 65 * (i % 3)) * kDotsPerMm, (15 + 38 * (i / 3)) * kDotsPerMm, 25 * kDotsPerMm,
                                 25 * kDotsPerMm);
                TBarcode::Encode(VerifyLink(++number), TBarcodeOptions()).Draw(painter, box, 0, true);
            }
        }
    }
    state.counters["per_code"] = benchmark::Counter(
        kPages * kCodesPerPage, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QrCodePagesToPdf)->Unit(benchmark::kMillisecond);

void BM_QrCodeEncode(benchmark::State &state) {
    int number = 0;
    for (auto _ : state) benchmark::DoNotOptimize(TBarcode::Encode(VerifyLink(++number), TBarcodeOptions()));
}
BENCHMARK(BM_QrCodeEncode)->Unit(benchmark::kMicrosecond);

// One code drawn 25 mm wide at 600 dpi, as a printer page gets it; with whole pixels (placed
// rectangle by rectangle) and without (the shared path scaled).
void BM_QrCodeDraw(benchmark::State &state) {
    const bool wholePixels = state.range(0) != 0;
    const TBarcode barcode = TBarcode::Encode(VerifyLink(123), TBarcodeOptions());
    QImage image(600, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    for (auto _ : state) barcode.Draw(painter, QRectF(0, 0, 590.5, 590.5), 0, wholePixels);
}
BENCHMARK(BM_QrCodeDraw)->ArgName("wholePixels")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
