// A text bound to a date column of the external data shows the date in the text's date format,
// with month names in the interface language; without a format it shows the value as it always
// did. The design file keeps the format under a key of its own and the date as last shown in Text,
// which is what the Windows version prints.

#include "PatternFixture.h"
#include "patterns/PatternFileKeys.h"
#include "settings/LanguageStrings.h"

#include <QDir>
#include <QFile>

namespace {

class DateColumn : public PatternFixture {
protected:
    void TearDown() override {
        LoadLanguage(1033);
        PatternFixture::TearDown();
    }
    // A design over the GPS survey table, its text bound to the date of the visit (the first
    // record: 12 July 2005).
    std::unique_ptr<TPattern> SurveyDesign(const QString &format) {
        auto p = NewPattern();
        TTextElement *text = AddText(*p);
        p->SetExtDataFile(QDir(TestSupport::TestDataDir()).filePath("dbase/dbase_03.dbf"));
        text->SetDataColumn("Date_Visit");
        text->SetDateFormat(format);
        p->GoToRecord(1);
        p->RefreshElementTexts();
        return p;
    }
    static QString Shown(const TPattern &p) { return p.Elements().front()->ValueText(); }
};

TEST_F(DateColumn, DatesShowInTheFormatAndTheLanguageOfTheInterface) {
    struct Case {
        int language;
        const char *format;
        const char *shown;
    } cases[] = {
        {1033, "", "2005-07-12"},  // no format: the value as the data gives it
        {1045, "", "2005-07-12"},
        {1033, "d MMMM yyyy", "12 July 2005"},
        {1045, "d MMMM yyyy", "12 lipca 2005"},
        {1049, "d MMMM yyyy", "12 июля 2005"},
        {1029, "d MMMM yyyy", "12 července 2005"},
        {1045, "MMMM yyyy", "lipiec 2005"},  // no day: the month's own form
        {1049, "MMMM yyyy", "июль 2005"},
        {1045, "dd.MM.yyyy", "12.07.2005"},
        {1045, "long", "12 lipca 2005"},
        {1033, "long", "July 12, 2005"},
    };
    for (const Case &c : cases) {
        LoadLanguage(c.language);
        auto p = SurveyDesign(QString::fromUtf8(c.format));
        EXPECT_EQ(Shown(*p), QString::fromUtf8(c.shown)) << c.language << " " << c.format;
    }
}

TEST_F(DateColumn, AValueThatIsNoDateShowsAsItIs) {
    auto p = SurveyDesign("d MMMM yyyy");
    auto *text = static_cast<TTextElement *>(p->Elements().front());
    text->SetDataColumn("Point_ID");
    p->RefreshElementTexts();
    EXPECT_EQ(Shown(*p), "0507121");
}

// The Windows version ignores DateFormat and prints Text: the date as last shown. Our program reads
// a file without the key as it always did, the column's value as the data gives it.
TEST_F(DateColumn, TheFileKeepsTheFormatAndTheWindowsVersionTheDateShown) {
    LoadLanguage(1045);
    {
        auto p = SurveyDesign("d MMMM yyyy");
        ASSERT_TRUE(p->Save());
        auto plain = SurveyDesign("");
        plain->SetFileName(Path("plain.tqp"));
        ASSERT_TRUE(plain->Save());
    }
    const QString section = PatternKeys::ElementPrefix + "Tekst1";
    TIniFile file(Path("design.tqp"));
    EXPECT_EQ(file.ReadString(section, PatternKeys::DateFormat, "(none)"), "d MMMM yyyy");
    EXPECT_EQ(file.ReadString(section, PatternKeys::Text, ""), "12 lipca 2005");
    EXPECT_FALSE(TIniFile(Path("plain.tqp")).ValueExists(section, PatternKeys::DateFormat));

    TPattern back(Path("design.tqp"));
    back.Load();
    back.RefreshElementTexts();
    EXPECT_EQ(Shown(back), "12 lipca 2005");

    QFile design(Path("design.tqp"));
    ASSERT_TRUE(design.open(QIODevice::ReadOnly));
    QByteArray withoutKey;
    for (const QByteArray &line : design.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith("DateFormat=")) withoutKey += line + '\n';
    design.close();
    TestSupport::WriteFile(Path("windows.tqp"), withoutKey);
    EXPECT_EQ(TIniFile(Path("windows.tqp")).ReadString(section, PatternKeys::Text, ""), "12 lipca 2005");
    TPattern windowsView(Path("windows.tqp"));
    windowsView.Load();
    windowsView.RefreshElementTexts();
    EXPECT_EQ(Shown(windowsView), "2005-07-12");
}

}  // namespace
