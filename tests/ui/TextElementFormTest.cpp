// The text element window with real widgets: every field loaded from and applied to the element,
// the size field that takes whole numbers only, the style and alignment buttons and the rotation
// that disables alignment, the colour buttons, reloading after the main window's own changes; and
// the multi-line text editor.

#include "Child.h"
#include "ElementFormFixture.h"
#include "platform/Units.h"
#include "ui/elements/MemoEditForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>

#include <string_view>

// Fixture that creates a text element whose every field is set away from its defaults (CRLF text,
// size 18, italic only, right alignment, two different colours), then opens the text window on it;
// each test starts from these values.
class TextElementWindow : public ElementFormFixture {
protected:
    void SetUp() override {
        ElementFormFixture::SetUp();
        text = NewText();
        // The element stores the break as CRLF; the window's text box shows it as a single LF, as
        // the first test expects, and Apply turns LF back into CRLF.
        text->SetText("First line\r\nSecond line");
        text->SetFontSize(18);
        text->SetFontStyles(fsItalic);
        text->SetAlignment(taRightJustify);
        // Colours are stored with red in the low byte: 0x0000FF here is read back unchanged
        // through ChosenTextColor, and the Apply test shows QColor(0x12, 0x34, 0x56) stored as
        // 0x563412.
        text->SetTextColor(0x0000FF);
        text->SetTextBColor(0x00FF00);
        // ASSERT_TRUE aborts SetUp when no window came back, so no test body then runs with a null
        // window.
        window = OpenText(text);
        ASSERT_TRUE(window);
    }
    // Checked states of the three alignment buttons in left, centre, right order, so a test
    // compares them with one three-element vector.
    std::vector<bool> Alignment() const {
        return {Child<QToolButton>(window, "bHAllLeft")->isChecked(),
                Child<QToolButton>(window, "bHAllCenter")->isChecked(),
                Child<QToolButton>(window, "bHAllRight")->isChecked()};
    }
    // Enabled states in the same left, centre, right order; a rotation other than 0 turns all
    // three off together.
    std::vector<bool> AlignmentEnabled() const {
        return {Child<QToolButton>(window, "bHAllLeft")->isEnabled(),
                Child<QToolButton>(window, "bHAllCenter")->isEnabled(),
                Child<QToolButton>(window, "bHAllRight")->isEnabled()};
    }

    // Set in SetUp; a test may open other elements into the same window, but this pointer stays on
    // the first one.
    TTextElement *text = nullptr;
    // Replaced when a test calls OpenText again, so the Child lookups that follow find the new
    // window's widgets.
    TTextElementForm *window = nullptr;
};

TEST_F(TextElementWindow, LoadsEveryFieldFromTheElement) {
    EXPECT_EQ(Child<QLineEdit>(window, "eName")->text(), text->Name());
    EXPECT_EQ(Child<QPlainTextEdit>(window, "ElementValue")->toPlainText(), "First line\nSecond line");
    EXPECT_EQ(Child<QComboBox>(window, "cbFont")->currentText(), text->FontName());
    // The size box holds text, so the size 18 is compared as the string "18".
    EXPECT_EQ(Child<QComboBox>(window, "cbFontSize")->currentText(), "18");
    EXPECT_FALSE(Child<QToolButton>(window, "bBold")->isChecked());
    EXPECT_TRUE(Child<QToolButton>(window, "bItalic")->isChecked());
    EXPECT_FALSE(Child<QToolButton>(window, "bUnderLine")->isChecked());
    // taRightJustify maps to the third button only.
    EXPECT_EQ(Alignment(), std::vector<bool>({false, false, true}));
    EXPECT_EQ(AlignmentEnabled(), std::vector<bool>({true, true, true}));
    // The u suffix keeps the comparison unsigned, so it matches the unsigned colour value.
    EXPECT_EQ(window->ChosenTextColor(), 0x0000FFu);
    EXPECT_EQ(window->ChosenBackColor(), 0x00FF00u);
    EXPECT_EQ(Child<QSpinBox>(window, "seAngle")->value(), 0);
    // The text box previews the styles.
    EXPECT_TRUE(Child<QPlainTextEdit>(window, "ElementValue")->font().italic());
    EXPECT_FALSE(Child<QPlainTextEdit>(window, "ElementValue")->font().bold());
    // The size list is the one handed in.
    QStringList sizes;
    // Reads every entry of the size list so the whole list is compared, not only the current text.
    for (int i = 0; i < Child<QComboBox>(window, "cbFontSize")->count(); ++i)
        sizes << Child<QComboBox>(window, "cbFontSize")->itemText(i);
    EXPECT_EQ(sizes, QStringList({"8", "10", "12"}));
}

