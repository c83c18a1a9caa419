// How a design places its texts: new designs as the layout says, and say so in the file; designs
// of the Windows version, which say nothing, as they were tuned on paper, until their owner
// switches; the switch is a change of the design and redraws its elements.

#include "NullEditorWindow.h"
#include "PatternFixture.h"
#include "patterns/PatternView.h"

#include <QFile>

namespace {

class TextPlacement : public PatternFixture {
protected:
    // A missing key reads as "(none)", so a test can tell an absent key from one written empty.
    static QString Stored(const QString &design) {
        return TIniFile(design).ReadString("Pattern options", "TextPlacement", "(none)");
    }
    // A file of the Windows version, which has no TextPlacement key.
    QString WindowsDesign() const {
        return TestSupport::SourceDir() + "/tests/patterns/fixtures/windows-business-card.tqp";
    }
};

TEST_F(TextPlacement, NewDesignsPlaceByLayoutAndSaveIt) {
    TPatternRecord blank;
    TPatternRecord fromTemplate;
    fromTemplate.FileName = WindowsDesign();  // a template without the key
    fromTemplate.AsTemplate = true;
    fromTemplate.SizeType = SizeType("ptBusinessCards");
    // Both ways of making a new design must place by layout, stay unchanged until edited, write
    // "Layout" on save and read it back.
    for (const TPatternRecord &record : {blank, fromTemplate}) {
        const std::string name = record.AsTemplate ? "from a template" : "blank";
        TPatterns list;
        TPattern *p = list.NewPattern(record);
        EXPECT_TRUE(p->PlacesTextByLayout()) << name;
        EXPECT_FALSE(p->Changed()) << name;
        ASSERT_TRUE(p->Save()) << name;
        EXPECT_EQ(Stored(p->FileName()), "Layout") << name;
        TPattern back(p->FileName());
        back.Load();
        EXPECT_TRUE(back.PlacesTextByLayout()) << name;
    }
}

TEST_F(TextPlacement, FilesPlaceByLayoutOnlyWhenTheySaySo) {
    struct Case {
        const char *line;  // in "Pattern options"
        bool byLayout;
    } cases[] = {
        {"", false},  // every file of the Windows version
        {"TextPlacement=Layout\r\n", true},
        {"textplacement=layout\r\n", true},
        {"TextPlacement=\r\n", false},
        {"TextPlacement=Lines\r\n", false},
    };
    // The key matches in any letter case, and only the value "Layout" turns layout placement on.
    // An empty or other value leaves it off.
    for (const Case &c : cases) {
        TestSupport::WriteFile(Path("d.tqp"), QByteArray("[Pattern options]\r\nWidth=40\r\n") + c.line);
        TPattern p(Path("d.tqp"));
        p.Load();
        EXPECT_EQ(p.PlacesTextByLayout(), c.byLayout) << c.line;
        // Loading alone never marks a design changed, whatever the key says.
        EXPECT_FALSE(p.Changed()) << c.line;
    }
}

TEST_F(TextPlacement, AWindowsDesignKeepsItsPlacementAndItsKeysUntilSwitched) {
    const QString design = Path("card.tqp");
    ASSERT_TRUE(QFile::copy(WindowsDesign(), design));
    TPattern p(design);
    p.Load();
    EXPECT_FALSE(p.PlacesTextByLayout());
    // Saving an untouched Windows design writes no key, so the file keeps its old placement.
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Stored(design), "(none)");

    p.SetPlacesTextByLayout(true);
    EXPECT_TRUE(p.Changed());
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Stored(design), "Layout");
    TPattern on(design);
    on.Load();
    EXPECT_TRUE(on.PlacesTextByLayout());

    // Switching back removes the key again instead of writing some other value.
    on.SetPlacesTextByLayout(false);
    ASSERT_TRUE(on.Save());
    EXPECT_EQ(Stored(design), "(none)");
}

TEST_F(TextPlacement, SwitchingIsAChangeAndRedrawsTheElements) {
    // Each control the view creates shares the editor's counter, so the counter totals Refresh
    // calls over all elements.
    struct CountingEditor : NullEditorWindow {
        std::unique_ptr<IElementControl> CreateElementControl(TElement *) override {
            struct Control : IElementControl {
                explicit Control(int &n) : refreshes(n) {}
                void Refresh() override { ++refreshes; }
                void SetGeometry(const QRect &) override {}
                void SetHint(const QString &) override {}
                int &refreshes;
            };
            return std::make_unique<Control>(refreshes);
        }
        int refreshes = 0;
    } editor;
    auto p = NewPattern();
    AddText(*p);
    AddGraph(*p);
    const TPatternView view(*p, &editor);
    for (bool byLayout : {false, true}) {
        // The changed flag and the counter are reset before each direction, so only the switch
        // itself is measured.
        p->SetChanged(false);
        editor.refreshes = 0;
        p->SetPlacesTextByLayout(byLayout);
        EXPECT_EQ(p->PlacesTextByLayout(), byLayout);
        EXPECT_TRUE(p->Changed()) << byLayout;
        // At least two refreshes, one for the text and one for the graphic.
        EXPECT_GE(editor.refreshes, 2) << byLayout;  // each element's control
        p->SetChanged(false);
        p->SetPlacesTextByLayout(byLayout);  // the same again is no change
        EXPECT_FALSE(p->Changed()) << byLayout;
    }
}

}  // namespace
