#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QString>

// The decoders behind the picture loader, one per kind of file. Each takes the whole file in
// memory and gives the picture, or no picture and a short reason. None of them trusts the bytes:
// a damaged file gives a failure, never a crash or an exit.
namespace PictureDecoders {

struct TDecoded {
    TPictureRef picture;
    QString error;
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

// The largest raster a decoder allocates, in bytes: the same bound Qt's readers apply, so that a
// header claiming a giant picture fails instead of exhausting memory.
qint64 MaxRasterBytes();

}  // namespace PictureDecoders
