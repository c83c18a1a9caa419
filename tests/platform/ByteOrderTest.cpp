/*
 * Checks the little-endian readers: LittleEndianAt gives zero for any value whose bytes do not all
 * lie inside the array, a negative offset included, while LittleEndian reads straight from a
 * pointer, with signed types taking the two's complement.
 */
#include "platform/ByteOrder.h"

#include <gtest/gtest.h>

namespace {

// Values whose bytes lie partly outside the data read as zero; the one just inside is still read.
TEST(ByteOrder, ReadsInsideTheDataOnly) {
    const QByteArray data = QByteArray::fromHex("0102030405FF");
    const struct {
        qsizetype at;
        quint16 u16;
        quint32 u32;
        qint16 s16;
    } cases[] = {
        {0, 0x0201, 0x04030201, 0x0201},
        {2, 0x0403, 0xFF050403, 0x0403},
        {3, 0x0504, 0, 0x0504},
        {4, 0xFF05, 0, -251},
        {5, 0, 0, 0},
        {6, 0, 0, 0},
        {-1, 0, 0, 0},
    };
    // At 4 the bytes 05 FF make 0xFF05, which as qint16 is 65285 - 65536 = -251; at 3 a quint32
    // would need a seventh byte, so it reads 0.
    for (const auto &c : cases) {
        EXPECT_EQ(ByteOrder::LittleEndianAt<quint16>(data, c.at), c.u16) << "at " << c.at;
        EXPECT_EQ(ByteOrder::LittleEndianAt<quint32>(data, c.at), c.u32) << "at " << c.at;
        EXPECT_EQ(ByteOrder::LittleEndianAt<qint16>(data, c.at), c.s16) << "at " << c.at;
    }
    EXPECT_EQ(ByteOrder::LittleEndianAt<qint32>(data, 2), qint32(0xFF050403));
    EXPECT_EQ(ByteOrder::LittleEndian<quint32>(data.constData() + 1), 0x05040302u);
    EXPECT_EQ(ByteOrder::LittleEndian<qint64>(QByteArray::fromHex("FEFFFFFFFFFFFFFF").constData()), -2);
}

}  // namespace
