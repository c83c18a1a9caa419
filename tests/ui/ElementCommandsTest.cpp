#include "Child.h"
#include "UiFixture.h"
#include "ui/main/ElementCommands.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

// The element commands of a shown main window with one design open: its texts "Text1" (left,
// 5/5) and, where a case adds them, more elements.
class ElementCommands : public OneDesignFixture {};

// What a selection enables: a rotated text keeps styles and colours but not the alignment; a
// picture turns off the text controls and paints the colour pictures white.
TEST_F(ElementCommands, TheSelectionDecidesWhatCanBeFormatted) {
    auto *picture = AddGraph(*p);
    text->SetTextColor(0x0000FF);
    struct Case {
        const char *what;
        std::function<void()> select;
        bool styles, alignment, fontBoxes;
        uint32_t paintedText;
    };
    const std::vector<Case> cases = {
        {"plain text", [&] { text->SetAngle(0), Select(text); }, true, true, true, 0x0000FF},
        {"text at 90", [&] { text->SetAngle(90), Select(text); }, true, false, true, 0x0000FF},
        {"picture", [&] { Select(picture); }, false, false, false, 0xFFFFFF},
        {"nothing", [&] { Select(nullptr); }, false, false, false, 0xFFFFFF},
    };
    for (const Case &c : cases) {
        c.select();
        for (const TCommandId name :
             {Cmd::TextFrmBold, Cmd::TextFrmItalic, Cmd::TextFrmUnderline, Cmd::TextColor, Cmd::TextBColor})
            EXPECT_EQ(Act(name)->isEnabled(), c.styles) << c.what << " " << name;
        for (const TCommandId name : {Cmd::TextFrmLeft, Cmd::TextFrmHorCenter, Cmd::TextFrmRight})
            EXPECT_EQ(Act(name)->isEnabled(), c.alignment) << c.what << " " << name;
        EXPECT_EQ(Child<QComboBox>(form.get(), "FontList")->isEnabled(), c.fontBoxes) << c.what;
        EXPECT_EQ(Child<QComboBox>(form.get(), "FontSizeList")->isEnabled(), c.fontBoxes) << c.what;
        EXPECT_EQ(form->PaintedTextColor, c.paintedText) << c.what;
    }
}

TEST_F(ElementCommands, FormatCommandsChangeTheTextAndUncheckingAnAlignmentDoesNot) {
    text->SetAlignment(taLeftJustify);
    Select(text);
    ASSERT_TRUE(Act(Cmd::TextFrmLeft)->isChecked());
    Act(Cmd::TextFrmLeft)->trigger();  // unchecks it for a moment
    EXPECT_EQ(text->Alignment(), taLeftJustify);
    form->RefreshMainWindow(true);
    EXPECT_TRUE(Act(Cmd::TextFrmLeft)->isChecked());

    struct Case {
        TCommandId command;
        std::function<bool()> holds;
    };
    const std::vector<Case> cases = {
        {Cmd::TextFrmRight, [&] { return text->Alignment() == taRightJustify; }},
        {Cmd::TextFrmHorCenter, [&] { return text->Alignment() == taCenter; }},
        {Cmd::TextFrmBold, [&] { return (text->FontStyles() & fsBold) != 0; }},
        {Cmd::TextFrmItalic, [&] { return (text->FontStyles() & fsItalic) != 0; }},
        {Cmd::TextFrmBold, [&] { return (text->FontStyles() & fsBold) == 0 && (text->FontStyles() & fsItalic); }},
    };
    for (const Case &c : cases) {
        form->UpdateActions();
        Act(c.command)->trigger();
        EXPECT_TRUE(c.holds()) << c.command;
    }
    // The colour commands ask for a colour; Cancel keeps the one there is.
    std::optional<QColor> answer = QColor(Qt::red);
    TElementCommands::TWindows windows;
    windows.chooseColor = [&answer](const QColor &) { return answer; };
    form->ElementCommands().SetWindows(windows);
    Act(Cmd::TextColor)->trigger();
    EXPECT_EQ(text->TextColor(), 0x0000FFu);  // red as 0x00BBGGRR
    EXPECT_EQ(form->PaintedTextColor, 0x0000FFu);
    answer.reset();
    Act(Cmd::TextBColor)->trigger();
    EXPECT_EQ(text->TextBColor(), kWhite);
}