// Each pair ties a widget's caption or hint to the language key whose text it must carry.
TEST_F(TextElementWindow, HintsAndCaptionsComeFromTheLanguage) {
    ExpectLanguageTexts({
        {Child<QComboBox>(window, "cbFont")->toolTip(), "rsFont"},
        {Child<QComboBox>(window, "cbFontSize")->toolTip(), "rsFontSize"},
        {Child<QToolButton>(window, "bBold")->toolTip(), "rsBold"},
        {Child<QToolButton>(window, "bItalic")->toolTip(), "rsItalic"},
        {Child<QToolButton>(window, "bUnderLine")->toolTip(), "rsUnderline"},
        {Child<QToolButton>(window, "bHAllLeft")->toolTip(), "rsLeft"},
        {Child<QToolButton>(window, "bHAllCenter")->toolTip(), "rsCentered"},
        {Child<QToolButton>(window, "bHAllRight")->toolTip(), "rsRight"},
        {Child<QToolButton>(window, "bTextColor")->toolTip(), "rsTextColor"},
        {Child<QToolButton>(window, "bTextBColor")->toolTip(), "rsTextBColor"},
        {Child<QLabel>(window, "RotateAngle")->text(), "rsRotateAngle"},
        {Child<QLabel>(window, "lElementValue")->text(), "rsText"},
        {Child<QCheckBox>(window, "cbShrinkToFit")->text(), "rsShrinkToFit"},
        {Child<QCheckBox>(window, "cbShrinkToFit")->toolTip(), "rsShrinkToFitHint"},
        {Child<QLabel>(window, "MinFontSizeLabel")->text(), "rsMinFontSize"},
    });
}

// Every field is changed before one Apply, so a field that Apply skipped would show up as a
// mismatch below.
TEST_F(TextElementWindow, ApplyGivesTheElementEveryField) {
    Child<QPlainTextEdit>(window, "ElementValue")->setPlainText("One\nTwo\nThree");
    Child<QComboBox>(window, "cbFont")->setEditText("Some Other Font");
    Child<QComboBox>(window, "cbFontSize")->setEditText("13");
    Child<QToolButton>(window, "bBold")->click();
    Child<QToolButton>(window, "bItalic")->click();
    Child<QToolButton>(window, "bUnderLine")->click();
    Child<QToolButton>(window, "bHAllLeft")->click();
    // Replaces the colour dialog with a lambda that returns a fixed colour, so the click returns
    // at once without blocking on a dialog.
    ElementForms::SetColorChooser([](const QColor &) { return QColor(0x12, 0x34, 0x56); });
    Child<QToolButton>(window, "bTextColor")->click();
    Child<QPushButton>(window, "bApply")->click();
    // Apply must raise no message box; on failure the texts of any boxes shown are printed.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("\n").toStdString();
    EXPECT_EQ(text->Text(), "One\r\nTwo\r\nThree");
    EXPECT_EQ(text->FontName(), "Some Other Font");
    EXPECT_EQ(text->FontSize(), 13);
    // Italic was on and is clicked off, while bold and underline are clicked on, giving fsBold |
    // fsUnderline.
    EXPECT_EQ(text->FontStyles(), fsBold | fsUnderline);
    EXPECT_EQ(text->Alignment(), taLeftJustify);
    // 0x12, 0x34, 0x56 stored with red in the low byte gives 0x563412.
    EXPECT_EQ(text->TextColor(), 0x563412u);
    // The background button was never clicked, so the background keeps its loaded value.
    EXPECT_EQ(text->TextBColor(), 0x00FF00u);
    EXPECT_TRUE(pattern->Changed());
    // The main window's value box shows the new text.
    EXPECT_EQ(form->findChild<QLineEdit *>("ElementValue")->text(), text->Text());
}

