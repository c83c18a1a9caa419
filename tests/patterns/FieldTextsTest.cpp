#include "PatternFixture.h"
#include "TestSupport.h"
#include "patterns/PatternFileKeys.h"
#include "patterns/PatternHistory.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

#include <functional>

namespace {

// Texts with fields in a design: what they show for the design's own records and an external
// table, what the file keeps, and what the Windows version, which knows none of the new keys, reads.
class FieldTexts : public PatternFixture {
protected:
    // A design in multiple mode with the texts Title and Surname, a record per pair, and a text
    // "Greeting" with fields; the first record shown.
    struct Letters {
        std::unique_ptr<TPattern> p;
        TTextElement *title = nullptr, *surname = nullptr, *greeting = nullptr;
    };
    Letters MakeLetters(const QString &fields = "Dear {Title} {Surname},") {
        Letters l;
        l.p = NewPattern();
        l.title = AddText(*l.p);
        l.title->SetName("Title");
        l.surname = AddText(*l.p);
        l.surname->SetName("Surname");
        l.greeting = AddText(*l.p, 1, 12, 60, 10);
        l.greeting->SetName("Greeting");
        l.p->SetDataMode(dmMultiple);
        const std::pair<const char *, const char *> people[] = {{"Ms", "Nowak"}, {"Dr", "Kowalski"}, {"Mr", "Smith"}};
        bool first = true;
        for (const auto &[title, surname] : people) {
            if (!first) l.p->InsertRecord();
            first = false;
            l.title->SetText(title);
            l.surname->SetText(surname);
        }
        l.greeting->SetFieldText(fields);
        l.greeting->SetHasFields(true);
        l.p->GoToRecord(1);
        return l;
    }
    // The design's file as saved, as an INI file.
    TIniFile Saved(TPattern &p) {
        EXPECT_TRUE(p.Save());
        return TIniFile(p.FileName());
    }
    static QString Section(const QString &name) { return PatternKeys::ElementPrefix + name; }
};

TEST_F(FieldTexts, EachRecordShowsItsValuesAndTheTextKeepsItsFields) {
    Letters l = MakeLetters();
    const char *expected[] = {"Dear Ms Nowak,", "Dear Dr Kowalski,", "Dear Mr Smith,"};
    // Forwards and back again: the text's own column never puts a stale value in place of the fields.
    for (int k : {1, 2, 3, 2, 1}) {
        l.p->GoToRecord(k);
        EXPECT_EQ(l.greeting->Text(), expected[k - 1]) << k;
        EXPECT_EQ(l.greeting->FieldText(), "Dear {Title} {Surname},");
        EXPECT_TRUE(l.greeting->HasFields());
    }
    // The main window's value box edits the text with its fields, in every record at once.
    EXPECT_EQ(l.greeting->ValueText(), "Dear {Title} {Surname},");
    l.p->GoToRecord(2);
    l.greeting->SetValueText("Hello {Surname}!");
    EXPECT_EQ(l.greeting->Text(), "Hello Kowalski!");
    l.p->GoToRecord(3);
    EXPECT_EQ(l.greeting->Text(), "Hello Smith!");
    // Typing another surname shows in the greeting at once.
    l.surname->SetValueText("Jones");
    EXPECT_EQ(l.greeting->Text(), "Hello Jones!");
    EXPECT_EQ(l.surname->Text(), "Jones");
}

TEST_F(FieldTexts, ATextOfFieldsIsNoColumnForFields) {
    Letters l = MakeLetters("{Title} {Greeting}");
    // Its own name, or another text of fields, would show whatever was expanded last.
    EXPECT_EQ(l.greeting->Text(), "Ms {Greeting}");
    EXPECT_EQ(l.p->FieldColumns(), QStringList({"Title", "Surname"}));
    EXPECT_EQ(l.p->UnknownFieldNames(), QStringList({"Greeting"}));
    // Braces as plain text again: the column is one like the others.
    l.greeting->SetHasFields(false);
    EXPECT_EQ(l.p->FieldColumns(), QStringList({"Title", "Surname", "Greeting"}));
    EXPECT_TRUE(l.p->UnknownFieldNames().isEmpty());
}

TEST_F(FieldTexts, EmptyLinesAreLeftOutOnlyWhenSet) {
    auto p = NewPattern();
    TTextElement *street = AddText(*p);
    street->SetName("Street");
    street->SetText("");
    TTextElement *city = AddText(*p);
    city->SetName("City");
    city->SetText("Kraków");
    TTextElement *address = AddText(*p, 1, 12, 60, 20);
    address->SetFieldText("Anna\r\n{Street}\r\n{City}");
    address->SetHasFields(true);
    EXPECT_EQ(address->Text(), "Anna\r\n\r\nKraków");
    address->SetDropEmptyLines(true);
    EXPECT_EQ(address->Text(), "Anna\r\nKraków");
    street->SetValueText("Długa 5");
    EXPECT_EQ(address->Text(), "Anna\r\nDługa 5\r\nKraków");
}

TEST_F(FieldTexts, ExternalColumnsTheRunningNumberAndUnknownNames) {
    const QString csv = Path("people.csv");
    TestSupport::WriteFile(csv, QString::fromUtf8("Name;City\r\nAnna;Kraków\r\nBeata;Łódź\r\n").toUtf8());
    auto p = NewPattern();
    TTextElement *label = AddText(*p);
    // A column binding does not take the place of the fields.
    label->SetDataColumn("City");
    label->SetFieldText("{#}. {Name}, {City} {Nmae}");
    label->SetHasFields(true);
    p->SetDataMode(dmDatabase);
    p->SetExtDataFile(csv);
    ASSERT_TRUE(p->HasExternalData());
    p->RefreshElementTexts();
    EXPECT_EQ(label->Text(), "1. Anna, Kraków {Nmae}");
    EXPECT_EQ(p->FieldColumns(), QStringList({"Name", "City"}));
    EXPECT_EQ(p->UnknownFieldNames(), QStringList({"Nmae"}));
    p->CurrentDataSet().Next();
    EXPECT_EQ(label->Text(), QString::fromUtf8("1. Beata, Łódź {Nmae}"));
    // A print run's next item: only the texts with fields are shown again.
    p->SetFieldItem(4);
    p->RefreshFieldTexts();
    EXPECT_EQ(label->Text(), QString::fromUtf8("5. Beata, Łódź {Nmae}"));
}

TEST_F(FieldTexts, MovingOnIsNoChangeOfTheDesign) {
    Letters l = MakeLetters();
    ASSERT_TRUE(l.p->Save());
    ASSERT_FALSE(l.p->Changed());
    l.p->GoToRecord(2);
    l.p->SetFieldItem(3);
    l.p->RefreshFieldTexts();
    EXPECT_FALSE(l.p->Changed());
}

// The new keys are written only for a text with fields; Text holds what the text shows, and each
// record of the design's own keeps its expansion, which is what the Windows version prints.
TEST_F(FieldTexts, TheFileKeepsTheFieldsAndTheWindowsVersionReadsTheExpansions) {
    Letters l = MakeLetters("Dear {Title}\r\n{Surname},");
    l.greeting->SetDropEmptyLines(true);
    l.p->GoToRecord(2);
    // Another record's values changed without it being shown since: the file has its expansion.
    l.p->Records().SetRecNo(3);
    {
        const QScopedValueRollback off(l.p->DataEventsEnabled, false);
        l.p->Records().SetValue(l.p->Records().FieldIndex("Surname"), "Brown");
    }
    l.p->GoToRecord(2);
    const TIniFile file = Saved(*l.p);
    const QString greeting = Section("Greeting");
    EXPECT_EQ(file.ReadString(greeting, PatternKeys::Text, ""), "Dear Dr#NEWLINE#Kowalski,");
    EXPECT_EQ(file.ReadString(greeting, PatternKeys::FieldText, ""), "Dear {Title}#NEWLINE#{Surname},");
    EXPECT_EQ(file.ReadString(greeting, PatternKeys::Fields, ""), "1");
    EXPECT_EQ(file.ReadString(greeting, PatternKeys::DropEmptyLines, ""), "1");
    for (const char *plain : {"Title", "Surname"})
        for (const QString &key : {PatternKeys::Fields, PatternKeys::FieldText, PatternKeys::DropEmptyLines})
            EXPECT_FALSE(file.ValueExists(Section(plain), key)) << plain << " " << key.toStdString();

    // Read back: the fields again, on the record the file shows first.
    {
        TPattern back(l.p->FileName());
        back.Load();
        auto *read = back.FindElement("Greeting")->AsText();
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->HasFields());
        EXPECT_TRUE(read->DropEmptyLines());
        EXPECT_EQ(read->FieldText(), "Dear {Title}\r\n{Surname},");
        EXPECT_EQ(read->Text(), "Dear Ms\r\nNowak,");
        back.GoToRecord(3);
        EXPECT_EQ(read->Text(), "Dear Mr\r\nBrown,");
    }

