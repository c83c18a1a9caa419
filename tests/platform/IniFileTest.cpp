/*
 * Pins down how TIniFile parses, reads, writes and saves INI text. On reading, section and key
 * names match regardless of letter case and the first of duplicate keys wins. Integers take
 * decimal or $/0x hex, floats take either separator, and values lose surrounding blanks and one
 * enclosing quote pair. On writing, lines end in CRLF in first-write order and only values the
 * reader would change get quotes. The code page, byte-order mark and separator a file was read
 * with are kept, and UTF-8 takes over when the code page cannot hold the text.
 */
#include "TestSupport.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Parses text straight into a fresh TIniFile, so most tests need no file on disk.
TIniFile Parse(const QString &text) {
    TIniFile ini;
    ini.ParseText(text);
    return ini;
}

struct IntegerCase {
    const char *text;
    int32_t expected;  // the default (-7) when the text does not parse
};

class IniIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniIntegerTest, ReadsDecimalAndHexOrGivesDefault) {
    const IntegerCase &c = GetParam();
    // The section and key are written in capitals and looked up in lower case, so each case also
    // checks that names ignore letter case.
    TIniFile ini = Parse(QStringLiteral("[S]\nK=%1\n").arg(QString::fromUtf8(c.text)));
    EXPECT_EQ(ini.ReadInteger("s", "k", -7), c.expected) << c.text;
}

// Hex is read as 32 bits and taken as signed, so $FFFFFFFF gives -1, while decimal past the int32
// range and $100000000, which needs 33 bits, give the default; blanks and one quote pair are taken
// off before parsing.
INSTANTIATE_TEST_SUITE_P(Values, IniIntegerTest,
                         ::testing::Values(IntegerCase{"42", 42}, IntegerCase{"  -15 ", -15}, IntegerCase{"$FF", 255},
                                           IntegerCase{"0x10", 16}, IntegerCase{"0X1f", 31},
                                           IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"16777215", 16777215},
                                           IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
                                           IntegerCase{"2147483648", -7}, IntegerCase{"99999999999999999999", -7},
                                           IntegerCase{"$100000000", -7}, IntegerCase{"12abc", -7}, IntegerCase{"", -7},
                                           IntegerCase{"$", -7}, IntegerCase{"1.5", -7}, IntegerCase{"\"12\"", 12}));

struct FloatCase {
    const char *text;
    double expected;  // the default (-1) when the text does not parse
};

class IniFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(IniFloatTest, ReadsPointOrCommaOrGivesDefault) {
    const FloatCase &c = GetParam();
    // CRLF line ends here, LF in the integer test: both must parse.
    TIniFile ini = Parse(QStringLiteral("[S]\r\nK=%1\r\n").arg(QString::fromUtf8(c.text)));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "K", -1), c.expected) << c.text;
}

// A value that overflows a double (1e999), nan and a second separator all give the default.
INSTANTIATE_TEST_SUITE_P(Values, IniFloatTest,
                         ::testing::Values(FloatCase{"63.5", 63.5}, FloatCase{"63,5", 63.5}, FloatCase{"-0,25", -0.25},
                                           FloatCase{"210", 210}, FloatCase{"1e3", 1000}, FloatCase{"abc", -1},
                                           FloatCase{"", -1}, FloatCase{"1e999", -1}, FloatCase{"nan", -1},
                                           FloatCase{"1.2.3", -1}));

TEST(IniFile, NamesIgnoreCaseAndValuesLoseBlanksAndOneQuotePair) {
    // The quotes round Text go while the blanks inside them stay, quotes not enclosing the whole
    // value stay, the value starts after the first =, and of Two's doubled quotes only the outer
    // pair goes.
    TIniFile ini = Parse(QStringLiteral("[Pattern Options]\r\n  Width =  40 \r\nText=\"  quoted  \"\r\n"
                                        "Inner=a \"b\" c\r\nEq=a=b=c\r\nTwo=\"\"x\"\"\r\n"));
    EXPECT_TRUE(ini.SectionExists("PATTERN OPTIONS"));
    EXPECT_EQ(ini.ReadString("pattern options", "WIDTH", "d"), "40");
    EXPECT_EQ(ini.ReadString("Pattern Options", "Text", "d"), "  quoted  ");
    EXPECT_EQ(ini.ReadString("Pattern Options", "Inner", "d"), "a \"b\" c");
    EXPECT_EQ(ini.ReadString("Pattern Options", "Eq", "d"), "a=b=c");
    EXPECT_EQ(ini.ReadString("Pattern Options", "Two", "d"), "\"x\"");
    EXPECT_EQ(ini.ReadString("Pattern Options", "Missing", "d"), "d");
    EXPECT_EQ(ini.ReadString("Other", "Width", "d"), "d");
}