TEST_F(TextElementWindow, AnUntouchedApplyChangesNothing) {
    // The flag is cleared first so that a false afterwards proves Apply itself marked nothing.
    pattern->SetChanged(false);
    const QString before = text->Text();
    Child<QPushButton>(window, "bApply")->click();
    EXPECT_EQ(text->Text(), before);
    EXPECT_EQ(text->FontSize(), 18);
    EXPECT_EQ(text->FontStyles(), fsItalic);
    EXPECT_EQ(text->Alignment(), taRightJustify);
    EXPECT_FALSE(pattern->Changed());
}

// Worked cases: -30 is stored as 330 and 400 as 40, while 360 stays 360; only 0 leaves the buttons
// enabled, so even 360 disables them.
TEST_F(TextElementWindow, ARotationDisablesTheAlignmentButtons) {
    struct Case {
        int angle;
        bool enabled;
        int stored;  // the element brings the angle into 0 to 360
    } cases[] = {{30, false, 30}, {0, true, 0}, {-30, false, 330}, {360, false, 360}, {400, false, 40}};
    for (const Case &c : cases) {
        // After Apply...
        Child<QSpinBox>(window, "seAngle")->setValue(c.angle);
        Child<QPushButton>(window, "bApply")->click();
        EXPECT_EQ(text->Angle(), c.stored) << c.angle;
        // After Apply the spin box shows the stored angle, for example 330 for -30, not the value
        // typed.
        EXPECT_EQ(Child<QSpinBox>(window, "seAngle")->value(), c.stored) << c.angle;
        EXPECT_EQ(AlignmentEnabled(), std::vector<bool>(3, c.enabled)) << c.angle;
        // ...and after loading the element again.
        TextElementDialog(text);
        // Reloading the same element must give the same enabled state, so the state follows the
        // element's angle and not only the spin box.
        EXPECT_EQ(AlignmentEnabled(), std::vector<bool>(3, c.enabled)) << c.angle;
    }
}

TEST_F(TextElementWindow, AnElementRotatedByThirtyShowsAlignmentDisabled) {
    TTextElement *rotated = NewText();
    rotated->SetAngle(30);
    // Loads a second element into the already open window; the next load of `text` must enable the
    // buttons again.
    TextElementDialog(rotated);
    EXPECT_EQ(Child<QSpinBox>(window, "seAngle")->value(), 30);
    EXPECT_EQ(AlignmentEnabled(), std::vector<bool>(3, false));
    TextElementDialog(text);
    EXPECT_EQ(AlignmentEnabled(), std::vector<bool>(3, true));
}

