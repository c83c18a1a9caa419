#include "platform/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, Utf8IsToldFromLegacyBytes) {
    struct Case {
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"plain ascii", true},       {"\xC5\xBC\xC3\xB3\xC5\x82w", true},  // "żółw"
        {"\xBF\xF3\xB3w", false},                                          // "żółw" in Windows-1250
        {"\xC0\x80", false},                                               // overlong NUL
        {"\xED\xA0\x80", false},                                           // surrogate
        {"\xE2\x82", false},                                               // cut sequence
        {"\xF4\x90\x80\x80", false},                                       // beyond Unicode
    };
    for (const Case &c : cases) EXPECT_EQ(TextCodec::IsValidUtf8(c.bytes), c.utf8) << c.bytes.toHex().constData();
}

TEST(TextCodec, DecodesAndEncodesCodePages) {
    EXPECT_EQ(TextCodec::Decode("\xBF\xF3\xB3w", "CP1250"), QString::fromUtf8("żółw"));
    EXPECT_EQ(TextCodec::Decode("\xBE\xA2\x88w", "CP852"), QString::fromUtf8("żół"
                                                                             "w"));
    EXPECT_EQ(TextCodec::Decode("\xCF\xF0\xE8\xE2\xE5\xF2", "CP1251"), QString::fromUtf8("Привет"));
    EXPECT_EQ(TextCodec::Encode(QString::fromUtf8("żółw"), "CP1250"), QByteArray("\xBF\xF3\xB3w"));
    // Characters the code page cannot hold become "?" instead of cutting the text.
    EXPECT_EQ(TextCodec::Encode(QString::fromUtf8("a€bЖc"), "CP852"), QByteArray("a?b?c"));
    EXPECT_EQ(TextCodec::DecodeUtf8OrCodePage("\xEF\xBB\xBFok", "CP1250"), "ok");
    EXPECT_EQ(TextCodec::DecodeUtf8OrCodePage("\x8C\x9C", "CP1250"), QString::fromUtf8("Śś"));
}

TEST(TextCodec, TheCodePageOfLegacyTextIsGuessedFromItsBytes) {
    const QList<QByteArray> windows = {"CP1252", "CP1250", "CP1251"};
    struct Case {
        const char *text;
        const char *writtenIn;
        const char *tieBreak;
        const char *guessed;
    } cases[] = {
        {"Świadectwo ukończenia szkoły", "CP1250", "CP1252", "CP1250"},
        {"Źdźbło", "CP1250", "CP1252", "CP1250"},                // "Ź" is no character of Windows-1252
        {"Příliš žluťoučký kůň", "CP1250", "CP1251", "CP1250"},  // named as its ISO relative
        {"Съешь же ещё этих мягких булок", "CP1251", "CP1250", "CP1251"},
        {"Œuvre naïve – café", "CP1252", "CP1250", "CP1252"},
        // Too short to tell: the tie-break, whichever it is.
        {"Łąka", "CP1250", "CP1250", "CP1250"},
        {"Łąka", "CP1250", "CP1251", "CP1251"},
        // A tie-break that leaves a byte undefined gives way to a candidate that defines it.
        {"Źdźbło Łąka", "CP1250", "CP1252", "CP1250"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.tieBreak);
        const QByteArray bytes = "[Pattern options]\r\nWidth=50\r\n[PatternElement_T]\r\nText=" +
                                 TextCodec::Encode(QString::fromUtf8(c.text), c.writtenIn) + "\r\n";
        EXPECT_EQ(TextCodec::GuessCodePage(bytes, windows, c.tieBreak), c.guessed);
    }
}
