/*
 * Paints the 16 x 16 glyphs of the colour buttons into RGB16 images. The text glyph is a bold "T"
 * on the button face colour; the swatch is a colour square inside a black one-pixel border.
 * Colours in the files' format are turned into RGB by ColorRefToRgb before painting.
 */
#include "ui/common/ColorGlyphs.h"

#include "platform/Units.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace {
void MakeGlyphSurface(QImage &bitmap) {
    // A null image becomes 16 x 16. Otherwise the size is kept, but an image in any other format
    // is replaced and its contents are lost; painting only ever covers the top-left 16 x 16.
    const QSize size = bitmap.isNull() ? QSize(16, 16) : bitmap.size();
    if (bitmap.format() != QImage::Format_RGB16) bitmap = QImage(size, QImage::Format_RGB16);
}
}  // namespace

void MakeTextColorGlyph(QImage &bitmap, uint32_t color) {
    MakeGlyphSurface(bitmap);
    QPainter p(&bitmap);
    // Without an application object no palette can be read, so light gray stands in for the button
    // face.
    const QColor face = QApplication::instance() ? QApplication::palette().color(QPalette::Button)
                                                 : QColor(Qt::lightGray);
    p.fillRect(QRect(0, 0, 16, 16), face);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor::fromRgb(ColorRefToRgb(color)));
    // The 3-pixel left offset places the bold letter within the square.
    p.drawText(QRect(3, 0, 16, 16), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("T"));
}

void MakeColorSwatchGlyph(QImage &bitmap, uint32_t color) {
    MakeGlyphSurface(bitmap);
    QPainter p(&bitmap);
    p.fillRect(QRect(0, 0, 16, 16), Qt::black);
    // Black fills the square first; the 14 x 14 inner fill leaves a one-pixel black border.
    p.fillRect(QRect(1, 1, 14, 14), QColor::fromRgb(ColorRefToRgb(color)));
}

QIcon ColorGlyphIcon(bool text, uint32_t color) {
    // The image is created in RGB16 already, so MakeGlyphSurface keeps it as it is.
    QImage image(16, 16, QImage::Format_RGB16);
    if (text)
        MakeTextColorGlyph(image, color);
    else
        MakeColorSwatchGlyph(image, color);
    return QIcon(QPixmap::fromImage(image));
}