TEST(IniFile, FirstOfDuplicateKeysAndSectionsCounts) {
    // A section named again in the same spelling goes on; one spelled otherwise is a section of
    // its own (two elements whose names differ in letter case only stay two).
    TIniFile ini = Parse(QStringLiteral("[A]\nk=1\nK=2\n[B]\nx=1\n[A]\nk=5\nj=4\n[a]\nk=3\ni=6\n"));
    // Names are listed once each in the order and spelling they first appear; the repeated [A]
    // adds none.
    EXPECT_EQ(ini.SectionNames(), QStringList({"A", "B", "a"}));
    // k=1 wins over K=2 and over k=5 in the reopened [A], while j from that later part still lands
    // in A.
    EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
    EXPECT_EQ(ini.ReadInteger("A", "j", 0), 4);
    EXPECT_EQ(ini.ReadInteger("a", "k", 0), 3);
    // Looked up as a, the exact spelling picks the section [a], which has no j.
    EXPECT_EQ(ini.ReadInteger("a", "j", 0), 0);
    EXPECT_EQ(ini.ReadInteger("b", "x", 0), 1);
    // A third spelling reaches the first of them.
    EXPECT_EQ(Parse(QStringLiteral("[a]\nk=3\n[A]\nk=1\n")).ReadInteger("A", "k", 0), 1);
    // A matches [A] exactly above, so it gets 1 though [a] came first; Ab matches neither
    // spelling, so the first section, [ab] with k=3, answers.
    EXPECT_EQ(Parse(QStringLiteral("[ab]\nk=3\n[AB]\nk=1\n")).ReadInteger("Ab", "k", 0), 3);
}

TEST(IniFile, ASectionHeaderRunsToItsLastBracket) {
    TIniFile ini = Parse(QStringLiteral("[PatternElement_Na]me]\nk=1\n[Open\nk=2\n"));
    // Without any closing bracket, as in [Open, the rest of the line is still the name, and k=2
    // belongs to that section.
    EXPECT_EQ(ini.SectionNames(), QStringList({"PatternElement_Na]me", "Open"}));
}

TEST(IniFile, EveryValueReadsBackAsWritten) {
    // The reader takes the blanks around a value and one pair of enclosing quotes off: a value
    // that has them is written between quotes, which the Windows reader takes off as well.
    const QString values[] = {"plain",    " lead", "trail ",      "\t tab\t", "a\u00A0",       "\u00A0b",  "\"quoted\"",
                              "'single'", "\"\"",  "\"",          "\"open",   "close'",        "\"mixed'", " \"both\" ",
                              "",         " ",     "\"a\" \"b\"", "'",        "a \"inner\" b", "=;[x]"};
    TIniFile ini;
    for (qsizetype i = 0; i < std::ssize(values); ++i) ini.WriteString("S", QString::number(i), values[i]);
    for (const char *codePage : {"", "CP1250"}) {
        SCOPED_TRACE(codePage);
        TIniFile back;
        // Either pass tells ParseBytes CP1250, so the UTF-8 pass also checks that UTF-8 bytes,
        // such as those of the non-breaking spaces, are recognised as UTF-8 and not taken as
        // Windows-1250.
        back.ParseBytes(*codePage ? TextCodec::Encode(ini.ToText(), codePage) : ini.ToUtf8(), "CP1250");
        for (qsizetype i = 0; i < std::ssize(values); ++i)
            EXPECT_EQ(back.ReadString("S", QString::number(i), "missing"), values[i]) << i;
    }
    // Only what needs them gets quotes.
    EXPECT_TRUE(ini.ToText().contains("\r\n0=plain\r\n"));
    // A trailing blank would be lost, so this value is quoted; value 18 has quotes that do not
    // enclose it and stays bare.
    EXPECT_TRUE(ini.ToText().contains("\r\n2=\"trail \"\r\n"));
    EXPECT_TRUE(ini.ToText().contains("\r\n18=a \"inner\" b\r\n"));
}

