/*
 * Tests TPattern, a design whose options and elements are stored in an INI-style file, using the
 * PatternFixture helpers (Path, NewPattern, AddText, Names, the boxes log of shown message boxes
 * and tempDir). The PatternShape tests check how size type, orientation and nominal width and
 * height combine into the size the design reports, and how that size passes through a
 * TPatternRecord. The PatternFile tests save a design and inspect the result, either through
 * TIniFile or as raw bytes. They then load it into a fresh TPattern and compare. They also cover
 * newline escapes, renaming of element names the file cannot hold, backups, failed saves, the save
 * dialog and damaged input.
 */
#include "PatternFixture.h"

#include <QFile>

namespace {

using PatternShape = PatternFixture;

// GetWidth and GetHeight do not return the nominal values as set. Portrait yields the shorter side
// as width and landscape the longer, so 60×40 in portrait reads as 40×60. An orientation outside
// the enum yields 0×0.
TEST_F(PatternShape, OrientationDecidesWhichSideIsTheWidth) {
    struct Case {
        double nominalWidth, nominalHeight;
        TOrientation orientation;
        double width, height;
    } cases[] = {
        {40, 60, orPortrait, 40, 60},
        {60, 40, orPortrait, 40, 60},
        {90, 50, orLandscape, 90, 50},
        {50, 90, orLandscape, 90, 50},
        {50, 90, static_cast<TOrientation>(7), 0, 0},
    };
    for (const Case &c : cases) {
        TPattern p(Path("a.tqp"));
        p.SetWidth(c.nominalWidth);
        p.SetHeight(c.nominalHeight);
        p.SetOrientation(c.orientation);
        EXPECT_DOUBLE_EQ(p.GetWidth(), c.width);
        EXPECT_DOUBLE_EQ(p.GetHeight(), c.height);
    }
    // A new design that has not been loaded reports 40×60 and is not marked changed.
    TPattern fresh(Path("b.tqp"));
    EXPECT_EQ(fresh.GetWidth(), 40);
    EXPECT_EQ(fresh.GetHeight(), 60);
    EXPECT_FALSE(fresh.Changed());
}

// Width and height are stored as the landscape pair (90, 50), and Orientation is stored as the
// number 1. UserColumns and UserLeft travel with the user size, and the 7.5 checks that a fraction
// survives.
TEST_F(PatternShape, LandscapeSizeIsWrittenAndReadBackForTheUserSize) {
    auto p = NewPattern();
    p->SetSizeType(SizeType("ptUser"));
    p->SetWidth(90);
    p->SetHeight(50);
    p->SetOrientation(orLandscape);
    p->UserColumns = 2;
    p->UserLeft = 7.5;
    ASSERT_TRUE(p->Save());
    TIniFile file(p->FileName());
    EXPECT_EQ(file.ReadString("Pattern options", "Width", ""), "90");
    EXPECT_EQ(file.ReadString("Pattern options", "Height", ""), "50");
    EXPECT_EQ(file.ReadString("Pattern options", "Orientation", ""), "1");

    // A design loaded from its own file is unchanged and knows it has a file on disk.
    TPattern back(p->FileName());
    back.Load();
    EXPECT_EQ(back.SizeType(), SizeType("ptUser"));
    EXPECT_DOUBLE_EQ(back.GetWidth(), 90);
    EXPECT_DOUBLE_EQ(back.GetHeight(), 50);
    EXPECT_EQ(back.UserColumns, 2);
    EXPECT_DOUBLE_EQ(back.UserLeft, 7.5);
    EXPECT_FALSE(back.Changed());
    EXPECT_TRUE(back.HasFile());
}

// The file holds the orientation as a number: a value the Windows version never writes is read as
// portrait, so the design still has a size (and is written back as 0).
TEST_F(PatternShape, OrientationIsReadAsPortraitUnlessTheFileSaysLandscape) {
    const struct {
        const char *value;
        TOrientation expected;
    } cases[] = {{"0", orPortrait}, {"1", orLandscape}, {"7", orPortrait}, {"-1", orPortrait}, {"256", orPortrait}};
    // Every case writes the same nominal 50×90, so only the orientation decides whether the width
    // reads as 90 or 50.
    for (const auto &c : cases) {
        TestSupport::WriteFile(
            Path("o.tqp"), QByteArray("[Pattern options]\r\nWidth=50\r\nHeight=90\r\nOrientation=") + c.value + "\r\n");
        TPattern p(Path("o.tqp"));
        p.Load();
        EXPECT_EQ(p.Orientation(), c.expected) << c.value;
        EXPECT_DOUBLE_EQ(p.GetWidth(), c.expected == orLandscape ? 90 : 50) << c.value;
    }
}

// A catalogue size type such as ptBusinessCards supplies its own 55×85 size, and the 10×10 in the
// file is not used.
TEST_F(PatternShape, CatalogueSizeTypesIgnoreTheFileSize) {
    TestSupport::WriteFile(Path("c.tqp"),
                           "[Pattern options]\r\nWidth=10\r\nHeight=10\r\nPatternSizeType=ptBusinessCards\r\n");
    TPattern p(Path("c.tqp"));
    p.Load();
    EXPECT_DOUBLE_EQ(p.GetWidth(), 55);
    EXPECT_DOUBLE_EQ(p.GetHeight(), 85);
    EXPECT_EQ(p.PatternType(), nullptr);
}

// The width is written with a decimal comma, and reading it must still give 33.5. The unknown size
// type loads as no size type, yet its name is written back unchanged on save.
TEST_F(PatternShape, UnknownSizeTypeKeepsTheFileSizeAndItsName) {
    TestSupport::WriteFile(Path("u.tqp"),
                           "[Pattern options]\r\nWidth=33,5\r\nHeight=44\r\nPatternSizeType=ptFromANewerCatalogue\r\n"
                           "PatternType=ptSomething\r\n");
    TPattern p(Path("u.tqp"));
    p.Load();
    EXPECT_EQ(p.SizeType(), nullptr);
    EXPECT_DOUBLE_EQ(p.GetWidth(), 33.5);
    EXPECT_DOUBLE_EQ(p.GetHeight(), 44);
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(TIniFile(p.FileName()).ReadString("Pattern options", "PatternSizeType", ""), "ptFromANewerCatalogue");
}

// An empty file name reports as NoName, and setting a file name counts as a change.
TEST_F(PatternShape, FileNameAndRecord) {
    TPattern p{QString()};
    EXPECT_EQ(p.FileName(), "NoName");
    p.SetFileName(Path("x/Name.tqp"));
    EXPECT_TRUE(p.Changed());
    p.SetSizeType(SizeType("ptBusinessCards"));
    TPatternRecord record;
    // The record holds the bare name without folder or extension, along with the catalogue width
    // of 55.
    p.FillRecord(record);
    EXPECT_EQ(record.FileName, "Name");
    EXPECT_EQ(record.SizeType, SizeType("ptBusinessCards"));
    EXPECT_DOUBLE_EQ(record.Width, 55);
    record.FileName = "Renamed";
    record.Orientation = orLandscape;
    // Applying the record renames the file inside its old folder and keeps its extension. Its
    // landscape orientation turns the 55×85 card into width 85.
    p.ApplyRecord(record);
    EXPECT_EQ(p.FileName(), Path("x/Renamed.tqp"));
    EXPECT_DOUBLE_EQ(p.GetWidth(), 85);
    // The backup name replaces the last character of the extension with a tilde.
    EXPECT_EQ(TPattern::BackupFileName("/a/b.tqp"), "/a/b.tq~");
}

using PatternFile = PatternFixture;

// Sections are written from the back of the list to the front. Each loaded element is then pushed
// to the front, so reloading restores the same front-to-back order.
TEST_F(PatternFile, ElementsAreWrittenBackToFrontAndReadInTheSameOrder) {
    auto p = NewPattern();
    // Each new element goes to the front.
    for (const char *name : {"C", "B", "A"}) AddText(*p)->SetName(name);
    ASSERT_EQ(Names(*p), QStringList({"A", "B", "C"}));
    ASSERT_TRUE(p->Save());
    QStringList sections = TIniFile(p->FileName()).SectionNames();
    EXPECT_EQ(sections, QStringList({"Pattern options", "PatternElement_C", "PatternElement_B", "PatternElement_A"}));
    TPattern back(p->FileName());
    back.Load();
    EXPECT_EQ(Names(back), QStringList({"A", "B", "C"}));
}

TEST_F(PatternFile, MultiLineTextsAndRecordsUseTheEscapes) {
    auto p = NewPattern();
    TTextElement *t = AddText(*p);
    t->SetText("first\r\nsecond");
    // CR LF inside a text is written as the #NEWLINE# escape, so each value stays on one INI line.
    ASSERT_TRUE(p->Save());
    EXPECT_TRUE(TestSupport::ReadFile(p->FileName()).contains("Text=first#NEWLINE#second\r\n"));
    EXPECT_FALSE(TIniFile(p->FileName()).SectionExists("Data"));  // one record: no data section

    // Two inserted records give three in total. Each text edit after an insert goes to the current
    // record, which is the newest one.
    p->InsertRecord();
    t->SetText("two");
    p->InsertRecord();
    t->SetText("three\nlines");  // a lone line feed, as typed here, must not break the file
    ASSERT_TRUE(p->Save());
    TIniFile file(p->FileName());
    // Element names and record values are each followed by their separator, including the last
    // one. The data section is only written once there is more than one record.
    EXPECT_EQ(file.ReadString("Data", "TextElements", ""), "Text1#NEWLINE#");
    EXPECT_EQ(file.ReadInteger("Data", "RecordCount", 0), 3);
    EXPECT_EQ(file.ReadString("Data", "Record1", ""), "first#NEWLINE#second#NEWREC#");
    EXPECT_EQ(file.ReadString("Data", "Record2", ""), "two#NEWREC#");
    EXPECT_EQ(file.ReadString("Data", "Record3", ""), "three#NEWLINE#lines#NEWREC#");
    EXPECT_EQ(p->Records().RecNo(), 3);  // the current record is kept

    // A loaded design with several records opens in multiple-data mode on record 1, with that
    // record's texts shown. The lone LF is read back as CR LF.
    TPattern back(p->FileName());
    back.Load();
    EXPECT_EQ(back.DataMode(), dmMultiple);
    EXPECT_EQ(back.Records().RecordCount(), 3);
    EXPECT_EQ(back.Records().RecNo(), 1);
    EXPECT_EQ(static_cast<TTextElement *>(back.FindElement("Text1"))->Text(), "first\r\nsecond");
    back.Records().Last();
    EXPECT_EQ(static_cast<TTextElement *>(back.FindElement("Text1"))->Text(), "three\r\nlines");
}

// A text reads back as it was typed: the blanks and quotes at its ends, and the words the file
// uses for line breaks and record ends, which the Windows version cannot hold (the design keeps
// them in a key of its own beside the one that version reads).
TEST_F(PatternFile, TextsReadBackAsTyped) {
    // Each case checks the exact Text line in the saved bytes, whether an ExactText key appears,
    // and that text and font name survive a reload.
    struct Case {
        QString text;
        QString line;  // the Text line written
        bool exact;    // an ExactText key beside it
    } cases[] = {
        {"plain", "Text=plain", false},
        {" two blanks ", "Text=\" two blanks \"", false},
        {"\"quoted\"", "Text=\"\"quoted\"\"", false},
        {"'single'", "Text=\"'single'\"", false},
        {"ends in a no-break space\u00A0", "Text=\"ends in a no-break space\u00A0\"", false},
        {"\tA\r\nB ", "Text=\"\tA#NEWLINE#B \"", false},
        {"typed #NEWLINE# as a word", "Text=typed #NEWLINE# as a word", true},
        {"#NEWLINE\r\n", "Text=#NEWLINE#NEWLINE#", true},
        {"a#NEWREC#b", "Text=a#NEWREC#b", false},
        {QString("nul") + QChar() + "in it", "Text=nulin it", true},
        {"12345678901234567", "Text=12345678901234567", false},
    };
    // The font name is the text with CR, LF and NUL removed and padded with a blank at each end.
    // This checks that blanks at the ends of other string keys also survive.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto p = NewPattern();
        TTextElement *t = AddText(*p);
        t->SetText(c.text);
        t->SetFontName(" " + QString(c.text).remove('\r').remove('\n').remove(QChar()) + " ");
        ASSERT_TRUE(p->Save());
        // The line is searched with CR LF on both sides so that the whole value is matched, not a
        // prefix of it.
        const QString saved = QString::fromUtf8(TestSupport::ReadFile(p->FileName()));
        EXPECT_TRUE(saved.contains("\r\n" + c.line + "\r\n")) << saved.toStdString();
        EXPECT_EQ(saved.contains("\r\nExactText="), c.exact);
        TPattern back(p->FileName());
        back.Load();
        auto *read = static_cast<TTextElement *>(back.FindElement("Text1"));
        EXPECT_EQ(read->Text(), c.text);
        EXPECT_EQ(read->FontName(), t->FontName());
    }
    // An exact text the Windows version no longer holds beside it is left: its own text counts.
    TestSupport::WriteFile(Path("edited.tqp"), "[Pattern options]\r\n[PatternElement_T]\r\nClassType=TTextElement\r\n"
                                               "Text=edited in Windows\r\nExactText=typed %23NEWLINE%23 here\r\n");
    TPattern edited(Path("edited.tqp"));
    edited.Load();
    EXPECT_EQ(static_cast<TTextElement *>(edited.FindElement("T"))->Text(), "edited in Windows");
}