// Each case starts from "18" with the whole field selected, so the typed string replaces it; a
// rejected string leaves "18".
TEST_F(TextElementWindow, TheSizeFieldTakesWholeNumbersOnly) {
    struct Case {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"24", "24"},
        {"1a", "18"},
        {"a", "18"},
        {"12.5", "18"},
        {" ", "18"},
        // An emptied field is being typed into.
        {"", ""},
    };
    for (const Case &c : cases) {
        // Resets the field so each case is independent of the one before.
        Child<QComboBox>(window, "cbFontSize")->setEditText("18");
        Child<QComboBox>(window, "cbFontSize")->lineEdit()->selectAll();
        Child<QComboBox>(window, "cbFontSize")->lineEdit()->insert(c.typed);
        // "24" is accepted, while "1a", "a", "12.5" and a lone space are refused; the empty string
        // is kept so that a field being cleared can be typed into.
        EXPECT_EQ(Child<QComboBox>(window, "cbFontSize")->currentText(), c.shown) << c.typed;
    }
    // An empty size applies nothing.
    Child<QPushButton>(window, "bApply")->click();
    // The field is empty after the last case, and Apply then keeps the element's size of 18.
    EXPECT_EQ(text->FontSize(), 18);
}

TEST_F(TextElementWindow, StyleButtonsPreviewTheFontInTheTextBox) {
    Child<QToolButton>(window, "bBold")->click();
    EXPECT_TRUE(Child<QPlainTextEdit>(window, "ElementValue")->font().bold());
    Child<QToolButton>(window, "bUnderLine")->click();
    EXPECT_TRUE(Child<QPlainTextEdit>(window, "ElementValue")->font().underline());
    Child<QToolButton>(window, "bItalic")->click();
    EXPECT_FALSE(Child<QPlainTextEdit>(window, "ElementValue")->font().italic());
    // Chooses the last family in the list; the text box font must follow it at once.
    const QString family = Child<QComboBox>(window, "cbFont")
                               ->itemText(Child<QComboBox>(window, "cbFont")->count() - 1);
    Child<QComboBox>(window, "cbFont")->setCurrentIndex(Child<QComboBox>(window, "cbFont")->count() - 1);
    EXPECT_EQ(Child<QPlainTextEdit>(window, "ElementValue")->font().family(), family);
    // Only a preview: the element waits for Apply.
    EXPECT_EQ(text->FontStyles(), fsItalic);
}

// The buttons act as a group in which clicking the button that is down releases it, so zero or one
// can be down.
TEST_F(TextElementWindow, AtMostOneAlignmentButtonIsDown) {
    struct Step {
        const char *button;
        std::vector<bool> after;
    } steps[] = {
        {"bHAllCenter", {false, true, false}},
        {"bHAllLeft", {true, false, false}},
        // Releasing the one down leaves none down.
        {"bHAllLeft", {false, false, false}},
        {"bHAllRight", {false, false, true}},
    };
    for (const Step &s : steps) {
        Child<QToolButton>(window, s.button)->click();
        EXPECT_EQ(Alignment(), s.after);
    }
    // Releases the right button, leaving none down before the Apply below.
    Child<QToolButton>(window, "bHAllRight")->click();
    ASSERT_EQ(Alignment(), std::vector<bool>(3, false));
    // The element's alignment is changed directly; Apply with no button down must leave it as
    // taCenter.
    text->SetAlignment(taCenter);
    // With none down the element keeps its alignment.
    Child<QPushButton>(window, "bApply")->click();
    EXPECT_EQ(text->Alignment(), taCenter);
}

