// The text element window with real widgets: every field loaded from and applied to the element,
// the size field that takes whole numbers only, the style and alignment buttons and the rotation
// that disables alignment, the colour buttons, reloading after the main window's own changes; and
// the multi-line text editor.

#include "ElementFormFixture.h"
#include "platform/Units.h"
#include "ui/elements/MemoEditForm.h"

#include <QLabel>

class TextElementWindow : public ElementFormFixture {
protected:
    void SetUp() override {
        ElementFormFixture::SetUp();
        text = NewText();
        text->SetText("First line\r\nSecond line");
        text->SetFontSize(18);
        text->SetFontStyles(fsItalic);
        text->SetAlignment(taRightJustify);
        text->SetTextColor(0x0000FF);
        text->SetTextBColor(0x00FF00);
        window = OpenText(text);
        ASSERT_TRUE(window);
    }
    std::vector<bool> Alignment() const {
        return {window->bHAllLeft->isChecked(), window->bHAllCenter->isChecked(), window->bHAllRight->isChecked()};
    }
    std::vector<bool> AlignmentEnabled() const {
        return {window->bHAllLeft->isEnabled(), window->bHAllCenter->isEnabled(), window->bHAllRight->isEnabled()};
    }

    TTextElement *text = nullptr;
    TTextElementForm *window = nullptr;
};

TEST_F(TextElementWindow, LoadsEveryFieldFromTheElement) {
    EXPECT_EQ(window->eName->text(), text->Name());
    EXPECT_EQ(window->ElementValue->toPlainText(), "First line\nSecond line");
    EXPECT_EQ(window->cbFont->currentText(), text->FontName());
    EXPECT_EQ(window->cbFontSize->currentText(), "18");
    EXPECT_FALSE(window->bBold->isChecked());
    EXPECT_TRUE(window->bItalic->isChecked());
    EXPECT_FALSE(window->bUnderLine->isChecked());
    EXPECT_EQ(Alignment(), std::vector<bool>({false, false, true}));
    EXPECT_EQ(AlignmentEnabled(), std::vector<bool>({true, true, true}));
    EXPECT_EQ(window->ChosenTextColor(), 0x0000FFu);
    EXPECT_EQ(window->ChosenBackColor(), 0x00FF00u);
    EXPECT_EQ(window->seAngle->value(), 0);
    // The text box previews the styles.
    EXPECT_TRUE(window->ElementValue->font().italic());
    EXPECT_FALSE(window->ElementValue->font().bold());
    // The size list is the one handed in.
    QStringList sizes;
    for (int i = 0; i < window->cbFontSize->count(); ++i) sizes << window->cbFontSize->itemText(i);
    EXPECT_EQ(sizes, QStringList({"8", "10", "12"}));
}

TEST_F(TextElementWindow, HintsAndCaptionsComeFromTheLanguage) {
    ExpectLanguageTexts({
        {window->cbFont->toolTip(), "rsFont"},
        {window->cbFontSize->toolTip(), "rsFontSize"},
        {window->bBold->toolTip(), "rsBold"},
        {window->bItalic->toolTip(), "rsItalic"},
        {window->bUnderLine->toolTip(), "rsUnderline"},
        {window->bHAllLeft->toolTip(), "rsLeft"},
        {window->bHAllCenter->toolTip(), "rsCentered"},
        {window->bHAllRight->toolTip(), "rsRight"},
        {window->bTextColor->toolTip(), "rsTextColor"},
        {window->bTextBColor->toolTip(), "rsTextBColor"},
        {window->RotateAngle->text(), "rsRotateAngle"},
        {window->lElementValue->text(), "rsText"},
    });
}

TEST_F(TextElementWindow, ApplyGivesTheElementEveryField) {
    window->ElementValue->setPlainText("One\nTwo\nThree");
    window->cbFont->setEditText("Some Other Font");
    window->cbFontSize->setEditText("13");
    window->bBold->click();
    window->bItalic->click();
    window->bUnderLine->click();
    window->bHAllLeft->click();
    ElementForms::SetColorChooser([](const QColor &) { return QColor(0x12, 0x34, 0x56); });
    window->bTextColor->click();
    window->bApply->click();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("\n").toStdString();
    EXPECT_EQ(text->Text(), "One\r\nTwo\r\nThree");
    EXPECT_EQ(text->FontName(), "Some Other Font");
    EXPECT_EQ(text->FontSize(), 13);
    EXPECT_EQ(text->FontStyles(), fsBold | fsUnderline);
    EXPECT_EQ(text->Alignment(), taLeftJustify);
    EXPECT_EQ(text->TextColor(), 0x563412u);
    EXPECT_EQ(text->TextBColor(), 0x00FF00u);
    EXPECT_TRUE(pattern->Changed());
    // The main window's value box shows the new text.
    EXPECT_EQ(form->findChild<QLineEdit *>("ElementValue")->text(), text->Text());
}

