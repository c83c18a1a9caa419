/*
 * Checks that the colour glyphs paint a given colour into a 16 by 16 image: the swatch with a
 * black edge around a filled middle, the text glyph somewhere on it.
 */
#include "ui/common/ColorGlyphs.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(ColorGlyphs, SwatchAndTextShowTheColour) {
    QImage swatch(16, 16, QImage::Format_RGB32);
    MakeColorSwatchGlyph(swatch, 0x0000FF);  // red as 0x00BBGGRR
    EXPECT_EQ(swatch.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(swatch.pixelColor(15, 15), QColor(Qt::black));
    EXPECT_EQ(swatch.pixelColor(8, 8), QColor(Qt::red));
    QImage text(16, 16, QImage::Format_RGB32);
    MakeTextColorGlyph(text, 0xFF0000);  // blue
    bool hasBlue = false;
    // The text glyph's shape isn't pinned down, so any strongly blue pixel anywhere passes.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) hasBlue |= text.pixelColor(x, y).blue() > 200 && text.pixelColor(x, y).red() < 60;
    EXPECT_TRUE(hasBlue);
}

}  // namespace
