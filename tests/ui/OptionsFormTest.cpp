// The options dialog: the language stored only when it changed, with its message; no choice for
// a language outside those offered; Cancel stores nothing; the patterns folder written back; how
// new designs are saved.

#include "Child.h"
#include "UiFixture.h"
#include "platform/SettingsStore.h"
#include "ui/data/OptionsForm.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

class Options : public UiFixture {
protected:
    // Opens the dialog through the main window's command and lets `answer` work in it.
    void Run(const std::function<void(TOptionsForm *)> &answer) {
        // The answer is registered before the trigger, and actions are refreshed so Options is
        // enabled.
        AnswerWindow<TOptionsForm>([answer](TOptionsForm *dialog) { answer(dialog); });
        form->UpdateActions();
        ASSERT_TRUE(form->Action(Cmd::Options)->isEnabled());
        form->Action(Cmd::Options)->trigger();
    }
    // This checks only that the value exists in the Options group, not what it holds.
    static bool Stored(const char *name) { return SettingsStore::ValueExists("Options", name); }
};

TEST_F(Options, TheLanguageIsStoredOnlyWhenChosenAnewAndOk) {
    const struct {
        const char *what;
        int choose;  // -1: no change
        bool ok;
        int32_t stored;  // 0: nothing stored
    } cases[] = {{"OK without a change", -1, true, 0},
                 {"Russian and OK", 2, true, 1049},
                 {"Russian and Cancel", 2, false, 0},
                 {"the current language again", 0, true, 0}};
    for (const auto &c : cases) {
        // Settings and message boxes are cleared for each case, so an earlier case's stored
        // language cannot pass a later check. The patterns folder is set again after the clear.
        SettingsStore::ClearBranch();
        SetPatternsFolder(tempDir.path() + "/");
        boxes.shown.clear();
        QStringList offered;
        // -2 differs from -1, which means no current item, so a dialog that never appeared fails
        // the check.
        int shown = -2;
        Run([&](TOptionsForm *dialog) {
            for (int i = 0; i < Child<QComboBox>(dialog, "cbLanguages")->count(); ++i)
                offered << Child<QComboBox>(dialog, "cbLanguages")->itemText(i);
            shown = Child<QComboBox>(dialog, "cbLanguages")->currentIndex();
            // Choosing index 0, the current language, counts as no change and stores nothing (the
            // last case).
            if (c.choose >= 0) Child<QComboBox>(dialog, "cbLanguages")->setCurrentIndex(c.choose);
            (c.ok ? Child<QPushButton>(dialog, "bOK") : Child<QPushButton>(dialog, "bCancel"))->click();
        });
        EXPECT_EQ(offered, QStringList({"English (United States)", "Polski", "Русский", "Čeština"})) << c.what;
        EXPECT_EQ(shown, 0) << c.what;
        // Index 2 stores 1049 and shows the change-language message once, of type mtCustom.
        EXPECT_EQ(Stored("LanID"), c.stored != 0) << c.what;
        if (c.stored) {
            EXPECT_EQ(StoredLanguageId(), c.stored) << c.what;
            ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
            EXPECT_EQ(boxes.shown[0].text, LangString("rsiChangeLanguage"));
            EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtCustom);
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.what;
        }
        // The language in use stays until the next start.
        EXPECT_EQ(CurrentLanguageId(), 1033);
        if (!c.ok) {
            // After Cancel, neither design-file setting is written.
            EXPECT_FALSE(Stored("WindowsDesignFiles")) << c.what;
            EXPECT_FALSE(Stored("DesignCodePage")) << c.what;
        }
    }
}

