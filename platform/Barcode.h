#pragma once

#include "platform/BarcodeSymbologies.h"

#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

class QPainter;
struct TBarcodeLayout;

struct TBarcodeOptions {
    TSymbology symbology = TSymbology::QrCode;
    int errorLevel = 0;      // 0: the symbology's default; else 1..SymbologyInfo(symbology).errorLevels
    bool showText = true;    // the human-readable text under a linear code
    bool quietZones = true;  // the empty margins scanners need, inside the box
    QRgb foreground = 0xFF000000, background = 0xFFFFFFFF;  // background alpha 0: transparent
    bool operator==(const TBarcodeOptions &) const = default;
};

// Why data could not be encoded. WrongLength is a fixed-length number (EAN, UPC, ITF-14) with too
// few or too many digits; TooLong is more data than the symbology can hold.
enum class TBarcodeError : uint8_t {
    None,
    Empty,
    InvalidCharacters,
    WrongLength,
    WrongCheckDigit,
    TooLong,
    InvalidGs1,
    Other
};

// One encoded symbol: immutable, cheap to copy (the copies share one layout), safe to draw from
// several threads at once. A default-made barcode is the barcode of no data (Empty).
//
// The layout is libzint's vector output: rectangles and texts in modules (the width of the
// narrowest bar), which Draw scales onto the device. Nothing is ever drawn as a raster image, so a
// PDF keeps the bars as vectors and the text as text.
class TBarcode {
public:
    TBarcode() = default;
    static TBarcode Encode(const QString &data, const TBarcodeOptions &options);

    bool Valid() const { return Error() == TBarcodeError::None; }
    TBarcodeError Error() const;
    // libzint's own text of the error (English), or ours for a rule checked before it: the detail
    // under the message the window shows for Error().
    QString Detail() const;
    // The text a linear code shows under it, with the check digit worked out (EAN, UPC, ITF-14)
    // and the start and stop characters; empty for a 2-D code.
    QString HumanText() const;
    // The symbol's size in modules, quiet zones and text included; empty when not valid.
    QSizeF Size() const;

    // Draws the symbol into `box` (in the painter's coordinates, which are taken as device pixels),
    // turned by `quarterTurns` x 90 degrees clockwise. The background fills the box; the symbol is
    // scaled uniformly to fit and centred (a 2-D code keeps its proportions), and the bars of a
    // linear code fill the box's height less the text under them, the text taking at most half of
    // it. With `wholePixels`, a module is a whole number of device pixels (the fitting size rounded
    // down, at least 1) and every edge lies on a pixel boundary: bars that are not whole printer
    // dots come out of unequal widths, which scanners misread. Does nothing for an invalid barcode
    // or an empty box.
    void Draw(QPainter &painter, const QRectF &box, int quarterTurns, bool wholePixels) const;

private:
    explicit TBarcode(std::shared_ptr<const TBarcodeLayout> layout) : layout_(std::move(layout)) {}

    std::shared_ptr<const TBarcodeLayout> layout_;
};
