#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QXmlStreamAttributes>

#include <functional>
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
// An SVG file; `folder` is where its references to picture files are looked for (see
// SelfContainedSvg).
TDecoded DecodeSvg(const QByteArray &data, const QString &folder);

// The SVG with every picture it shows inside it, ready for Qt's renderer, which would otherwise open
// any file an <image> names, a FIFO or a device included, and wait on it for ever. A picture file
// named absolutely or relative to `folder` (none when empty) is taken in when it is a plain file of
// at most kMaxReferencedFileBytes; a picture of its own or from a file is kept only when it is a
// PNG, JPEG, BMP or GIF (another SVG would be drawn by Qt with its own references unchecked) whose
// size Admit takes. What is not kept loses its reference, and its <image> then
// draws nothing. The text comes back unchanged when there is nothing to take in or drop; a text
// that is not well-formed XML gives an empty result.
QByteArray SelfContainedSvg(const QByteArray &svg, const QString &folder);
constexpr qint64 kMaxReferencedFileBytes = qint64(32) * 1024 * 1024;

// Called for each element of an SVG in order: at its start with its attributes, which it may
// change (returning whether it did), and at its end with none (its return is not used).
using TSvgEdit = std::function<bool(QStringView element, QXmlStreamAttributes *attributes)>;
// The SVG with its elements' attributes as `edit` leaves them, read as Qt's renderer reads it; the
// text itself when nothing changed, and an empty result for a text that is not well-formed XML.
QByteArray RewriteSvg(const QByteArray &svg, const TSvgEdit &edit);
// Windows metafile, with or without the placeable header, turned into SVG.
TDecoded DecodeWmf(const QByteArray &data);
// Enhanced metafile, turned into SVG.
TDecoded DecodeEmf(const QByteArray &data);
// Page `page` (from 1) of a PDF file, kept as PDF and rendered when drawn (TPdfPage).
TDecoded DecodePdf(const QByteArray &data, int page);

// The largest raster a decoder makes, in bytes, at 4 bytes a pixel: a picture with more pixels is
// refused as too large, so that a header claiming a giant picture fails instead of exhausting memory.
// Room for a sheet of A3 at 600 dpi (7016 x 9921 pixels, some 278 MB) with some to spare, since
// backgrounds and pictures of a whole sheet are scanned or drawn at printer resolution.
qint64 MaxRasterBytes();
// Whether a picture of this size would take more than MaxRasterBytes().
bool IsTooLarge(qint64 width, qint64 height);
// Whether a decoder may go on to decode a picture of this size: it is not IsTooLarge, and its
// pixels fit in what is left of the decode budget in force, which they are then taken from.
// Decoders ask it once per picture, after reading the size and before decoding any pixel.
bool Admit(qint64 width, qint64 height);
// Puts a decode budget of `pixels` in force (none when negative) and returns the one before.
qint64 ExchangeDecodeBudget(qint64 pixels);
// The failure of a picture refused for its size; `kind` starts the reason ("jpeg").
TDecoded TooLargeFailure(const char *kind, QSize size);

}  // namespace PictureDecoders