    // The Windows version's view: the same file without our keys.
    QString text = QString::fromUtf8(TestSupport::ReadFile(l.p->FileName()));
    text.remove(QRegularExpression("(?m)^(Fields|FieldText|DropEmptyLines)=.*\\r?\\n"));
    ASSERT_FALSE(text.contains("{Title}"));
    TestSupport::WriteFile(Path("windows.tqp"), text.toUtf8());
    TPattern windows(Path("windows.tqp"));
    windows.Load();
    auto *shown = windows.FindElement("Greeting")->AsText();
    EXPECT_FALSE(shown->HasFields());
    const char *records[] = {"Dear Ms\r\nNowak,", "Dear Dr\r\nKowalski,", "Dear Mr\r\nBrown,"};
    for (int k = 1; k <= 3; ++k) {
        windows.GoToRecord(k);
        EXPECT_EQ(shown->Text(), records[k - 1]) << k;
    }
}

// A design written before fields existed: its braces are text, and saving it adds no key.
TEST_F(FieldTexts, BracesOfAnOldDesignStayText) {
    auto p = NewPattern("old.tqp");
    TTextElement *title = AddText(*p);
    title->SetName("Title");
    title->SetText("Ms");
    TTextElement *braces = AddText(*p, 1, 12, 60, 10);
    braces->SetName("Braces");
    braces->SetText("{Title} {#} {@date}");
    ASSERT_TRUE(p->Save());
    const QByteArray before = TestSupport::ReadFile(p->FileName());
    ASSERT_FALSE(before.contains("Fields"));

    TPattern old(p->FileName());
    old.Load();
    auto *read = old.FindElement("Braces")->AsText();
    EXPECT_FALSE(read->HasFields());
    EXPECT_EQ(read->Text(), "{Title} {#} {@date}");
    EXPECT_TRUE(old.UnknownFieldNames().isEmpty());
    old.SetChanged(true);
    ASSERT_TRUE(old.Save());
    EXPECT_EQ(TestSupport::ReadFile(old.FileName()), before);
}