TEST(IniFile, FloatsAreWrittenWithTheFewestDigitsThatReadBackTheSameValue) {
    const double doubles[] = {63.5, 1.0 / 3.0, 123.45678901234567, 0.1 + 0.2, 1e-7, 2.5e20, -0.25, 210};
    const float singles[] = {2.3f, 0.1f, 12.345678f, 1e-7f, 297.0f, -7.75f};
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        TIniFile ini;
        // The fields are code page (empty for UTF-8), byte-order mark and decimal separator, as
        // the cases further down show; only the separator varies here.
        ini.SetFormat({"", false, separator});
        for (qsizetype i = 0; i < std::ssize(doubles); ++i) ini.WriteFloat("D", QString::number(i), doubles[i]);
        // WriteSingle uses only the digits that identify the float, so 2.3f is written as 2.3 or
        // 2,3 rather than with the longer digits of its double value.
        for (qsizetype i = 0; i < std::ssize(singles); ++i) ini.WriteSingle("F", QString::number(i), singles[i]);
        const TIniFile back = Parse(ini.ToText());
        for (qsizetype i = 0; i < std::ssize(doubles); ++i)
            EXPECT_EQ(back.ReadFloat("D", QString::number(i), 0), doubles[i]) << i;
        for (qsizetype i = 0; i < std::ssize(singles); ++i)
            EXPECT_EQ(static_cast<float>(back.ReadFloat("F", QString::number(i), 0)), singles[i]) << i;
    }
    EXPECT_EQ(TIniFile::FormatSingle(2.3f, QLatin1Char(',')), "2,3");
    // 17 significant digits here, the fewest that give this double back; 12.5 needs only three.
    EXPECT_EQ(TIniFile::FormatFloat(123.45678901234567, QLatin1Char('.')), "123.45678901234567");
    EXPECT_EQ(TIniFile::FormatFloat(12.5, QLatin1Char(',')), "12,5");
}

TEST(IniFile, BooleansAreAnyNonZeroInteger) {
    // ReadBool goes through the integer reading: non-zero is true, and a value that is no integer,
    // such as yes, gives back the default, as the last two checks show.
    TIniFile ini = Parse(QStringLiteral("[S]\nt=1\nf=0\nn=-3\nbad=yes\n"));
    EXPECT_TRUE(ini.ReadBool("S", "t", false));
    EXPECT_FALSE(ini.ReadBool("S", "f", true));
    EXPECT_TRUE(ini.ReadBool("S", "n", false));
    EXPECT_TRUE(ini.ReadBool("S", "bad", true));
    EXPECT_FALSE(ini.ReadBool("S", "bad", false));
}

TEST(IniFile, WritesCrLfInKeyOrderAndReadsBackFloatsExactly) {
    TIniFile ini;
    ini.WriteFloat("Pattern options", "Width", 63.5);
    ini.WriteFloat("Pattern options", "Height", 1.0 / 3.0);
    ini.WriteInteger("Pattern options", "Orientation", 1);
    ini.WriteBool("E", "Stretch", true);
    ini.WriteString("Pattern options", "WIDTH", "70");  // replaces in place, keeps the first spelling
    const QString text = ini.ToText();
    // A blank line parts the sections, which follow in the order first written, and true is
    // written as 1; 16 digits of one third are enough to read it back exactly.
    EXPECT_EQ(text, "[Pattern options]\r\nWidth=70\r\nHeight=0.3333333333333333\r\nOrientation=1\r\n\r\n"
                    "[E]\r\nStretch=1\r\n");
    EXPECT_EQ(Parse(text).ReadFloat("Pattern options", "Height", 0), 1.0 / 3.0);
}

