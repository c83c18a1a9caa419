#pragma once

#include <cstdint>

class QIcon;
class QImage;

// 16 x 16 glyphs of the colour buttons: a "T" in the colour on the button face, and a colour square
// with a black border. Colours are those of the files (0x00BBGGRR).
void MakeTextColorGlyph(QImage &bitmap, uint32_t color);
void MakeColorSwatchGlyph(QImage &bitmap, uint32_t color);
// The colour button's picture as an icon: the "T" glyph with `text`, else the colour square.
QIcon ColorGlyphIcon(bool text, uint32_t color);
