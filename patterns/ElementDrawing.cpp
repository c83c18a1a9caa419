/*
 * Turns elements into painter calls for screens, previews, printers and PDF files. DrawAt maps the
 * element's millimetre rectangle to device pixels (GetDeviceRect) and calls the kind's Draw. A
 * text fills its background, then goes to the fitting code or to DrawElementText. That sets the
 * font (ElementFont) and hands over to DrawElementTextInFont, which picks the rotated one-line
 * path or the formatted block path. The formatted path converts file line breaks, builds Qt flags
 * from alignment, layout and breaking mode, and clips to the rectangle. DrawCellShape and
 * DrawCopyGuide outline a copy's cell and its safe margin.
 */
#include "patterns/ElementDrawing.h"

#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/TextFitting.h"
#include "platform/Picture.h"
#include "platform/Units.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Element colours are stored as colour references and converted before Qt sees them.
QColor ColorOf(uint32_t colorRef) { return QColor::fromRgb(ColorRefToRgb(colorRef)); }

// Line breaks of the files are CR LF; the painter breaks at LF.
QString PaintableText(const QString &text) {
    QString t = text;
    // CR LF must go first. Replacing lone CRs first would turn "a\r\nb" into "a\n\nb", an extra
    // blank line; in this order "a\r\nb\rc" becomes "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Truncates toward zero, so -2.7 gives -2, not -3.
int Truncate(double v) { return static_cast<int>(std::trunc(v)); }

double SinDeg(double a) { return std::sin(a * M_PI / 180.0); }
double CosDeg(double a) { return std::cos(a * M_PI / 180.0); }

}  // namespace