TEST_F(ElementCommands, TypedSizesAreWholeNumbersAndFontsComeFromTheList) {
    Select(text);
    QComboBox *sizes = Child<QComboBox>(form.get(), "FontSizeList");
    for (const auto &[typed, expected] :
         std::vector<std::pair<QString, int>>{{"13", 13}, {"abc", 13}, {"", 13}, {"20", 20}}) {
        sizes->setEditText(typed);
        emit sizes->lineEdit()->editingFinished();
        EXPECT_EQ(text->FontSize(), expected) << typed.toStdString();
    }
    QComboBox *fonts = Child<QComboBox>(form.get(), "FontList");
    ASSERT_GT(fonts->count(), 0);  // the scalable fonts of the system
    const int index = fonts->count() - 1;
    emit fonts->activated(index);
    EXPECT_EQ(text->FontName(), fonts->itemText(index).section(" [", 0, 0));
}

// The box shows the text's font by its family: a family Qt lists with its foundry ("P052 [urw]")
// is that entry, and choosing the entry names the family only, as a design file does; a font this
// computer lacks shows its name greyed instead of an empty box.
TEST_F(ElementCommands, TheFontBoxShowsTheFamilyOfTheText) {
    QComboBox *fonts = Child<QComboBox>(form.get(), "FontList");
    ASSERT_GT(fonts->count(), 0);
    const int plain = 0;
    int withFoundry = -1;
    for (int i = 0; i < fonts->count() && withFoundry < 0; ++i)
        if (fonts->itemText(i).endsWith(']')) withFoundry = i;
    struct Case {
        QString font;
        int index;
        QString placeholder;
    };
    std::vector<Case> cases = {{fonts->itemText(plain), plain, ""},
                               {fonts->itemText(plain).toUpper(), plain, ""},
                               {"Font Of Another Computer", -1, "Font Of Another Computer"}};
    if (withFoundry >= 0) {
        const QString listed = fonts->itemText(withFoundry);
        cases.push_back({listed.left(listed.indexOf(" [")), withFoundry, ""});
    }
    for (const Case &c : cases) {
        text->SetFontName(c.font);
        Select(text);
        EXPECT_EQ(fonts->currentIndex(), c.index) << c.font.toStdString();
        EXPECT_EQ(fonts->placeholderText(), c.placeholder) << c.font.toStdString();
    }
    if (withFoundry >= 0) {
        const QString listed = fonts->itemText(withFoundry);
        emit fonts->activated(withFoundry);
        EXPECT_EQ(text->FontName(), listed.left(listed.indexOf(" [")));
    }
}

// The arrow keys in the editor: 1 mm, with Alt 0.1 mm, with Shift the size; stopped at the design's
// edges as a dragged frame is; the two centring commands. The text is 30 by 10 mm on the design, 80 mm
// wide and 120 mm high as it stands.
TEST_F(ElementCommands, ArrowKeysMoveAndSizeTheSelectionWithinTheDesign) {
    struct Case {
        const char *what;
        QRectF start;
        std::function<void()> act;
        QRectF end;
    };
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [this, k, modifiers] { QTest::keyClick(Child<QWidget>(Editor(0), "PatternPanel"), k, modifiers); };
    };
    const auto command = [this](TCommandId id) { return [this, id] { Act(id)->trigger(); }; };
    const Case cases[] = {
        {"right", {5, 5, 30, 10}, key(Qt::Key_Right), {6, 5, 30, 10}},
        {"down", {5, 5, 30, 10}, key(Qt::Key_Down), {5, 6, 30, 10}},
        {"left, finely", {5, 5, 30, 10}, key(Qt::Key_Left, Qt::AltModifier), {4.9, 5, 30, 10}},
        {"up at the top edge", {5, 0.5, 30, 10}, key(Qt::Key_Up), {5, 0, 30, 10}},
        {"right at the right edge", {49.5, 5, 30, 10}, key(Qt::Key_Right), {50, 5, 30, 10}},
        {"wider", {5, 5, 30, 10}, key(Qt::Key_Right, Qt::ShiftModifier), {5, 5, 31, 10}},
        {"taller", {5, 5, 30, 10}, key(Qt::Key_Down, Qt::ShiftModifier), {5, 5, 30, 11}},
        {"wider at the edge", {45, 5, 35, 10}, key(Qt::Key_Right, Qt::ShiftModifier), {45, 5, 35, 10}},
        {"centred across", {5, 5, 30, 10}, command(Cmd::CenterOnDesignH), {25, 5, 30, 10}},
        {"centred down", {5, 5, 30, 10}, command(Cmd::CenterOnDesignV), {5, 55, 30, 10}},
    };
    QApplication::setActiveWindow(form.get());
    for (const Case &c : cases) {
        text->SetBounds(float(c.start.x()), float(c.start.y()), float(c.start.width()), float(c.start.height()));
        Select(text);
        Child<QWidget>(Editor(0), "PatternPanel")->setFocus();
        c.act();
        EXPECT_NEAR(text->Left(), c.end.x(), 1e-4) << c.what;
        EXPECT_NEAR(text->Top(), c.end.y(), 1e-4) << c.what;
        EXPECT_NEAR(text->Width(), c.end.width(), 1e-4) << c.what;
        EXPECT_NEAR(text->Height(), c.end.height(), 1e-4) << c.what;
        EXPECT_EQ(ControlOf(text)->geometry(), ScreenRectOf(text)) << c.what;
    }
    // The status bar follows; an arrow typed into the value box moves its cursor, not the text.
    text->SetBounds(5, 5, 30, 10);
    Select(text);
    Child<QWidget>(Editor(0), "PatternPanel")->setFocus();
    QTest::keyClick(Child<QWidget>(Editor(0), "PatternPanel"), Qt::Key_Right);
    bool shown = false;
    for (QLabel *label : form->statusBar()->findChildren<QLabel *>()) shown |= label->text() == "X=6 Y=5";
    EXPECT_TRUE(shown);
    QLineEdit *value = Child<QLineEdit>(form.get(), "ElementValue");
    value->setFocus();
    value->setCursorPosition(0);
    QTest::keyClick(value, Qt::Key_Right);
    EXPECT_EQ(value->cursorPosition(), 1);
    EXPECT_FLOAT_EQ(text->Left(), 6);
}

