// Undo and redo in the windows: the Edit commands and their keys, the names of the steps, the "M"
// indicator and the close question, a frame drag and a run of arrow keys as one step each, and the
// element windows following what an undo puts back.

#include "Child.h"
#include "UiFixture.h"
#include "patterns/PatternHistory.h"
#include "ui/editor/RectBox.h"
#include "ui/elements/ElementPropertiesForm.h"
#include "ui/elements/TextElementForm.h"
#include "ui/main/ElementCommands.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTest>

namespace {

class UndoRedo : public OneDesignFixture {
protected:
    void SetUp() override {
        OneDesignFixture::SetUp();
        QApplication::setActiveWindow(form.get());
    }
    void Idle() {
        form->RefreshMainWindow(true);
        form->UpdateActions();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Child<QWidget>(Editor(0), "PatternPanel")->setFocus();
        QTest::keyClick(Child<QWidget>(Editor(0), "PatternPanel"), key, modifiers);
        Idle();
    }
};

TEST_F(UndoRedo, TheEditCommandsNameTheStepAndTheirKeysWork) {
    Idle();
    EXPECT_FALSE(Act(Cmd::Undo)->isEnabled());
    EXPECT_EQ(Act(Cmd::Undo)->text(), "Undo");
    EXPECT_EQ(Act(Cmd::Undo)->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_TRUE(Act(Cmd::Redo)->shortcuts().contains(QKeySequence("Ctrl+Y")));
    EXPECT_TRUE(Act(Cmd::Redo)->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
    // In the Edit menu of the editor window, first.
    QMenu *edit = Editor(0)->findChild<QMenu *>("mEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->actions().value(0), Act(Cmd::Undo));
    EXPECT_EQ(edit->actions().value(1), Act(Cmd::Redo));

    Act(Cmd::InsertText)->trigger();
    Idle();
    ASSERT_EQ(p->Elements().size(), 2U);
    EXPECT_EQ(Act(Cmd::Undo)->text(), "Undo " + LangString("rsInsertTextElement"));
    EXPECT_EQ(Act(Cmd::Undo)->toolTip(), Act(Cmd::Undo)->text());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p->Elements().size(), 1U);
    EXPECT_EQ(Act(Cmd::Redo)->text(), "Redo " + LangString("rsInsertTextElement"));
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(p->Elements().size(), 2U);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(p->Elements().size(), 2U);
    // Ctrl+Z typed into the value box takes back the typing there, not a step of the design.
    QLineEdit *value = form->findChild<QLineEdit *>("ElementValue");
    Select(p->Elements().front());
    value->setFocus();
    QTest::keyClicks(value, "abc");
    QTest::keyClick(value, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p->Elements().size(), 2U);
}

TEST_F(UndoRedo, TheChangedMarkAndTheCloseQuestionFollowTheSavedStep) {
    Select(text);
    // The design window's title carries the same mark as the status bar.
    const auto mark = [this] {
        EXPECT_TRUE(Editor(0)->windowTitle().endsWith("[*]"));
        EXPECT_EQ(Editor(0)->isWindowModified(), form->StatusText(2) == "M");
        return form->StatusText(2);
    };
    EXPECT_EQ(mark(), "");
    Key(Qt::Key_Right);
    EXPECT_EQ(mark(), "M");
    Act(Cmd::Undo)->trigger();
    Idle();
    EXPECT_EQ(mark(), "");
    Act(Cmd::Redo)->trigger();
    Act(Cmd::SaveFile)->trigger();
    Idle();
    EXPECT_EQ(mark(), "");
    Act(Cmd::Undo)->trigger();  // past the saved step
    Idle();
    EXPECT_EQ(mark(), "M");
    Act(Cmd::Redo)->trigger();
    Idle();
    EXPECT_EQ(mark(), "");
    boxes.shown.clear();
    form->CloseAllFiles();
    EXPECT_TRUE(boxes.shown.empty());  // nothing to ask: the design is as saved
    EXPECT_TRUE(form->EditorWindows().isEmpty());
}

TEST_F(UndoRedo, ARunOfArrowKeysAndAFrameDragAreOneStepEach) {
    Select(text);
    const float left = text->Left(), top = text->Top();
    for (int i = 0; i < 5; ++i) Key(Qt::Key_Right);
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(p->History().Stack().count(), 1);
    EXPECT_EQ(Act(Cmd::Undo)->text(), "Undo " + LangString("rsUndoMoveResize"));

    TRectBox *frame = Editor(0)->Frame(text);
    ASSERT_NE(frame, nullptr);
    const QPoint middle = frame->rect().center();
    Drag(frame, middle, middle + QPoint(40, 20));
    Idle();
    EXPECT_EQ(p->History().Stack().count(), 2);
    Act(Cmd::Undo)->trigger();
    EXPECT_FLOAT_EQ(text->Left(), left + 5);
    Act(Cmd::Undo)->trigger();
    EXPECT_FLOAT_EQ(text->Left(), left);
    EXPECT_FLOAT_EQ(text->Top(), top);
}

// The value and the size box apply as the user types; what is typed in one box without leaving it
// is one step, which one undo takes back.
TEST_F(UndoRedo, TypingInTheValueAndSizeBoxesAppliesAtOnceOneStepPerRun) {
    text->SetText("Anna");
    text->SetFontSize(12);
    Select(text);
    QLineEdit *value = Child<QLineEdit>(form.get(), "ElementValue");
    QLineEdit *size = Child<QComboBox>(form.get(), "FontSizeList")->lineEdit();
    const auto type = [](QLineEdit *box, const char *keys) {
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, keys);
    };
    type(value, " K");
    EXPECT_EQ(text->Text(), "Anna K");  // before the box is left
    type(size, "4");
    EXPECT_EQ(text->FontSize(), 124);
    QTest::keyClick(size, Qt::Key_Backspace);
    QTest::keyClick(size, Qt::Key_Backspace);
    type(size, "6");
    EXPECT_EQ(text->FontSize(), 16);
    type(value, "o");
    QTest::keyClick(value, Qt::Key_Return);  // ends the run without leaving the box
    type(value, "w");
    Idle();
    EXPECT_EQ(text->Text(), "Anna Kow");
    EXPECT_EQ(p->History().Stack().count(), 4);
    const std::vector<std::pair<QString, int>> undone = {{"Anna Ko", 16}, {"Anna K", 16}, {"Anna K", 12}, {"Anna", 12}};
    for (const auto &[shownText, shownSize] : undone) {
        Act(Cmd::Undo)->trigger();
        EXPECT_EQ(text->Text(), shownText);
        EXPECT_EQ(text->FontSize(), shownSize);
    }
}

TEST_F(UndoRedo, OpenElementWindowsFollowAnUndo) {
    Select(text);
    Act(Cmd::ElementProperties)->trigger();
    TElementPropertiesForm *window = TextElementForm();
    ASSERT_NE(window, nullptr);
    auto *size = window->findChild<QComboBox *>("cbFontSize");
    ASSERT_NE(size, nullptr);
    // The toolbar's size box runs through the command path like a user's choice.
    form->RunCommand([this] { form->ElementCommands().SizeTyped("42"); });
    form->RunCommand([this] { form->ElementCommands().SizeTyped("50"); });
    Idle();
    EXPECT_EQ(size->currentText(), "50");
    Act(Cmd::Undo)->trigger();
    EXPECT_EQ(size->currentText(), "42");

    // A new element: the window turns to it; undoing the insert turns it away as a delete would.
    Act(Cmd::InsertText)->trigger();
    Idle();
    TElement *inserted = p->Elements().front();
    ASSERT_NE(inserted, text);
    EXPECT_EQ(window->Element(), inserted);
    Act(Cmd::Undo)->trigger();
    EXPECT_EQ(window->Element(), text);
    auto *name = window->findChild<QLineEdit *>("eName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), text->Name());
}

}  // namespace