// The cases run in sequence on one window: text colour to green (0x008000), then to blue
// (0xFF0000), then a cancelled background choice that changes nothing, then the background to (1,
// 2, 3), stored as 0x030201.
TEST_F(TextElementWindow, ColourButtonsChooseAndApplyWaits) {
    struct Case {
        const char *button;
        std::optional<QColor> answer;
        uint32_t text, back;
    } cases[] = {
        {"bTextColor", QColor(0, 128, 0), 0x008000, 0x00FF00},
        {"bTextColor", QColor(0, 0, 255), 0xFF0000, 0x00FF00},
        {"bTextBColor", std::nullopt, 0xFF0000, 0x00FF00},
        {"bTextBColor", QColor(1, 2, 3), 0xFF0000, 0x030201},
    };
    for (const Case &c : cases) {
        // Captures the colour the chooser is opened with, to check it against the colour shown
        // before the click.
        QColor offered;
        ElementForms::SetColorChooser([&](const QColor &initial) {
            offered = initial;
            return c.answer;
        });
        // The colour currently chosen in the window for the button under test.
        const uint32_t before = c.button == std::string_view("bTextColor") ? window->ChosenTextColor()
                                                                           : window->ChosenBackColor();
        // Renders the button's icon before the click so a change to the swatch can be detected.
        const QImage iconBefore = Child<QToolButton>(window, c.button)->icon().pixmap(16, 16).toImage();
        Child<QToolButton>(window, c.button)->click();
        // The dialog opens on the colour shown.
        EXPECT_EQ(offered.rgb() & 0xFFFFFF, ColorRefToRgb(before) & 0xFFFFFF);
        EXPECT_EQ(window->ChosenTextColor(), c.text);
        EXPECT_EQ(window->ChosenBackColor(), c.back);
        const QImage iconAfter = Child<QToolButton>(window, c.button)->icon().pixmap(16, 16).toImage();
        // The icon changes exactly when the chooser returned a colour; a cancelled choice leaves
        // it as it was.
        EXPECT_EQ(iconAfter != iconBefore, c.answer.has_value());
    }
    // The choices so far live only in the window; the element keeps its colour until OK.
    EXPECT_EQ(text->TextColor(), 0x0000FFu);
    Child<QPushButton>(window, "bOK")->click();
    EXPECT_EQ(text->TextColor(), 0xFF0000u);
    EXPECT_EQ(text->TextBColor(), 0x030201u);
}

// Text typed but not applied is thrown away when the main window asks the window to reload.
TEST_F(TextElementWindow, AChangeFromTheMainWindowReloadsEveryField) {
    Child<QPlainTextEdit>(window, "ElementValue")->setPlainText("pending");
    text->SetFontSize(42);
    text->SetFontStyles(fsBold);
    // Reloads the open window from the element, so size 42, bold only and the original text all
    // replace what the window showed.
    ElementForms::ReloadProperties();
    EXPECT_EQ(Child<QComboBox>(window, "cbFontSize")->currentText(), "42");
    EXPECT_TRUE(Child<QToolButton>(window, "bBold")->isChecked());
    EXPECT_FALSE(Child<QToolButton>(window, "bItalic")->isChecked());
    EXPECT_EQ(Child<QPlainTextEdit>(window, "ElementValue")->toPlainText(), "First line\nSecond line");
}

TEST_F(TextElementWindow, OkAppliesAndCloses) {
    Child<QPlainTextEdit>(window, "ElementValue")->setPlainText("Done");
    Child<QPushButton>(window, "bOK")->click();
    EXPECT_EQ(text->Text(), "Done");
    // OK both applies the text and closes the text window.
    EXPECT_FALSE(ElementForms::PropertiesOpen(TElementKind::Text));
}