TEST_F(ElementCommands, InsertingStepsAndDeleting) {
    // At the insertion point: kept on the design, 40 x 8 mm.
    View()->SetMouseDownPoint(QPointF(10, 2));
    form->UpdateActions();
    Act(Cmd::InsertText)->trigger();
    TElement *inserted = p->Elements().front();
    EXPECT_EQ(QRectF(inserted->Left(), inserted->Top(), inserted->Width(), inserted->Height()), QRectF(0, 0, 40, 8));
    EXPECT_EQ(View()->SelectedElement(), inserted);
    // At the view's centre.
    Act(Cmd::CenterInsertText)->trigger();
    EXPECT_EQ(p->Elements().size(), 3u);
    const QPointF centre = View()->GetViewCentre();
    EXPECT_NEAR(p->Elements().front()->Left(), std::max(0.0, centre.x() - 20), 0.01);

    // Next and previous wrap around; without a selection they start at either end.
    const auto &all = p->Elements();
    struct Step {
        TElement *from;
        TCommandId command;
        TElement *to;
    };
    const std::vector<Step> steps = {{nullptr, Cmd::NextElement, all[0]},
                                     {nullptr, Cmd::PriorElement, all[2]},
                                     {all[2], Cmd::NextElement, all[0]},
                                     {all[0], Cmd::PriorElement, all[2]},
                                     {all[1], Cmd::NextElement, all[2]}};
    for (const Step &s : steps) {
        Select(s.from);
        Act(s.command)->trigger();
        EXPECT_EQ(View()->SelectedElement(), s.to) << s.command;
    }
    // Delete takes the selected element and leaves none selected; the property windows hear of it.
    TElement *gone = nullptr;
    TElementCommands::TWindows windows;
    windows.elementDeleted = [&gone](TPattern *, TElement *e) { gone = e; };
    form->ElementCommands().SetWindows(windows);
    TElement *doomed = all[1];
    Select(doomed);
    Act(Cmd::EditDelete)->trigger();
    EXPECT_EQ(gone, doomed);
    EXPECT_EQ(p->Elements().size(), 2u);
    EXPECT_EQ(View()->SelectedElement(), nullptr);
    EXPECT_TRUE(p->Changed());
}

