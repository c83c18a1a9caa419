#include "platform/Barcode.h"

#include "platform/BarcodeLayout.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

// TBarcode::Draw: the layout in modules placed onto the device. A 2-D code is its path scaled
// whole; bars that must land on whole pixels, and a linear code whose band of bars stretches while
// its text does not, are placed rectangle by rectangle.

namespace {

// The human-readable text is drawn in a font the system has (the program ships none), measured at
// a fixed pixel size and scaled, unhinted, to the letters' size on the device.
constexpr int kFontPixels = 100;

QFont TextFont() {
    static const QString family = [] {
        for (const QString &name : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})
            if (QFontDatabase::hasFamily(name)) return name;
        return QString();
    }();
    QFont font(family);
    font.setPixelSize(kFontPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Where modules land in the turned box (x across, y down, in device pixels from its corner).
struct TPlacement {
    double module = 1;  // device pixels per module
    double left = 0, top = 0;
    // A linear code's band of bars takes `bandPixels` per module; above and below it, `module`.
    double bandTop = 0, bandBottom = 0, bandPixels = 1;
    bool wholePixels = false;

    double Across(double x) const { return left + Whole(x * module); }
    double Down(double y) const {
        double d = std::min(y, bandTop) * module;
        if (y > bandTop) d += (std::min(y, bandBottom) - bandTop) * bandPixels;
        if (y > bandBottom) d += (y - bandBottom) * module;
        return top + Whole(d);
    }
    QRectF Rect(const QRectF &modules) const {
        return QRectF(QPointF(Across(modules.left()), Down(modules.top())),
                      QPointF(Across(modules.right()), Down(modules.bottom())));
    }

private:
    double Whole(double pixels) const { return wholePixels ? std::round(pixels) : pixels; }
};

TPlacement Place(const TBarcodeLayout &layout, QSizeF area, bool wholePixels) {
    TPlacement place;
    place.wholePixels = wholePixels;
    const QSizeF size = layout.size;
    double module = 0;
    double height = size.height();  // the symbol's height in device pixels, once known
    if (layout.linear) {
        // The width decides, unless the parts that do not stretch (text, guard and bearer bars)
        // would then take more than half the height.
        const double fixed = size.height() - (layout.bandBottom - layout.bandTop);
        module = area.width() / size.width();
        if (fixed > 0) module = std::min(module, area.height() / (2 * fixed));
        if (wholePixels) module = std::max(1.0, std::floor(module));
        place.bandTop = layout.bandTop;
        place.bandBottom = layout.bandBottom;
        if (layout.bandBottom > layout.bandTop)
            place.bandPixels = std::max(0.0, (area.height() - fixed * module) / (layout.bandBottom - layout.bandTop));
        height = area.height();
    } else {
        module = std::min(area.width() / size.width(), area.height() / size.height());
        if (wholePixels) module = std::max(1.0, std::floor(module));
        place.bandPixels = module;
        height = size.height() * module;
    }
    place.module = module;
    place.left = (area.width() - size.width() * module) / 2;
    place.top = (area.height() - height) / 2;
    if (wholePixels) {
        place.left = std::floor(place.left);
        place.top = std::floor(place.top);
    }
    return place;
}

// The texts under a linear code, each kept within the width libzint gives it and inside the box.
void DrawTexts(QPainter &painter, const TBarcodeLayout &layout, const TPlacement &place, QSizeF area) {
    if (layout.texts.empty()) return;
    const QFont font = TextFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(layout.foreground));
    TPlacement exact = place;
    exact.wholePixels = false;
    for (const TBarcodeText &text : layout.texts) {
        const double scale = text.fontSize * place.module / kFontPixels;
        double across = metrics.horizontalAdvance(text.text) * scale;
        double room = area.width();
        if (text.width > 0) room = std::min(room, text.width * place.module);
        const double squeeze = across > room ? room / across : 1.0;
        across *= squeeze;
        double left = exact.Across(text.anchor.x());
        if (text.align.testFlag(Qt::AlignHCenter)) left -= across / 2;
        if (text.align.testFlag(Qt::AlignRight)) left -= across;
        left = std::clamp(left, 0.0, std::max(0.0, area.width() - across));
        const double baseline = std::min(exact.Down(text.anchor.y()), area.height() - metrics.descent() * scale);
        painter.save();
        painter.translate(left, baseline);
        painter.scale(scale * squeeze, scale);
        painter.drawText(QPointF(0, 0), text.text);
        painter.restore();
    }
}

}  // namespace

void TBarcode::Draw(QPainter &painter, const QRectF &box, int quarterTurns, bool wholePixels) const {
    if (!Valid() || !box.isValid()) return;
    const TBarcodeLayout &layout = *layout_;
    const QRectF area = wholePixels ? QRectF(QPointF(std::round(box.left()), std::round(box.top())),
                                             QPointF(std::round(box.right()), std::round(box.bottom())))
                                    : box;
    if (area.isEmpty()) return;
    const int turns = ((quarterTurns % 4) + 4) % 4;
    const QPointF corners[] = {area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()};
    const QSizeF local = turns % 2 ? area.size().transposed() : area.size();
    const TPlacement place = Place(layout, local, wholePixels);

    painter.save();
    if (qAlpha(layout.background) != 0) painter.fillRect(area, QColor::fromRgba(layout.background));
    // Quarter turns are exact in QTransform, so whole pixels stay whole.
    painter.translate(corners[turns]);
    painter.rotate(90.0 * turns);
    const QColor foreground = QColor::fromRgba(layout.foreground);
    if (!layout.linear && !wholePixels) {
        painter.save();
        painter.translate(place.left, place.top);
        painter.scale(place.module, place.module);
        painter.fillPath(layout.path, foreground);
        painter.restore();
    } else {
        QPainterPath bars;
        bars.setFillRule(Qt::WindingFill);
        for (const QRectF &bar : layout.bars) bars.addRect(place.Rect(bar));
        painter.fillPath(bars, foreground);
    }
    DrawTexts(painter, layout, place, local);
    painter.restore();
}
