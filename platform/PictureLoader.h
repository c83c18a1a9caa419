#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// Loads the picture files of graphic elements and product backgrounds. The decoder is chosen by
// the file name's extension, in any letter case:
//
//   .bmp                 Qt's BMP reader            (IsBitmap(): white shows as transparent)
//   .ico                 Qt's icon reader           (the largest picture in the file)
//   .jpg .jpeg .jpe      libjpeg
//   .png                 Qt's PNG reader
//   .svg                 Qt's SVG renderer
//   .wmf                 libwmf, converted to SVG
//   .emf                 libemf2svg, converted to SVG
//   .pdf                 Qt PDF: one page, kept as PDF and rendered at the size it is drawn at
//
// A PDF file's page other than the first is named by a suffix on the file name, "#page=" and the
// page's number from 1: "/home/me/papers/diplomas.pdf#page=3". Without it the first page is meant.
//
// Any other extension, and content that the extension's decoder does not take, is a wrong format;
// a file's content never picks another decoder than its extension does.
//
// Decoded pictures are cached by file (absolute path, modification time and size), so a picture
// shown in many elements or printed in many copies is decoded once. The cache is bounded by the
// memory its pictures take and drops the least recently used first; a dropped picture lives on
// as long as someone holds it. Loading may happen from any thread.
namespace PictureLoader {

struct TLoadResult {
    // NotAFile: the name is of a folder, a FIFO, a device or the like, which is never opened.
    // TooLarge: the picture's pixels would take more memory than a decoder allocates.
    enum Status { Ok, FileMissing, NotAFile, TooLarge, WrongFormat };

    TPictureRef picture;  // set exactly when status is Ok
    Status status = WrongFormat;
    QString error;  // a short technical reason for logs; the user is shown the language string
    QSize pixels;   // with TooLarge: the width and height the file gives
};

// Loads the file, from the cache when it has not changed since. An empty name, or a name of a file
// that does not exist, is FileMissing.
TLoadResult Load(const QString &fileName);

// Decodes file content in memory as the extension of `fileName` says (the file itself is not
// read, and the cache is not used).
TLoadResult Decode(const QByteArray &content, const QString &fileName);

// The name of page `page` (from 1) of a PDF file: the file itself for the first page, else with the
// "#page=" suffix.
QString PdfPageName(const QString &file, int page);
// The file a picture's name means, without a page suffix; `page`, when given, gets the page's
// number (1 when none is named).
QString FileOfPictureName(const QString &name, int *page = nullptr);

// True when the extension of `fileName` is one the loader decodes.
bool IsSupportedExtension(const QString &fileName);

// The built-in picture shown by a graphic element without a file: 300 x 300 pixels in exactly two
// colours, a crossed-out frame around a small landscape symbol. The same object every call.
TPictureRef NoFilePicture();

// A bound on the pixels decoded while it lives, over all pictures and threads: a print run puts
// one in force for its pages, so that pictures whose few bytes unpack into giant rasters cannot
// take minutes and gigabytes to print a sheet. Pictures found in the cache cost nothing; one that
// would go over what is left is TooLarge. Budgets nest: the one before is back when this one ends.
class TDecodeBudget {
public:
    explicit TDecodeBudget(qint64 pixels);
    ~TDecodeBudget();
    TDecodeBudget(const TDecodeBudget &) = delete;
    TDecodeBudget &operator=(const TDecodeBudget &) = delete;

private:
    qint64 previous_;
};

// The budget of a run onto pages of `pagePixels` device pixels: three pages' worth, since no page
// shows more of its pictures than its own pixels, with room for a few of them printed small; and
// never less than a sheet of A3 at 600 dpi, so that any background or picture the decoders take
// prints on any printer, also into a page picture of low resolution.
qint64 RunDecodeBudget(QSize pagePixels);

// The cache's bound in bytes of decoded pictures; unless set, room for the largest picture the
// decoders make (PictureDecoders::MaxRasterBytes), so that a print run decodes a background of a
// whole sheet at printer resolution once. Lowering it drops pictures
// at once until the cache fits.
void SetCacheLimit(qint64 bytes);
qint64 CacheLimit();
// Bytes the cached pictures take now.
qint64 CachedBytes();
void ClearCache();

}  // namespace PictureLoader