// A new element is selected with its value ready to be typed over in the value box, a picture
// after its file was asked for; the same insert again lands a few millimetres aside, not exactly
// on the first.
TEST_F(ElementCommands, AnInsertedElementIsSelectedAndItsValueReadyToType) {
    QApplication::setActiveWindow(form.get());
    QLineEdit *value = Child<QLineEdit>(form.get(), "ElementValue");
    int asked = 0;
    TElementCommands::TWindows windows;
    windows.choosePicture = [&asked](const QString &) {
        ++asked;
        return QString();
    };
    form->ElementCommands().SetWindows(windows);
    struct Case {
        const char *what;
        TCommandId command;
        bool typed;
    };
    const Case cases[] = {{"a text", Cmd::CenterInsertText, true},
                          {"the same text again", Cmd::CenterInsertText, true},
                          {"a picture", Cmd::CenterInsertGraph, false}};
    std::vector<QPointF> places;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        form->UpdateActions();
        Act(c.command)->trigger();
        TElement *inserted = p->Elements().front();
        places.emplace_back(inserted->Left(), inserted->Top());
        EXPECT_EQ(View()->SelectedElement(), inserted);
        EXPECT_EQ(QApplication::focusWidget(), value);
        EXPECT_EQ(value->selectedText(), value->text());
        if (!c.typed) continue;
        QTest::keyClicks(value, "Anna");
        EXPECT_EQ(static_cast<TTextElement *>(inserted)->Text(), "Anna");
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(places[1], places[0] + QPointF(5, 5));
}

// A click on an element takes the focus into the design (from the value box, say); there Delete,
// Backspace and Ctrl+Del delete the selected element, and Ctrl+Enter on either Enter key opens its
// properties.
TEST_F(ElementCommands, KeysOfTheDesignDeleteAndOpenTheSelection) {
    QApplication::setActiveWindow(form.get());
    TElement *shown = nullptr;
    TElementCommands::TWindows windows;
    windows.showProperties = [&shown](TElement *e) { shown = e; };
    form->ElementCommands().SetWindows(windows);
    struct Case {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool deletes, opens;
    };
    const Case cases[] = {
        {"Delete", Qt::Key_Delete, Qt::NoModifier, true, false},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, true, false},
        {"Ctrl+Del", Qt::Key_Delete, Qt::ControlModifier, true, false},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false, true},
        {"Ctrl+Enter of the keypad", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, false, true},
    };
    QLineEdit *value = Child<QLineEdit>(form.get(), "ElementValue");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TElement *e = AddText(*p, 10, 40, 20, 8);
        Select(text);
        value->setFocus();
        const QPoint onElement = ControlOf(e)->mapTo(form.get(), ControlOf(e)->rect().center());
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, onElement);
        ASSERT_EQ(View()->SelectedElement(), e);
        form->UpdateActions();
        shown = nullptr;
        const size_t before = p->Elements().size();
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && Editor(0)->isAncestorOf(focus));
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(p->Elements().size(), c.deletes ? before - 1 : before);
        EXPECT_EQ(shown, c.opens ? e : nullptr);
    }
}