QString FormattedText(const QString &text, TTextBreaks breaks) {
    QString shown = PaintableText(text);
    // One line: line breaks do not break it.
    if (breaks == TTextBreaks::OneLine) shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

// Worked example: right alignment, bottom layout, Words gives TextExpandTabs | AlignRight |
// TextWordWrap | AlignBottom. OneLine ignores `layout` and always uses AlignTop.
int FormattedTextFlags(int alignment, int layout, TTextBreaks breaks) {
    int flags = Qt::TextExpandTabs;
    flags |= alignment == tfRight ? Qt::AlignRight : alignment == tfCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    if (breaks == TTextBreaks::OneLine) {
        // The layout does not move one line.
        flags |= Qt::AlignTop | Qt::TextSingleLine;
    } else {
        // A block taller than the rectangle is cut off below when at the top, above when at the
        // bottom, on both sides when centred.
        if (breaks == TTextBreaks::Words) flags |= Qt::TextWordWrap;
        flags |= layout == tlCenter ? Qt::AlignVCenter : layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    }
    return flags;
}

// The bool form maps false to Words (wrapping at word ends) and true to OneLine.
void DrawFormattedText(QPainter &painter, const QRect &rect, const QString &text, int alignment, int layout,
                       bool singleLine) {
    DrawFormattedText(painter, rect, text, alignment, layout, singleLine ? TTextBreaks::OneLine : TTextBreaks::Words);
}

void DrawFormattedText(QPainter &painter, const QRect &rect, const QString &text, int alignment, int layout,
                       TTextBreaks breaks) {
    painter.save();
    // IntersectClip keeps any clip the caller set. save/restore drops this clip afterwards, and
    // text beyond the rectangle is not drawn.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(rect, FormattedTextFlags(alignment, layout, breaks), FormattedText(text, breaks));
    painter.restore();
}

// Gives the offset from the rectangle's top-left corner to the line cell's top-left corner, so the
// line rotated counter-clockwise starts inside the rectangle. With w = 100 and h = 20, 90° gives
// (0, 100), and the line then runs upward from there. 180° gives (100, 20), and the upside-down
// line ends at the left. Negative angles are first moved up by 360; above 360 the origin is (0,
// 0).
QPoint RotatedTextOrigin(int angle, double w, double h) {
    double a = angle;
    if (a < 0) a += 360;
    if (a <= 90) return QPoint(0, Truncate(SinDeg(a) * w));
    if (a <= 180) return QPoint(Truncate(-CosDeg(a) * w), Truncate(SinDeg(a) * w + CosDeg(180 - a) * h));
    if (a <= 270) return QPoint(Truncate(-CosDeg(a) * w + SinDeg(a - 180) * h), Truncate(SinDeg(270 - a) * h));
    if (a <= 360) return QPoint(Truncate(SinDeg(360 - a) * h), 0);
    return QPoint(0, 0);
}

// A rotated text is always one line: its line breaks become spaces.
QString RotatedLine(const QString &text) { return FormattedText(text, TTextBreaks::OneLine); }

void DrawRotatedText(QPainter &painter, const QRect &rect, int angle, const QString &text) {
    const QString line = RotatedLine(text);
    // Metrics taken on the painter's device measure in that device's pixels, so a printer's origin
    // matches its own resolution.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double w = metrics.horizontalAdvance(line);
    const double h = metrics.ascent() + metrics.descent();
    const QPoint origin = RotatedTextOrigin(angle, w, h);
    painter.save();
    // Translating first makes the rotation turn about the line's start. The rotation is negative
    // because Qt turns clockwise when y points down.
    painter.translate(rect.left() + origin.x(), rect.top() + origin.y());
    painter.rotate(-angle);  // counter-clockwise on the page
    // The start point is the top-left corner of the line's cell.
    painter.drawText(QPointF(0, metrics.ascent()), line);
    painter.restore();
}

QFont ElementFont(const TTextElement &element, int pixelHeight) {
    // An empty font name falls back to DefaultFontName.
    QFont font(element.FontName().isEmpty() ? TTextElement::DefaultFontName() : element.FontName());
    // At least one pixel, so a size that rounds to 0 or less at a small zoom still gives a usable
    // font.
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(element.FontStyles() & fsBold);
    font.setItalic(element.FontStyles() & fsItalic);
    font.setUnderline(element.FontStyles() & fsUnderline);
    font.setKerning(false);
    return font;
}

void DrawElementText(QPainter &painter, const TTextElement &element, const QRect &rect, int pixelHeight) {
    painter.setFont(ElementFont(element, pixelHeight));
    DrawElementTextInFont(painter, element, rect);
}

bool DrawsSingleLine(const TTextElement &element) {
    // Designs from before the placement by layout were tuned on paper with their centred and
    // bottom texts as one line at the top; they keep that until their owner changes it.
    return !element.Pattern()->PlacesTextByLayout() && element.Layout() != tlTop;
}

// `lines`, when given, holds text already broken into lines (as the fitting code passes). It keeps
// those breaks without wrapping (OwnLines), unless the text draws as one line. Without it, Text()
// wraps at words. A rotated text always draws Text() as one line and ignores `lines`.
void DrawElementTextInFont(QPainter &painter, const TTextElement &element, const QRect &rect, const QString *lines) {
    painter.setPen(ColorOf(element.TextColor()));
    // Transparent background mode keeps drawText from filling behind the glyphs; Draw fills the
    // background itself.
    painter.setBackgroundMode(Qt::TransparentMode);
    if (element.Angle() != 0) {
        DrawRotatedText(painter, rect, element.Angle(), element.Text());
        return;
    }
    const bool singleLine = DrawsSingleLine(element);
    if (lines)
        DrawFormattedText(painter, rect, *lines, element.Alignment(), element.Layout(),
                          singleLine ? TTextBreaks::OneLine : TTextBreaks::OwnLines);
    else
        DrawFormattedText(painter, rect, element.Text(), element.Alignment(), element.Layout(), singleLine);
}

// `perMm` holds device units per millimetre on each axis, so radii and hole diameters given in
// millimetres scale separately horizontally and vertically.
void DrawCellShape(QPainter &painter, const QRectF &box, const TCellOutline &outline, QPointF perMm, bool withHole) {
    switch (outline.Shape) {
    case TCellShape::Rectangle: {
        const double rx = outline.CornerRadius * perMm.x(), ry = outline.CornerRadius * perMm.y();
        // A corner is rounded only when both radii are positive.
        if (rx > 0 && ry > 0)
            painter.drawRoundedRect(box, rx, ry);
        else
            painter.drawRect(box);
        break;
    }
    case TCellShape::Round:
    case TCellShape::Ellipse: painter.drawEllipse(box); break;
    case TCellShape::Cd: {
        // A square box gets a plain circle. Otherwise a disc as wide as the longer side is centred
        // and cut to the box: a 40 x 30 box shows a 40 disc with 5 cut off at the top and the
        // bottom.
        if (box.width() == box.height()) {
            painter.drawEllipse(box);
        } else {
            const double diameter = std::max(box.width(), box.height());
            QPainterPath disc;
            disc.addEllipse(QRectF(box.center() - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter)));
            QPainterPath cell;
            cell.addRect(box);
            painter.drawPath(disc.intersected(cell));
        }
        if (withHole && outline.HoleDiameter > 0)
            painter.drawEllipse(box.center(), outline.HoleDiameter * perMm.x() / 2,
                                outline.HoleDiameter * perMm.y() / 2);
        break;
    }
    }
}

