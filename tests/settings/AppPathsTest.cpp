/*
 * Checks the path helpers and the user settings that choose where designs go. Folder names gain or
 * lose their closing separator. Paths inside the application folder are written as "$" plus a
 * backslash-separated rest, and either separator is read back. A picture is fitted into a box with
 * a 10-pixel margin, keeping its aspect and centred. The fixture tests write language files and
 * settings into a temporary application folder. They then check that the designs folder is named
 * once from the language's rsMyPatterns caption, is moved to the user's documents when the stored
 * one cannot be used, and that the save dialog prefers the last remembered folder while it exists.
 */
#include "AppFolderFixture.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "platform/SettingsStore.h"
#include "settings/AppPaths.h"
#include "settings/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

// A bare letter "C" gains ":\\" as a drive root while "C:" stays as it is. Stripping leaves a root
// such as "C:\\" or "/" whole, since without its separator it would no longer name the root.
TEST(AppPaths, NormalizeAndStripFolders) {
    struct Case {
        const char *in, *normalized, *stripped;
    } cases[] = {
        {"", "", ""},
        {"C", "C:\\", "C"},
        {"C:", "C:", "C:"},
        {"C:\\", "C:\\", "C:\\"},
        {"C:\\Data", "C:\\Data\\", "C:\\Data"},
        {"/home/user/Data", "/home/user/Data/", "/home/user/Data"},
        {"/home/user/Data/", "/home/user/Data/", "/home/user/Data"},
        {"/", "/", "/"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NormalizeFolder(c.in), c.normalized) << c.in;
        EXPECT_EQ(StripFolderSlash(c.in), c.stripped) << c.in;
    }
    // The table strips only folders without a trailing backslash, so this case covers removing
    // one.
    EXPECT_EQ(StripFolderSlash("C:\\Data\\"), "C:\\Data");
}

TEST(AppPaths, AppRelativePathsRoundTripAndAcceptWindowsSeparators) {
    OverrideApplicationFolder("/opt/Designer");
    EXPECT_EQ(ApplicationFolder(), "/opt/Designer/");
    // The match against the program folder ignores case: "/OPT/designer/" still counts as inside
    // "/opt/Designer/". The rest after "$" is written with backslashes.
    EXPECT_EQ(ToAppRelativePath("/OPT/designer/System/Graph/7.bmp"), "$System\\Graph\\7.bmp");
    EXPECT_EQ(FromAppRelativePath("$System\\Graph\\7.bmp"), "/opt/Designer/System/Graph/7.bmp");
    EXPECT_EQ(FromAppRelativePath("$System/Graph/7.bmp"), "/opt/Designer/System/Graph/7.bmp");
    EXPECT_EQ(FromAppRelativePath(ToAppRelativePath("/opt/Designer/Templates/a b.tqp")),
              "/opt/Designer/Templates/a b.tqp");
    // Paths outside the program folder pass through unchanged both ways, and "$" alone reads back
    // as the program folder itself.
    EXPECT_EQ(ToAppRelativePath("/home/me/pic.jpg"), "/home/me/pic.jpg");
    EXPECT_EQ(FromAppRelativePath("/home/me/pic.jpg"), "/home/me/pic.jpg");
    EXPECT_EQ(FromAppRelativePath(""), "");
    EXPECT_EQ(FromAppRelativePath("$"), "/opt/Designer/");
    // Clears the override so it does not reach later tests.
    OverrideApplicationFolder(QString());
}

TEST(AppPaths, FitPictureInBoxKeepsAspectAndCentres) {
    // A 100 x 50 picture in a 220 box scales to the 200-wide inner area, giving 200 x 100. It is
    // centred vertically at (220 - 100) / 2 = 60.
    EXPECT_EQ(FitPictureInBox(QSize(100, 50), QSize(220, 220)), QRect(10, 60, 200, 100));
    EXPECT_EQ(FitPictureInBox(QSize(10, 10), QSize(120, 220)), QRect(10, 60, 100, 100));  // enlarges
    EXPECT_EQ(FitPictureInBox(QSize(1000, 1000), QSize(120, 120)), QRect(10, 10, 100, 100));
    // A picture with no width has no scale to fit by, so the result is an empty rectangle.
    EXPECT_EQ(FitPictureInBox(QSize(0, 10), QSize(120, 120)), QRect());
}

using UserSettings = AppFolderFixture;

TEST_F(UserSettings, PatternsFolderIsMadeOnceFromTheLanguageAndKeptAfterwards) {
    UseTempAppFolder();
    WriteLanguageFile("PLK", "rsMyPatterns=Moje wzory\r\n");
    WriteLanguageFile("ENU", "rsMyPatterns=My designs\r\n");
    SaveLanguageId(1045);
    LoadStartupSettings();
    EXPECT_FALSE(SettingsStore::ValueExists("Options", "PatternsDir"));
    // In the user's documents, never in the program's own folder (writable here as it may be).
    const QString documents = NormalizeFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(GetPatternsFolder(), documents + "Moje wzory/");
    ResetLanguage();
    LoadLanguage(1033);
    EXPECT_EQ(GetPatternsFolder(), documents + "Moje wzory/");
    SetPatternsFolder("/srv/shared/designs/");
    EXPECT_EQ(GetPatternsFolder(), "/srv/shared/designs/");
}

