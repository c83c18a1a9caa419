#pragma once

#include "catalogue/SheetLayout.h"

#include <QPoint>
#include <QRect>
#include <QString>

class QFont;
class QPainter;
class TTextElement;
struct TDeviceMapping;

// Drawing of element texts, shared by printing, previews and the editor's element controls, so
// that the editor shows what will be printed. The elements' own Draw uses these.

// Text layout of the files' Windows origin: word break, tabs expanded, "&" as a plain character.
// The lines keep their breaks and wrap at the rectangle's width, and the block lies at the top,
// in the middle or at the bottom of the rectangle as `layout` (a TTextLayout) says. With
// `singleLine` line breaks do not break and the one line stays at the top whatever the layout:
// how the Windows version prints a text laid out in the centre or at the bottom.
enum TTextAlignmentFlag { tfLeft = 0, tfRight = 1, tfCenter = 2 };
void DrawFormattedText(QPainter &painter, const QRect &rect, const QString &text, int alignment, int layout,
                       bool singleLine);
// How a text breaks into lines: at its own line breaks and between words at the rectangle's width
// (a word longer than a line runs out of it), at its own line breaks only, or not at all.
enum class TTextBreaks { Words, OwnLines, OneLine };
void DrawFormattedText(QPainter &painter, const QRect &rect, const QString &text, int alignment, int layout,
                       TTextBreaks breaks);
// What DrawFormattedText gives Qt: the text, with line breaks as the painter takes them, and the flags.
QString FormattedText(const QString &text, TTextBreaks breaks);
int FormattedTextFlags(int alignment, int layout, TTextBreaks breaks);
// The one line a rotated text is drawn as.
QString RotatedLine(const QString &text);

// The start point of a rotated one-line text, relative to its rectangle's top-left corner, for a
// line w pixels long and h pixels high; the rotated line then lies below and right of the corner.
QPoint RotatedTextOrigin(int angle, double w, double h);

// One line of text rotated counter-clockwise by `angle` degrees, starting near the rectangle's
// top-left corner, in the painter's current font and pen.
void DrawRotatedText(QPainter &painter, const QRect &rect, int angle, const QString &text);

// The font of a text element for a destination: its face, styles and a character height (without
// internal leading) of `pixelHeight` device pixels.
QFont ElementFont(const TTextElement &element, int pixelHeight);

// Sets font, pen and background of the painter and draws the element's text into `rect`, placed
// as the element's pattern places texts (TPattern::PlacesTextByLayout).
void DrawElementText(QPainter &painter, const TTextElement &element, const QRect &rect, int pixelHeight);
// The same in the painter's font; with `lines`, those lines (the element's text as it was broken
// where it fits, see TextFitting) in place of the element's text.
void DrawElementTextInFont(QPainter &painter, const TTextElement &element, const QRect &rect,
                           const QString *lines = nullptr);
// Whether the element's text is drawn as one line at the top whatever its line breaks and layout.
bool DrawsSingleLine(const TTextElement &element);

// How far inside a copy's edge its contents are safe from a cut or a label's rounded corner.
constexpr double kSafeMarginMm = 1.5;

// The outline of a cell of this shape in `box` (device units), in the painter's pen: a rectangle
// with the outline's corners rounded, a circle or an ellipse, or a CD's disc with its hole (a disc
// wider than the box, a card-sized CD, cut to the box). `perMm`: the device units of a millimetre
// across and down, for the corners and the hole. Shared by the editor's guide and the pictures of
// sheets, so that a cell has one shape wherever it is drawn.
void DrawCellShape(QPainter &painter, const QRectF &box, const TCellOutline &outline, QPointF perMm,
                   bool withHole = true);

// The guide of a copy whose paper has no pre-printed picture, for the screen only (the editor,
// previews), never for a printer or a file: the copy's outline, and lighter and dashed, its safe
// margin. `copy` is the copy's rectangle in device pixels; `outline` the shape the paper's cells
// are cut to (a round label, a CD with its hole, rounded corners).
void DrawCopyGuide(QPainter &painter, const QRect &copy, const TDeviceMapping &mapping,
                   const TCellOutline &outline = {});