// Keys typed into a box of the toolbars are the box's: they choose in its list or edit its text,
// and neither move nor delete the selected text.
TEST_F(ElementCommands, ToolbarBoxesKeepTheirKeys) {
    QApplication::setActiveWindow(form.get());
    QComboBox *fonts = Child<QComboBox>(form.get(), "FontList");
    QComboBox *sizes = Child<QComboBox>(form.get(), "FontSizeList");
    QLineEdit *value = Child<QLineEdit>(form.get(), "ElementValue");
    ASSERT_GT(fonts->count(), 2);
    text->SetFontName(fonts->itemText(1));
    text->SetFontSize(12);
    text->SetText("Anna");
    struct Case {
        const char *what;
        QWidget *box;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> boxActed;
    };
    const Case cases[] = {
        {"Down in the font list", fonts, Qt::Key_Down, Qt::NoModifier,
         [&] { return text->FontName() == fonts->itemText(2).section(" [", 0, 0); }},
        {"Up in the font list", fonts, Qt::Key_Up, Qt::NoModifier,
         [&] { return text->FontName() == fonts->itemText(1).section(" [", 0, 0); }},
        {"Ctrl+Del in the font list", fonts, Qt::Key_Delete, Qt::ControlModifier, [] { return true; }},
        {"Down in the size box", sizes->lineEdit(), Qt::Key_Down, Qt::NoModifier,
         [&] { return text->FontSize() == 14; }},
        {"Up in the zoom box", form->ZoomBox()->lineEdit(), Qt::Key_Up, Qt::NoModifier,
         [&] { return !View()->FitToWindow(); }},
        {"Shift+Left in the value box", value, Qt::Key_Left, Qt::ShiftModifier,
         [&] { return value->selectedText() == "a"; }},
        {"Delete in the value box", value, Qt::Key_Delete, Qt::NoModifier, [&] { return text->Text() == "Ann"; }},
        {"Backspace in the value box", value, Qt::Key_Backspace, Qt::NoModifier, [&] { return text->Text() == "An"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        text->SetBounds(5, 5, 30, 10);
        Select(text);
        c.box->setFocus();
        if (c.box == value) value->setCursorPosition(c.key == Qt::Key_Delete ? 3 : value->text().size());
        QTest::keyClick(c.box, c.key, c.modifiers);
        EXPECT_EQ(p->Elements().size(), 1u);
        EXPECT_EQ(QRectF(text->Left(), text->Top(), text->Width(), text->Height()), QRectF(5, 5, 30, 10));
        EXPECT_TRUE(c.boxActed());
    }
}

TEST_F(ElementCommands, TheValueBoxEditsTheSelectedElement) {
    Select(text);
    QLineEdit *value = Child<QLineEdit>(form.get(), "ElementValue");
    value->setText("Dyplom");
    value->setModified(true);
    emit value->editingFinished();
    EXPECT_EQ(text->Text(), "Dyplom");
    // "..." edits the text in the multi-line editor; Cancel changes nothing.
    std::optional<QString> edited = QString("Line 1\r\nLine 2");
    TElementCommands::TWindows windows;
    windows.editText = [&edited](const QString &) { return edited; };
    form->ElementCommands().SetWindows(windows);
    Child<QToolButton>(form.get(), "ElementValueButton")->click();
    EXPECT_EQ(text->Text(), "Line 1\r\nLine 2");
    edited.reset();
    Child<QToolButton>(form.get(), "ElementValueButton")->click();
    EXPECT_EQ(text->Text(), "Line 1\r\nLine 2");
}

// A text with fields shows them as written in the value box, and typing there edits them: the
// fields are never replaced by what they showed.
TEST_F(ElementCommands, TheValueBoxEditsATextWithItsFields) {
    text->SetFieldText("No. {#}");
    text->SetHasFields(true);
    Select(text);
    QLineEdit *value = Child<QLineEdit>(form.get(), "ElementValue");
    EXPECT_EQ(value->text(), "No. {#}");
    EXPECT_EQ(text->Text(), "No. 1");
    value->setText("Item {#}");
    value->setModified(true);
    emit value->editingFinished();
    EXPECT_TRUE(text->HasFields());
    EXPECT_EQ(text->FieldText(), "Item {#}");
    EXPECT_EQ(text->Text(), "Item 1");
    EXPECT_EQ(value->text(), "Item {#}");
}

// The vertical layout commands belong to designs that place texts by layout, and work there like
// the alignment commands; a design of the older placement does not show them.
TEST_F(ElementCommands, VerticalLayoutCommandsFollowThePlacementOfTheDesign) {
    ASSERT_TRUE(p->PlacesTextByLayout());
    Select(text);
    for (const TCommandId name : {Cmd::TextFrmTop, Cmd::TextFrmVertCenter, Cmd::TextFrmBottom})
        EXPECT_TRUE(Act(name)->isVisible()) << name;
    Act(Cmd::TextFrmBottom)->trigger();
    EXPECT_EQ(text->Layout(), tlBottom);
    form->RefreshMainWindow(true);
    EXPECT_TRUE(Act(Cmd::TextFrmBottom)->isChecked());
    EXPECT_FALSE(Act(Cmd::TextFrmTop)->isChecked());

    TestSupport::WriteFile(Path("old.tqp"), "[Pattern options]\r\nWidth=90\r\nHeight=50\r\n[PatternElement_T]\r\n"
                                            "ClassType=TTextElement\r\nLeft=1\r\nTop=1\r\nWidth=40\r\nHeight=10\r\n");
    form->OpenPatternFiles({Path("old.tqp")});
    form->RefreshMainWindow(true);
    ASSERT_FALSE(form->ActivePattern()->PlacesTextByLayout());
    for (const TCommandId name : {Cmd::TextFrmTop, Cmd::TextFrmVertCenter, Cmd::TextFrmBottom})
        EXPECT_FALSE(Act(name)->isVisible()) << name;
}

TEST_F(ElementCommands, ChangeTemplateNeedsATemplatesFolder) {
    p->SetSizeType(nullptr);
    form->SetCommand(Cmd::ChangeTemplate, [] {});
    form->UpdateActions();
    EXPECT_FALSE(Act(Cmd::ChangeTemplate)->isEnabled());
}

}  // namespace
