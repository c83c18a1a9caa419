#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <list>
#include <memory>
#include <mutex>

class QBuffer;
class QPdfDocument;

// One page of a PDF file, kept as the file itself and drawn into pixels of whatever size is asked
// for: a pre-printed design given as a PDF page stays sharp at every zoom of the editor and on
// every printer, instead of being frozen into one raster when it is read.
class TPdfPage {
public:
    // The page `page` (counted from 1) of the PDF in `data`. Null with `error` set when the bytes
    // are no PDF, the file is damaged or wants a password, or it has no such page.
    static std::unique_ptr<TPdfPage> Open(const QByteArray &data, int page, QString *error);

    ~TPdfPage();
    TPdfPage(const TPdfPage &) = delete;
    TPdfPage &operator=(const TPdfPage &) = delete;

    // The page's size in points (1/72 inch).
    QSizeF PointSize() const { return pointSize_; }
    int Page() const { return page_; }
    qint64 FileBytes() const { return data_.size(); }

    // The page drawn onto white pixels of this size. The last few sizes asked for are kept (within
    // a bound of bytes), so a screen repainted at one zoom or a print run of many copies renders
    // the page once per size.
    // A null image for an empty size, or when the pixels cannot be had.
    QImage Render(QSize size) const;

private:
    TPdfPage() = default;

    QByteArray data_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfDocument> document_;
    int page_ = 1;
    QSizeF pointSize_;
    // The PDF library keeps its state in the document: one rendering at a time.
    mutable std::mutex mutex_;
    mutable std::list<QImage> rendered_;  // most recently used first
};
