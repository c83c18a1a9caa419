/*
 * Tests for the language-string loader and the message-box button rules, run against a temporary
 * application folder from the fixture. Most cases write a language file there, call LoadLanguage
 * with a language id, then check CurrentLanguageId, LangString results and the message boxes
 * recorded in boxes.shown. A loaded file that lacks a key gives an empty string and an error box,
 * while a missing file gives a box and a request to quit.
 */
#include "AppFolderFixture.h"
#include "platform/MessageBoxes.h"
#include "settings/LanguageStrings.h"

#include <QCoreApplication>
#include <QFileInfo>

using LanguageStrings = AppFolderFixture;

TEST_F(LanguageStrings, LooksKeysUpIgnoringCaseFirstValueCounts) {
    UseTempAppFolder();
    // The keys differ only in case, so RSOK must find the first line's "OK". The value starts
    // after the first '=' and is trimmed, so " a=b " becomes "a=b". Surrounding quotes are dropped
    // but the spaces inside them stay.
    WriteLanguageFile("ENU", "rsOK=OK\r\nrsok=second\r\nrsEq = a=b \r\nrsQuoted=\"  spaced \"\r\nrsEmpty=\r\n");
    LoadLanguage(1033);
    EXPECT_EQ(CurrentLanguageId(), 1033);
    EXPECT_EQ(LangString("RSOK"), "OK");
    EXPECT_EQ(LangString("rsEq"), "a=b");
    EXPECT_EQ(LangString("rsQuoted"), "  spaced ");
    // rsEmpty is never looked up here, so its empty value raises no box.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LanguageStrings, OnlyTheFirstMissingKeyIsReported) {
    UseTempAppFolder();
    WriteLanguageFile("ENU", "rsOK=OK\r\nrsEmpty=\r\n");
    LoadLanguage(1033);
    EXPECT_EQ(LangString("rsEmpty"), "");
    // rsOther is missing too, but it opens no second box.
    EXPECT_EQ(LangString("rsOther"), "");
    ASSERT_EQ(boxes.shown.size(), 1u);
    // A key whose value is empty counts as missing.
    EXPECT_EQ(boxes.shown[0].text, "Can not find translation for rsEmpty");
    EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(boxes.shown[0].buttons, TMsgDlgButtons(mbOK));
}

TEST_F(LanguageStrings, UnknownLanguageFallsBackToEnglishWithAWarningWithoutLaterReports) {
    UseTempAppFolder();
    // A language file with the warning's text, and one from before it had it.
    const struct {
        QByteArray file;
        QString warning;
    } cases[] = {
        {"rsOK=OK\r\nfsUnknownLanguage=Language %1?\r\n", "Language 9999?"},
        {"rsOK=OK\r\n", "The language 9999 that the settings name is not known: English is used."},
    };
    // With the file's own fsUnknownLanguage, %1 becomes 9999. Without it, a built-in English
    // sentence is shown instead.
    for (const auto &c : cases) {
        boxes.shown.clear();
        WriteLanguageFile("ENU", c.file);
        LoadLanguage(9999);
        EXPECT_EQ(boxes.Texts(), QStringList{c.warning});
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtWarning);
        EXPECT_EQ(CurrentLanguageId(), 1033);
        EXPECT_EQ(LangString("rsOK"), "OK");
        EXPECT_EQ(LangString("rsMissing"), "");
        // The failed rsMissing lookup after the fallback adds no box, so the count stays at one.
        EXPECT_EQ(boxes.shown.size(), 1u);
    }
}

