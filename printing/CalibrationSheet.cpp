#include "printing/CalibrationSheet.h"

#include "platform/PrinterDevice.h"
#include "printing/PrintJob.h"
#include "printing/PrinterUnits.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTickMm = 1.5;      // a millimetre's tick
constexpr double kLongTickMm = 3.0;  // every fifth
constexpr double kNumberMm = 2.0;    // the height of the numbers
// Where the numbers stand off their arm: far enough that a number of one scale never touches a
// number of the other in the quadrant both scales write into.
constexpr double kHorizontalNumbersMm = 7.5;
constexpr double kVerticalNumbersMm = 4.5;
constexpr double kLineMm = 0.1;  // the width of every line

// Draws in millimetres from the paper's corner through a mapping.
class TSheetPainter {
public:
    TSheetPainter(QPainter &page, const TDeviceMapping &m) : page_(page), m_(m) {}
    QPointF At(double xMm, double yMm) const { return {m_.DeviceX(xMm), m_.DeviceY(yMm)}; }
    void Line(double x1, double y1, double x2, double y2) { page_.drawLine(At(x1, y1), At(x2, y2)); }
    // A number centred on (x, y), or starting or ending there along x.
    void Text(double x, double y, const QString &text, Qt::Alignment align) {
        const QFontMetricsF metrics(page_.font());
        const double width = metrics.horizontalAdvance(text);
        QPointF p = At(x, y);
        if (align.testFlag(Qt::AlignHCenter)) p.rx() -= width / 2;
        if (align.testFlag(Qt::AlignRight)) p.rx() -= width;
        p.ry() += (metrics.ascent() - metrics.descent()) / 2;
        page_.drawText(p, text);
    }

private:
    QPainter &page_;
    const TDeviceMapping &m_;
};

// One cross with its two scales; the numbers go on the side towards the sheet's middle.
void DrawCross(TSheetPainter &sheet, QPoint cross, bool numbersLeft, bool numbersAbove) {
    const int x = cross.x(), y = cross.y();
    const double reach = kCalibrationScaleMm;
    sheet.Line(x - reach, y, x + reach, y);
    sheet.Line(x, y - reach, x, y + reach);
    const double side = numbersAbove ? -1 : 1, across = numbersLeft ? -1 : 1;
    for (int d = -kCalibrationScaleMm; d <= kCalibrationScaleMm; ++d) {
        const bool fifth = (x + d) % 5 == 0, fifthY = (y + d) % 5 == 0;
        // Along the horizontal arm, ticks at whole millimetres from the left edge ...
        sheet.Line(x + d, y, x + d, y + side * (fifth ? kLongTickMm : kTickMm));
        if (fifth && d != 0)
            sheet.Text(x + d, y + side * kHorizontalNumbersMm, QString::number(x + d), Qt::AlignHCenter);
        // ... and along the vertical one from the top edge.
        sheet.Line(x, y + d, x + across * (fifthY ? kLongTickMm : kTickMm), y + d);
        if (fifthY && d != 0)
            sheet.Text(x + across * kVerticalNumbersMm, y + d, QString::number(y + d),
                       numbersLeft ? Qt::AlignRight : Qt::AlignLeft);
    }
}

QString Millimetres(double value, int decimals) { return QString::number(value, 'f', decimals); }

}  // namespace

std::vector<QPoint> CalibrationCrosses(QSizeF paperMm) {
    // On whole multiples of 5 mm, where the scales' long ticks and numbers fall, so that the
    // numbers of the two scales keep apart. The paper's size comes from the printer's dots (A4 is
    // 209.97 mm at 600 dpi) and is taken to the nearest millimetre first.
    const auto fives = [](double mm) { return static_cast<int>(std::floor(mm / 5)) * 5; };
    const double width = std::round(paperMm.width()), height = std::round(paperMm.height());
    const int inset = kCalibrationInsetMm;
    const int right = fives(width - inset), bottom = fives(height - inset);
    const int middleX = fives(width / 2), middleY = fives(height / 2);
    return {{inset, inset}, {right, inset}, {inset, bottom}, {right, bottom}, {middleX, middleY}};
}

void DrawCalibrationSheet(QPainter &page, const TDeviceMapping &mapping, QSizeF paperMm,
                          const TCalibration &calibration, const QString &caption) {
    const TDeviceMapping m = calibration.Stretch(mapping);
    page.save();
    page.translate(calibration.Shift(mapping));
    page.setRenderHint(QPainter::Antialiasing, false);
    page.setPen(QPen(Qt::black, std::max(1.0, m.ToDevice(axHorizontal, kLineMm)), Qt::SolidLine, Qt::FlatCap));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, RoundHalfEven(m.ToDevice(axVertical, kNumberMm))));
    page.setFont(font);
    TSheetPainter sheet(page, m);
    const std::vector<QPoint> crosses = CalibrationCrosses(paperMm);
    const QPoint centre = crosses.back();
    for (const QPoint &cross : crosses) DrawCross(sheet, cross, cross.x() > centre.x(), cross.y() > centre.y());
    const double top = centre.y() - kCalibrationScaleMm - 4 * kNumberMm;
    sheet.Text(centre.x(), top - 2 * kNumberMm, caption, Qt::AlignHCenter);
    sheet.Text(centre.x(), top,
               LangString(QStringLiteral("fsCalibrationValues"))
                   .arg(Millimetres(calibration.OffsetX, 1), Millimetres(calibration.OffsetY, 1),
                        Millimetres(calibration.ScaleX, 2), Millimetres(calibration.ScaleY, 2)),
               Qt::AlignHCenter);
    sheet.Text(centre.x(), centre.y() + kCalibrationScaleMm + 3 * kNumberMm,
               LangString(QStringLiteral("rsCalibrationSheetHint")), Qt::AlignHCenter);
    page.restore();
}

QSizeF UprightPaperMm() {
    const TSinglePoint paper = PrinterPaperSize();
    const double width = paper.X / CalcPrinterRes(axHorizontal), height = paper.Y / CalcPrinterRes(axVertical);
    return {std::min(width, height), std::max(width, height)};
}

void PrintCalibrationSheet(IPrintJob &job, const TCalibration &calibration) {
    IPrinterDevice &printer = CurrentPrinter();
    printer.PrepareRun(false, 1);
    const QString name = printer.WritesFile() ? LangString(QStringLiteral("rsPrintToFile")) : printer.Name();
    job.Begin(ApplicationTitle() + QStringLiteral(" - ") + LangString(QStringLiteral("rsCalibrationSheet")));
    try {
        DrawCalibrationSheet(job.Page(), DeviceMapping(pdPrinter, 100), UprightPaperMm(), calibration,
                             LangString(QStringLiteral("fsCalibrationSheetOf")).arg(name));
        job.End();
    } catch (...) {
        job.Abort();
        throw;
    }
}
