/*
 * Implements the shared test helpers. The two folder paths are fixed at build time, and file
 * reading and writing throw std::runtime_error on failure. Images are compared for a whole-pixel
 * shift, and PDF pages are rendered through the external pdftoppm program, which HasPdfToPpm
 * checks for first.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace TestSupport {

QString TestDataDir() { return QStringLiteral(TESSARA_TESTDATA_DIR); }
QString SourceDir() { return QStringLiteral(TESSARA_SOURCE_DIR); }

QByteArray ReadFile(const QString &fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + fileName.toStdString());
    return f.readAll();
}

void WriteFile(const QString &fileName, const QByteArray &content) {
    // Missing parent folders are made first, so a nested path such as System/Lang/strings.xx under
    // a temporary folder is written in one call.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + fileName.toStdString());
    f.write(content);
}

bool IsMovedBy(const QImage &plain, const QImage &moved, QPoint by) {
    // Only images of the same size and format at 32 bits a pixel are compared, and anything else
    // counts as not moved.
    if (plain.size() != moved.size() || plain.format() != moved.format() || plain.depth() != 32) return false;
    // Example: for by = (2, 0) on a 10-pixel-wide image, width is 8, and row y of plain from
    // column 0 is compared with row y of moved from column 2.
    const int width = plain.width() - std::abs(by.x());
    // Rows run only where both y and y + by.y are inside the image, so with by.y = -1 the loop
    // starts at y = 1.
    for (int y = std::max(0, -by.y()); y < plain.height() && y + by.y() < moved.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(plain.constScanLine(y)) + std::max(0, -by.x());
        const auto *to = reinterpret_cast<const QRgb *>(moved.constScanLine(y + by.y())) + std::max(0, by.x());
        if (std::memcmp(from, to, sizeof(QRgb) * static_cast<size_t>(width)) != 0) return false;
    }
    return true;
}

// QProcess::execute gives a negative result when the program cannot start or crashes, so 0 or more
// means pdftoppm ran.
bool HasPdfToPpm() { return QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-v")}) >= 0; }

QImage RenderPdfPage(const QString &pdf, int dpi, const QString &base, int page) {
    const int rc = QProcess::execute(QStringLiteral("pdftoppm"),
                                     {"-r", QString::number(dpi), "-f", QString::number(page), "-l",
                                      QString::number(page), "-png", "-gray", "-singlefile", pdf, base});
    // A failed run gives a null image instead of reading a file that may be missing.
    if (rc != 0) return {};
    // A sheet at 600 dpi is larger than Qt reads by default.
    QImageReader reader(base + QStringLiteral(".png"));
    reader.setAllocationLimit(0);
    return reader.read();
}

}  // namespace TestSupport
