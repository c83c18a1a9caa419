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

#include <algorithm>
#include <cmath>

namespace {

QColor ColorOf(uint32_t colorRef) { return QColor::fromRgb(ColorRefToRgb(colorRef)); }

// Line breaks of the files are CR LF; the painter breaks at LF.
QString PaintableText(const QString &text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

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

void DrawFormattedText(QPainter &painter, const QRect &rect, const QString &text, int alignment, int layout,
                       bool singleLine) {
    DrawFormattedText(painter, rect, text, alignment, layout, singleLine ? TTextBreaks::OneLine : TTextBreaks::Words);
}

void DrawFormattedText(QPainter &painter, const QRect &rect, const QString &text, int alignment, int layout,
                       TTextBreaks breaks) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(rect, FormattedTextFlags(alignment, layout, breaks), FormattedText(text, breaks));
    painter.restore();
}

QPoint RotatedTextOrigin(int angle, double w, double h) {
    double a = angle;
    if (a < 0) a += 360;
    if (a <= 90) return QPoint(0, Truncate(SinDeg(a) * w));
    if (a <= 180) return QPoint(Truncate(-CosDeg(a) * w), Truncate(SinDeg(a) * w + CosDeg(180 - a) * h));
    if (a <= 270) return QPoint(Truncate(-CosDeg(a) * w + SinDeg(a - 180) * h), Truncate(SinDeg(270 - a) * h));
    if (a <= 360) return QPoint(Truncate(SinDeg(360 - a) * h), 0);
    return QPoint(0, 0);
}

QString RotatedLine(const QString &text) { return FormattedText(text, TTextBreaks::OneLine); }

void DrawRotatedText(QPainter &painter, const QRect &rect, int angle, const QString &text) {
    const QString line = RotatedLine(text);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double w = metrics.horizontalAdvance(line);
    const double h = metrics.ascent() + metrics.descent();
    const QPoint origin = RotatedTextOrigin(angle, w, h);
    painter.save();
    painter.translate(rect.left() + origin.x(), rect.top() + origin.y());
    painter.rotate(-angle);  // counter-clockwise on the page
    // The start point is the top-left corner of the line's cell.
    painter.drawText(QPointF(0, metrics.ascent()), line);
    painter.restore();
}

QFont ElementFont(const TTextElement &element, int pixelHeight) {
    QFont font(element.FontName().isEmpty() ? TTextElement::DefaultFontName() : element.FontName());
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

void DrawElementTextInFont(QPainter &painter, const TTextElement &element, const QRect &rect, const QString *lines) {
    painter.setPen(ColorOf(element.TextColor()));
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

namespace {

// One outline of a cell's shape inside `r` (pixel-wide lines on the pixels just inside it); the
// corner radius in device pixels across and down.
void DrawOutline(QPainter &painter, const QRect &r, const TCellOutline &outline, double rx, double ry) {
    const QRectF inside = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (outline.Shape) {
    case TCellShape::Rectangle:
        if (rx >= 1 && ry >= 1)
            painter.drawRoundedRect(inside, rx, ry);
        else
            painter.drawRect(inside);
        break;
    case TCellShape::Round:
    case TCellShape::Ellipse: painter.drawEllipse(inside); break;
    case TCellShape::Cd: {
        // A disc cut to the cell when the cell is narrower than the disc (a card-sized CD).
        const double diameter = std::max(inside.width(), inside.height());
        const QRectF disc(inside.center() - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
        painter.drawEllipse(disc);
        painter.restore();
        break;
    }
    }
}

}  // namespace

void DrawCopyGuide(QPainter &painter, const QRect &copy, const TDeviceMapping &mapping, const TCellOutline &outline) {
    if (copy.width() < 2 || copy.height() < 2) return;
    painter.save();
    const bool curved = outline.Shape != TCellShape::Rectangle || outline.CornerRadius > 0;
    painter.setRenderHint(QPainter::Antialiasing, curved);
    painter.setBrush(Qt::NoBrush);
    const double rx = mapping.ToDevice(axHorizontal, outline.CornerRadius);
    const double ry = mapping.ToDevice(axVertical, outline.CornerRadius);
    painter.setPen(QPen(QColor(150, 150, 150), 0));
    DrawOutline(painter, copy, outline, rx, ry);
    if (outline.Shape == TCellShape::Cd && outline.HoleDiameter > 0) {
        const double hx = mapping.ToDevice(axHorizontal, outline.HoleDiameter);
        const double hy = mapping.ToDevice(axVertical, outline.HoleDiameter);
        painter.drawEllipse(QRectF(copy).center(), hx / 2, hy / 2);
    }
    // The safe margin, lighter and dashed, keeps the shape.
    const int dx = RoundHalfEven(mapping.ToDevice(axHorizontal, kSafeMarginMm));
    const int dy = RoundHalfEven(mapping.ToDevice(axVertical, kSafeMarginMm));
    const QRect safe = copy.adjusted(dx, dy, -dx, -dy);
    if (safe.width() >= 2 && safe.height() >= 2) {
        painter.setPen(QPen(QColor(195, 195, 195), 0, Qt::DashLine));
        DrawOutline(painter, safe, outline, std::max(0.0, rx - dx), std::max(0.0, ry - dy));
    }
    painter.restore();
}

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
    if (!Transparent()) painter.fillRect(rect, ColorOf(textBColor_));
    if (shrinkToFit_) {
        DrawFittedText(painter, *this, rect, mapping);
        return;
    }
    const int pixelHeight = RoundHalfEven(mapping.ToDevice(axVertical, fontSize_, muPoint));
    DrawElementText(painter, *this, rect, pixelHeight);
}

void TGraphElement::Draw(QPainter &painter, const QRect &rect, const TDeviceMapping &) const {
    // Printed pictures always fill their element's rectangle.
    Picture()->Draw(painter, QRectF(rect));
}
