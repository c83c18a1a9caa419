#include "AppFolderFixture.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "platform/SettingsStore.h"
#include "settings/AppPaths.h"
#include "settings/UserSettings.h"

#include <QFile>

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
    EXPECT_EQ(StripFolderSlash("C:\\Data\\"), "C:\\Data");
}

TEST(AppPaths, AppRelativePathsRoundTripAndAcceptWindowsSeparators) {
    OverrideApplicationFolder("/opt/Designer");
    EXPECT_EQ(ApplicationFolder(), "/opt/Designer/");
    EXPECT_EQ(ToAppRelativePath("/OPT/designer/System/Graph/7.bmp"), "$System\\Graph\\7.bmp");
    EXPECT_EQ(FromAppRelativePath("$System\\Graph\\7.bmp"), "/opt/Designer/System/Graph/7.bmp");
    EXPECT_EQ(FromAppRelativePath("$System/Graph/7.bmp"), "/opt/Designer/System/Graph/7.bmp");
    EXPECT_EQ(FromAppRelativePath(ToAppRelativePath("/opt/Designer/Templates/a b.tqp")),
              "/opt/Designer/Templates/a b.tqp");
    EXPECT_EQ(ToAppRelativePath("/home/me/pic.jpg"), "/home/me/pic.jpg");
    EXPECT_EQ(FromAppRelativePath("/home/me/pic.jpg"), "/home/me/pic.jpg");
    EXPECT_EQ(FromAppRelativePath(""), "");
    EXPECT_EQ(FromAppRelativePath("$"), "/opt/Designer/");
    OverrideApplicationFolder(QString());
}

TEST(AppPaths, FitPictureInBoxKeepsAspectAndCentres) {
    EXPECT_EQ(FitPictureInBox(QSize(100, 50), QSize(220, 220)), QRect(10, 60, 200, 100));
    EXPECT_EQ(FitPictureInBox(QSize(10, 10), QSize(120, 220)), QRect(10, 60, 100, 100));  // enlarges
    EXPECT_EQ(FitPictureInBox(QSize(1000, 1000), QSize(120, 120)), QRect(10, 10, 100, 100));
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
    EXPECT_EQ(GetPatternsFolder(), ApplicationFolder() + "Moje wzory/");
    ResetLanguage();
    LoadLanguage(1033);
    EXPECT_EQ(GetPatternsFolder(), ApplicationFolder() + "Moje wzory/");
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

TEST_F(UserSettings, StoredLanguageThatIsNotANumberGivesEnglish) {
    UseTempAppFolder();
    WriteLanguageFile("ENU", "rsOK=OK\r\n");
    SettingsStore::WriteString("Options", "LanID", "Polish please");
    LoadStartupSettings();
    EXPECT_EQ(CurrentLanguageId(), 1033);
    ASSERT_NE(SizeTypeCatalogue(), nullptr);
    EXPECT_EQ(SizeTypeCatalogue()->Count(), 0);  // no catalogue file: empty, no message
    EXPECT_TRUE(boxes.shown.empty());
}
