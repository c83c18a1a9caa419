// The design-options dialog: the name check, the family offered, what OK applies and Cancel keeps,
// and the switch of how the design's texts are placed.

#include "Child.h"
#include "UiFixture.h"
#include "platform/Errors.h"
#include "ui/design/PatternForm.h"
#include "ui/design/PatternOptionsFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Fixture helpers that save a design, open it in the main window, and then read or pick designs in
// the options dialog's tree by their names.
class PatternOptions : public UiFixture {
protected:
    // A design of a product opened in the main window, its texts placed as the Windows version did.
    TPattern *Open(const char *sizeType, const char *design, double width = 0, double height = 0) {
        // The design is saved and reopened through the form, so the dialog works on the form's own
        // pattern and not on this local object.
        TPattern p(Path("Invitation.tqp"));
        p.SetSizeType(SizeType(sizeType));
        p.SetPatternType(SizeType(sizeType)->FindPatternType(design));
        // The sides are set only when a width is given; otherwise the size type's own sides stay.
        if (width > 0) {
            p.SetWidth(width);
            p.SetHeight(height);
        }
        p.SetOrientation(orLandscape);
        AddText(p)->SetText("Dear guests");
        // Text placement starts switched off so that a test can see the dialog switch it on.
        p.SetPlacesTextByLayout(false);
        EXPECT_TRUE(p.Save());
        form->show();
        form->OpenPatternFiles({Path("Invitation.tqp")});
        // Null when opening failed, so callers assert on it before going on.
        return form->ActivePattern();
    }
    // Collects design names in tree order; the `if` skips nodes for which PatternTypeOf gives
    // null.
    static QStringList Designs(const TPatternForm *dialog) {
        QStringList shown;
        for (QTreeWidgetItemIterator it(Child<QTreeWidget>(dialog, "TreeView")); *it; ++it)
            if (const TPatternType *t = TPatternOptionsFrame::PatternTypeOf(*it)) shown << t->Name;
        return shown;
    }
    // Makes the node with the given design name current. If no name matches, the selection is left
    // as it was; if several match, the last one wins.
    static void Choose(TPatternForm *dialog, const QString &design) {
        for (QTreeWidgetItemIterator it(Child<QTreeWidget>(dialog, "TreeView")); *it; ++it)
            if (const TPatternType *t = TPatternOptionsFrame::PatternTypeOf(*it); t && t->Name == design)
                Child<QTreeWidget>(dialog, "TreeView")->setCurrentItem(*it);
    }
};

TEST_F(PatternOptions, ANameOfNothingIsRefused) {
    TPattern *p = Open("ptBusinessCards", "ptCardBlueWave");
    ASSERT_TRUE(p);
    struct Case {
        const char *typed;
        bool refused;
    } cases[] = {{"", true}, {"   ", true}, {"Wedding", false}};
    for (const Case &c : cases) {
        // Cleared for each case, so the count below holds only that case's message boxes.
        boxes.shown.clear();
        bool stayedOpen = false;
        // OK is clicked, then Cancel if the dialog is still visible, so the modal call returns in
        // every case.
        AnswerWindow<TPatternForm>([&](TPatternForm *dialog) {
            // The field starts from the file's base name. The two refused cases never rename, so
            // all three cases start from "Invitation".
            EXPECT_EQ(Child<QLineEdit>(dialog, "ePatternName")->text(), QFileInfo(p->FileName()).completeBaseName());
            Child<QLineEdit>(dialog, "ePatternName")->setText(c.typed);
            Child<QPushButton>(dialog, "bOK")->click();
            stayedOpen = dialog->isVisible();
            if (stayedOpen) Child<QPushButton>(dialog, "bCancel")->click();
        });
        // True only when OK was accepted.
        const bool ok = PatternOptionsDialog(p, form.get());
        EXPECT_EQ(ok, !c.refused) << c.typed;
        EXPECT_EQ(stayedOpen, c.refused) << c.typed;
        ASSERT_EQ(boxes.shown.size(), c.refused ? 1u : 0u) << c.typed;
        if (c.refused) {
            EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtWarning);
            EXPECT_EQ(boxes.shown[0].text, LangString("esPatternName"));
        }
    }
    // Only "Wedding" was applied: the file is renamed in the same folder and keeps its extension.
    EXPECT_EQ(QFileInfo(p->FileName()).fileName(), "Wedding.tqp");
    EXPECT_EQ(QFileInfo(p->FileName()).path(), tempDir.path());
}