void DrawCopyGuide(QPainter &painter, const QRect &copy, const TDeviceMapping &mapping, const TCellOutline &outline) {
    // Boxes under two pixels on either side draw nothing.
    if (copy.width() < 2 || copy.height() < 2) return;
    painter.save();
    const bool curved = outline.Shape != TCellShape::Rectangle || outline.CornerRadius > 0;
    // Antialiasing only for curved outlines, so straight rectangles stay on whole pixels; the
    // outer outline decides it for the safe line too.
    painter.setRenderHint(QPainter::Antialiasing, curved);
    painter.setBrush(Qt::NoBrush);
    const QPointF perMm(mapping.ToDevice(axHorizontal, 1.0), mapping.ToDevice(axVertical, 1.0));
    // Pixel-wide lines on the pixels just inside the rectangles, whatever the zoom.
    const auto inside = [](const QRect &r) { return QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5); };
    // A pen width of 0 is Qt's cosmetic one-pixel pen, the same width at any zoom or printer
    // scale.
    painter.setPen(QPen(QColor(150, 150, 150), 0));
    DrawCellShape(painter, inside(copy), outline, perMm);
    // The safe margin, lighter and dashed, keeps the shape, its corners as much less round.
    const int dx = RoundHalfEven(mapping.ToDevice(axHorizontal, kSafeMarginMm));
    const int dy = RoundHalfEven(mapping.ToDevice(axVertical, kSafeMarginMm));
    const QRect safe = copy.adjusted(dx, dy, -dx, -dy);
    if (safe.width() >= 2 && safe.height() >= 2) {
        painter.setPen(QPen(QColor(195, 195, 195), 0, Qt::DashLine));
        TCellOutline safeOutline = outline;
        // Corners shrink by the margin, and a radius smaller than the margin gives square corners.
        // The safe outline is drawn without the hole.
        safeOutline.CornerRadius = std::max(0.0, outline.CornerRadius - kSafeMarginMm);
        DrawCellShape(painter, inside(safe), safeOutline, perMm, false);
    }
    painter.restore();
}

// The edges are mapped from absolute millimetres (copy position plus the element's offset) and
// rounded only after all four are known.
QRect TElement::GetDeviceRect(const TDeviceMapping &mapping, QPointF position) const {
    TSingleRect r;
    r.Left = static_cast<float>(mapping.DeviceX(position.x() + left_));
    r.Top = static_cast<float>(mapping.DeviceY(position.y() + top_));
    r.Right = static_cast<float>(mapping.DeviceX(position.x() + width_ + left_));
    r.Bottom = static_cast<float>(mapping.DeviceY(position.y() + height_ + top_));
    return RoundSingleRect(r);
}

void TElement::DrawAt(QPainter &painter, const TDeviceMapping &mapping, QPointF position) const {
    Draw(painter, GetDeviceRect(mapping, position), mapping);
}

void TTextElement::Draw(QPainter &painter, const QRect &rect, const TDeviceMapping &mapping) const {
    // A white background counts as transparent and is never painted, so the element's rectangle
    // shows what lies below.
    if (!Transparent()) painter.fillRect(rect, ColorOf(textBColor_));
    // The fitting code works out its own size from the mapping, so FontSize is not used here.
    if (shrinkToFit_) {
        DrawFittedText(painter, *this, rect, mapping);
        return;
    }
    // The point size is mapped to device pixels vertically and rounded half to even.
    const int pixelHeight = RoundHalfEven(mapping.ToDevice(axVertical, fontSize_, muPoint));
    DrawElementText(painter, *this, rect, pixelHeight);
}

void TGraphElement::Draw(QPainter &painter, const QRect &rect, const TDeviceMapping &) const {
    // Printed pictures always fill their element's rectangle.
    Picture()->Draw(painter, QRectF(rect));
}
