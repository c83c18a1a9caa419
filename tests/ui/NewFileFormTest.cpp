// The new-design dialog behind File > New and the product buttons: the family each offers, OK and
// double click only on a complete choice, and the templates step of products that have templates.

#include "Child.h"
#include "UiFixture.h"
#include "ui/design/NewFileForm.h"
#include "ui/design/PatternOptionsFrame.h"
#include "ui/design/TemplatesForm.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <set>

namespace {

// Answers every templates dialog that shows while it lives (the answer closes it), and counts them.
class TemplatesAnswers {
public:
    // The timer starts polling every 5 ms as soon as this object is built, so it has to exist
    // before the command that opens a templates dialog. The counter is raised before the answer
    // runs, so the first dialog answered gets 1. Each answer must close its dialog; a dialog still
    // visible at the next tick would be answered and counted again.
    explicit TemplatesAnswers(std::function<void(TTemplatesForm *, int)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<TTemplatesForm *>(w); dialog && dialog->isVisible())
                    answer_(dialog, ++count);
        });
        timer_.start();
    }
    // The number of answers given so far, which tests compare with the number of templates dialogs
    // they expect to appear.
    int count = 0;

private:
    std::function<void(TTemplatesForm *, int)> answer_;
    // timer_ is declared after answer_, so it is destroyed first and polling stops before the
    // answer it calls goes away. When an object of this class leaves scope, no later dialog is
    // answered.
    QTimer timer_;
};

