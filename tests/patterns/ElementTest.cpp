#include "PatternFixture.h"

#include "platform/Picture.h"

#include <functional>

namespace {

using Elements = PatternFixture;

// A new element is named with the interface language's word for its kind and the first free
// number; the names an element already has, as a design file gives them, stay as they are.
TEST_F(Elements, NewElementsAreNamedInTheInterfaceLanguageAndNumbersAreReused) {
    struct Case {
        int32_t language;
        const char *text;
        const char *picture;
    } cases[] = {{1045, "Tekst", "Grafika"}, {1033, "Text", "Picture"}, {1049, "Текст", "Рисунок"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        LoadLanguage(c.language);
        const QString text = QString::fromUtf8(c.text), picture = QString::fromUtf8(c.picture);
        auto p = NewPattern();
        TTextElement *first = AddText(*p);
        TTextElement *second = AddText(*p);
        TGraphElement *graph = AddGraph(*p);
        EXPECT_EQ(first->Name(), text + "1");
        EXPECT_EQ(second->Name(), text + "2");
        EXPECT_EQ(graph->Name(), picture + "1");
        EXPECT_EQ(Names(*p), QStringList({picture + "1", text + "2", text + "1"}));
        p->DeleteElement(first);
        EXPECT_EQ(AddText(*p)->Name(), text + "1");
        // Names of another language, as a design made under it holds them, are kept.
        second->SetName("Tekst7");
        graph->SetName("Grafika1");
        EXPECT_EQ(AddText(*p)->Name(), text + "2");
        EXPECT_EQ(second->Name(), "Tekst7");
        EXPECT_EQ(graph->Name(), "Grafika1");
    }
}

// A new element takes the first default name no other element has, letter case ignored; names
// that only look like a number ("Tekst04", "Tekst3x") take none.
TEST_F(Elements, DefaultNamesSkipOnlyTheNamesTaken) {
    LoadLanguage(1045);  // "Tekst<n>"
    struct Case {
        QStringList taken;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {{}, "Tekst1"},
        {{"Tekst1", "tekst2"}, "Tekst3"},
        {{"TEKST1", "Tekst04", "Tekst3x", "Tekst+2"}, "Tekst2"},
        {{"Tekst2", "Tekst3"}, "Tekst1"},
        {{"Grafika1", "Tekst1", "Tekst99999999999999999999"}, "Tekst2"},
    };
    for (const Case &c : cases) {
        auto p = NewPattern();
        for (const QString &name : c.taken) AddText(*p)->SetName(name);
        EXPECT_EQ(AddText(*p)->Name(), c.expected) << c.taken.join(',').toStdString();
    }
}

TEST_F(Elements, NamingRule) {
    auto p = NewPattern();
    TTextElement *a = AddText(*p);
    TTextElement *b = AddText(*p);
    a->SetName("Name");
    // A name is a file section and a column of the records: it must read back from the file as it
    // was written.
    const QString taken = "rsElemAlreadyExists", unfit = "esElemNameNotInFile";
    struct Case {
        QString requested;
        QString refusal;  // the message's key; empty: taken
        QString stored;   // the name the element has after
    } cases[] = {
        {"Name", taken, "Tekst2"},
        {"NAME", taken, "Tekst2"},  // would share the file section "PatternElement_Name"
        {"PatternElement_Name", taken, "Tekst2"},
        {"Name ", taken, "Tekst2"},
        {"PatternElement_Other", "", "Other"},
        {"xPatternElement_yPatternElement_", "", "xy"},
        {"Other ", "", "Other"},  // the blanks at the ends are no part of a name
        {" \u00A0Padded\t", "", "Padded"},
        {"In  side \u00A0 blanks", "", "In  side \u00A0 blanks"},
        {"#NEWREC#=;\"'%", "", "#NEWREC#=;\"'%"},
        {"Na]me", unfit, "Tekst2"},
        {"[Name", unfit, "Tekst2"},
        {"", unfit, "Tekst2"},
        {"  ", unfit, "Tekst2"},
        {"PatternElement_", unfit, "Tekst2"},
        {"a#NEWLINE#b", unfit, "Tekst2"},
        {"ends#NEWLINE", unfit, "Tekst2"},
        {"line\nbreak", unfit, "Tekst2"},
        {"tab\tinside", unfit, "Tekst2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.requested.toStdString());
        b->SetName("Tekst2");
        if (!c.refusal.isEmpty()) {
            try {
                b->SetName(c.requested);
                ADD_FAILURE() << "taken";
            } catch (const EElemName &e) {
                EXPECT_EQ(e.Message(), LangString(c.refusal).arg(TElement::RuleName(c.requested)));
            }
        } else {
            b->SetName(c.requested);
        }
        EXPECT_EQ(b->Name(), c.stored);
    }
    // Renaming a text element renames its record field and keeps the values.
    p->SetDataMode(dmMultiple);
    b->SetText("r1");
    p->InsertRecord();
    b->SetText("r2");
    b->SetName("Renamed");
    EXPECT_EQ(p->Records().FieldNames(), QStringList({"Name", "Renamed"}));
    p->Records().First();
    EXPECT_EQ(b->Text(), "r1");
    p->Records().Next();
    EXPECT_EQ(b->Text(), "r2");
}

TEST_F(Elements, BoundsAreClampedToThePattern) {
    struct Case {
        float left, top, width, height;
        float expLeft, expTop, expWidth, expHeight;
    } cases[] = {
        {50, 5, 30, 10, 0, 5, 30, 10},                                  // runs off the right edge: left goes to 0
        {50, 5, 80, 10, 0, 5, 40, 10},                                  // wider than the pattern
        {10, 55, 10, 10, 10, 0, 10, 10},                                // runs off the bottom
        {10, 10, 10, 70, 10, 0, 10, 60}, {-3, -4, 5, 5, -3, -4, 5, 5},  // negative positions are the frame's business
    };
    auto p = NewPattern();  // 40 x 60 mm
    TTextElement *t = AddText(*p);
    for (const Case &c : cases) {
        t->SetBounds(c.left, c.top, c.width, c.height);
        EXPECT_EQ(t->Left(), c.expLeft);
        EXPECT_EQ(t->Top(), c.expTop);
        EXPECT_EQ(t->Width(), c.expWidth);
        EXPECT_EQ(t->Height(), c.expHeight);
    }
    p->SetWidth(60);
    p->SetHeight(40);
    t->SetBounds(50, 5, 30, 10);  // 40 x 60 is portrait whatever the sides
    EXPECT_EQ(t->Left(), 0);
}

TEST_F(Elements, AnglesAreBroughtIntoRangeAndRotatedTextIsLeftCentred) {
    struct Case {
        int in, stored;
    } cases[] = {{-90, 270}, {450, 90}, {360, 360}, {720, 360}, {0, 0}, {-360, 0}};
    auto p = NewPattern();
    TTextElement *t = AddText(*p);
    for (const Case &c : cases) {
        t->SetAlignment(taRightJustify);
        t->SetLayout(tlBottom);
        t->SetAngle(c.in);
        EXPECT_EQ(t->Angle(), c.stored) << c.in;
        if (c.stored != 0) {
            EXPECT_EQ(t->Alignment(), taLeftJustify);
            EXPECT_EQ(t->Layout(), tlCenter);
        } else {
            EXPECT_EQ(t->Alignment(), taRightJustify);
        }
    }
}

TEST_F(Elements, SettersMarkTheDesignChanged) {
    auto p = NewPattern();
    TTextElement *t = AddText(*p);
    TGraphElement *g = AddGraph(*p);
    EXPECT_EQ(t->FontSize(), 16);
    EXPECT_EQ(t->Text(), LangString("rsEnterText"));
    EXPECT_EQ(t->Alignment(), taCenter);
    EXPECT_TRUE(g->Stretch());
    EXPECT_TRUE(g->FileName().isEmpty());
    EXPECT_EQ(g->Picture()->Size(), QSizeF(300, 300));  // the "no file" placeholder

    const std::vector<std::function<void()>> changes = {
        [&] { t->SetFontName("Courier"); },
        [&] { t->SetFontSize(20); },
        [&] { t->SetText("x"); },
        [&] { t->SetTextColor(255); },
        [&] { t->SetTextBColor(0); },
        [&] { t->SetFontStyles(fsBold); },
        [&] { t->SetAlignment(taLeftJustify); },
        [&] { t->SetLayout(tlBottom); },
        [&] { g->SetStretch(false); },
        [&] { g->SetCenter(false); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        p->SetChanged(false);
        changes[i]();
        EXPECT_TRUE(p->Changed()) << i;
        p->SetChanged(false);
        changes[i]();  // the same value again is no change
        EXPECT_FALSE(p->Changed()) << i;
    }
    p->SetChanged(false);
    t->SetDataColumn("NAME");
    EXPECT_FALSE(p->Changed());
}

TEST_F(Elements, PicturesThatCannotBeShownLeaveTheElementAsItWas) {
    auto p = NewPattern();
    TGraphElement *g = AddGraph(*p);
    p->SetChanged(false);
    EXPECT_FALSE(g->LoadPicture(Path("none.png")));
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(g->FileName().isEmpty());
    EXPECT_FALSE(p->Changed());
    const QString bmp = ApplicationFolder() + "System/Graph/Card_BlueWave.bmp";
    EXPECT_TRUE(g->LoadPicture(bmp));
    EXPECT_EQ(g->FileName(), bmp);
    EXPECT_TRUE(p->Changed());
    ASSERT_TRUE(p->Save());
    EXPECT_EQ(TIniFile(p->FileName()).ReadString("PatternElement_Picture1", "FileName", ""),
              "$System\\Graph\\Card_BlueWave.bmp");
}

TEST_F(Elements, StackingOrder) {
    auto p = NewPattern();
    TTextElement *a = AddText(*p);
    TTextElement *b = AddText(*p);
    TTextElement *c = AddText(*p);
    EXPECT_EQ(p->Elements(), (std::vector<TElement *>{c, b, a}));
    p->BringToFront(a);
    EXPECT_EQ(p->Elements(), (std::vector<TElement *>{a, c, b}));
    p->SendToBack(a);
    EXPECT_EQ(p->Elements(), (std::vector<TElement *>{c, b, a}));
    EXPECT_EQ(p->FindElement("Text2"), b);
    EXPECT_EQ(p->FindElement("text2"), nullptr);
}

}  // namespace