// Names a file cannot hold apart or whole (written by hand, or by an older version: names that
// differ in letter case only, names with blanks at their ends or brackets) are given names it can,
// the records follow, and the user is told.
TEST_F(PatternFile, NamesTheFileCannotHoldAreRenamedWithTheirRecords) {
    // Each case writes two text sections and a two-record data section that refers to elements by
    // their file names. It then checks which names the loaded elements get and which message, if
    // any, lists the renames.
    struct Case {
        const char *name;
        QByteArray first, second;  // the two texts' names in the file, their sections and TextElements
        QByteArray firstSection, secondSection;
        QStringList names;  // front to back
        QString renamed;    // the list the message gives; empty: no message
    } cases[] = {
        {"letter case only", "a", "A", "a", "A", {"A_2", "a"}, "\n\"A\" \u2192 \"A_2\""},
        {"blanks at the end, as an older version wrote them",
         "Name ",
         "Other\xC2\xA0",
         "Name ",
         "Other\xC2\xA0",
         {"Other", "Name"},
         ""},
        {"brackets",
         "Na]me",
         "[x",
         "Na]me",
         "[x",
         {"(x", "Na)me"},
         "\n\"Na]me\" \u2192 \"Na)me\"\n\"[x\" \u2192 \"(x\""},
        {"taken once mended", "B(1)", "B[1]", "B(1)", "B[1]", {"B(1)_2", "B(1)"}, "\n\"B[1]\" \u2192 \"B(1)_2\""},
        {"nothing left", "x", "", "x", "", {"Text1", "x"}, "\n\"\" \u2192 \"Text1\""},
    };
    // The boxes log is cleared for each case, so only this load's messages are compared.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        TestSupport::WriteFile(Path("names.tqp"),
                               "[Pattern options]\r\n[PatternElement_" + c.firstSection +
                                   "]\r\nClassType=TTextElement\r\nText=one\r\n[PatternElement_" + c.secondSection +
                                   "]\r\nClassType=TTextElement\r\nText=two\r\n[Data]\r\nTextElements=" + c.first +
                                   "#NEWLINE#" + c.second +
                                   "#NEWLINE#\r\nRecordCount=2\r\n"
                                   "Record1=one#NEWREC#two#NEWREC#\r\nRecord2=three#NEWREC#four#NEWREC#\r\n");
        TPattern p(Path("names.tqp"));
        p.Load();
        ASSERT_EQ(Names(p), c.names);
        // Walking elements from back to front gives file order, so for each of the two records the
        // texts come out as one, two, then three, four. This shows the values followed the renamed
        // elements.
        const auto texts = [](TPattern &design) {
            QStringList shown;
            for (int r = 1; r <= 2; ++r) {
                design.GoToRecord(r);
                for (auto it = design.Elements().rbegin(); it != design.Elements().rend(); ++it)
                    shown << (*it)->AsText()->Text();
            }
            return shown;
        };
        EXPECT_EQ(texts(p), QStringList({"one", "two", "three", "four"}));
        // Only real renames are reported. Trimming the blanks and the no-break space an older
        // version wrote is silent. The message names the file by its bare name.
        EXPECT_EQ(boxes.Texts(), c.renamed.isEmpty()
                                     ? QStringList()
                                     : QStringList{LangString("rsElementsRenamed").arg("names.tqp", c.renamed)});
        // A load that renamed something leaves the design changed, so the new names get saved.
        EXPECT_EQ(p.Changed(), !c.renamed.isEmpty());
        // Saved, the names read back without a word.
        boxes.shown.clear();
        // Record 1 is made current before saving, so the elements' own texts are those of record
        // 1.
        p.GoToRecord(1);
        ASSERT_TRUE(p.Save());
        TPattern back(Path("names.tqp"));
        back.Load();
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
        EXPECT_EQ(Names(back), c.names);
        EXPECT_EQ(texts(back), QStringList({"one", "two", "three", "four"}));
    }
}

