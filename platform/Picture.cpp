#include "platform/Picture.h"

#include "platform/PdfPage.h"
#include "platform/PictureDecoders.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

std::shared_ptr<const TPicture> TPicture::FromImage(const QImage &image, TPictureFormat format) {
    if (image.isNull()) return nullptr;
    std::shared_ptr<TPicture> picture(new TPicture);
    picture->format_ = format;
    // Converted here once, so that neither the screen nor the printer converts per drawing.
    const QImage::Format wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    picture->image_ = image.format() == wanted ? image : image.convertToFormat(wanted);
    if (picture->image_.isNull()) return nullptr;  // out of memory while converting
    picture->size_ = QSizeF(picture->image_.size());
    return picture;
}

std::shared_ptr<const TPicture> TPicture::FromSvg(const QByteArray &svgText, QSizeF naturalSize, TPictureFormat format,
                                                  const QString &folder) {
    const QByteArray svg = PictureDecoders::SelfContainedSvg(svgText, folder);
    if (svg.isEmpty()) return nullptr;
    auto renderer = std::make_unique<QSvgRenderer>(svg);
    if (!renderer->isValid()) return nullptr;
    QSizeF size = naturalSize;
    if (size.isEmpty()) size = QSizeF(renderer->defaultSize());
    if (size.isEmpty()) size = renderer->viewBoxF().size();
    if (size.isEmpty()) return nullptr;
    std::shared_ptr<TPicture> picture(new TPicture);
    picture->format_ = format;
    picture->size_ = size;
    picture->svg_ = svg;
    picture->renderer_ = std::move(renderer);
    return picture;
}

std::shared_ptr<const TPicture> TPicture::FromPdf(std::unique_ptr<TPdfPage> page) {
    if (!page) return nullptr;
    std::shared_ptr<TPicture> picture(new TPicture);
    picture->format_ = TPictureFormat::Pdf;
    picture->size_ = page->PointSize() * (96.0 / 72.0);
    picture->pdf_ = std::move(page);
    return picture;
}

TPicture::~TPicture() = default;

QSizeF TPicture::DeviceSize(const QPainter &painter, const QRectF &target) {
    const QRectF onDevice = painter.combinedTransform().mapRect(target);
    const double deviceRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return onDevice.size() * deviceRatio;
}

namespace {

// A size of at most the largest raster the decoders make, keeping the proportions.
QSize WithinRasterLimit(QSizeF size) {
    const double limit = double(PictureDecoders::MaxRasterBytes());
    const double bytes = size.width() * size.height() * 4;
    if (limit > 0 && bytes > limit) size *= std::sqrt(limit / bytes);
    return size.toSize().expandedTo(QSize(1, 1));
}

}  // namespace

void TPicture::Draw(QPainter &painter, const QRectF &target) const {
    // The PDF writer (PDF files and print jobs alike) stores a picture as JPEG unless told
    // otherwise, which blurs the sharp edges of logos and drawings. Only a picture that came as
    // a JPEG is stored as one again; the hint means nothing to the screen.
    const bool wasLossless = painter.testRenderHint(QPainter::LosslessImageRendering);
    const bool lossless = format_ != TPictureFormat::Jpeg;
    if (lossless != wasLossless) painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
    DrawPixels(painter, target);
    if (lossless != wasLossless) painter.setRenderHint(QPainter::LosslessImageRendering, wasLossless);
}

void TPicture::DrawPixels(QPainter &painter, const QRectF &target) const {
    if (renderer_) {
        // A drawing may reach past its own frame (converted metafiles often do by a pen's width);
        // nothing of it may land outside the element.
        std::lock_guard<std::mutex> lock(renderMutex_);
        painter.save();
        painter.setClipRect(target, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        renderer_->render(&painter, target);
        painter.restore();
        return;
    }
    if (pdf_) {
        // Rounded up: a page rendered a pixel short would be stretched, and blur.
        const QSizeF device = DeviceSize(painter, target);
        const QImage page = pdf_->Render(
            WithinRasterLimit(QSizeF(std::ceil(device.width()), std::ceil(device.height()))));
        if (!page.isNull()) painter.drawImage(target, page);
        return;
    }
    // The member itself or a kept copy, never a copy made for this drawing: see the header.
    const QSizeF device = DeviceSize(painter, target);
    const double wide = device.width(), high = device.height();
    // Halved as Reduced halves: by whole pixels, rounding down.
    int halvings = 0;
    while ((image_.width() >> (halvings + 1)) >= qMax(1.0, wide) &&
           (image_.height() >> (halvings + 1)) >= qMax(1.0, high))
        ++halvings;
    painter.drawImage(target, Reduced(halvings));
}

const QImage &TPicture::Reduced(int halvings) const {
    if (halvings <= 0) return image_;
    std::lock_guard<std::mutex> lock(reducedMutex_);
    QImage &copy = reduced_[halvings];
    if (copy.isNull()) {
        const QSize size(qMax(1, image_.width() >> halvings), qMax(1, image_.height() >> halvings));
        copy = image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Out of memory: the picture itself, as before.
        if (copy.isNull()) return image_;
    }
    return copy;
}

QImage TPicture::ToImage(QSize size) const {
    if (size.isEmpty()) {
        size = size_.toSize().expandedTo(QSize(1, 1));
        // A metafile may claim a frame of metres; its natural size is then shrunk, keeping the
        // proportions, to the largest raster the decoders would make.
        if (renderer_ || pdf_) size = WithinRasterLimit(QSizeF(size));
    }
    if (pdf_) return pdf_->Render(size);
    if (!renderer_) {
        if (size == image_.size()) return image_;
        return image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage pixels(size, QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull()) return pixels;
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return pixels;
}

const QImage &TPicture::WhiteAsTransparentImage() const {
    std::call_once(whiteOnce_,
                   [this] { whiteAsTransparent_ = WhiteAsTransparent(renderer_ || pdf_ ? ToImage() : image_); });
    return whiteAsTransparent_;
}

qint64 TPicture::MemoryCost() const {
    // The file, and the parsed page the library keeps, several times its size; the renderings
    // are bounded by the page itself.
    if (pdf_) return pdf_->FileBytes() * 4 + 4096;
    if (renderer_) {
        // The parsed drawing takes several times the bytes of its text.
        return qint64(svg_.size()) * 8 + 4096;
    }
    qint64 bytes = image_.sizeInBytes();
    // Bitmaps are shown with their white made transparent, which is a second raster of the size.
    if (IsBitmap()) bytes *= 2;
    return bytes;
}

QImage WhiteAsTransparent(const QImage &image) {
    if (image.isNull()) return QImage();
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull()) return out;
    const QRgb opaqueWhite = qRgba(255, 255, 255, 255);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (line[x] == opaqueWhite) line[x] = 0;
        }
    }
    out.convertTo(QImage::Format_ARGB32_Premultiplied);
    return out;
}