TEST_F(Options, ALanguageOutsideTheOfferedOnesPreselectsNothing) {
    // British English is known to the program but not offered.
    QTemporaryDir app;
    // The strings file is copied under a new name into a temporary application folder, so language
    // 2057 can load from there.
    TestSupport::WriteFile(app.path() + "/System/Lang/strings.ENG",
                           TestSupport::ReadFile(ApplicationFolder() + "System/Lang/strings.ENU"));
    OverrideApplicationFolder(app.path());
    ResetLanguage();
    LoadLanguage(2057);
    ASSERT_EQ(CurrentLanguageId(), 2057);
    int shown = -2;
    Run([&](TOptionsForm *dialog) {
        shown = Child<QComboBox>(dialog, "cbLanguages")->currentIndex();
        Child<QPushButton>(dialog, "bOK")->click();
    });
    // With no offered entry matching, nothing is preselected, and OK then stores no language and
    // shows no message.
    EXPECT_EQ(shown, -1);
    EXPECT_FALSE(Stored("LanID"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Options, ThePatternsFolderIsWrittenBackEndingInASeparator) {
    const struct {
        QString stored, written;
    } cases[] = {{tempDir.path() + "/Designs", tempDir.path() + "/Designs/"},
                 {tempDir.path() + "/Designs/", tempDir.path() + "/Designs/"}};
    for (const auto &c : cases) {
        SetPatternsFolder(c.stored);
        Run([](TOptionsForm *dialog) { Child<QPushButton>(dialog, "bOK")->click(); });
        EXPECT_EQ(GetPatternsFolder(), c.written);
    }
    SetPatternsFolder(tempDir.path() + "/Designs");
    Run([](TOptionsForm *dialog) { Child<QPushButton>(dialog, "bCancel")->click(); });
    // Cancel leaves the stored folder as it was, with no separator added.
    EXPECT_EQ(GetPatternsFolder(), tempDir.path() + "/Designs");
}

TEST_F(Options, HowNewDesignsAreSavedIsStoredAndShownAgain) {
    const struct {
        bool windows;
        int32_t codePage;
        QByteArray used;  // the code page designs for the Windows version are then written in
    } cases[] = {{true, 1251, "CP1251"}, {true, 0, "CP1252"}, {false, 1250, "CP1250"}, {false, 0, "CP1252"}};
    for (const auto &c : cases) {
        Run([&](TOptionsForm *dialog) {
            (c.windows ? Child<QRadioButton>(dialog, "rbWindowsDesignFiles")
                       : Child<QRadioButton>(dialog, "rbUtf8DesignFiles"))
                ->setChecked(true);
            Child<QComboBox>(dialog, "cbDesignCodePage")
                ->setCurrentIndex(Child<QComboBox>(dialog, "cbDesignCodePage")->findData(c.codePage));
            Child<QPushButton>(dialog, "bOK")->click();
        });
        EXPECT_EQ(WindowsDesignFiles(), c.windows);
        EXPECT_EQ(DesignCodePage(), c.used);
        // This starts opposite to the expected value, so a dialog that never opened fails the
        // check.
        bool windowsShown = !c.windows;
        int32_t codePageShown = -1;
        Run([&](TOptionsForm *dialog) {
            windowsShown = Child<QRadioButton>(dialog, "rbWindowsDesignFiles")->isChecked();
            EXPECT_NE(Child<QRadioButton>(dialog, "rbUtf8DesignFiles")->isChecked(), windowsShown);
            codePageShown = Child<QComboBox>(dialog, "cbDesignCodePage")->currentData().toInt();
            Child<QPushButton>(dialog, "bCancel")->click();
        });
        EXPECT_EQ(windowsShown, c.windows);
        // The combo has an entry whose data is 0, so the 0 cases come back as 0 rather than as
        // CP1252's number.
        EXPECT_EQ(codePageShown, c.codePage);
    }
    // A code page stored before and not in the list is kept by OK.
    SetDesignCodePage(1257);
    Run([](TOptionsForm *dialog) { Child<QPushButton>(dialog, "bOK")->click(); });
    // 1257 is not in the list, yet OK with no change keeps it.
    EXPECT_EQ(ChosenDesignCodePage(), 1257);
}

// The import command of the Tools menu says so when the earlier version is not there.
TEST_F(Options, TheImportCommandSaysWhenTheEarlierVersionIsMissing) {
    // qEnvironmentVariable returns a null string when the variable is unset, which lets the end of
    // the test tell unset apart from empty and restore either state.
    const QString wineprefix = qEnvironmentVariable("WINEPREFIX");
    // WINEPREFIX is pointed at a folder that does not exist, so the earlier version cannot be
    // found.
    qputenv("WINEPREFIX", (tempDir.path() + "/nowine").toLocal8Bit());
    form->UpdateActions();
    ASSERT_TRUE(form->Action(Cmd::Import)->isEnabled());
    form->Action(Cmd::Import)->trigger();
    // The command must show exactly one message, the not-found text.
    EXPECT_EQ(boxes.Texts(), QStringList({LangString("esCanNotFindOldVer")}));
    if (wineprefix.isNull())
        qunsetenv("WINEPREFIX");
    else
        qputenv("WINEPREFIX", wineprefix.toLocal8Bit());
}

}  // namespace