TEST(IniFile, FloatsUseTheLocaleSeparatorWhenWrittenAndReadEitherWay) {
    const QLocale saved = QLocale::system();
    QLocale::setDefault(QLocale(QLocale::Polish));
    // The system locale of the test machine decides the written separator; both must read back.
    const QString written = TIniFile::FormatFloat(12.25);
    EXPECT_TRUE(written == "12.25" || written == "12,25") << written.toStdString();
    double v = 0;
    ASSERT_TRUE(TIniFile::ParseFloat(written, &v));
    EXPECT_DOUBLE_EQ(v, 12.25);
    // Puts the default back to the system locale so later tests do not run under the Polish one.
    QLocale::setDefault(saved);
}

TEST(IniFile, ReadsWindows1250AndUtf8Files) {
    QTemporaryDir dir;
    const QString cp1250 = dir.path() + "/cp1250.tqp";
    const QString utf8 = dir.path() + "/utf8.tqp";
    const QString text = QStringLiteral("Zażółć gęślą jaźń");
    // The Windows-1250 file has no byte-order mark and CRLF ends, the UTF-8 one a mark and LF
    // ends; the constructor given a path loads either.
    TestSupport::WriteFile(cp1250, "[S]\r\nText=" + TextCodec::Encode(text, "CP1250") + "\r\n");
    TestSupport::WriteFile(utf8, "\xEF\xBB\xBF[S]\nText=" + text.toUtf8() + "\n");
    EXPECT_EQ(TIniFile(cp1250).ReadString("S", "Text", ""), text);
    EXPECT_EQ(TIniFile(utf8).ReadString("S", "Text", ""), text);
}

TEST(IniFile, AFileIsWrittenInTheFormItWasReadIn) {
    // Read, the floats read again and every value written anew, a file comes out byte for byte.
    const QString polish = QString::fromUtf8("Zażółć gęślą jaźń");
    const QString russian = QString::fromUtf8("Съешь же ещё");
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *legacyCodePage;
        TIniFormat format;
    } cases[] = {
        {"Windows-1250, decimal comma",
         "[S]\r\nText=" + TextCodec::Encode(polish, "CP1250") + "\r\nLeft=2,5\r\n",
         "CP1250",
         {"CP1250", false, QLatin1Char(',')}},
        {"Windows-1251 when the reader says so",
         "[S]\r\nText=" + TextCodec::Encode(russian, "CP1251") + "\r\nLeft=2.5\r\n",
         "CP1251",
         {"CP1251", false, QLatin1Char('.')}},
        {"UTF-8, decimal point",
         "[S]\r\nText=" + polish.toUtf8() + "\r\nLeft=2.5\r\n",
         "CP1250",
         {"", false, QLatin1Char('.')}},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF[S]\r\nText=" + russian.toUtf8() + "\r\nLeft=2,5\r\n",
         "CP1251",
         {"", true, QLatin1Char(',')}},
        {"no fraction shows no separator",
         "[S]\r\nText=" + polish.toUtf8() + "\r\nLeft=2\r\n",
         "CP1250",
         {"", false, QChar()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TIniFile read;
        // The second argument names the code page for bytes that are not UTF-8, so the
        // Windows-1251 case is read as such only because CP1251 is passed; UTF-8 input reports an
        // empty code page whatever is passed.
        read.ParseBytes(c.bytes, c.legacyCodePage);
        const double left = read.ReadFloat("S", "Left", 0);
        EXPECT_EQ(read.Format(), c.format);
        TIniFile written;
        written.SetFormat(read.Format());
        written.WriteString("S", "Text", read.ReadString("S", "Text", ""));
        // With no fraction in the file, the separator stays unknown (a null QChar), and 2 is
        // written back as 2.
        written.WriteFloat("S", "Left", left);
        QString unfit = "stale";
        // ToBytes fills the string with text the code page could not hold and empties it when
        // everything fit, so the stale value must go.
        EXPECT_EQ(written.ToBytes(&unfit), c.bytes);
        EXPECT_EQ(unfit, "");
    }
}

