#include "settings/PrinterCalibration.h"

#include "platform/SettingsStore.h"

#include <QStringList>
#include <QUrl>

#include <array>

namespace {

const QString kSection = QStringLiteral("Calibration");
const QString kPdfFiles = QStringLiteral("CalibratePdfFiles");

// The value's name: "Queue " and the queue's name with the characters that divide sections (and every
// other character that is not plain) escaped, so that any two queues keep two values and none of
// them is the file's.
QString ValueName(const QString &queue) {
    if (queue.isEmpty()) return QStringLiteral("Print to file");
    return QStringLiteral("Queue ") + QString::fromLatin1(QUrl::toPercentEncoding(queue));
}

}  // namespace

TCalibration StoredCalibration(const QString &queue) {
    // "OffsetX OffsetY ScaleX ScaleY", with a decimal point whatever the locale.
    const QStringList parts = SettingsStore::ReadString(kSection, ValueName(queue), QString())
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4) return {};
    std::array<double, 4> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        bool ok = false;
        values[i] = parts[static_cast<qsizetype>(i)].toDouble(&ok);
        if (!ok) return {};
    }
    return TCalibration{values[0], values[1], values[2], values[3]}.Normalized();
}

void SaveCalibration(const QString &queue, const TCalibration &calibration) {
    const TCalibration c = calibration.Normalized();
    SettingsStore::WriteString(kSection, ValueName(queue),
                               QStringLiteral("%1 %2 %3 %4").arg(c.OffsetX).arg(c.OffsetY).arg(c.ScaleX).arg(c.ScaleY));
}

bool CalibratePdfFiles() { return SettingsStore::ReadInteger(kSection, kPdfFiles, 0) != 0; }

void SetCalibratePdfFiles(bool calibrate) { SettingsStore::WriteInteger(kSection, kPdfFiles, calibrate ? 1 : 0); }
