#include "PatternFixture.h"

#include <functional>

namespace {

class Records : public PatternFixture {
protected:
    // A pattern in multiple mode with one text element and the given record values.
    TTextElement *Fill(TPattern &p, const QStringList &values) {
        TTextElement *t = AddText(p);
        p.SetDataMode(dmMultiple);
        t->SetText(values.first());
        for (qsizetype i = 1; i < values.size(); ++i) {
            p.InsertRecord();
            t->SetText(values.at(i));
        }
        return t;
    }
    static QStringList Column(TPattern &p, int field = 0) {
        QStringList values;
        TMemoryTable &r = p.Records();
        const int remembered = r.RecNo();
        for (int k = 1; k <= r.RecordCount(); ++k) {
            r.SetRecNo(k);
            values << r.Value(field);
        }
        r.SetRecNo(remembered);
        return values;
    }
};

TEST_F(Records, InsertCopiesTheCurrentRecordToTheEnd) {
    auto p = NewPattern();
    TTextElement *t = Fill(*p, {"one", "two", "three"});
    p->Records().SetRecNo(2);
    EXPECT_EQ(t->Text(), "two");
    p->InsertRecord();
    EXPECT_EQ(Column(*p), QStringList({"one", "two", "three", "two"}));
    EXPECT_EQ(p->RecordPositionText(), "4/4");
    EXPECT_EQ(t->Text(), "two");
}

TEST_F(Records, SingleModeShowsOneOfOne) {
    auto p = NewPattern();
    Fill(*p, {"a", "b", "c"});
    p->SetDataMode(dmSingle);
    EXPECT_EQ(p->RecordPositionText(), "1/1");
    EXPECT_EQ(p->Records().RecordCount(), 3);  // the records stay
}

TEST_F(Records, DeleteAsksAndNeverRemovesTheLastRecord) {
    auto p = NewPattern();
    TTextElement *t = Fill(*p, {"a", "b", "c"});
    p->Records().SetRecNo(2);
    boxes.answers = {TModalResult::mrNo};
    p->DeleteRecord();
    EXPECT_EQ(p->Records().RecordCount(), 3);
    p->DeleteRecord();  // answered Yes (the default)
    EXPECT_EQ(Column(*p), QStringList({"a", "c"}));
    EXPECT_EQ(t->Text(), "c");  // the record now current shows
    p->DeleteRecord();
    p->DeleteRecord();
    EXPECT_EQ(p->Records().RecordCount(), 1);
    EXPECT_EQ(boxes.shown.size(), 3u);  // the fourth call had nothing to delete
    EXPECT_EQ(boxes.shown[0].text, LangString("rsDeletData"));
}

TEST_F(Records, FieldsFollowTheTextElements) {
    auto p = NewPattern();
    TTextElement *first = Fill(*p, {"1", "2", "3", "4", "5"});
    TTextElement *second = AddText(*p);
    EXPECT_EQ(Column(*p, 1), QStringList(5, LangString("rsEnterText")));
    EXPECT_EQ(p->Records().RecNo(), 5);
    first->SetName("Renamed");  // the field moves to the end, values kept
    EXPECT_EQ(p->Records().FieldNames(), QStringList({"Text2", "Renamed"}));
    EXPECT_EQ(Column(*p, 1), QStringList({"1", "2", "3", "4", "5"}));
    p->Records().SetRecNo(3);
    p->DeleteElement(second);
    EXPECT_EQ(p->Records().FieldNames(), QStringList({"Renamed"}));
    EXPECT_EQ(p->Records().RecNo(), 3);
    EXPECT_TRUE(p->DataEventsEnabled);
    p->DeleteElement(first);
    EXPECT_EQ(p->Records().FieldCount(), 0);
}

TEST_F(Records, GraphicElementsHaveNoField) {
    auto p = NewPattern();
    AddGraph(*p);
    EXPECT_EQ(p->Records().FieldCount(), 0);
    EXPECT_EQ(p->Records().RecordCount(), 0);
    AddText(*p);
    EXPECT_EQ(p->Records().RecordCount(), 1);
}

TEST_F(Records, GoToRecordAndNotifications) {
    auto p = NewPattern();
    TTextElement *t = Fill(*p, {"a", "b", "c"});
    p->GoToRecord(2);
    EXPECT_EQ(t->Text(), "b");
    p->DataEventsEnabled = false;
    p->GoToRecord(3);
    EXPECT_EQ(t->Text(), "b");  // no refresh while data events are off
    p->DataEventsEnabled = true;
    p->Records().First();
    EXPECT_EQ(t->Text(), "a");
}

TEST_F(Records, OnlyRealChangesMakeTheDesignAChangedOne) {
    // Closing asks about a changed design: moving through the records only shows what the file
    // holds, while adding, deleting and editing records and leaving the table change the design.
    TestSupport::WriteFile(Path("people.csv"),
                           QString::fromUtf8("Name;City\r\nAnna;Kraków\r\nBeata;Łódź\r\n").toUtf8());
    using Action = std::function<void(TPattern &, TTextElement &)>;
    struct Case {
        const char *name;
        bool database;  // bound to the CSV table; else three records of its own
        Action action;
        bool changed;
    } cases[] = {
        {"next record", false, [](TPattern &p, TTextElement &) { p.Records().Next(); }, false},
        {"last record", false, [](TPattern &p, TTextElement &) { p.Records().Last(); }, false},
        {"go to a record", false, [](TPattern &p, TTextElement &) { p.GoToRecord(3); }, false},
        {"add a record", false, [](TPattern &p, TTextElement &) { p.InsertRecord(); }, true},
        {"delete a record", false, [](TPattern &p, TTextElement &) { p.DeleteRecord(); }, true},
        {"edit a record", false, [](TPattern &, TTextElement &t) { t.SetText("edited"); }, true},
        {"browse the table", true, [](TPattern &p, TTextElement &) { p.CurrentDataSet().Last(); }, false},
        {"go to a row", true, [](TPattern &p, TTextElement &) { p.GoToRecord(2); }, false},
        {"leave the table", true, [](TPattern &p, TTextElement &) { p.SetExtDataFile(QString()); }, true},
        {"another data mode", true, [](TPattern &p, TTextElement &) { p.SetDataMode(dmMultiple); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = NewPattern();
        TTextElement *t = Fill(*p, {"one", "two", "three"});
        if (c.database) {
            p->SetDataMode(dmDatabase);
            p->SetExtDataFile(Path("people.csv"));
            t->SetDataColumn("City");
        }
        p->GoToRecord(1);
        ASSERT_TRUE(p->Save());
        ASSERT_FALSE(p->Changed());
        c.action(*p, *t);
        EXPECT_EQ(p->Changed(), c.changed);
    }
}

// A record's values end in "#NEWREC#" in the file, and the Windows version has no escape for the
// word: a value holding it keeps its record whole, here exactly (in a key of the design's own)
// and there with the other values of the record in their places.
TEST_F(Records, AValueHoldingTheRecordEndKeepsItsRecordWhole) {
    const QString values[] = {"a#NEWREC#b", "ends in #NEWREC", "#NEWREC#", "#NEWLINE# typed", "plain"};
    auto p = NewPattern();
    TTextElement *first = Fill(*p, {"x", "y"});
    TTextElement *second = AddText(*p);
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        p->GoToRecord(2);
        first->SetText(value);
        second->SetText("next field");
        ASSERT_TRUE(p->Save());
        TPattern back(p->FileName());
        back.Load();
        back.GoToRecord(2);
        EXPECT_EQ(back.Records().CurrentValues(), std::vector<QString>({value, "next field"}));
        // The line the Windows version reads keeps every value in its place.
        const QString line = TIniFile(p->FileName()).ReadString("Data", "Record2", "");
        const QStringList read = line.split("#NEWREC#");
        ASSERT_EQ(read.size(), 3) << line.toStdString();
        EXPECT_EQ(read[1], "next field");
        EXPECT_EQ(TIniFile(p->FileName()).ValueExists("Data", "ExactRecord2"), value != "plain");
    }
    // An exact record that no longer matches the line beside it (changed in the Windows version) is
    // left: the line counts.
    TIniFile file(p->FileName());
    file.WriteString("Data", "Record2", "changed#NEWREC#there#NEWREC#");
    ASSERT_TRUE(file.Save());
    TPattern changed(p->FileName());
    changed.Load();
    changed.GoToRecord(2);
    EXPECT_EQ(changed.Records().CurrentValues(), std::vector<QString>({"changed", "there"}));
}

TEST(MemoryTable, CursorAndFieldChanges) {
    TMemoryTable table;
    int notified = 0;
    table.SetOnRecordChanged([&] { ++notified; });
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecNo(), 0);
    table.AddField("A", "");
    table.Append({"a1"});
    EXPECT_EQ(notified, 1);
    table.AddField("B", "new");
    table.Append({"a2", "b2"});
    EXPECT_EQ(table.RecNo(), 2);
    table.First();
    EXPECT_EQ(table.Value("B"), "new");
    EXPECT_EQ(table.MoveBy(5), 1);
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.MoveBy(-5), -1);
    EXPECT_TRUE(table.Bof());
    table.RenameField("A", "C");
    EXPECT_EQ(table.FieldNames(), QStringList({"B", "C"}));
    EXPECT_EQ(table.Value("C"), "a1");
    table.RemoveField("B");
    EXPECT_EQ(table.CurrentValues(), std::vector<QString>{"a1"});
    table.Delete();
    EXPECT_EQ(table.Value(0), "a2");
    table.Delete();
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(table.Value(0), "");
}

}  // namespace