TEST(IniFile, TextACodePageCannotHoldIsWrittenAsUtf8) {
    QTemporaryDir dir;
    TIniFile ini;
    ini.SetFileName(dir.path() + "/mixed.tqp");
    ini.SetFormat({"CP1250", false, QLatin1Char(',')});
    // The Polish letters fit Windows-1250 but the Cyrillic word does not, so the whole file is
    // written as UTF-8 and that word is reported as unfit.
    ini.WriteString("S", "Text", QString::fromUtf8("Łódź – Москва – Łódź"));
    ini.WriteFloat("S", "Left", 2.5);
    const QByteArray utf8 = QString::fromUtf8("[S]\r\nText=Łódź – Москва – Łódź\r\nLeft=2,5\r\n").toUtf8();
    QString unfit;
    EXPECT_EQ(ini.ToBytes(&unfit), utf8);  // nothing became "?"
    EXPECT_EQ(unfit, QString::fromUtf8("Москва"));
    // Saved, the file stays UTF-8 from then on.
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(TestSupport::ReadFile(ini.FileName()), utf8);
    // Saving adopts UTF-8 as the format's code page, and the comma separator is kept.
    EXPECT_EQ(ini.Format(), (TIniFormat{"", false, QLatin1Char(',')}));
}

TEST(IniFile, LongValuesAreReadWhole) {
    const QString longValue(100000, QLatin1Char('x'));
    TIniFile ini = Parse("[Data]\r\nFields=" + longValue + "\r\n");
    EXPECT_EQ(ini.ReadString("Data", "Fields", "").size(), 100000);
}

TEST(IniFile, DamagedInputGivesASoundResult) {
    QTemporaryDir dir;
    struct Damaged {
        const char *name;
        QByteArray bytes;
    };
    QByteArray binary(4096, '\0');
    // 7919 is odd, so each run of 256 bytes holds every byte value once, NULs, brackets and line
    // breaks included.
    for (int i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 7919) & 0xFF);
    const std::vector<Damaged> cases = {
        {"binary", binary},
        {"missing bracket", "[Pattern options\r\nWidth=5\r\n"},
        {"ten megabyte line", "[S]\r\nK=" + QByteArray(10 * 1024 * 1024, 'a') + "\r\n"},
        {"no section", "Width=5\r\n=7\r\n[]\r\n"},
        {"lone CR", "[S]\rA=1\rB=2\r"},
    };
    for (const Damaged &c : cases) {
        const QString file = dir.path() + "/" + c.name + ".ini";
        TestSupport::WriteFile(file, c.bytes);
        TIniFile ini(file);
        // Damaged content still counts as loaded; only the missing file at the end gives false.
        EXPECT_TRUE(ini.Loaded()) << c.name;
        (void)ini.SectionNames();
        EXPECT_EQ(ini.ReadInteger("Nothing", "K", 3), 3) << c.name;
    }
    EXPECT_EQ(TIniFile(dir.path() + "/missing bracket.ini").ReadInteger("Pattern options", "Width", 0), 5);
    EXPECT_EQ(TIniFile(dir.path() + "/lone CR.ini").ReadInteger("S", "B", 0), 2);
    EXPECT_EQ(TIniFile(dir.path() + "/ten megabyte line.ini").ReadString("S", "K", "").size(), 10 * 1024 * 1024);
    EXPECT_FALSE(TIniFile(dir.path() + "/does-not-exist.ini").Loaded());
}

TEST(IniFile, SaveReplacesTheFileWholeOrNotAtAll) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/a.ini";
    TIniFile ini;
    ini.SetFileName(file);
    ini.WriteString("S", "K", "one");
    ASSERT_TRUE(ini.Save());
    ini.WriteString("S", "K", "two");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(TIniFile(file).ReadString("S", "K", ""), "two");

    TIniFile unwritable;
    unwritable.SetFileName(dir.path() + "/no/such/folder/a.ini");
    unwritable.WriteString("S", "K", "v");
    // A missing folder makes Save return false and leave a message in ErrorString.
    EXPECT_FALSE(unwritable.Save());
    EXPECT_FALSE(unwritable.ErrorString().isEmpty());
}

TEST(IniFile, ValuesCannotBreakTheLine) {
    TIniFile ini;
    // The CRLF inside the value must not end K's line, so that reading back finds only K and L in
    // S, with L intact.
    ini.WriteString("S", "K", "a\r\nb");
    ini.WriteString("S", "L", "c");
    TIniFile back = Parse(ini.ToText());
    EXPECT_EQ(back.ReadString("S", "L", ""), "c");
    EXPECT_EQ(back.KeyNames("S"), QStringList({"K", "L"}));
}

}  // namespace
