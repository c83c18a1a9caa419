// The undo history of a design: every kind of change goes back and comes again exactly, as the saved
// files show, and the design is unchanged exactly when it stands where it was last saved.

#include "PatternFixture.h"
#include "patterns/BarcodeElement.h"
#include "patterns/PatternHistory.h"
#include "settings/AppPaths.h"

#include <functional>
#include <random>

namespace {

// Builds the same rich design for every test and judges undo and redo by the bytes of the saved
// file, so every difference that would be written counts.
class PatternHistory : public PatternFixture {
protected:
    // Labels of 70 x 37 mm with three texts and a picture, in multiple mode with three records.
    std::unique_ptr<TPattern> Design() {
        auto p = NewPattern();
        TPatternSizeType *labels = SizeType("ptLabel70x37");
        // The pattern type is taken from the chosen size type's own list, so the size type is set
        // first.
        p->SetSizeType(labels);
        p->SetPatternType(labels->PatternTypes.front().get());
        for (int i = 0; i < 3; ++i) {
            // Texts at (2,2), (7,12) and (12,22), each 30 by 8, with values "Text 0" to "Text 2".
            TTextElement *t = AddText(*p, 2 + 5 * i, 2 + 10 * i, 30, 8);
            t->SetText("Text " + QString::number(i));
        }
        AddGraph(*p)->LoadPicture(Picture());
        p->AddElement(TPattern::ElementKind::Barcode, {40, 5}, {20, 20});
        // Multiple mode with two inserted records, each giving one text a value of its own; the
        // design ends on record 2, so later steps can move away from it and come back.
        p->SetDataMode(dmMultiple);
        p->InsertRecord();
        Text(*p, 0)->SetText("second");
        p->InsertRecord();
        Text(*p, 1)->SetText("third");
        p->GoToRecord(2);
        return p;
    }
    // A bitmap shipped under the application folder, so the picture element has real content to
    // save and restore.
    static QString Picture() { return ApplicationFolder() + "System/Graph/Card_BlueWave.bmp"; }
    // Counts only text elements in Elements() order; the post-increment compares before counting,
    // so n = 0 gives the first text. Returns nullptr when there are not n + 1 texts.
    static TTextElement *Text(TPattern &p, int n) {
        int seen = 0;
        for (TElement *e : p.Elements())
            if (auto *t = dynamic_cast<TTextElement *>(e); t && seen++ == n) return t;
        return nullptr;
    }
    static TGraphElement *Graph(TPattern &p) {
        for (TElement *e : p.Elements())
            if (auto *g = dynamic_cast<TGraphElement *>(e)) return g;
        return nullptr;
    }
    // Found through AsBarcode rather than a cast; gives the first barcode or nullptr.
    static TBarcodeElement *Barcode(TPattern &p) {
        for (TElement *e : p.Elements())
            if (auto *b = e->AsBarcode()) return b;
        return nullptr;
    }
    // The design's file as it would be saved now.
    static std::string Saved(TPattern &p) {
        // Each call writes the file again; a failed save is reported, but the test goes on and
        // reads whatever file is there.
        EXPECT_TRUE(p.Save());
        return TestSupport::ReadFile(p.FileName()).toStdString();
    }
    // A semicolon-separated file with a header and two rows, written anew on each call, for the
    // external-data change.
    QString Csv() {
        const QString csv = Path("people.csv");
        TestSupport::WriteFile(csv, QByteArray("Name;City\r\nAnna;Krakow\r\nBeata;Lodz\r\n"));
        return csv;
    }
};

// One kind of change: its name is also the text the undo entry is expected to show, and make
// applies it to a design.
struct Change {
    const char *what;
    std::function<void(TPattern &)> make;
};

TEST_F(PatternHistory, EveryKindOfChangeIsUndoneAndRedoneExactly) {
    const QString csv = Csv();
    // Each change is applied to a fresh Design(), so no case builds on another.
    const std::vector<Change> changes = {
        {"insert a text", [](TPattern &p) { AddText(p, 40, 20, 20, 8); }},
        {"insert a picture", [](TPattern &p) { AddGraph(p); }},
        {"delete a text", [](TPattern &p) { p.DeleteElement(Text(p, 1)); }},
        {"delete a picture", [](TPattern &p) { p.DeleteElement(Graph(p)); }},
        {"move", [](TPattern &p) { Text(p, 0)->SetBounds(10.5F, 12, 30, 8); }},
        {"resize", [](TPattern &p) { Text(p, 2)->SetBounds(12, 22, 40, 12); }},
        {"bring to front", [](TPattern &p) { p.BringToFront(Text(p, 2)); }},
        {"send to back", [](TPattern &p) { p.SendToBack(Text(p, 0)); }},
        {"rename", [](TPattern &p) { Text(p, 0)->SetName("Surname"); }},
        {"rename a picture", [](TPattern &p) { Graph(p)->SetName("Logo"); }},
        {"text of a record", [](TPattern &p) { Text(p, 1)->SetText("changed\r\nin two lines"); }},
        {"font", [](TPattern &p) { Text(p, 0)->SetFontName("DejaVu Serif"); }},
        {"size", [](TPattern &p) { Text(p, 0)->SetFontSize(31); }},
        {"styles", [](TPattern &p) { Text(p, 0)->SetFontStyles(fsBold | fsUnderline); }},
        {"colour", [](TPattern &p) { Text(p, 0)->SetTextColor(0x0000FF); }},
        {"background colour", [](TPattern &p) { Text(p, 0)->SetTextBColor(0x00FF00); }},
        {"alignment", [](TPattern &p) { Text(p, 0)->SetAlignment(taRightJustify); }},
        {"layout", [](TPattern &p) { Text(p, 0)->SetLayout(tlBottom); }},
        {"angle", [](TPattern &p) { Text(p, 0)->SetAngle(90); }},
        {"picture", [](TPattern &p) { Graph(p)->LoadPicture(QString()); }},
        {"stretch and centre",
         [](TPattern &p) {
             Graph(p)->SetStretch(false);
             Graph(p)->SetCenter(false);
         }},
        {"insert a barcode",
         [](TPattern &p) {
             p.AddElement(TPattern::ElementKind::Barcode, {5, 5}, {30, 15});
         }},
        {"delete a barcode", [](TPattern &p) { p.DeleteElement(Barcode(p)); }},
        {"barcode",
         [](TPattern &p) {
             Barcode(p)->SetSymbology(TSymbology::Ean13);
             Barcode(p)->SetData("590123412345");
             Barcode(p)->SetAngle(90);
         }},
        {"insert a record", [](TPattern &p) { p.InsertRecord(); }},
        {"delete a record", [](TPattern &p) { p.DeleteRecord(); }},
        {"data mode", [](TPattern &p) { p.SetDataMode(dmSingle); }},
        {"external file", [csv](TPattern &p) { p.SetExtDataFile(csv); }},
        {"column binding", [](TPattern &p) { Text(p, 0)->SetDataColumn("City"); }},
        {"size of the design",
         [this](TPattern &p) {
             // Switches to the user size type and its first pattern type before setting 120 by 80.
             TPatternSizeType *user = SizeType("ptUser");
             p.SetSizeType(user);
             p.SetPatternType(user->PatternTypes.front().get());
             p.SetWidth(120);
             p.SetHeight(80);
         }},
        {"orientation", [](TPattern &p) { p.SetOrientation(orLandscape); }},
        {"layout of the sheet",
         [](TPattern &p) {
             // Plain fields set without setters; the step still has to catch them, or the undo
             // would not bring back the earlier file.
             p.UserColumns = 3;
             p.UserRows = 4;
             p.UserSpaceX = 2.5;
             p.UserLeft = 7;
         }},
        {"text placement", [](TPattern &p) { p.SetPlacesTextByLayout(false); }},
        {"change template",
         [this](TPattern &p) {
             // A second design saved to its own file serves as the template; the ASSERT inside
             // this lambda only leaves the lambda, not the test.
             TPattern other(Path("template.tqp"));
             other.SetWidth(50);
             other.SetHeight(30);
             AddText(other, 3, 3, 40, 10)->SetText("From the template");
             ASSERT_TRUE(other.Save());
             TPatternSizeType *user = SizeType("ptUser");
             p.ChangeTemplate(other.FileName(), user->PatternTypes.front().get(), user);
         }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        // Yes is queued for any message box a change raises.
        boxes.answers = {TModalResult::mrYes};
        auto p = Design();
        const std::string before = Saved(*p);
        {
            // Everything done while the step is alive becomes one history entry named by its text;
            // the step closes at the brace.
            TEditStep step(p.get(), change.what);
            change.make(*p);
        }
        const std::string after = Saved(*p);
        // If a change left the file as it was, the undo check below would prove nothing.
        ASSERT_NE(before, after);
        ASSERT_TRUE(p->History().CanUndo());
        EXPECT_EQ(p->History().UndoText(), change.what);
        p->History().Undo();
        EXPECT_TRUE(p->Changed());  // the saved state is the changed one
        // Undo has to give back the very bytes saved before the change.
        EXPECT_EQ(Saved(*p), before);
        p->History().Redo();
        EXPECT_EQ(Saved(*p), after);
        // Undone after a save, the design is changed again; redone, it is the saved one.
        p->History().Undo();
        EXPECT_TRUE(p->Changed());
        p->History().Redo();
        EXPECT_FALSE(p->Changed());
    }
}

// Gives the element a value of the row's format that it does not hold now.
void ChangeThrough(const TElementProperty &row, TElement &e) {
    // Keys whose values are names or steps of their own.
    if (*row.key == "Symbology") return row.setText(e, "Code128");
    // A quarter turn further, e.g. 0 becomes 90.
    if (*row.key == "Rotation") return row.setNumber(e, row.number(e) + 90);
    switch (row.format) {
    case TPropertyFormat::Number:
    // A value with a fraction, e.g. 30 becomes 31.25, so a fraction has to survive the file.
    case TPropertyFormat::Single: row.setNumber(e, row.number(e) + 1.25); break;
    case TPropertyFormat::Integer: row.setNumber(e, row.number(e) + 7); break;
    // XOR with 0x102030 always gives another value, e.g. 0x0000FF becomes 0x1020CF.
    case TPropertyFormat::Colour: row.setNumber(e, static_cast<uint32_t>(row.number(e)) ^ 0x102030U); break;
    case TPropertyFormat::Bool: row.setNumber(e, row.number(e) != 0 ? 0 : 1); break;
    case TPropertyFormat::Text: row.setText(e, row.text(e) + "2"); break;
    case TPropertyFormat::Lines: row.setText(e, row.text(e) + "\r\nand a line"); break;
    case TPropertyFormat::Choice:
        // Steps to the next choice and wraps around: with three choices, index 2 goes to 0.
        row.setNumber(e, static_cast<double>((static_cast<size_t>(row.number(e)) + 1) % row.choices.size()));
        break;
    }
}

// Each property an element kind's table names, the ones added later too: a change of it is
// written, read back as it was and undone to the very bytes of the file before.
TEST_F(PatternHistory, EachPropertyOfEachKindIsSavedReadBackAndUndone) {
    // Each kind's element is looked up again in every fresh design; a pointer from one design
    // means nothing in another.
    const std::function<TElement *(TPattern &)> kinds[] = {
        [](TPattern &p) { return Text(p, 0); },
        [](TPattern &p) { return Graph(p); },
        [](TPattern &p) { return Barcode(p); },
    };
    for (const auto &elementOf : kinds) {
        // The probe only supplies the list of property rows; each row is then tried on a design of
        // its own.
        auto probe = Design();
        for (const TElementProperty &row : elementOf(*probe)->Properties()) {
            SCOPED_TRACE(row.key->toStdString());
            // No answers are queued for any message box during these changes.
            boxes.answers = {};
            auto p = Design();
            TElement *e = elementOf(*p);
            const std::string before = Saved(*p);
            {
                TEditStep step(p.get(), "change");
                ChangeThrough(row, *e);
            }
            const std::string after = Saved(*p);
            ASSERT_NE(before, after);

            TPattern back(p->FileName());
            back.Load();
            back.GoToRecord(p->Records().RecNo());  // a text shows its record's value
            // The element is found by name in the design read back from the file.
            const TElement *read = back.FindElement(e->Name());
            ASSERT_TRUE(read);
            // Rows with a text getter are compared as text, the rest as numbers; the numbers have
            // to match exactly, so any rounding through the file fails here.
            if (row.text)
                EXPECT_EQ(row.text(*read), row.text(*e));
            else
                EXPECT_EQ(row.number(*read), row.number(*e));

            p->History().Undo();
            EXPECT_EQ(Saved(*p), before);
            p->History().Redo();
            EXPECT_EQ(Saved(*p), after);
        }
    }
}

TEST_F(PatternHistory, TheDesignIsUnchangedExactlyWhereItWasSaved) {
    auto p = Design();
    ASSERT_TRUE(p->Save());
    EXPECT_FALSE(p->Changed());
    // Three separate steps move the first text to left 5, then 6, then 7.
    for (float left : {5.F, 6.F, 7.F}) {
        TEditStep step(p.get(), "move");
        Text(*p, 0)->SetBounds(left, 3, 30, 8);
    }
    EXPECT_TRUE(p->Changed());
    // Two undos go back to left 5, the state after the first step, and that state is saved.
    p->History().Undo();
    p->History().Undo();
    ASSERT_TRUE(p->Save());  // saved in the middle of the history
    p->History().Undo();
    EXPECT_TRUE(p->Changed());  // undone past the saved state
    // Redo from the original state reaches the saved state at 5 again; the next redo to 6 passes
    // it.
    p->History().Redo();
    EXPECT_FALSE(p->Changed());
    p->History().Redo();
    EXPECT_TRUE(p->Changed());
    p->History().Undo();
    EXPECT_FALSE(p->Changed());
    {
        // A new step from the saved state leaves the redo side behind: it can never be reached again.
        TEditStep step(p.get(), "resize");
        Text(*p, 0)->SetBounds(5, 3, 31, 8);
    }
    EXPECT_FALSE(p->History().CanRedo());
    // Undoing the new step lands on the saved state at 5, so the design counts as unchanged again.
    p->History().Undo();
    EXPECT_FALSE(p->Changed());
}

TEST_F(PatternHistory, BrowsingRecordsIsNoStepAndAnUndoShowsTheRecordItChanged) {
    auto p = Design();
    // The edit is made on record 1, then the design moves to record 3.
    p->GoToRecord(1);
    {
        TEditStep step(p.get(), "text");
        Text(*p, 0)->SetText("edited on the first");
    }
    p->GoToRecord(3);
    {
        TEditStep step(p.get(), "browse");
        p->GoToRecord(2);
    }
    EXPECT_EQ(p->History().UndoText(), "text");  // browsing made no step
    // Record 2 shows the value the design gave it.
    EXPECT_EQ(Text(*p, 0)->Text(), "second");
    p->History().Undo();
    // Undo first goes back to the record its step changed, so the restored value is the one shown.
    EXPECT_EQ(p->Records().RecNo(), 1);
    EXPECT_EQ(Text(*p, 0)->Text(), "Text 2");
    p->GoToRecord(2);
    EXPECT_EQ(Text(*p, 0)->Text(), "second");  // the other records kept their values
    p->History().Redo();
    // Redo also returns to the record it changes.
    EXPECT_EQ(p->Records().RecNo(), 1);
    EXPECT_EQ(Text(*p, 0)->Text(), "edited on the first");
}

TEST_F(PatternHistory, ARunOfMovesOfOneElementIsOneStep) {
    auto p = Design();
    const float left = Text(*p, 0)->Left();
    for (int i = 1; i <= 5; ++i) {
        TEditStep step(p.get(), "move");
        // The move key joins this step to the previous one when both moved the same element, so
        // five moves of the first text make one entry.
        p->History().MergeOpenStep(TPatternHistory::kMoveKey);
        Text(*p, 0)->SetBounds(left + float(i), 2, 30, 8);
    }
    {
        TEditStep step(p.get(), "move");
        p->History().MergeOpenStep(TPatternHistory::kMoveKey);
        Text(*p, 1)->SetBounds(1, 1, 30, 8);  // another element: a step of its own
    }
    // One entry for the five moves of the first text and one for the other text.
    EXPECT_EQ(p->History().Stack().count(), 2);
    p->History().Undo();
    p->History().Undo();
    // Two undos bring the first text back to its left before all five moves.
    EXPECT_EQ(Text(*p, 0)->Left(), left);
}

// Typing a text's value key by key in a design of its own records changes the element and the
// record it writes to: the run is still one step, until the user leaves the box (EndRun); another
// key (the size box) is a step of its own.
TEST_F(PatternHistory, ARunOfTypingIsOneStepUntilTheRunEnds) {
    auto p = Design();
    TTextElement *t = Text(*p, 0);
    const QString original = t->Text();
    const int size = t->FontSize(), record = p->Records().RecNo();
    // Each call is one step joined under the given key.
    const auto type = [&](const QString &text, int key) {
        TEditStep step(p.get(), "typing");
        p->History().MergeOpenStep(key);
        t->SetText(text);
    };
    for (const QString &text : {"A", "An", "Ann", "Anna"}) type(text, TPatternHistory::kValueTypingKey);
    // The four keystrokes made one entry.
    EXPECT_EQ(p->History().Stack().count(), 1);
    {
        TEditStep step(p.get(), "size");
        // Another key breaks the run: the size change is an entry of its own.
        p->History().MergeOpenStep(TPatternHistory::kSizeTypingKey);
        t->SetFontSize(size + 12);
    }
    // The open step is now the size one, so this keystroke starts a third entry even with the
    // value key.
    type("Anna K", TPatternHistory::kValueTypingKey);
    // EndRun closes the run: "Anna Ko" opens a fourth entry and "Anna Kow" joins it.
    p->History().EndRun();
    type("Anna Ko", TPatternHistory::kValueTypingKey);
    type("Anna Kow", TPatternHistory::kValueTypingKey);
    EXPECT_EQ(p->History().Stack().count(), 4);
    // Undoing the fourth entry shows "Anna K", the third "Anna", the size entry leaves "Anna", and
    // the first entry gives back the original.
    const std::vector<QString> undone = {"Anna K", "Anna", "Anna", original};
    for (const QString &text : undone) {
        p->History().Undo();
        EXPECT_EQ(t->Text(), text);
    }
    // After all undos the current record is the one typed in and the size is back.
    EXPECT_EQ(p->Records().RecNo(), record);
    EXPECT_EQ(t->FontSize(), size);
}

TEST_F(PatternHistory, TwoHundredRandomEditsGoBackToTheSameFileAndForwardAgain) {
    auto p = Design();
    const std::string original = Saved(*p);
    // A fixed seed runs the same 200 edits every time, so a failure can be repeated.
    std::mt19937 random(20261216);
    // A uniform integer from 0 to n - 1; n has to be at least 1.
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto anyElement = [&](TPattern &q) { return q.Elements()[size_t(pick(int(q.Elements().size())))]; };
    const auto anyText = [&](TPattern &q) -> TTextElement * {
        std::vector<TTextElement *> texts;
        for (TElement *e : q.Elements())
            if (auto *t = dynamic_cast<TTextElement *>(e)) texts.push_back(t);
        return texts.empty() ? nullptr : texts[size_t(pick(int(texts.size())))];
    };
    int steps = 0;
    for (int i = 0; i < 200; ++i) {
        TEditStep step(p.get(), "edit");
        // Twelve cases; 11 goes to the default and sets the orientation.
        switch (pick(12)) {
        case 0: AddText(*p, float(pick(30)), float(pick(20)), 20, 8); break;
        case 1:
            // Deletes only when more than two elements remain, so anyElement always has one to
            // pick.
            if (p->Elements().size() > 2) p->DeleteElement(anyElement(*p));
            break;
        case 2: anyElement(*p)->SetBounds(float(pick(40)), float(pick(25)), float(10 + pick(20)), 8); break;
        case 3: p->BringToFront(anyElement(*p)); break;
        case 4:
            if (TTextElement *t = anyText(*p)) t->SetText("value " + QString::number(pick(1000)));
            break;
        case 5:
            if (TTextElement *t = anyText(*p)) t->SetFontSize(8 + pick(40));
            break;
        case 6:
            if (TTextElement *t = anyText(*p)) t->SetName("Field" + QString::number(i));
            break;
        case 7: p->InsertRecord(); break;
        case 8:
            // Yes answers any question a record deletion asks.
            boxes.answers = {TModalResult::mrYes};
            p->DeleteRecord();
            break;
        // A record from 1 to RecordCount; browsing alone adds no entry.
        case 9: p->GoToRecord(1 + pick(p->Records().RecordCount())); break;
        case 10:
            if (TTextElement *t = anyText(*p)) t->SetAngle(pick(4) * 90);
            break;
        default: p->SetOrientation(pick(2) == 0 ? orPortrait : orLandscape); break;
        }
        steps = p->History().Stack().count();
    }
    // Edits that change nothing or only browse add no entry, but more than 150 of the 200 have to
    // leave one.
    ASSERT_GT(steps, 150);
    const std::string edited = Saved(*p);
    while (p->History().CanUndo()) p->History().Undo();
    // Undoing every entry has to give the very bytes saved before any edit.
    EXPECT_EQ(Saved(*p), original);
    while (p->History().CanRedo()) p->History().Redo();
    // Redoing them all has to give the edited file back, byte for byte.
    EXPECT_EQ(Saved(*p), edited);
}

}  // namespace
