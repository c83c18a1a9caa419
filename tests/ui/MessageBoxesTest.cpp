// The message boxes on screen: titles and captions from the language, the order of the buttons and
// which of them Enter and Esc press.

#include "PatternFixture.h"
#include "ui/common/QtMessageBoxes.h"

#include <QPushButton>

// Tests TQtMessageBoxes::Build by checking the returned box's window title, text, button list,
// default and escape buttons, and its results map from button to modal result.
class QtMessageBoxes : public PatternFixture {};

TEST_F(QtMessageBoxes, TitlesFollowTheType) {
    struct Case {
        TMsgDlgType type;
        QString title;
    } cases[] = {
        {TMsgDlgType::mtWarning, LangString("rsWarning")},
        {TMsgDlgType::mtError, LangString("rsError")},
        {TMsgDlgType::mtInformation, LangString("rsInformation")},
        {TMsgDlgType::mtConfirmation, LangString("rsConfirm")},
        {TMsgDlgType::mtCustom, "Paper Tessara"},
    };
    for (const Case &c : cases) {
        // Without this guard, an empty language entry would match an empty window title and the
        // case would pass unnoticed.
        ASSERT_FALSE(c.title.isEmpty());
        TQtMessageBoxes::TBox box = TQtMessageBoxes::Build(c.type, "text", mbOK);
        EXPECT_EQ(box.box->windowTitle(), c.title);
        EXPECT_EQ(box.box->text(), "text");
    }
}

TEST_F(QtMessageBoxes, ButtonsInOrderWithTheirDefaultAndEscape) {
    struct Case {
        TMsgDlgButtons buttons;
        std::vector<const char *> captions;  // language keys, in the order shown
        const char *enter, *esc;
    } cases[] = {
        {mbYes | mbNo | mbCancel, {"rsYes", "rsNo", "rsCancel"}, "rsYes", "rsCancel"},
        {mbYes | mbNo, {"rsYes", "rsNo"}, "rsYes", "rsNo"},
        {mbOK, {"rsOK"}, "rsOK", "rsOK"},
        {mbOK | mbCancel, {"rsOK", "rsCancel"}, "rsOK", "rsCancel"},
        {mbYesToAll | mbAbort | mbYes | mbNoToAll | mbIgnore | mbRetry | mbAll | mbNo,
         {"rsYes", "rsNo", "rsAbort", "rsRetry", "rsIgnore", "rsAll", "rsNoToAll", "rsYesToAll"},
         "rsYes",
         "rsNo"},
        {mbAbort | mbRetry | mbIgnore, {"rsAbort", "rsRetry", "rsIgnore"}, nullptr, nullptr},
    };
    // Every case uses mtConfirmation, so only the set of buttons changes between cases.
    for (const Case &c : cases) {
        TQtMessageBoxes::TBox box = TQtMessageBoxes::Build(TMsgDlgType::mtConfirmation, "question", c.buttons);
        const QList<QAbstractButton *> shown = box.box->buttons();
        // Checking the count first keeps the index loop below inside the shown list.
        ASSERT_EQ(shown.size(), static_cast<qsizetype>(c.captions.size()));
        for (size_t i = 0; i < c.captions.size(); ++i) {
            QAbstractButton *b = shown[static_cast<qsizetype>(i)];
            EXPECT_EQ(b->text(), LangString(c.captions[i]));
            // Each button must be at least 8 pixels wider than the advance of its caption.
            EXPECT_GE(b->minimumWidth(), b->fontMetrics().horizontalAdvance(b->text()) + 8);
        }
        // Buttons are matched by objectName, which must equal the language key; a null button
        // gives an empty string, so the nullptr entries for Abort, Retry and Ignore mean neither
        // Enter nor Esc has a button.
        const auto keyOf = [](QAbstractButton *b) { return b ? b->objectName() : QString(); };
        // In the eight-button case, Enter still goes to Yes and Esc to No, even though Abort is
        // also shown.
        EXPECT_EQ(keyOf(box.box->defaultButton()), c.enter ? QString(c.enter) : QString());
        EXPECT_EQ(keyOf(box.box->escapeButton()), c.esc ? QString(c.esc) : QString());
    }
}

TEST_F(QtMessageBoxes, EachButtonGivesItsResult) {
    TQtMessageBoxes::TBox box = TQtMessageBoxes::Build(TMsgDlgType::mtConfirmation, "q", mbYes | mbNo | mbCancel);
    std::vector<TModalResult> results;
    // at() throws if a shown button has no entry in results, so any unmapped button fails the
    // test.
    for (QAbstractButton *b : box.box->buttons()) results.push_back(box.results.at(b));
    EXPECT_EQ(results, (std::vector<TModalResult>{TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrCancel}));
}