class NewPattern : public UiFixture {
protected:
    // The main window is shown and its actions are refreshed here, so each New command's enabled
    // state is current before a test checks or triggers it.
    void SetUp() override {
        UiFixture::SetUp();
        form->show();
        form->UpdateActions();
    }
    // With an empty design, the match is the node of the size type itself. Otherwise it is a
    // design node whose owner is that size type and whose name equals design. The tree is walked
    // in order and the first match is returned, or nullptr when there is none.
    static QTreeWidgetItem *NodeOf(TNewFileForm *dialog, const TPatternSizeType *sizeType, const QString &design) {
        for (QTreeWidgetItemIterator it(Child<QTreeWidget>(dialog, "TreeView")); *it; ++it) {
            const TPatternType *type = TPatternOptionsFrame::PatternTypeOf(*it);
            if (design.isEmpty() ? TPatternOptionsFrame::SizeTypeOf(*it) == sizeType
                                 : type && type->Owner == sizeType && type->Name == design)
                return *it;
        }
        return nullptr;
    }
    // This matches the text in column 0, which is the translated caption, so callers pass
    // LangString values. The first node with that caption wins.
    static QTreeWidgetItem *NodeCaptioned(TNewFileForm *dialog, const QString &caption) {
        for (QTreeWidgetItemIterator it(Child<QTreeWidget>(dialog, "TreeView")); *it; ++it)
            if ((*it)->text(0) == caption) return *it;
        return nullptr;
    }
    // Chooses a design in the dialog and presses OK.
    void Choose(TNewFileForm *dialog, const char *sizeType, const char *design) {
        // An ASSERT inside a void helper returns only from Choose, not from the test, so the
        // caller carries on after a failure here.
        QTreeWidgetItem *node = NodeOf(dialog, SizeType(sizeType), design);
        ASSERT_TRUE(node) << design;
        Child<QTreeWidget>(dialog, "TreeView")->setCurrentItem(node);
        // OK must already be enabled for the chosen design; clicking a disabled button would do
        // nothing and hide the problem.
        ASSERT_TRUE(Child<QPushButton>(dialog, "bOK")->isEnabled());
        Child<QPushButton>(dialog, "bOK")->click();
    }
    // The events go to the viewport because item views take their mouse input there. A click at
    // the same point comes first, then the double-click event and its release, which is the order
    // a real double click produces.
    static void DoubleClick(QTreeWidget *tree, QTreeWidgetItem *node) {
        // The point is the centre of the item's rectangle in viewport coordinates, so the node has
        // to be visible in the tree.
        const QPoint at = tree->visualItemRect(node).center();
        QWidget *viewport = tree->viewport();
        Click(viewport, at);
        Mouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // A folder of business-card templates: the shipped card with its two texts, placed as the
    // Windows version placed texts.
    QString WriteTemplates() {
        // WriteTemplates writes one template, cards/Classic.tqp, under the test's temporary folder
        // and returns that folder for the templates dialog.
        QDir(tempDir.path()).mkpath("cards");
        TPattern card(Path("cards/Classic.tqp"));
        card.SetSizeType(SizeType("ptBusinessCards"));
        card.SetPatternType(SizeType("ptBusinessCards")->FindPatternType("ptCardGoldCorner"));
        card.SetOrientation(orLandscape);
        // These two texts are the only elements of the template, which is why the case that picks
        // it expects two elements.
        AddText(card, 10, 10, 65, 12)->SetText("Anna Kowalska");
        AddText(card, 10, 24, 65, 8)->SetText("Paper designer");
        // Stored as false here, so the later check that a new design places text by layout shows
        // the value is not taken from the template.
        card.SetPlacesTextByLayout(false);
        EXPECT_TRUE(card.Save());
        return Path("cards");
    }
    // EXPECT rather than ASSERT is used here, so the active pattern is still returned when the
    // counts differ, and callers assert that it is non-null.
    TPattern *OnlyPattern() const {
        EXPECT_EQ(OpenPatterns().Count(), 1);
        EXPECT_EQ(form->EditorWindows().size(), 1);
        return form->ActivePattern();
    }
};

// For each command and its family, the answer collects every size type shown, either directly or
// as the owner of a design node. It also notes whether every node with children is expanded, and
// then cancels.
TEST_F(NewPattern, EveryNewCommandOffersItsProductFamily) {
    for (const auto &[command, family] : TMainForm::NewPatternCommands()) {
        QAction *action = form->Action(command);
        ASSERT_TRUE(action->isEnabled()) << command;
        std::set<TPatternSizeType *> shown;
        bool allOpen = true;
        // The answer is registered before the trigger, because it must run while the dialog is on
        // screen and the checks below read what it collected.
        AnswerWindow<TNewFileForm>([&](TNewFileForm *dialog) {
            EXPECT_EQ(dialog->windowTitle(), LangString("rsNewPattern"));
            // Nothing is chosen when the dialog opens, so OK starts disabled.
            EXPECT_FALSE(Child<QPushButton>(dialog, "bOK")->isEnabled());
            for (QTreeWidgetItemIterator it(Child<QTreeWidget>(dialog, "TreeView")); *it; ++it) {
                if (TPatternSizeType *s = TPatternOptionsFrame::SizeTypeOf(*it)) shown.insert(s);
                if (TPatternType *t = TPatternOptionsFrame::PatternTypeOf(*it)) shown.insert(t->Owner);
                allOpen = allOpen && ((*it)->childCount() == 0 || (*it)->isExpanded());
            }
            Child<QPushButton>(dialog, "bCancel")->click();
        });
        action->trigger();
        // The label makers' sheets come from their template files, not from the catalogue (below).
        const bool makers = family == "ptMakerSheets";
        const std::vector<TPatternSizeType *> expected = SizeTypeCatalogue()->Family(family);
        EXPECT_EQ(expected.empty(), makers) << command;
        EXPECT_EQ(shown, std::set<TPatternSizeType *>(expected.begin(), expected.end())) << command;
        // A family's tree is open at once; the whole catalogue is not, nor the list of makers.
        if (!makers) {
            // An empty family name means the whole catalogue, whose tree must not be all open. A
            // named family must be fully expanded.
            EXPECT_EQ(allOpen, !family.isEmpty()) << command;
        }
        // Cancel must leave no editor window behind.
        EXPECT_TRUE(form->EditorWindows().isEmpty()) << command;
    }
}

TEST_F(NewPattern, OkAndDoubleClickTakeOnlyACompleteChoice) {
    // Only a design node is a complete choice; a category or a size that still has designs below
    // it is not.
    struct Case {
        QString caption;
        bool complete;
    } cases[] = {
        {LangString("ptLabels"), false},          // a category
        {LangString("ptColoured105x74"), false},  // a size with designs below it
        {LangString("ptLabelKraft"), true},       // a design
    };
    for (const Case &c : cases) {
        // Each case gets a fresh dialog, so a choice accepted in one case cannot carry over into
        // the next.
        TNewFileForm dialog("ptLabels\\ptColoured", form.get());
        dialog.show();
        QTreeWidgetItem *node = NodeCaptioned(&dialog, c.caption);
        ASSERT_TRUE(node) << c.caption.toStdString();
        Child<QTreeWidget>(&dialog, "TreeView")->setCurrentItem(node);
        EXPECT_EQ(Child<QPushButton>(&dialog, "bOK")->isEnabled(), c.complete) << c.caption.toStdString();
        // On an incomplete node, the double click leaves the dialog open and its result stays
        // Rejected, the value a dialog that was never accepted reports.
        DoubleClick(Child<QTreeWidget>(&dialog, "TreeView"), node);
        EXPECT_EQ(dialog.isVisible(), !c.complete) << c.caption.toStdString();
        EXPECT_EQ(dialog.result(), c.complete ? QDialog::Accepted : QDialog::Rejected);
        if (c.complete) {
            // Coloured labels have no templates: a design of one's own at once.
            EXPECT_EQ(dialog.Record.SizeType, SizeType("ptColoured105x74"));
            EXPECT_EQ(dialog.Record.PatternType->Name, "ptLabelKraft");
            // An empty file name and AsTemplate false mean no templates step was involved.
            EXPECT_TRUE(dialog.Record.FileName.isEmpty());
            EXPECT_FALSE(dialog.Record.AsTemplate);
        }
    }
}

TEST_F(NewPattern, AProductWithoutTemplatesIsCreatedWithoutAsking) {
    // The answer here would cancel, but the count checked below must stay 0, because coloured
    // labels never show the templates dialog.
    TemplatesAnswers templates([](TTemplatesForm *dialog, int) { Child<QPushButton>(dialog, "bCancel")->click(); });
    AnswerWindow<TNewFileForm>([this](TNewFileForm *dialog) { Choose(dialog, "ptColoured105x74", "ptLabelKraft"); });
    form->Action(Cmd::NewColorLabel)->trigger();
    EXPECT_EQ(templates.count, 0);
    TPattern *p = OnlyPattern();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->SizeType(), SizeType("ptColoured105x74"));
    EXPECT_EQ(p->PatternType()->Name, "ptLabelKraft");
    EXPECT_EQ(p->Orientation(), orLandscape);
    EXPECT_TRUE(p->Elements().empty());
    EXPECT_FALSE(p->HasFile());
    // The design is unchanged and has no file yet, but it already carries a name inside the
    // patterns folder.
    EXPECT_FALSE(p->Changed());
    EXPECT_TRUE(p->PlacesTextByLayout());
    EXPECT_TRUE(p->FileName().startsWith(GetPatternsFolder()));
}