TEST_F(UserSettings, UnwritableApplicationFolderPutsPatternsInDocuments) {
    OverrideApplicationFolder("/proc/");  // never writable
    LoadLanguage(1033);                   // no language file there: captions stay empty
    const QString folder = GetPatternsFolder();
    EXPECT_FALSE(folder.startsWith("/proc/")) << folder.toStdString();
    EXPECT_TRUE(folder.endsWith("/"));
}

TEST_F(UserSettings, AStoredPatternsFolderInTheProgramFolderThatIsMissingIsMadeAfresh) {
    UseTempAppFolder();
    WriteLanguageFile("ENU", "rsMyPatterns=My designs\r\n");
    LoadStartupSettings();
    const QString documents = NormalizeFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    struct Case {
        const char *name;
        QString stored, expected;
    } cases[] = {
        {"missing, in the program folder", ApplicationFolder() + "My designs/", documents + "My designs/"},
        {"existing, in the program folder", ApplicationFolder() + "System/", ApplicationFolder() + "System/"},
        {"missing, elsewhere", "/srv/shared/designs/", "/srv/shared/designs/"},
    };
    // System must exist before the loop so the second case counts as existing. The first case's
    // folder is never made, so it is replaced by one in documents.
    QDir().mkpath(ApplicationFolder() + "System");
    for (const Case &c : cases) {
        SetPatternsFolder(c.stored);
        EXPECT_EQ(GetPatternsFolder(), c.expected) << c.name;
        // Asking twice shows the folder made afresh is kept, not derived again differently.
        EXPECT_EQ(GetPatternsFolder(), c.expected) << c.name << ", kept";
    }
}

TEST_F(UserSettings, TheSaveDialogStartsInTheDesignsFolderOrTheDesignsOwnAndRemembersTheLast) {
    OverrideApplicationFolder(tempDir.path() + "/app");
    const QString app = StripFolderSlash(ApplicationFolder());
    const QString designs = tempDir.path() + "/user/My designs";
    const QString elsewhere = tempDir.path() + "/user/elsewhere";
    SetPatternsFolder(designs + "/");
    ASSERT_FALSE(QFileInfo::exists(designs));
    // A new design: the designs folder, made for it.
    EXPECT_EQ(DesignSaveFolder(designs + "/NoName1.tqp", false), designs);
    EXPECT_TRUE(QFileInfo(designs).isDir());
    QDir().mkpath(elsewhere);
    QDir().mkpath(app + "/Templates/Cards");
    struct Case {
        const char *name;
        QString file;
        bool hasFile;
        QString expected;
    } cases[] = {
        {"a design of its own", elsewhere + "/card.tqp", true, elsewhere},
        {"a design in the program folder", app + "/Templates/Cards/card.tqp", true, designs},
        {"a new design", designs + "/NoName1.tqp", false, designs},
    };
    // A design inside the program folder is answered with the designs folder, never with its own
    // folder.
    for (const Case &c : cases) EXPECT_EQ(DesignSaveFolder(c.file, c.hasFile), c.expected) << c.name;
    // The folder last used, while it exists; the program folder is never remembered into use.
    RememberDesignFolder(elsewhere);
    EXPECT_EQ(DesignSaveFolder(designs + "/NoName2.tqp", false), elsewhere);
    EXPECT_EQ(DesignSaveFolder(app + "/Templates/Cards/card.tqp", true), elsewhere);
    // Remembering the program folder, or a folder that does not exist, leaves the designs folder
    // as the answer.
    RememberDesignFolder(app + "/Templates/Cards");
    EXPECT_EQ(DesignSaveFolder(designs + "/NoName2.tqp", false), designs);
    RememberDesignFolder(tempDir.path() + "/gone");
    EXPECT_EQ(DesignSaveFolder(designs + "/NoName2.tqp", false), designs);
}

TEST_F(UserSettings, StoredLanguageThatIsNotANumberGivesEnglish) {
    UseTempAppFolder();
    WriteLanguageFile("ENU", "rsOK=OK\r\n");
    SettingsStore::WriteString("Options", "LanID", "Polish please");
    LoadStartupSettings();
    // A stored language that is not a number falls back to 1033, and with no catalogue file the
    // catalogue is empty and shows no message.
    EXPECT_EQ(CurrentLanguageId(), 1033);
    ASSERT_NE(SizeTypeCatalogue(), nullptr);
    EXPECT_EQ(SizeTypeCatalogue()->Count(), 0);  // no catalogue file: empty, no message
    EXPECT_TRUE(boxes.shown.empty());
}