// Replacement is a single left-to-right pass. In #NEWLINE#NEWLINE#, the first match uses up the
// shared #, so the rest stays literal. An escape-looking word in plain text is not escaped again.
TEST_F(PatternFile, EscapesReplaceWithoutRescanning) {
    struct Case {
        const char *plain, *escaped;
    } cases[] = {{"a\r\nb", "a#NEWLINE#b"}, {"\r\n\r\n", "#NEWLINE##NEWLINE#"}, {"#NEWLINE#", "#NEWLINE#"}, {"", ""}};
    for (const Case &c : cases) EXPECT_EQ(TPattern::EscapeNewLines(c.plain), c.escaped) << c.plain;
    EXPECT_EQ(TPattern::UnescapeNewLines("a#NEWLINE#b#NEWLINE"), "a\r\nb#NEWLINE");
    EXPECT_EQ(TPattern::UnescapeNewLines("#NEWLINE#NEWLINE#"), "\r\nNEWLINE#");
}

TEST_F(PatternFile, SavingKeepsTheFormerFileAsBackup) {
    auto p = NewPattern();
    AddText(*p)->SetText("version 1");
    ASSERT_TRUE(p->Save());
    static_cast<TTextElement *>(p->FindElement("Text1"))->SetText("version 2");
    ASSERT_TRUE(p->Save());
    EXPECT_TRUE(TestSupport::ReadFile(Path("design.tq~")).contains("version 1"));
    EXPECT_TRUE(TestSupport::ReadFile(Path("design.tqp")).contains("version 2"));
    EXPECT_FALSE(QFile::exists(Path("design.tqp.saving")));
}