// The insert menu offers the design's other texts (its own records' columns), the running number
// and the date of printing; inserting marks the text as one with fields, and Apply gives the element
// the text with its fields, which it shows expanded.
TEST_F(TextElementWindow, InsertedFieldsMakeATextWithFields) {
    // A second text whose name becomes a field the insert menu offers.
    auto *surname = NewText();
    surname->SetName("Surname");
    surname->SetText("Nowak");
    // Reopened after the second text exists, so its menu can list it.
    window = OpenText(text);
    auto *value = Child<QPlainTextEdit>(window, "ElementValue");
    auto *fields = Child<QCheckBox>(window, "cbFields");
    auto *drop = Child<QCheckBox>(window, "cbDropEmptyLines");
    EXPECT_FALSE(fields->isChecked());
    EXPECT_FALSE(drop->isEnabled());
    auto *menu = Child<QMenu>(window, "mInsertField");
    // Emitting aboutToShow fills the menu with its field actions, as opening it would.
    emit menu->aboutToShow();
    // Not the text itself: its own column would show what it showed before.
    EXPECT_FALSE(window->findChild<QAction *>("actField_" + text->Name()));
    value->setPlainText("Dear ");
    value->moveCursor(QTextCursor::End);
    // Inserts {Surname} at the cursor and, as a side effect, ticks the fields box, which enables
    // the drop-empty-lines box.
    Child<QAction>(window, "actField_Surname")->trigger();
    EXPECT_TRUE(fields->isChecked());
    EXPECT_TRUE(drop->isEnabled());
    value->insertPlainText("\n");
    Child<QAction>(window, "actFieldNumber")->trigger();
    value->insertPlainText(" ");
    Child<QAction>(window, "actFieldDateWords")->trigger();
    EXPECT_EQ(value->toPlainText(), "Dear {Surname}\n{#} {@date:d MMMM yyyy}");
    drop->setChecked(true);
    Child<QPushButton>(window, "bApply")->click();
    EXPECT_TRUE(text->HasFields());
    EXPECT_TRUE(text->DropEmptyLines());
    // FieldText keeps the fields as written, with the LF from the box stored as CRLF.
    EXPECT_EQ(text->FieldText(), "Dear {Surname}\r\n{#} {@date:d MMMM yyyy}");
    // Text holds the expansion: {Surname} becomes Nowak, {#} becomes 1, and the date is today's in
    // the English "d MMMM yyyy" form.
    EXPECT_EQ(text->Text(),
              "Dear Nowak\r\n1 " + QLocale(QLocale::English).toString(QDate::currentDate(), "d MMMM yyyy"));
    // Opened again, the window shows the fields as written; cleared, the braces are plain text.
    window = OpenText(text);
    EXPECT_EQ(Child<QPlainTextEdit>(window, "ElementValue")->toPlainText(), "Dear {Surname}\n{#} {@date:d MMMM yyyy}");
    ASSERT_TRUE(Child<QCheckBox>(window, "cbFields")->isChecked());
    // Unticking the fields box makes Apply store the braces as plain text with no fields.
    Child<QCheckBox>(window, "cbFields")->setChecked(false);
    Child<QPushButton>(window, "bApply")->click();
    EXPECT_FALSE(text->HasFields());
    EXPECT_EQ(text->Text(), "Dear {Surname}\r\n{#} {@date:d MMMM yyyy}");
    // The date forms show today's date in them.
    emit Child<QMenu>(window, "mInsertField")->aboutToShow();
    // The short-date action's caption is the language string with today's date in the US short
    // format filled into its placeholder.
    EXPECT_EQ(
        Child<QAction>(window, "actFieldDateShort")->text(),
        LangString("fsFieldDateShort")
            .arg(
                QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate::currentDate(), QLocale::ShortFormat)));
}

// Fixture for the multi-line editor dialog alone, without a text element window.
class TextEditor : public ElementFormFixture {};