TEST_F(TextElementWindow, AnUntouchedApplyChangesNothing) {
    pattern->SetChanged(false);
    const QString before = text->Text();
    window->bApply->click();
    EXPECT_EQ(text->Text(), before);
    EXPECT_EQ(text->FontSize(), 18);
    EXPECT_EQ(text->FontStyles(), fsItalic);
    EXPECT_EQ(text->Alignment(), taRightJustify);
    EXPECT_FALSE(pattern->Changed());
}

TEST_F(TextElementWindow, ARotationDisablesTheAlignmentButtons) {
    struct Case {
        int angle;
        bool enabled;
        int stored;  // the element brings the angle into 0 to 360
    } cases[] = {{30, false, 30}, {0, true, 0}, {-30, false, 330}, {360, false, 360}, {400, false, 40}};
    for (const Case &c : cases) {
        // After Apply...
        window->seAngle->setValue(c.angle);
        window->bApply->click();
        EXPECT_EQ(text->Angle(), c.stored) << c.angle;
        EXPECT_EQ(window->seAngle->value(), c.stored) << c.angle;
        EXPECT_EQ(AlignmentEnabled(), std::vector<bool>(3, c.enabled)) << c.angle;
        // ...and after loading the element again.
        TextElementDialog(text);
        EXPECT_EQ(AlignmentEnabled(), std::vector<bool>(3, c.enabled)) << c.angle;
    }
}

TEST_F(TextElementWindow, AnElementRotatedByThirtyShowsAlignmentDisabled) {
    TTextElement *rotated = NewText();
    rotated->SetAngle(30);
    TextElementDialog(rotated);
    EXPECT_EQ(window->seAngle->value(), 30);
    EXPECT_EQ(AlignmentEnabled(), std::vector<bool>(3, false));
    TextElementDialog(text);
    EXPECT_EQ(AlignmentEnabled(), std::vector<bool>(3, true));
}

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
        window->cbFontSize->setEditText("18");
        window->cbFontSize->lineEdit()->selectAll();
        window->cbFontSize->lineEdit()->insert(c.typed);
        EXPECT_EQ(window->cbFontSize->currentText(), c.shown) << c.typed;
    }
    // An empty size applies nothing.
    window->bApply->click();
    EXPECT_EQ(text->FontSize(), 18);
}

TEST_F(TextElementWindow, StyleButtonsPreviewTheFontInTheTextBox) {
    window->bBold->click();
    EXPECT_TRUE(window->ElementValue->font().bold());
    window->bUnderLine->click();
    EXPECT_TRUE(window->ElementValue->font().underline());
    window->bItalic->click();
    EXPECT_FALSE(window->ElementValue->font().italic());
    const QString family = window->cbFont->itemText(window->cbFont->count() - 1);
    window->cbFont->setCurrentIndex(window->cbFont->count() - 1);
    EXPECT_EQ(window->ElementValue->font().family(), family);
    // Only a preview: the element waits for Apply.
    EXPECT_EQ(text->FontStyles(), fsItalic);
}

TEST_F(TextElementWindow, AtMostOneAlignmentButtonIsDown) {
    struct Step {
        QToolButton *TTextElementForm::*button;
        std::vector<bool> after;
    } steps[] = {
        {&TTextElementForm::bHAllCenter, {false, true, false}},
        {&TTextElementForm::bHAllLeft, {true, false, false}},
        // Releasing the one down leaves none down.
        {&TTextElementForm::bHAllLeft, {false, false, false}},
        {&TTextElementForm::bHAllRight, {false, false, true}},
    };
    for (const Step &s : steps) {
        (window->*s.button)->click();
        EXPECT_EQ(Alignment(), s.after);
    }
    (window->bHAllRight)->click();
    ASSERT_EQ(Alignment(), std::vector<bool>(3, false));
    text->SetAlignment(taCenter);
    // With none down the element keeps its alignment.
    window->bApply->click();
    EXPECT_EQ(text->Alignment(), taCenter);
}