TEST_F(PatternFile, AFailedSaveLeavesTheFileAndTheChangedFlag) {
    auto p = NewPattern();
    AddText(*p)->SetText("on disk");
    ASSERT_TRUE(p->Save());
    const QByteArray before = TestSupport::ReadFile(p->FileName());
    static_cast<TTextElement *>(p->FindElement("Text1"))->SetText("not saved");
    // A directory sitting where the staging file should go makes the write fail before the real
    // file is touched.
    ASSERT_TRUE(QDir().mkpath(p->FileName() + ".saving"));  // the staging place is taken
    // Save reports the failure by throwing EError rather than returning false. The changed flag
    // and the old file bytes both stay as they were.
    EXPECT_THROW(p->Save(), EError);
    EXPECT_TRUE(p->Changed());
    EXPECT_EQ(TestSupport::ReadFile(p->FileName()), before);

    // A folder that cannot exist gives the same EError for a new design.
    TPattern nowhere("/proc/no-such-folder/x.tqp");
    AddText(nowhere);
    EXPECT_THROW(nowhere.Save(), EError);
}

TEST_F(PatternFile, SaveAsAsksForANameAndCancelChangesNothing) {
    // The fake dialog records the request it gets and returns the prepared answer. An empty answer
    // counts as cancel.
    struct Dialogs : IFileDialogs {
        QString answer;
        TSaveFileRequest asked;
        QString AskSaveFileName(const TSaveFileRequest &r) override {
            asked = r;
            return answer;
        }
    } dialogs;
    SetFileDialogs(&dialogs);
    TPatterns list;
    // A design created by the list gets a generated no-name file name, and its number "1" is
    // reserved until the design is saved under a real name.
    TPattern *p = list.NewPattern(TPatternRecord{});
    const QString generated = p->FileName();
    EXPECT_EQ(list.ReservedNumbers(), QStringList{"1"});
    // Save on a design without a file asks for a name. On cancel it returns false and keeps the
    // generated name.
    EXPECT_FALSE(p->Save());  // no file yet: asks, and the answer is cancel
    EXPECT_EQ(dialogs.asked.DefaultSuffix, "tqp");
    // A new design starts in the user's designs folder, not among the program's templates.
    EXPECT_EQ(dialogs.asked.InitialFolder, tempDir.path());
    EXPECT_EQ(p->FileName(), generated);
    ASSERT_TRUE(QDir().mkpath(Path("chosen")));
    dialogs.answer = Path("chosen/card.tqp");
    EXPECT_TRUE(p->Save());
    EXPECT_EQ(p->FileName(), Path("chosen/card.tqp"));
    EXPECT_TRUE(list.ReservedNumbers().isEmpty());  // the no-name number is free again
    // The next new design starts where the last one went; a saved one in its own folder.
    TPattern *next = list.NewPattern(TPatternRecord{});
    dialogs.answer.clear();
    EXPECT_FALSE(next->SaveAs());
    EXPECT_EQ(dialogs.asked.InitialFolder, Path("chosen"));
    RememberDesignFolder(tempDir.path());
    EXPECT_FALSE(p->SaveAs());
    EXPECT_EQ(dialogs.asked.InitialFolder, Path("chosen"));
    // The dialogs are reset so that later tests do not use this local object.
    SetFileDialogs(nullptr);
}

