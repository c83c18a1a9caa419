#pragma once

#include <QRect>
#include <QString>

class QPainter;
class TTextElement;
struct TDeviceMapping;

// Texts that shrink to fit their boxes. The size and the lines are chosen once for all devices:
// measured at one fine reference resolution without hinting, against the box in millimetres. Each
// device then draws those lines at that size, so that the editor at any zoom, the previews, the
// printer and a PDF file show the same lines at the same size; a device's own font metrics differ
// a little at small sizes (the screen's by a pixel or two a line), which would otherwise break
// lines elsewhere.

// What a shrinking text is drawn at: the largest size in steps of half a point, from its FontSize
// down to its MinFontSize, at which its shown text fits the box whole (every line, a long word on
// its line too, and a rotated line with its turned corners), and the text broken into the lines it
// has at that size. Below the minimum it is drawn at the minimum and clipped; only then does a word
// too long for a line break inside.
struct TTextFit {
    double points = 0;
    QString lines;  // a text that is not turned, its lines parted by "\n"
};
TTextFit FitText(const TTextElement &element);

// Draws a shrinking text into its device rectangle as FitText says.
void DrawFittedText(QPainter &painter, const TTextElement &element, const QRect &rect, const TDeviceMapping &mapping);
