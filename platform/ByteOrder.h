#pragma once

#include <QByteArray>
#include <QtEndian>

// Numbers stored low byte first, as the file formats of DOS and Windows keep them: one reader for
// the table readers and the metafile checks.
namespace ByteOrder {

// The value at `p`, whose sizeof(T) bytes the caller knows to be there.
template <typename T> T LittleEndian(const void *p) { return qFromLittleEndian<T>(p); }

// The value at byte `at` of `data`, or 0 when its bytes are not all inside: an offset taken from a
// damaged file reads as zero instead of reading past the buffer.
template <typename T> T LittleEndianAt(const QByteArray &data, qsizetype at) {
    if (at < 0 || at > data.size() - qsizetype(sizeof(T))) return T(0);
    return qFromLittleEndian<T>(data.constData() + at);
}

}  // namespace ByteOrder