TEST_F(LanguageStrings, MissingFileIsReportedAndAsksToQuit) {
    const QString folder = UseTempAppFolder();
    LoadLanguage(1033);
    // The path joins the returned folder directly to "System/Lang/strings.ENU", so the folder ends
    // in a separator.
    EXPECT_EQ(boxes.Texts(), QStringList{"Can not find file :" + folder + "System/Lang/strings.ENU"});
    EXPECT_TRUE(LanguageQuitRequested());
    // No file was loaded, so the id stays 0 and every lookup returns an empty string.
    EXPECT_EQ(CurrentLanguageId(), 0);
    EXPECT_EQ(LangString("rsOK"), "");
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(LanguageStrings, EmptyOrDamagedFileLoadsWithNothingToFind) {
    struct Case {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"empty", ""},
        {"no section", "rsOK=OK\r\n"},
        {"binary", QByteArray("\x00\xff\xfe[ConstStrings\x00\r\nrsOK", 20)},
    };
    for (const Case &c : cases) {
        ResetLanguage();
        boxes.shown.clear();
        TestSupport::WriteFile(UseTempAppFolder() + "System/Lang/strings.ENU", c.content);
        LoadLanguage(1033);
        EXPECT_EQ(CurrentLanguageId(), 1033) << c.name;
        EXPECT_FALSE(LanguageQuitRequested()) << c.name;
        EXPECT_EQ(LangString("rsOK"), "") << c.name;
        // A file that loads but has nothing usable sets the id and asks for no quit, unlike a
        // missing file.
        EXPECT_EQ(boxes.Texts(), QStringList{"Can not find translation for rsOK"}) << c.name;
    }
}

TEST_F(LanguageStrings, OfferedLanguagesAreKnownWithNames) {
    for (int32_t id : OfferedLanguageIds()) {
        const TLanguageInfo *language = FindLanguage(id);
        ASSERT_NE(language, nullptr) << id;
        EXPECT_EQ(language->Abbreviation.size(), 3);
        EXPECT_FALSE(language->DisplayName.isEmpty());
    }
    EXPECT_EQ(FindLanguage(1045)->Abbreviation, "PLK");
    EXPECT_EQ(FindLanguage(1029)->Abbreviation, "CSY");
}

// Enter goes to OK or Yes. Escape goes to Cancel when it is offered, else No, else a lone OK.
// Abort, Retry and Ignore leave both unset as 0.
TEST(MessageBoxRules, DefaultAndEscapeButtons) {
    struct Case {
        TMsgDlgButtons buttons;
        TMsgDlgBtn enter, escape;
    } cases[] = {
        {mbOK, mbOK, mbOK},
        {mbYes | mbNo, mbYes, mbNo},
        {mbYes | mbNo | mbCancel, mbYes, mbCancel},
        {mbOK | mbCancel, mbOK, mbCancel},
        {mbAbort | mbRetry | mbIgnore, TMsgDlgBtn(0), TMsgDlgBtn(0)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DefaultButton(c.buttons), c.enter) << c.buttons;
        EXPECT_EQ(EscapeButton(c.buttons), c.escape) << c.buttons;
    }
}

// Qt's own dialogs (file, colour, font, print set-up) speak the interface language through Qt's
// translations; switching the language replaces them, and English takes them away.
TEST_F(LanguageStrings, QtsOwnDialogsFollowTheLanguage) {
    UseTempAppFolder();
    for (const char *abbreviation : {"ENU", "PLK", "RUS"}) WriteLanguageFile(abbreviation, "rsOK=OK\r\n");
    struct Case {
        int32_t language;
        const char *file;   // of Qt's translation; empty: none installed
        const char *title;  // the colour dialog's
    } cases[] = {
        {1045, "qtbase_pl.qm", "Wybierz kolor"},
        {1049, "qtbase_ru.qm", "Выбор цвета"},
        {1033, "", "Select Color"},
        {1045, "qtbase_pl.qm", "Wybierz kolor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        LoadLanguage(c.language);
        // For English no file is installed, so the path yields an empty file name.
        EXPECT_EQ(QFileInfo(QtTranslationFile()).fileName(), c.file);
        EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"), QString::fromUtf8(c.title));
    }
    // ResetLanguage also removes Qt's translation, so the colour dialog's title falls back to
    // English.
    ResetLanguage();
    EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"), "Select Color");
    EXPECT_TRUE(boxes.shown.empty());
}