TEST_F(PatternFile, DamagedFilesGiveAClearResult) {
    // Missing file: a box, nothing read.
    TPattern missing(Path("missing.tqp"));
    // A missing file shows one message box and loads nothing, so HasFile stays false.
    missing.Load();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("File not exists !! \r\n"));
    EXPECT_FALSE(missing.HasFile());

    // Unknown element class: loading stops, what was read stays.
    TestSupport::WriteFile(Path("class.tqp"), "[Pattern options]\r\n[PatternElement_A]\r\nClassType=TTextElement\r\n"
                                              "[PatternElement_B]\r\nClassType=TShape\r\n");
    TPattern unknown(Path("class.tqp"));
    // An unknown ClassType throws EError and stops the load. Elements read before it, here A, stay
    // in the design.
    try {
        unknown.Load();
        FAIL();
    } catch (const EError &e) {
        EXPECT_EQ(e.Message(), "Nie zdefiniowany element");
    }
    EXPECT_EQ(Names(unknown), QStringList{"A"});

    // Damaged numbers take defaults; a huge text is read whole.
    const QByteArray huge(5 * 1024 * 1024, 'x');
    // Values that do not parse or are out of range fall back to defaults: font size 10, color 0,
    // left 0 and portrait. The 5 MiB text checks that a long value is not cut short.
    TestSupport::WriteFile(Path("numbers.tqp"),
                           "[Pattern options]\r\nWidth=abc\r\nOrientation=$$\r\n"
                           "[PatternElement_T]\r\nClassType=TTextElement\r\nLeft=1e999\r\nWidth=-\r\n"
                           "FontSize=99999999999\r\nTextColor=blue\r\nText=" +
                               huge + "\r\n");
    TPattern numbers(Path("numbers.tqp"));
    numbers.Load();
    auto *t = static_cast<TTextElement *>(numbers.FindElement("T"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->FontSize(), 10);
    EXPECT_EQ(t->TextColor(), 0u);
    EXPECT_EQ(t->Left(), 0);
    EXPECT_EQ(t->Text().size(), huge.size());
    EXPECT_EQ(numbers.Orientation(), orPortrait);

    // A picture that does not decode: the element keeps no picture but the file still loads.
    TestSupport::WriteFile(Path("broken.jpg"), "not a picture");
    TestSupport::WriteFile(Path("picture.tqp"),
                           "[Pattern options]\r\n[PatternElement_G]\r\nClassType=TGraphElement\r\nFileName=" +
                               Path("broken.jpg").toUtf8() + "\r\n");
    TPattern picture(Path("picture.tqp"));
    // A picture file that does not decode still lets the design load. The error only shows when
    // the picture is requested.
    picture.Load();
    auto *g = static_cast<TGraphElement *>(picture.FindElement("G"));
    ASSERT_NE(g, nullptr);
    EXPECT_THROW(g->Picture(), EError);  // printing it says why
}

