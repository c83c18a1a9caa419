// Which code page each reader decodes with, and where it took it from: the data source window shows
// it, so that a user seeing garbled names knows whether the file said so or it was assumed.

#include "DataTestHelpers.h"
#include "platform/TextCodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DataTest;
using Source = TTextEncoding::Source;

namespace {

TEST(TextEncoding, SaysTheCodePageInUseAndWhereItCameFrom) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QLatin1String(name));
        TestSupport::WriteFile(path, bytes);
        return path;
    };
    const QString utf8 = write("utf8.csv", "Miasto\nŁódź\n");
    const QString cp1250 = write("cp1250.csv", "Miasto\n\xA3\xF3\x64\x9F\n");
    struct Case {
        const char *name;
        QString file;
        QString table;
        QByteArray chosen;
        QByteArray codePage;
        Source source;
        // A value of the first row that shows the code page was used.
        const char *column;
        QString value;
    } cases[] = {
        {"a dBase language driver", TestFile("dbase/BDE_TEST_4_512.dbf"), {}, {}, "CP852", Source::File, "C10", "AAA"},
        {"a dBase table naming none",
         TestFile("dbase/cbrf_122019N1.dbf"),
         {},
         {},
         "CP852",
         Source::Assumed,
         "REGN",
         "1"},
        {"a dBase table read as chosen",
         TestFile("dbase/cbrf_122019N1.dbf"),
         {},
         "CP866",
         "CP866",
         Source::Chosen,
         "NAME_B",
         QString::fromUtf8("АО ЮниКредит Банк")},
        {"a Paradox header's code page", TestFile("paradox/NOTE1251.DB"), {}, {}, "CP936", Source::File, nullptr, {}},
        {"a Paradox table read as chosen",
         TestFile("paradox/NOTE1251.DB"),
         {},
         "CP1251",
         "CP1251",
         Source::Chosen,
         nullptr,
         {}},
        {"CSV in UTF-8", utf8, {}, {}, "UTF-8", Source::Assumed, "Miasto", QString::fromUtf8("Łódź")},
        {"CSV that is no UTF-8", cp1250, {}, {}, "CP1250", Source::Assumed, "Miasto", QString::fromUtf8("Łódź")},
        {"CSV read as chosen UTF-8", utf8, {}, "UTF-8", "UTF-8", Source::Chosen, "Miasto", QString::fromUtf8("Łódź")},
        {"Access holds Unicode", TestFile("access/testUnicodeCompV2003.mdb"), "Table", {}, {}, Source::None, "ID", "1"},
    };
    for (const Case &c : cases) {
        const auto table = Open(c.file, c.table, c.chosen);
        const TTextEncoding encoding = table->TextEncoding();
        EXPECT_EQ(encoding.codePage, c.codePage) << c.name;
        EXPECT_EQ(encoding.source, c.source) << c.name;
        if (c.column) {
            EXPECT_EQ(table->Value(QLatin1String(c.column)), c.value) << c.name;
        }
    }
}

// A table that names no code page, given the Windows code pages it is likely in: the one its bytes
// show, the tie-break (the interface language's) when they are too few to tell; a dBase table
// keeps its DOS default when they do not tell.
TEST(TextEncoding, ATableNamingNoCodePageIsReadInTheOneItsBytesShow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto encoded = [](const char *text, const char *codePage) {
        return TextCodec::Encode(QString::fromUtf8(text), codePage);
    };
    const auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QLatin1String(name));
        TestSupport::WriteFile(path, bytes);
        return path;
    };
    const char *russian = "Свидетельство об окончании школы";
    const char *polish = "Świadectwo ukończenia szkoły";
    const char *czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    struct Case {
        const char *name;
        QString file;
        QByteArray tieBreak;
        QByteArray codePage;
        const char *column;
        const char *value;
    } cases[] = {
        {"CSV in Windows-1251", write("ru.csv", "Tekst\n" + encoded(russian, "CP1251") + "\n"), "CP1250", "CP1251",
         "Tekst", russian},
        {"CSV in Windows-1250 under the English interface",
         write("pl.csv", "Tekst\n" + encoded(polish, "CP1250") + "\n"), "CP1252", "CP1250", "Tekst", polish},
        {"CSV too short to tell", write("short.csv", "Tekst\n" + encoded("Łąka", "CP1250") + "\n"), "CP1251", "CP1251",
         "Tekst", "Ј№ka"},
        // Valid UTF-8 by chance ("ЖЁ" are the bytes of "ƨ"): the whole text decides, not validity.
        {"CSV in Windows-1251 that is UTF-8 by chance", write("zh.csv", "Tekst\n" + encoded("ЖЁ", "CP1251") + "\n"),
         "CP1251", "CP1251", "Tekst", "ЖЁ"},
        {"CSV in UTF-8 that no Windows code page could write",
         write("cn.csv", QByteArray("Tekst\n") + "中文名字" + "\n"), "CP1251", "UTF-8", "Tekst", "中文名字"},
        {"dBase in Windows-1251",
         write("ru.dbf", MakeDbf(0x03, 0, {{"TEKST", 'C', 60}},
                                 {{encoded(russian, "CP1251")}, {encoded("Москва, улица Тверская", "CP1251")}})),
         "CP1250", "CP1251", "TEKST", russian},
        {"dBase in DOS Latin 2", write("cz.dbf", MakeDbf(0x03, 0, {{"TEKST", 'C', 60}}, {{encoded(czech, "CP852")}})),
         "CP1252", "CP852", "TEKST", czech},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataFiles::OpenOptions options;
        options.likelyCodePages = {"CP1252", "CP1250", "CP1251"};
        options.tieBreak = c.tieBreak;
        const auto table = DataFiles::OpenTableFile(c.file, options);
        EXPECT_EQ(table->TextEncoding().codePage, c.codePage);
        EXPECT_EQ(table->TextEncoding().source, Source::Assumed);
        EXPECT_EQ(table->Value(QLatin1String(c.column)).trimmed(), QString::fromUtf8(c.value));
    }
}

TEST(TextEncoding, CodePageNumbersHaveTheirConverterNames) {
    EXPECT_EQ(DataFiles::CodePageName(866), "CP866");
    EXPECT_EQ(DataFiles::CodePageName(1250), "CP1250");
    EXPECT_EQ(DataFiles::CodePageName(20866), "KOI8-R");
    EXPECT_EQ(DataFiles::CodePageName(28592), "ISO-8859-2");
    EXPECT_EQ(DataFiles::CodePageName(65001), "UTF-8");
    EXPECT_EQ(DataFiles::CodePageName(0), "");
    EXPECT_EQ(DataFiles::CodePageName(12345), "");
}

}  // namespace