TEST_F(NewPattern, AProductWithTemplatesAsksForOne) {
    // The template folder is written once and shared by both cases.
    const QString folder = WriteTemplates();
    struct Case {
        const char *name;
        // The answer reads only the last entry; the first templates dialog is always cancelled,
        // whatever the first entry says.
        std::vector<bool> fromTemplate;  // per templates dialog: pick the template, else cancel
        size_t elements;
    } cases[] = {
        {"own after a cancel", {false, false}, 0},
        {"template", {false, true}, 2},
    };
    for (const Case &c : cases) {
        // The first answer cancels, which keeps the new-design dialog open; the last presses OK,
        // with "own" or with the template.
        TemplatesAnswers templates([&](TTemplatesForm *dialog, int n) {
            // Each time the templates dialog opens, the own-design choice is preselected.
            EXPECT_EQ(Child<QRadioButton>(dialog, "rbOwn")->isChecked(), true);
            if (n == 1) {
                Child<QPushButton>(dialog, "bCancel")->click();
                return;
            }
            // Row 0 is Classic.tqp, the only file in the folder.
            if (c.fromTemplate.back()) {
                dialog->SetTemplatesFolder(folder);
                Child<QListWidget>(dialog, "lbTemplates")->setCurrentRow(0);
            }
            Child<QPushButton>(dialog, "bOK")->click();
        });
        AnswerWindow<TNewFileForm>([&](TNewFileForm *dialog) {
            Choose(dialog, "ptBusinessCards", "ptCardBlueWave");
            EXPECT_TRUE(dialog->isVisible()) << c.name;
            // After the cancel, the chosen design is still the current node.
            EXPECT_EQ(Child<QTreeWidget>(dialog, "TreeView")->currentItem(),
                      NodeOf(dialog, SizeType("ptBusinessCards"), "ptCardBlueWave"));
            Child<QPushButton>(dialog, "bOK")->click();
        });
        form->Action(Cmd::NewBusinessCard)->trigger();
        EXPECT_EQ(templates.count, 2) << c.name;
        TPattern *p = OnlyPattern();
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->Elements().size(), c.elements) << c.name;
        // The chosen design, not the template's; a new name; texts placed by their layout.
        EXPECT_EQ(p->PatternType()->Name, "ptCardBlueWave") << c.name;
        EXPECT_FALSE(p->HasFile()) << c.name;
        EXPECT_FALSE(p->FileName().contains("Classic")) << c.name;
        EXPECT_TRUE(p->PlacesTextByLayout()) << c.name;
        // Closing every design keeps OnlyPattern's count of one true in the next case.
        form->CloseAllFiles();
    }
}

TEST_F(NewPattern, ATemplateThatCannotBeReadLeavesNoDesignOpen) {
    QDir(tempDir.path()).mkpath("broken");
    // The file gets content that is not a design, so reading it as a template has to fail.
    TestSupport::WriteFile(Path("broken/Torn.tqp"), "\x01\x02 not a design");
    // The answer points the dialog at the broken folder and takes its only file.
    TemplatesAnswers templates([this](TTemplatesForm *dialog, int) {
        dialog->SetTemplatesFolder(Path("broken"));
        Child<QListWidget>(dialog, "lbTemplates")->setCurrentRow(0);
        Child<QPushButton>(dialog, "bOK")->click();
    });
    AnswerWindow<TNewFileForm>([this](TNewFileForm *dialog) { Choose(dialog, "ptBusinessCards", "ptCardGraphite"); });
    form->Action(Cmd::NewBusinessCard)->trigger();
    // The read failure must leave no design open and no editor window.
    EXPECT_EQ(OpenPatterns().Count(), 0);
    EXPECT_TRUE(form->EditorWindows().isEmpty());
    // The list is asserted non-empty first, because back() on an empty vector is undefined.
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().type, TMsgDlgType::mtError);
    EXPECT_TRUE(boxes.shown.back().text.contains("Torn")) << boxes.shown.back().text.toStdString();
}

}  // namespace