// Every value of the fields is one step of the history, and undoing it shows the text as it was.
TEST_F(FieldTexts, UndoPutsBackTheFieldsAndWhatTheyShow) {
    Letters l = MakeLetters();
    struct Case {
        const char *name;
        std::function<void(TTextElement &)> change;
        const char *shownAfter;
    };
    const Case cases[] = {
        {"field text", [](TTextElement &t) { t.SetFieldText("{Surname}"); }, "Nowak"},
        {"fields off", [](TTextElement &t) { t.SetHasFields(false); }, "Dear {Title} {Surname},"},
        {"value box", [](TTextElement &t) { t.SetValueText("Hi {Title}"); }, "Hi Ms"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TTextValues before = l.greeting->TextValues();
        const QString shownBefore = l.greeting->Text();
        {
            TEditStep step(l.p.get(), c.name);
            c.change(*l.greeting);
        }
        EXPECT_EQ(l.greeting->Text(), c.shownAfter);
        l.p->History().Undo();
        EXPECT_TRUE(l.greeting->TextValues() == before);
        EXPECT_EQ(l.greeting->Text(), shownBefore);
        // Undone, then another record: the fields are back at work.
        l.p->GoToRecord(2);
        EXPECT_EQ(l.greeting->Text(), "Dear Dr Kowalski,");
        l.p->GoToRecord(1);
    }
}

}  // namespace
