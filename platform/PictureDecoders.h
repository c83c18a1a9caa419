#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <utility>

// The decoders behind the picture loader, one per kind of file. Each takes the whole file in
// memory and gives the picture, or no picture and a short reason. None of them trusts the bytes:
// a damaged file gives a failure, never a crash or an exit.
namespace PictureDecoders {

struct TDecoded {
    TDecoded() = default;
    TDecoded(TPictureRef decoded, QString reason, QSize refusedSize = QSize())
        : picture(std::move(decoded)), error(std::move(reason)), tooLarge(refusedSize) {}

    TPictureRef picture;
    QString error;
    QSize tooLarge;  // set when the picture is refused for its size: the width and height it has
};

// BMP and PNG through Qt's own readers; `qtFormat` is the reader's name ("bmp", "png").
TDecoded DecodeWithQt(const QByteArray &data, const char *qtFormat, TPictureFormat format);
// An icon file; of several sizes in one file the largest is taken.
TDecoded DecodeIcon(const QByteArray &data);
TDecoded DecodeJpeg(const QByteArray &data);
TDecoded DecodeSvg(const QByteArray &data);
// Windows metafile, with or without the placeable header, turned into SVG.
TDecoded DecodeWmf(const QByteArray &data);
// Enhanced metafile, turned into SVG.
TDecoded DecodeEmf(const QByteArray &data);

// The largest raster a decoder makes, in bytes, at 4 bytes a pixel: a picture with more pixels is
// refused as too large, so that a header claiming a giant picture fails instead of exhausting memory.
// Room for a sheet of A3 at 600 dpi (7016 x 9921 pixels, some 278 MB) with some to spare, since
// backgrounds and pictures of a whole sheet are scanned or drawn at printer resolution.
qint64 MaxRasterBytes();
// Whether a picture of this size would take more than MaxRasterBytes().
bool IsTooLarge(qint64 width, qint64 height);
// The failure of a picture refused for its size; `kind` starts the reason ("jpeg").
TDecoded TooLargeFailure(const char *kind, QSize size);

}  // namespace PictureDecoders
