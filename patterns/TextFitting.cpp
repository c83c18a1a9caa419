#include "patterns/TextFitting.h"

#include "patterns/Element.h"
#include "patterns/ElementDrawing.h"
#include "platform/Units.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The reference: 16 pixels a point, so that every half point is a whole pixel size and the
// measure is finer than any printer's.
constexpr double kPixelsPerPoint = 16;
constexpr double kPixelsPerMm = kPixelsPerPoint * 72 / 25.4;
// Room left at each edge of the box for a device's rounding of the font and the box.
constexpr double kSlackPixels = 2;

int HalfPoints(double points) { return static_cast<int>(std::lround(points * 2)); }

QFont UnhintedFont(const TTextElement &element, double pixels) {
    QFont font = ElementFont(element, 1);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    return font;
}

// The text broken into lines `width` wide, as Qt's word wrap breaks it (or, `anywhere`, breaking
// inside a word only where the word is longer than a line).
QString BrokenLines(const QString &text, const QFont &font, double width, bool anywhere) {
    QString paragraphs = text;
    paragraphs.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(paragraphs, font);
    QTextOption option;
    option.setWrapMode(anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = paragraphs.mid(line.textStart(), line.textLength());
        if (part.endsWith(QChar::LineSeparator))
            part.chop(1);
        else
            // The blanks at a break take no room at the end of the line.
            while (part.endsWith(QLatin1Char(' '))) part.chop(1);
        lines << part;
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

struct TMeasure {
    const TTextElement &element;
    QString shown;
    TTextBreaks breaks;  // Words, or OneLine for the older single-line placement
    QSizeF box;          // reference pixels

    // The lines at the size, if they fit.
    std::optional<QString> LinesAt(int halfPoints, bool anywhere = false) const {
        const QFont font = UnhintedFont(element, halfPoints * kPixelsPerPoint / 2);
        const QFontMetricsF metrics(font);
        if (element.Angle() != 0) {
            // The turned line from the box's corner (RotatedTextOrigin) and its bounding box.
            const double a = element.Angle() * M_PI / 180.0;
            const double w = metrics.horizontalAdvance(shown), h = metrics.ascent() + metrics.descent();
            const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
            if (w * c + h * s <= box.width() && w * s + h * c <= box.height()) return shown;
            return std::nullopt;
        }
        const bool oneLine = breaks == TTextBreaks::OneLine;
        const QString lines = oneLine ? shown : BrokenLines(shown, font, box.width(), anywhere);
        const int flags = FormattedTextFlags(element.Alignment(), element.Layout(),
                                             oneLine ? TTextBreaks::OneLine : TTextBreaks::OwnLines);
        // A long word runs out of its line: the widest line counts.
        const QRectF block = metrics.boundingRect(QRectF(QPointF(0, 0), box), flags, lines);
        if (block.width() <= box.width() && block.height() <= box.height()) return lines;
        return std::nullopt;
    }
};

TTextFit Fit(const TTextElement &element) {
    const bool singleLine = DrawsSingleLine(element);
    const TTextBreaks breaks = singleLine ? TTextBreaks::OneLine : TTextBreaks::Words;
    // A tab stop lies so many device pixels on: a tab is a blank, the same on every device.
    QString shown = element.Angle() != 0 ? RotatedLine(element.Text()) : FormattedText(element.Text(), breaks);
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const TMeasure measure{
        element, shown, breaks,
        QSizeF(element.Width() * kPixelsPerMm - 2 * kSlackPixels, element.Height() * kPixelsPerMm - 2 * kSlackPixels)};
    const int design = HalfPoints(element.FontSize());
    if (design < 1) return {static_cast<double>(element.FontSize()), shown};
    const int minimum = std::clamp(HalfPoints(element.MinFontSize()), 1, design);
    if (std::optional<QString> lines = measure.LinesAt(design)) return {element.FontSize() * 1.0, *lines};
    if (!measure.LinesAt(minimum)) {
        // Clipped at the minimum; a word wider than the box breaks rather than run out of it.
        const QString lines = measure.breaks == TTextBreaks::OneLine
                                  ? shown
                                  : BrokenLines(shown, UnhintedFont(element, minimum * kPixelsPerPoint / 2),
                                                measure.box.width(), true);
        return {minimum / 2.0, lines};
    }
    // The minimum fits and the design size does not: halve the half points between.
    int fits = minimum, over = design;
    while (over - fits > 1) {
        const int middle = (fits + over) / 2;
        (measure.LinesAt(middle) ? fits : over) = middle;
    }
    return {fits / 2.0, *measure.LinesAt(fits)};
}

// A print run draws the same texts for thousands of records; the key is all Fit reads.
QString CacheKey(const TTextElement &e) {
    const QChar separator(0x1F);
    return QString::number(e.FontSize()) + separator + QString::number(e.MinFontSize()) + separator +
           QString::number(static_cast<double>(e.Width()), 'g', 9) + separator +
           QString::number(static_cast<double>(e.Height()), 'g', 9) + separator +
           QString::number(((e.Angle() * 4 + e.Alignment()) * 4 + e.Layout()) * 2 + (DrawsSingleLine(e) ? 1 : 0)) +
           separator + QString::number(e.FontStyles()) + separator + e.FontName() + separator + e.Text();
}

}  // namespace

TTextFit FitText(const TTextElement &element) {
    static QHash<QString, TTextFit> cache;
    const QString key = CacheKey(element);
    if (const auto found = cache.constFind(key); found != cache.cend()) return *found;
    if (cache.size() >= 4096) cache.clear();
    TTextFit fit = Fit(element);
    cache.insert(key, fit);
    return fit;
}

void DrawFittedText(QPainter &painter, const TTextElement &element, const QRect &rect, const TDeviceMapping &mapping) {
    const TTextFit fit = FitText(element);
    // The size as the device resolves it, unrounded, so that the text keeps its proportions to the
    // box on every device.
    QFont font = UnhintedFont(element, 1);
    const double pixels = mapping.ToDevice(axVertical, fit.points, muPoint);
    font.setPointSizeF(std::max(0.1, pixels * 72 / painter.device()->logicalDpiY()));
    painter.setFont(font);
    // A turned text is not clipped by the Windows version's drawing; a shrinking one keeps to its box.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    DrawElementTextInFont(painter, element, rect, &fit.lines);
    painter.restore();
}