TEST_F(PatternOptions, OkAppliesTheChoiceAndCancelKeepsTheDesign) {
    TPattern *p = Open("ptBusinessCards", "ptCardBlueWave");
    ASSERT_TRUE(p);
    const QString file = p->FileName();
    // Cancel runs first, so the OK run starts from the design as Open left it.
    for (bool ok : {false, true}) {
        AnswerWindow<TPatternForm>([&](TPatternForm *dialog) {
            EXPECT_EQ(dialog->windowTitle(), LangString("rsPatternOptions"));
            EXPECT_EQ(Child<QCheckBox>(dialog, "cbTextPlacedByLayout")->text(), LangString("rsTextPlacedByLayout"));
            // The design's own family (its templates folder is the filter), its design selected.
            EXPECT_EQ(Designs(dialog),
                      QStringList({"ptCardBlueWave", "ptCardGoldCorner", "ptCardGraphite", "ptCardGreenStripes"}));
            EXPECT_EQ(TPatternOptionsFrame::PatternTypeOf(Child<QTreeWidget>(dialog, "TreeView")->currentItem())->Name,
                      "ptCardBlueWave");
            // Off, as Open saved it.
            EXPECT_FALSE(Child<QCheckBox>(dialog, "cbTextPlacedByLayout")->isChecked());
            Choose(dialog, "ptCardGraphite");
            Child<QLineEdit>(dialog, "ePatternName")->setText("Renamed");
            Child<QCheckBox>(dialog, "cbTextPlacedByLayout")->setChecked(true);
            (ok ? Child<QPushButton>(dialog, "bOK") : Child<QPushButton>(dialog, "bCancel"))->click();
        });
        EXPECT_EQ(PatternOptionsDialog(p, form.get()), ok);
        EXPECT_EQ(p->PatternType()->Name, ok ? "ptCardGraphite" : "ptCardBlueWave");
        EXPECT_EQ(QFileInfo(p->FileName()).completeBaseName(), ok ? "Renamed" : "Invitation");
        EXPECT_EQ(p->PlacesTextByLayout(), ok);
        // Cancel leaves the design unchanged; OK marks it as changed.
        EXPECT_EQ(p->Changed(), ok);
    }
    // The OK run renamed the file, so its name differs from the one it was opened with.
    EXPECT_NE(p->FileName(), file);
}

TEST_F(PatternOptions, TheUserSizeChangesItsSidesAndOrientation) {
    TPattern *p = Open("ptUser", "ptUser", 120, 80);
    ASSERT_TRUE(p);
    // Refreshes the actions' state for the opened design before the command is checked and
    // triggered.
    form->UpdateActions();
    QAction *command = form->Action(Cmd::PatternOptions);
    ASSERT_TRUE(command->isEnabled());
    AnswerWindow<TPatternForm>([&](TPatternForm *dialog) {
        EXPECT_EQ(Designs(dialog), QStringList({"ptUser"}));
        EXPECT_TRUE(Child<QDoubleSpinBox>(dialog, "seWidth")->isEnabled());
        EXPECT_EQ(Child<QDoubleSpinBox>(dialog, "seWidth")->value(), 120);
        EXPECT_EQ(Child<QDoubleSpinBox>(dialog, "seHeight")->value(), 80);
        Child<QDoubleSpinBox>(dialog, "seHeight")->setValue(150);
        Child<QPushButton>(dialog, "bOK")->click();
    });
    // Opens the dialog through the menu command, not by a direct call.
    command->trigger();
    EXPECT_EQ(p->GetWidth(), 120);
    EXPECT_EQ(p->GetHeight(), 150);
    // The sides are now 120 by 150, taller than wide, so the design turns to portrait.
    EXPECT_EQ(p->Orientation(), orPortrait);
    // Without a design there is nothing to show the dialog for.
    try {
        PatternOptionsDialog(nullptr, form.get());
        // Reached only if no error was thrown.
        ADD_FAILURE() << "no error";
    } catch (const EError &e) {
        EXPECT_EQ(e.Message(), LangString("esProgramError"));
    }
}

// The design-options dialog offers the sheet of the user-defined size too, and OK gives it to the
// design; opened again, the dialog shows the sheet the design has.
TEST_F(PatternOptions, TheUserSizeChoosesItsSheet) {
    TPattern *p = Open("ptUser", "ptUser", 120, 80);
    ASSERT_TRUE(p);
    form->UpdateActions();
    // The combo box lists sheets by this name, so the test looks it up and does not write it out.
    const QString a5 = SheetSizeName(SheetSizeOf("A5"));
    AnswerWindow<TPatternForm>([&](TPatternForm *dialog) {
        auto *sheets = Child<QComboBox>(dialog, "cbSheet");
        EXPECT_TRUE(sheets->isVisible());
        EXPECT_EQ(sheets->currentText(), LangString("rsSheetDefault"));
        sheets->setCurrentIndex(sheets->findText(a5));
        // In Qt, setCurrentIndex alone does not emit activated, so the signal is emitted here as a
        // user's choice would.
        emit sheets->activated(sheets->currentIndex());
        Child<QPushButton>(dialog, "bOK")->click();
    });
    form->Action(Cmd::PatternOptions)->trigger();
    EXPECT_EQ(p->SheetSize(), SheetSizeOf("A5"));
    QString shown;
    // This second opening only reads the shown sheet and cancels, so the design keeps A5.
    AnswerWindow<TPatternForm>([&](TPatternForm *dialog) {
        shown = Child<QComboBox>(dialog, "cbSheet")->currentText();
        Child<QPushButton>(dialog, "bCancel")->click();
    });
    form->Action(Cmd::PatternOptions)->trigger();
    // Checked after trigger returns, once the handler has run.
    EXPECT_EQ(shown, a5);
}

}  // namespace
