#include "platform/PictureDecoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs FILE and size_t declared before it, and jerror.h needs jpeglib.h.
#include <jpeglib.h>
// (kept apart so that sorting the includes cannot swap them)
#include <jerror.h>

// JPEG files are decoded by libjpeg directly. libjpeg reports a fatal error by calling the error
// manager's error_exit, which by default ends the process; here it jumps back to the decoding
// function instead, which then frees the decoder and reports the failure. Because of that jump,
// the function that calls setjmp holds no C++ object with a destructor: the picture it fills
// lives in the caller.

namespace PictureDecoders {
namespace {

// A progressive file may hold any number of scans, each of which costs a pass over the whole
// picture; real files have a dozen or so. A file with more is damaged or hostile.
constexpr int kMaxScans = 1000;

struct TJpegErrorManager {
    jpeg_error_mgr pub;  // first, so that libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    auto *err = reinterpret_cast<TJpegErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) { JpegFail(cinfo); }

// Warnings (level -1) about lost image data make the picture a failure: libjpeg would go on and
// fill the missing part with grey, which is a damaged picture, not the user's. Harmless warnings
// (stray bytes between markers, unknown JFIF revisions) are ignored, as are trace messages.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC: JpegFail(cinfo);
    default: cinfo->err->num_warnings++; break;
    }
}

void JpegOutputMessage(j_common_ptr) {}  // never print to the terminal

void JpegProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto *dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxScans) {
        auto *err = reinterpret_cast<TJpegErrorManager *>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxScans);
        std::longjmp(err->jump, 1);
    }
}

struct TJpegJob {
    const unsigned char *data;
    unsigned long size;
    QImage *image;  // filled on success
    char message[JMSG_LENGTH_MAX];
    JDIMENSION tooLargeWidth, tooLargeHeight;  // set when refused for its size
};

// Converts one row of CMYK samples to RGB32. Files written by Adobe programs (the ones with an
// Adobe marker, which is nearly all CMYK JPEGs) store the inks inverted.
void CmykRowToRgb(const JSAMPLE *in, QRgb *out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

bool RunJpegJob(TJpegJob *job) {
    jpeg_decompress_struct cinfo;
    TJpegErrorManager err;
    jpeg_progress_mgr progress;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&progress, 0, sizeof progress);
    err.message[0] = '\0';
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.emit_message = JpegEmitMessage;
    err.pub.output_message = JpegOutputMessage;

    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::memcpy(job->message, err.message, sizeof job->message);
        return false;
    }

    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = JpegProgress;
    cinfo.progress = &progress;
    // Progressive files keep all coefficients of the picture in memory (up to about twice the
    // bytes of the finished picture); without a backing store this bound turns a forged giant
    // into an error instead of an allocation of gigabytes.
    cinfo.mem->max_memory_to_use = static_cast<long>(MaxRasterBytes() * 2);
    jpeg_mem_src(&cinfo, job->data, job->size);
    jpeg_read_header(&cinfo, TRUE);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg-turbo writes BGRX straight into the memory layout of QImage::Format_RGB32, and
    // turns grey and RGB files into it as well.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    if (!Admit(cinfo.image_width, cinfo.image_height)) {
        job->tooLargeWidth = cinfo.image_width;
        job->tooLargeHeight = cinfo.image_height;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);

    *job->image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (job->image->isNull()) {
        std::snprintf(job->message, sizeof job->message, "out of memory");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    JSAMPARRAY cmykRow = nullptr;
    if (cmyk) {
        // Allocated by libjpeg's pool, so that it is freed on the error path too.
        cmykRow = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                             cinfo.output_width * 4, 1);
    }
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        uchar *line = job->image->scanLine(int(cinfo.output_scanline));
        if (cmyk) {
            jpeg_read_scanlines(&cinfo, cmykRow, 1);
            CmykRowToRgb(cmykRow[0], reinterpret_cast<QRgb *>(line), cinfo.output_width, inverted);
        } else {
            JSAMPROW row = line;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

TDecoded DecodeJpeg(const QByteArray &data) {
    if (data.isEmpty()) return {nullptr, QStringLiteral("jpeg: empty file")};
    QImage image;
    TJpegJob job{};
    job.data = reinterpret_cast<const unsigned char *>(data.constData());
    job.size = static_cast<unsigned long>(data.size());
    job.image = &image;
    if (!RunJpegJob(&job)) {
        if (job.tooLargeWidth > 0) {
            return TooLargeFailure("jpeg", QSize(int(job.tooLargeWidth), int(job.tooLargeHeight)));
        }
        return {nullptr, QStringLiteral("jpeg: %1").arg(QString::fromLocal8Bit(job.message))};
    }
    TPictureRef picture = TPicture::FromImage(image, TPictureFormat::Jpeg);
    if (!picture) return {nullptr, QStringLiteral("jpeg: out of memory")};
    return {picture, QString()};
}

}  // namespace PictureDecoders