// Every case shows the editor the LF form of the given text; on OK the result has CRLF breaks, so
// "a\rb\r\nc\n" turns each CR, CRLF and LF into CRLF, and on Cancel the given text is left as it
// was and false is returned.
TEST_F(TextEditor, ReturnsTheBoxContentWithCrLfBreaksOnOk) {
    struct Case {
        const char *given;
        const char *typed;  // null: closed without a change
        bool ok;
        const char *result;
    } cases[] = {
        {"One line", nullptr, true, "One line"},
        {"a\nb", nullptr, true, "a\r\nb"},
        {"a\rb\r\nc\n", nullptr, true, "a\r\nb\r\nc\r\n"},
        {"", "x\ny", true, "x\r\ny"},
        {"kept", "changed", false, "kept"},
    };
    for (const Case &c : cases) {
        QString seen;
        // The dialog is modal, so the answer is queued before the call and run once the editor is
        // visible.
        AnswerWindow<TMemoEditForm>([&](TMemoEditForm *editor) {
            seen = Child<QPlainTextEdit>(editor, "Memo")->toPlainText();
            if (c.typed) Child<QPlainTextEdit>(editor, "Memo")->setPlainText(c.typed);
            (c.ok ? Child<QPushButton>(editor, "bOK") : Child<QPushButton>(editor, "bCancel"))->click();
        });
        QString text = c.given;
        // EditTextDialog changes `text` in place and returns whether OK was pressed.
        EXPECT_EQ(EditTextDialog(text, form.get()), c.ok) << c.given;
        EXPECT_EQ(text, c.result) << c.given;
        EXPECT_EQ(seen, LineBreaks::ToLf(c.given));
    }
    // EditText returns the text on OK and nullopt on Cancel.
    AnswerWindow<TMemoEditForm>([](TMemoEditForm *editor) { Child<QPushButton>(editor, "bOK")->click(); });
    EXPECT_EQ(ElementForms::EditText("One line", form.get()), std::optional<QString>("One line"));
    AnswerWindow<TMemoEditForm>([](TMemoEditForm *editor) { Child<QPushButton>(editor, "bCancel")->click(); });
    EXPECT_EQ(ElementForms::EditText("One line", form.get()), std::nullopt);
}

TEST_F(TextEditor, CanBeResizedAndCarriesItsCaptions) {
    TMemoEditForm editor(form.get());
    editor.show();
    EXPECT_EQ(editor.windowTitle(), LangString("rsEditText"));
    EXPECT_EQ(Child<QPushButton>(&editor, "bOK")->text(), LangString("rsOK"));
    EXPECT_EQ(Child<QPushButton>(&editor, "bCancel")->text(), LangString("rsCancel"));
    // Different minimum and maximum sizes mean the editor can be resized.
    EXPECT_NE(editor.minimumSize(), editor.maximumSize());
    EXPECT_FALSE(editor.PlacementRemembered());
}

// Shrinking to fit: the check box turns the smallest size on, Apply gives both to the element (the
// size to the nearest half point), and the size box keeps showing the design size while the text
// is drawn smaller.
TEST_F(TextElementWindow, ShrinkToFitAndItsSmallestSizeAreApplied) {
    auto *shrink = Child<QCheckBox>(window, "cbShrinkToFit");
    auto *minimum = Child<QDoubleSpinBox>(window, "seMinFontSize");
    EXPECT_FALSE(shrink->isChecked());
    EXPECT_FALSE(minimum->isEnabled());
    // With shrinking off, the minimum box already shows the element's minimum size but cannot be
    // edited.
    EXPECT_EQ(minimum->value(), text->MinFontSize());
    // A small box and a long text, so drawing at 18 does not fit and ShownFontSize must fall below
    // it.
    text->SetBounds(10, 10, 20, 5);
    text->SetText("Maria Magdalena Kowalska-Nowak");
    TextElementDialog(text);  // the window shows them

    shrink->setChecked(true);
    // Ticking the box enables both the minimum spin box and its label.
    EXPECT_TRUE(minimum->isEnabled());
    EXPECT_TRUE(Child<QLabel>(window, "MinFontSizeLabel")->isEnabled());
    minimum->setValue(4.3);
    Child<QPushButton>(window, "bApply")->click();
    EXPECT_TRUE(text->ShrinkToFit());
    // 4.3 is brought to the nearest half point: 4.5 is 0.2 away and 4.0 is 0.3 away, so 4.5 is
    // stored and shown again in the box.
    EXPECT_EQ(text->MinFontSize(), 4.5);
    EXPECT_EQ(minimum->value(), 4.5);
    EXPECT_LT(text->ShownFontSize(), 18);
    // Shrinking changes only the drawn size; the element and the size box keep the design size of
    // 18.
    EXPECT_EQ(text->FontSize(), 18);
    EXPECT_EQ(Child<QComboBox>(window, "cbFontSize")->currentText(), "18");
}
