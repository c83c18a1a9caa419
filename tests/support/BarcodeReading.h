#pragma once

// Reading drawn barcodes back with ZXing, a decoder independent of the encoder the program uses.
// Only test programs that link ZXing::ZXing include this header.

#include <QImage>
#include <QString>

// The decoder's texts as UTF-8 (its older wide-string interface is the default in this version).
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

namespace TestSupport {

struct TReadBarcode {
    bool found = false;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
    QString text;
    QString errorLevel;  // as the decoder names it ("M" for a QR code, "5" for PDF417)
};

// The one barcode in `image`, looked for in every format and orientation.
inline TReadBarcode ReadBarcode(const QImage &image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setTryHarder(true).setTryRotate(true));
    TReadBarcode read;
    read.found = result.isValid();
    read.format = result.format();
    read.text = QString::fromStdString(result.text());
    read.errorLevel = QString::fromStdString(result.ecLevel());
    return read;
}

}  // namespace TestSupport
