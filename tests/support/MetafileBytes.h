#pragma once

// Windows metafiles written byte by byte, for the picture tests and the fuzz runs: a WMF (with or
// without the placeable header) and an EMF of filled rectangles, and richer ones with a polygon, an
// ellipse, a picture and text. Every picture shows a red left half and a blue right half unless its
// maker says otherwise.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QtEndian>

#include <initializer_list>
#include <vector>

namespace Metafiles {

inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kWhite(255, 255, 255);

// ---- little-endian byte writer for hand-made metafiles ----

class TBytes {
public:
    TBytes &U16(quint16 v) { return Put(v); }
    TBytes &S16(qint16 v) { return Put(v); }
    TBytes &U32(quint32 v) { return Put(v); }
    TBytes &S32(qint32 v) { return Put(v); }
    TBytes &Append(const QByteArray &more) {
        data_ += more;
        return *this;
    }
    const QByteArray &Data() const { return data_; }
    qsizetype Size() const { return data_.size(); }

private:
    template <typename T> TBytes &Put(T v) {
        char raw[sizeof(T)];
        qToLittleEndian<T>(v, raw);
        data_.append(raw, sizeof(T));
        return *this;
    }
    QByteArray data_;
};

inline quint32 ColorRef(const QColor &c) {
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

struct TShape {
    int left, top, right, bottom;
    QColor color;
};

// ---- WMF ----

struct TWmfSpec {
    bool placeable = true;
    int left = 0, top = 0, right = 1440, bottom = 720, inch = 1440;  // placeable frame
    int orgX = 0, orgY = 0, extX = 1440, extY = 720;
    std::vector<TShape> shapes;
    QByteArray more;  // further records, drawn after the shapes
};

inline QByteArray WmfRecord(quint16 function, std::initializer_list<qint16> params) {
    TBytes r;
    r.U32(quint32(3 + params.size())).U16(function);
    for (qint16 p : params) r.S16(p);
    return r.Data();
}

// A metafile drawing filled rectangles without outline: a null pen in object slot 0, and for each
// rectangle a solid brush created in slot 1, selected, used and deleted again.
inline QByteArray MakeWmf(const TWmfSpec &spec) {
    TBytes records;
    records.Append(WmfRecord(0x020B, {qint16(spec.orgY), qint16(spec.orgX)}));  // SETWINDOWORG
    records.Append(WmfRecord(0x020C, {qint16(spec.extY), qint16(spec.extX)}));  // SETWINDOWEXT
    records.U32(8).U16(0x02FA).U16(5).S16(0).S16(0).U32(0);                     // CREATEPENINDIRECT, PS_NULL
    records.Append(WmfRecord(0x012D, {0}));                                     // SELECTOBJECT pen
    for (const TShape &s : spec.shapes) {
        records.U32(7).U16(0x02FC).U16(0).U32(ColorRef(s.color)).U16(0);  // CREATEBRUSHINDIRECT
        records.Append(WmfRecord(0x012D, {1}));                           // SELECTOBJECT brush
        records.Append(
            WmfRecord(0x041B, {qint16(s.bottom), qint16(s.right), qint16(s.top), qint16(s.left)}));  // RECTANGLE
        records.Append(WmfRecord(0x01F0, {1}));  // DELETEOBJECT brush
    }
    records.Append(spec.more);
    records.Append(WmfRecord(0x0000, {}));  // EOF

    TBytes file;
    if (spec.placeable) {
        TBytes header;
        header.U32(0x9AC6CDD7).U16(0).S16(qint16(spec.left)).S16(qint16(spec.top));
        header.S16(qint16(spec.right)).S16(qint16(spec.bottom)).U16(quint16(spec.inch)).U32(0);
        quint16 checksum = 0;
        for (int i = 0; i < 10; ++i) {
            checksum ^= qFromLittleEndian<quint16>(header.Data().constData() + 2 * i);
        }
        header.U16(checksum);
        file.Append(header.Data());
    }
    const quint32 words = quint32((18 + records.Size()) / 2);
    file.U16(1).U16(9).U16(0x0300).U32(words).U16(2).U32(8).U16(0);
    file.Append(records.Data());
    return file.Data();
}

inline QByteArray TwoHalvesWmf() {
    TWmfSpec spec;
    spec.shapes = {{0, 0, 720, 720, kRed}, {720, 0, 1440, 720, kBlue}};
    return MakeWmf(spec);
}

// A bottom-up DIB of 2 x 1 pixels, red and blue. A damaged one claims another size in its
// header while holding the same 8 bytes of pixels.
inline QByteArray HalvesDib(qint32 claimedWidth = 2, qint32 claimedHeight = 1) {
    TBytes dib;
    dib.U32(40).S32(claimedWidth).S32(claimedHeight).U16(1).U16(24).U32(0).U32(8);
    dib.S32(0).S32(0).U32(0).U32(0);
    dib.Append(QByteArray::fromHex("0000ffff00000000"));  // B G R, B G R, padding
    return dib.Data();
}

// The halves as a picture stretched over the whole window (STRETCHDIB).
inline QByteArray WmfStretchedDib(const QByteArray &dib = HalvesDib()) {
    TBytes r;
    r.U32(quint32(3 + 11 + dib.size() / 2)).U16(0x0F43).U32(0x00CC0020).U16(0);
    r.S16(1).S16(2).S16(0).S16(0);       // source height, width, y, x
    r.S16(720).S16(1440).S16(0).S16(0);  // destination height, width, y, x
    r.Append(dib);
    return r.Data();
}

// The halves with more kinds of records over them: a polygon, an ellipse, a picture and text in
// a font, so that damage to them reaches more of the converter.
inline QByteArray RichWmf() {
    TWmfSpec spec;
    spec.shapes = {{0, 0, 720, 720, kRed}, {720, 0, 1440, 720, kBlue}};
    TBytes more;
    more.U32(10).U16(0x0324).S16(3).S16(100).S16(100).S16(600).S16(100).S16(300).S16(600);  // POLYGON
    more.Append(WmfRecord(0x0418, {500, 1300, 100, 900}));                                  // ELLIPSE
    more.Append(WmfStretchedDib());
    TBytes font;  // CREATEFONTINDIRECT "Arial", 200 units high
    font.U32(28).U16(0x02FB).S16(200).S16(0).S16(0).S16(0).S16(400).U16(0).U16(0).U16(0).U16(0);
    font.Append(QByteArray("Arial").leftJustified(32, '\0'));
    more.Append(font.Data());
    more.Append(WmfRecord(0x012D, {1}));                            // SELECTOBJECT font
    more.U32(7).U16(0x0521).U16(2).Append("Hi").S16(300).S16(300);  // TEXTOUT
    more.Append(WmfRecord(0x01F0, {1}));
    spec.more = more.Data();
    return MakeWmf(spec);
}

// ---- EMF ----

// An enhanced metafile of 96 x 48 pixels (a frame of 25.4 x 12.7 mm) drawing filled
// rectangles in the reference device's pixels.
inline int EmfRecordCount(const QByteArray &records) {
    int count = 0;
    for (qsizetype at = 0; at + 8 <= records.size(); ++count) {
        at += qFromLittleEndian<quint32>(records.constData() + at + 4);
    }
    return count;
}

// With a description, the header is laid out as Windows' own metafile writer lays it out (and as
// the published layout of the header has it): the base fields, the pixel format and OpenGL fields,
// the reference device in micrometres (108 bytes), then the description, padded to 4 bytes, inside
// the header record.
inline QByteArray MakeEmf(const std::vector<TShape> &shapes, const QByteArray &more = {},
                          const QString &description = {}) {
    TBytes records;
    records.U32(37).U32(12).U32(0x80000008);  // SELECTOBJECT stock NULL_PEN
    for (const TShape &s : shapes) {
        records.U32(39).U32(24).U32(1).U32(0).U32(ColorRef(s.color)).U32(0);        // CREATEBRUSHINDIRECT
        records.U32(37).U32(12).U32(1);                                             // SELECTOBJECT
        records.U32(43).U32(24).S32(s.left).S32(s.top).S32(s.right).S32(s.bottom);  // RECTANGLE
        records.U32(40).U32(12).U32(1);                                             // DELETEOBJECT
    }
    records.Append(more);
    records.U32(14).U32(20).U32(0).U32(16).U32(20);  // EOF
    QByteArray text(reinterpret_cast<const char *>(description.utf16()), description.size() * 2);
    while (text.size() % 4 != 0) text.append('\0');
    const quint32 headerSize = description.isEmpty() ? 88 : quint32(108 + text.size());
    const quint32 total = quint32(headerSize + records.Size());
    const quint32 count = quint32(1 + EmfRecordCount(records.Data()));
    TBytes file;
    file.U32(1).U32(headerSize);             // EMR_HEADER
    file.S32(0).S32(0).S32(95).S32(47);      // bounds, pixels
    file.S32(0).S32(0).S32(2540).S32(1270);  // frame, 0.01 mm
    file.U32(0x464D4520).U32(0x10000).U32(total).U32(count);
    file.U16(3).U16(0);                                                          // handles, reserved
    file.U32(quint32(description.size())).U32(description.isEmpty() ? 0 : 108);  // description
    file.U32(0);                                                                 // palette entries
    file.S32(1000).S32(1000).S32(264).S32(264);  // reference device: pixels and millimetres
    if (!description.isEmpty()) {
        file.U32(0).U32(0).U32(0);     // no pixel format, no OpenGL
        file.U32(264000).U32(264000);  // the reference device in micrometres
        file.Append(text);
    }
    file.Append(records.Data());
    return file.Data();
}

inline QByteArray TwoHalvesEmf() { return MakeEmf({{0, 0, 48, 48, kRed}, {48, 0, 96, 48, kBlue}}); }

// The halves with the description Windows programs write: the program's name and the picture's
// title, each ending in a null character, and a second null at the end.
inline QByteArray DescribedEmf() {
    return MakeEmf({{0, 0, 48, 48, kRed}, {48, 0, 96, 48, kBlue}}, {},
                   QStringLiteral("Paint Program 2.1\0Company logo\0\0"));
}

// The halves as a picture stretched over the whole frame (STRETCHDIBITS).
inline QByteArray EmfStretchedDib() {
    const QByteArray dib = HalvesDib();  // 40 bytes of header, 8 of pixels
    TBytes r;
    r.U32(81).U32(quint32(80 + dib.size())).S32(0).S32(0).S32(95).S32(47);
    r.S32(0).S32(0).S32(0).S32(0).S32(2).S32(1);  // destination x, y; source x, y, width, height
    r.U32(80).U32(40).U32(120).U32(8);            // offsets and sizes of the header and the pixels
    r.U32(0).U32(0x00CC0020);                     // RGB colours, plain copy
    r.S32(96).S32(48);                            // destination width, height
    r.Append(dib);
    return r.Data();
}

inline QByteArray RichEmf() {
    TBytes more;
    more.U32(86).U32(40).S32(5).S32(5).S32(40).S32(40).U32(3);  // POLYGON16
    more.S16(5).S16(5).S16(40).S16(5).S16(20).S16(40);
    more.U32(42).U32(24).S32(60).S32(5).S32(90).S32(30);  // ELLIPSE
    more.Append(EmfStretchedDib());
    more.U32(84).U32(88).S32(0).S32(0).S32(20).S32(10).U32(1).U32(0).U32(0);  // EXTTEXTOUTW
    more.S32(10).S32(10).U32(2).U32(76).U32(0).S32(0).S32(0).S32(20).S32(10).U32(80);
    more.Append(QByteArray("H\0i\0", 4)).U32(8).U32(8);
    return MakeEmf({{0, 0, 48, 48, kRed}, {48, 0, 96, 48, kBlue}}, more.Data());
}

}  // namespace Metafiles