TEST_F(PatternFile, DataSectionWithTooFewValuesNamesTheRecordAndKeepsTheRecords) {
    // Record2 has one value for two elements. Load throws an error whose message names that
    // record.
    TestSupport::WriteFile(Path("data.tqp"),
                           "[Pattern options]\r\n[PatternElement_A]\r\nClassType=TTextElement\r\nText=own\r\n"
                           "[PatternElement_B]\r\nClassType=TTextElement\r\n"
                           "[Data]\r\nTextElements=A#NEWLINE#B#NEWLINE#\r\nRecordCount=3\r\n"
                           "Record1=a1#NEWREC#b1#NEWREC#\r\nRecord2=a2#NEWREC#\r\nRecord3=a3#NEWREC#b3#NEWREC#\r\n");
    TPattern p(Path("data.tqp"));
    try {
        p.Load();
        FAIL();
    } catch (const EError &e) {
        EXPECT_TRUE(e.Message().contains("Record2")) << e.Message().toStdString();
    }
    // After the failure, the data is reset to a single record in single mode, and data events are
    // enabled again.
    EXPECT_EQ(p.Records().RecordCount(), 1);
    EXPECT_EQ(p.DataMode(), dmSingle);
    EXPECT_TRUE(p.DataEventsEnabled);
}

TEST_F(PatternFile, ManyElementsLoadAndSave) {
    QByteArray content = "[Pattern options]\r\nWidth=210\r\nHeight=297\r\n";
    // The file lists 10,000 graphic elements, G0 to G9999.
    for (int i = 0; i < 10000; ++i)
        content += "[PatternElement_G" + QByteArray::number(i) +
                   "]\r\nClassType=TGraphElement\r\nLeft=1\r\nTop=1\r\nWidth=5\r\nHeight=5\r\n";
    TestSupport::WriteFile(Path("many.tqp"), content);
    TPattern p(Path("many.tqp"));
    p.Load();
    EXPECT_EQ(p.Elements().size(), 10000u);
    // Because each loaded element goes to the front, the last section, G9999, is first. Saving
    // writes one options section plus 10,000 element sections, which is 10,001.
    EXPECT_EQ(p.Elements().front()->Name(), "G9999");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(TIniFile(p.FileName()).SectionNames().size(), 10001);
}

}  // namespace
