/*
 * Checks that the main window's size list and design list follow the open pattern, and that
 * choosing a size from the list changes the pattern's size type, design and orientation. Open
 * saves a pattern file with the given size type and design, opens it in the shared form and
 * refreshes the window, so each check starts from a file loaded the normal way. Sizes and Designs
 * find the two combo boxes by object name, and Shown gives the text a size type is listed under.
 * Each looped case closes all files before the next case opens one.
 */
#include "UiFixture.h"

#include <QComboBox>

namespace {

// The product lists follow the active pattern; choosing a size re-shapes it.
class ProductToolbar : public UiFixture {
protected:
    // The local TPattern exists only to write p.tqp. The pointer returned is the form's own
    // pattern, read back from the file. Each call overwrites the same file.
    TPattern *Open(const char *sizeType, const char *design) {
        TPattern pattern(Path("p.tqp"));
        TPatternSizeType *size = SizeType(sizeType);
        pattern.SetSizeType(size);
        // An empty design name leaves the pattern type null, which the user-size test relies on.
        pattern.SetPatternType(*design ? size->FindPatternType(design) : nullptr);
        // The orientation comes from the size's own proportions: landscape only when Width exceeds
        // Height, so a square size opens in portrait.
        pattern.SetOrientation(size->Width > size->Height ? orLandscape : orPortrait);
        EXPECT_TRUE(pattern.Save());
        form->show();
        form->OpenPatternFiles({Path("p.tqp")});
        // The refresh fills both toolbar lists from the active pattern before any test reads them.
        form->RefreshMainWindow(true);
        return form->ActivePattern();
    }
    // The size list is the box named PatternTypeList; the designs are in PatternList.
    QComboBox *Sizes() const { return form->findChild<QComboBox *>("PatternTypeList"); }
    QComboBox *Designs() const { return form->findChild<QComboBox *>("PatternList"); }
    QStringList Entries(QComboBox *box) const {
        QStringList entries;
        for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
        return entries;
    }
    // Both lists show a size type by its display path, so every expected entry and current text is
    // compared through this.
    QString Shown(const char *sizeType) const { return SizeType(sizeType)->GetDisplayPath(); }
};

// Each case gives the size to open, sizes that must appear in its family and sizes that must not.
// For example, a label size lists its sibling label sizes but neither A4 nor the user size.
TEST_F(ProductToolbar, TheSizeListHoldsTheProductFamily) {
    struct Case {
        const char *sizeType, *design;
        std::vector<const char *> listed, notListed;
    };
    const std::vector<Case> cases = {
        {"ptBusinessCards", "ptCardBlueWave", {"ptBusinessCards"}, {"ptA4Portrait"}},  // no path: itself only
        {"ptLabel70x37",
         "ptLabelPlain",
         {"ptLabel70x37", "ptLabel63x38", "ptColoured70x37Pink"},
         {"ptA4Portrait", "ptUser"}},
        {"ptA4Portrait", "ptA4Waves", {"ptA4Portrait", "ptA4Landscape"}, {"ptDiplomaPortrait"}},
    };
    for (const Case &c : cases) {
        TPattern *p = Open(c.sizeType, c.design);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Sizes()->isEnabled()) << c.sizeType;
        EXPECT_EQ(Sizes()->currentText(), Shown(c.sizeType));
        for (const char *s : c.listed) EXPECT_TRUE(Entries(Sizes()).contains(Shown(s))) << c.sizeType << " lists " << s;
        for (const char *s : c.notListed)
            EXPECT_FALSE(Entries(Sizes()).contains(Shown(s))) << c.sizeType << " lists " << s;
        // The design list shows the pattern type's caption, not its name.
        EXPECT_EQ(Designs()->currentText(), p->PatternType()->Caption);
        // A refresh re-shapes nothing.
        EXPECT_FALSE(p->Changed()) << c.sizeType;
        // With no files left open, the next case's Open loads its file into an empty form.
        form->CloseAllFiles();
    }
}

// A user size opened with no design leaves both lists empty and disabled.
TEST_F(ProductToolbar, TheUserSizeHasNoLists) {
    Open("ptUser", "");
    EXPECT_FALSE(Sizes()->isEnabled());
    EXPECT_FALSE(Designs()->isEnabled());
    EXPECT_EQ(Sizes()->count(), 0);
    EXPECT_EQ(Designs()->count(), 0);
}

TEST_F(ProductToolbar, ChoosingASizeReshapesThePattern) {
    struct Case {
        const char *from, *design, *to;
        const char *expectedDesign;
        uint8_t orientation;
    };
    const std::vector<Case> cases = {
        {"ptA4Portrait", "ptA4Waves", "ptA4Landscape", "ptA4LandscapeFrame", orLandscape},  // no such key: the first
        {"ptLabel70x37", "ptLabelFrame", "ptLabel105x57", "ptLabelPlain", orLandscape},
        {"ptLabel70x37", "ptLabelPlain", "ptLabel63x38", "ptLabelPlain", orLandscape},  // the same key is kept
        {"ptA4Landscape", "ptA4LandscapeFrame", "ptA4PlainPaper", "ptA4Plain", orPortrait},
    };
    for (const Case &c : cases) {
        TPattern *p = Open(c.from, c.design);
        // Only the current index is set here, with no activated signal, so the size list must
        // react to a change of its current index.
        Sizes()->setCurrentIndex(Sizes()->findText(Shown(c.to)));
        EXPECT_EQ(p->SizeType()->Name, c.to);
        EXPECT_EQ(p->PatternType()->Name, c.expectedDesign) << c.from << " -> " << c.to;
        EXPECT_EQ(p->Orientation(), c.orientation) << c.to;
        EXPECT_EQ(Designs()->currentText(), p->PatternType()->Caption);
        // Another design of the size.
        Designs()->setCurrentIndex(Designs()->count() - 1);
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
        // test emits it itself to reach the design handler.
        emit Designs()->activated(Designs()->count() - 1);
        // The last list entry must be the size's last pattern type, so the list keeps the order of
        // PatternTypes.
        EXPECT_EQ(p->PatternType(), p->SizeType()->PatternTypes.back().get());
        // The changed flag is cleared before closing, so the close meets an unchanged pattern.
        p->SetChanged(false);
        form->CloseAllFiles();
    }
}

}  // namespace