TEST_F(TextElementWindow, ColourButtonsChooseAndApplyWaits) {
    struct Case {
        QToolButton *TTextElementForm::*button;
        std::optional<QColor> answer;
        uint32_t text, back;
    } cases[] = {
        {&TTextElementForm::bTextColor, QColor(0, 128, 0), 0x008000, 0x00FF00},
        {&TTextElementForm::bTextColor, QColor(0, 0, 255), 0xFF0000, 0x00FF00},
        {&TTextElementForm::bTextBColor, std::nullopt, 0xFF0000, 0x00FF00},
        {&TTextElementForm::bTextBColor, QColor(1, 2, 3), 0xFF0000, 0x030201},
    };
    for (const Case &c : cases) {
        QColor offered;
        ElementForms::SetColorChooser([&](const QColor &initial) {
            offered = initial;
            return c.answer;
        });
        const uint32_t before = c.button == &TTextElementForm::bTextColor ? window->ChosenTextColor()
                                                                          : window->ChosenBackColor();
        const QImage iconBefore = (window->*c.button)->icon().pixmap(16, 16).toImage();
        (window->*c.button)->click();
        // The dialog opens on the colour shown.
        EXPECT_EQ(offered.rgb() & 0xFFFFFF, ColorRefToRgb(before) & 0xFFFFFF);
        EXPECT_EQ(window->ChosenTextColor(), c.text);
        EXPECT_EQ(window->ChosenBackColor(), c.back);
        const QImage iconAfter = (window->*c.button)->icon().pixmap(16, 16).toImage();
        EXPECT_EQ(iconAfter != iconBefore, c.answer.has_value());
    }
    EXPECT_EQ(text->TextColor(), 0x0000FFu);
    window->bOK->click();
    EXPECT_EQ(text->TextColor(), 0xFF0000u);
    EXPECT_EQ(text->TextBColor(), 0x030201u);
}

TEST_F(TextElementWindow, AChangeFromTheMainWindowReloadsEveryField) {
    window->ElementValue->setPlainText("pending");
    text->SetFontSize(42);
    text->SetFontStyles(fsBold);
    ElementForms::ReloadProperties();
    EXPECT_EQ(window->cbFontSize->currentText(), "42");
    EXPECT_TRUE(window->bBold->isChecked());
    EXPECT_FALSE(window->bItalic->isChecked());
    EXPECT_EQ(window->ElementValue->toPlainText(), "First line\nSecond line");
}

TEST_F(TextElementWindow, OkAppliesAndCloses) {
    window->ElementValue->setPlainText("Done");
    window->bOK->click();
    EXPECT_EQ(text->Text(), "Done");
    EXPECT_FALSE(ElementForms::PropertiesOpen(true));
}

class TextEditor : public ElementFormFixture {};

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
        AnswerWindow<TMemoEditForm>([&](TMemoEditForm *editor) {
            seen = editor->Memo->toPlainText();
            if (c.typed) editor->Memo->setPlainText(c.typed);
            (c.ok ? editor->bOK : editor->bCancel)->click();
        });
        QString text = c.given;
        EXPECT_EQ(EditTextDialog(text, form.get()), c.ok) << c.given;
        EXPECT_EQ(text, c.result) << c.given;
        EXPECT_EQ(seen, LineBreaks::ToLf(c.given));
    }
    AnswerWindow<TMemoEditForm>([](TMemoEditForm *editor) { editor->bOK->click(); });
    EXPECT_EQ(ElementForms::EditText("One line", form.get()), std::optional<QString>("One line"));
    AnswerWindow<TMemoEditForm>([](TMemoEditForm *editor) { editor->bCancel->click(); });
    EXPECT_EQ(ElementForms::EditText("One line", form.get()), std::nullopt);
}

TEST_F(TextEditor, CanBeResizedAndCarriesItsCaptions) {
    TMemoEditForm editor(form.get());
    editor.show();
    EXPECT_EQ(editor.windowTitle(), LangString("rsEditText"));
    EXPECT_EQ(editor.bOK->text(), LangString("rsOK"));
    EXPECT_EQ(editor.bCancel->text(), LangString("rsCancel"));
    EXPECT_NE(editor.minimumSize(), editor.maximumSize());
    EXPECT_FALSE(editor.PlacementRemembered());
}
