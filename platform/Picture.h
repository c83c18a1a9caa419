#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <map>
#include <memory>
#include <mutex>

class QPainter;
class QSvgRenderer;
class TPdfPage;

// What a picture was decoded from. Bitmap is a BMP file: the editor shows white as transparent
// in bitmaps only. Placeholder is the built-in "no file" picture. Pdf is a page of a PDF file.
enum class TPictureFormat { Bitmap, Icon, Jpeg, Png, Svg, Wmf, Emf, Pdf, Placeholder };

// A decoded picture of a graphic element or a product background. It never changes once made and
// is handed around as std::shared_ptr<const TPicture>, so one decoded file serves every copy of
// every element that shows it, on screen and in a print run.
//
// A picture is either a raster (a QImage in a format the raster and PDF engines take as it is:
// RGB32, or premultiplied ARGB32 when it has transparency) or a vector drawing held as SVG and
// played through Qt's SVG renderer (SVG files, and Windows metafiles converted to SVG), or a page
// of a PDF file, rendered at the size it is drawn at.
class TPicture {
public:
    // A raster picture. The image is converted once to the format that draws without conversion.
    // Returns null for a null image.
    static std::shared_ptr<const TPicture> FromImage(const QImage &image, TPictureFormat format);
    // A vector picture from SVG text. `naturalSize` is the size in pixels that Size() reports;
    // an empty one takes the SVG's own size. Returns null when the SVG does not parse or has no
    // size. Pictures the SVG names by file are looked for in `folder` (none when empty), and only
    // plain files of picture formats are taken (PictureDecoders::SelfContainedSvg).
    static std::shared_ptr<const TPicture> FromSvg(const QByteArray &svg, QSizeF naturalSize, TPictureFormat format,
                                                   const QString &folder = QString());

    // A page of a PDF file. Size() is the page's size at 96 pixels per inch; drawing renders the
    // page at the pixels the target covers on the device. Null for a null page.
    static std::shared_ptr<const TPicture> FromPdf(std::unique_ptr<TPdfPage> page);

    ~TPicture();
    TPicture(const TPicture &) = delete;
    TPicture &operator=(const TPicture &) = delete;

    TPictureFormat Format() const { return format_; }
    // Natural size in pixels: the raster's size, or for vector pictures the frame of the drawing
    // at 96 pixels per inch.
    QSizeF Size() const { return size_; }
    bool IsVector() const { return renderer_ != nullptr; }
    bool IsPdf() const { return pdf_ != nullptr; }
    // True for pictures from BMP files, whose white the editor shows as transparent.
    bool IsBitmap() const { return format_ == TPictureFormat::Bitmap; }

    // The raster; a null image for vector pictures and PDF pages. Always the same object, so its cacheKey()
    // stays the same for the picture's whole life.
    const QImage &Image() const { return image_; }
    // The SVG text of a vector picture; empty for rasters.
    const QByteArray &SvgData() const { return svg_; }

    // Draws the whole picture stretched over `target`. A raster is passed to the painter as the
    // very same QImage each time: the PDF writer keys the pictures it embeds by cacheKey(), so a
    // picture printed in a hundred copies is stored in the document once. A PDF stores a JPEG
    // picture as JPEG again and every other one losslessly (Flate).
    //
    // A raster with more than twice the pixels the target covers on the device, across and down,
    // is drawn from a copy halved as often as that stays true (made once per number of halvings
    // and kept): the device cannot show more, and a printer or PDF would otherwise take in, and
    // compress, every pixel of a picture of a whole wall for a box of a few centimetres.
    //
    // A PDF page is rendered at the pixels the target covers on the device (at most the largest
    // raster the decoders make), so that it is as sharp in a print as on the screen.
    void Draw(QPainter &painter, const QRectF &target) const;

    // The picture as pixels of the given size (the natural size, rounded, when `size` is empty;
    // for a vector picture no larger than the decoders' largest raster). A raster of its own size
    // is returned as it is; a vector picture is drawn onto transparent pixels, a PDF page onto
    // white ones.
    QImage ToImage(QSize size = QSize()) const;

    // The raster with every pure white pixel made fully transparent, worked out on first use and
    // kept. For vector pictures: ToImage() of the natural size with the same treatment.
    const QImage &WhiteAsTransparentImage() const;

    // What the picture takes in memory, roughly; the loader's cache is bounded by the sum.
    qint64 MemoryCost() const;

private:
    TPicture() = default;
    // Draw without the choice of how a PDF stores the pixels.
    void DrawPixels(QPainter &painter, const QRectF &target) const;
    // The size in device pixels that `target` covers under the painter.
    static QSizeF DeviceSize(const QPainter &painter, const QRectF &target);
    // The raster, or its kept copy halved `halvings` times.
    const QImage &Reduced(int halvings) const;

    TPictureFormat format_ = TPictureFormat::Png;
    QSizeF size_;
    QImage image_;
    QByteArray svg_;
    std::unique_ptr<QSvgRenderer> renderer_;
    std::unique_ptr<TPdfPage> pdf_;
    // QSvgRenderer keeps playing state in the document it renders, so two painters must not use
    // one renderer at the same time.
    mutable std::mutex renderMutex_;
    mutable std::once_flag whiteOnce_;
    mutable QImage whiteAsTransparent_;
    mutable std::mutex reducedMutex_;
    mutable std::map<int, QImage> reduced_;  // by number of halvings; a node never moves
};

using TPictureRef = std::shared_ptr<const TPicture>;

// A copy of `image` in premultiplied ARGB32 in which every opaque pure white pixel is fully
// transparent; every other pixel keeps its colour and opacity.
QImage WhiteAsTransparent(const QImage &image);
