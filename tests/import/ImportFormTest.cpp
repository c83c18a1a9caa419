// The import dialog: the earlier version found through its settings file in the Wine prefix, the
// run with its closing message, Close during the run, refused designs, and real MS Access files.

#include "../ui/UiFixture.h"  // AnswerWindow
#include "Child.h"
#include "LegacyDatabase.h"
#include "ui/data/ImportForm.h"

#include <QAction>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

using LegacyImport::TidyWindowsPath;
using LegacyImport::WinePath;

// TidyWindowsPath drops ".\" segments and keeps the drive; WinePath maps C: to drive_c, other
// drives to dosdevices/<letter>:, and matches existing folders and files without regard to letter
// case.
TEST(LegacySettings, WindowsPathsAreTidiedAndFoundInTheWinePrefix) {
    const struct {
        const char *stored, *tidied;
    } tidy[] = {{"C:\\Tessix\\.\\baza.mdb", "C:\\Tessix\\baza.mdb"},
                {"C:\\Tessix\\baza.mdb", "C:\\Tessix\\baza.mdb"},
                {"C:.\\baza.mdb", "C:baza.mdb"},
                {"baza.mdb", "baza.mdb"}};
    for (const auto &c : tidy) EXPECT_EQ(TidyWindowsPath(c.stored), c.tidied) << c.stored;

    QTemporaryDir prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.path() + "/drive_c/Program Files/Tessix"));
    TestSupport::WriteFile(prefix.path() + "/drive_c/Program Files/Tessix/Baza.MDB", "");
    ASSERT_TRUE(QDir().mkpath(prefix.path() + "/dosdevices/d:/Dane"));
    // Windows ignores letter case; the files here keep the case they were made with.
    EXPECT_EQ(WinePath("C:\\PROGRAM FILES\\tessix\\baza.mdb", prefix.path()),
              prefix.path() + "/drive_c/Program Files/Tessix/Baza.MDB");
    // x.mdb does not exist, so that part keeps the case it was given.
    EXPECT_EQ(WinePath("d:\\Dane\\x.mdb", prefix.path()), prefix.path() + "/dosdevices/d:/Dane/x.mdb");
    // A path on a server starts with two slashes and lies outside the prefix.
    EXPECT_EQ(WinePath("\\\\server\\x.mdb", prefix.path()), "//server/x.mdb");
}

// Each test gets a WINEPREFIX in its own temporary folder, and the earlier value is put back
// afterwards.
class ImportDialogTest : public ImportFixture {
protected:
    void SetUp() override {
        ImportFixture::SetUp();
        wineprefix = qEnvironmentVariable("WINEPREFIX");
        qputenv("WINEPREFIX", (tempDir.path() + "/wine").toLocal8Bit());
    }
    void TearDown() override {
        // A null string stands for an unset variable, which is then unset again.
        if (wineprefix.isNull())
            qunsetenv("WINEPREFIX");
        else
            qputenv("WINEPREFIX", wineprefix.toLocal8Bit());
        ImportFixture::TearDown();
    }
    // The earlier version's settings file, naming its database.
    void WriteSettings(const QByteArray &content) {
        // The settings file the dialog reads under the Wine prefix.
        TestSupport::WriteFile(tempDir.path() + "/wine/drive_c/windows/TESSIX.INI", content);
    }
    // Opens the dialog on the earlier version's database and presses Import; `during` may act
    // after each design. Returns the file the dialog opened.
    QString RunImport(std::function<void(TImportForm *, int)> during = {}) {
        // The stored path holds a ".\" segment; the file opened is the tidied one under drive_c,
        // as ImportsEveryDesignAndSaysSoAtTheEnd checks.
        WriteSettings("[System]\r\nBaza=C:\\Tessix\\.\\baza.mdb\r\n");
        QString opened;
        // The handler is set before ImportDialog() below shows the dialog, and acts on it once it
        // appears.
        AnswerWindow<TImportForm>([&](TImportForm *dialog) {
            EXPECT_EQ(Child<QProgressBar>(dialog, "ProgressBar")->value(), 0);
            // The dialog gets its own copy of db's tables and owns it; the file name it asked for
            // is recorded.
            dialog->OpenDatabase = [&](const QString &file) {
                opened = file;
                auto copy = std::make_unique<TLegacyTestDatabase>();
                copy->tables = db.tables;
                return std::unique_ptr<TDataConnection>(std::move(copy));
            };
            dialog->AfterDesign = [dialog, during](int done) {
                if (during) during(dialog, done);
            };
            Child<QPushButton>(dialog, "bImport")->click();
            // Rejecting a dialog that is still open lets ImportDialog() return.
            if (dialog->isVisible()) dialog->reject();
        });
        ImportDialog();
        return opened;
    }
    void AddDesigns(int count) {
        for (int i = 1; i <= count; ++i) {
            db.AddDesign(QString::number(i), QString("Dyplom %1").arg(i));
            db.AddText(QString::number(i), "Imię");
        }
    }

    QString wineprefix;
};

TEST_F(ImportDialogTest, WithoutTheEarlierVersionsSettingsNoDialogOpens) {
    // No settings file (the null array writes nothing), no Baza key, and an empty Baza all end in
    // esCanNotFindOldVer.
    for (const QByteArray &settings : {QByteArray(), QByteArray("[System]\r\n"), QByteArray("[System]\r\nBaza=\r\n")}) {
        if (!settings.isNull()) WriteSettings(settings);
        try {
            ImportDialog();
            ADD_FAILURE() << settings.constData();
        } catch (const EError &e) {
            EXPECT_EQ(QString(e.what()), LangString("esCanNotFindOldVer"));
        }
    }
}

TEST_F(ImportDialogTest, ImportsEveryDesignAndSaysSoAtTheEnd) {
    AddDesigns(3);
    const QString opened = RunImport();
    EXPECT_EQ(opened, tempDir.path() + "/wine/drive_c/Tessix/baza.mdb");
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(QFileInfo::exists(Template(QString("Dyplom %1").arg(i)))) << i;
    // A single box, the closing message.
    EXPECT_EQ(boxes.Texts(), QStringList({LangString("rsiEndOfImport")}));
    EXPECT_EQ(boxes.shown.front().type, TMsgDlgType::mtInformation);
}

TEST_F(ImportDialogTest, CloseDuringTheImportStopsAfterTheDesignInWork) {
    AddDesigns(3);
    std::vector<int> progress;
    RunImport([&](TImportForm *dialog, int done) {
        progress.push_back(Child<QProgressBar>(dialog, "ProgressBar")->value());
        EXPECT_FALSE(Child<QPushButton>(dialog, "bImport")->isEnabled());
        // Close is pressed after the first design: the bar then reads 2, AfterDesign is not called
        // again, "Dyplom 2" is not written and no closing message is shown.
        if (done == 1) Child<QPushButton>(dialog, "bCancel")->click();
    });
    EXPECT_EQ(progress, std::vector<int>({2}));
    EXPECT_TRUE(QFileInfo::exists(Template("Dyplom 1")));
    EXPECT_FALSE(QFileInfo::exists(Template("Dyplom 2")));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

// The refused design gets a warning with its name, the next design is still imported, and the
// closing message comes last.
TEST_F(ImportDialogTest, ARefusedDesignIsReportedAndTheNextOneImported) {
    db.AddDesign("1", "..\\..\\x");
    db.AddText("1", "Imię");
    db.AddData("..\\..\\x", "Anna");
    db.AddDesign("2", "Dyplom");
    db.AddText("2", "Imię");
    RunImport();
    EXPECT_TRUE(QFileInfo::exists(Template("Dyplom")));
    EXPECT_EQ(AllFiles().filter(".tqp"), QStringList({"app/Templates/Diplomas/Dyplom.tqp"}));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(boxes.shown[0].text, LangString("rsImportUnsafeName").arg("..\\..\\x"));
    EXPECT_EQ(boxes.shown[1].text, LangString("rsiEndOfImport"));
}

// Taken names give free ones, and the dialog says which: a picture, then each design.
TEST_F(ImportDialogTest, FilesThatTookAnotherNameAreReported) {
    // A user's picture and a shipped template already have the names the import would use, so both
    // are reported as renamed, in the order picture, design, closing message.
    TestSupport::WriteFile(app + "System/Graph/7.png", "A USER'S PICTURE");
    TestSupport::WriteFile(Template("Dyplom"), "[Pattern options]\r\nshipped\r\n");
    db.AddDesign("1", "Dyplom");
    db.AddPicture("1", "Logo", "7");
    db.AddPictureFile("7", "png", "PNGDATA");
    RunImport();
    EXPECT_EQ(TestSupport::ReadFile(app + "System/Graph/7.png"), "A USER'S PICTURE");
    EXPECT_EQ(TestSupport::ReadFile(Template("Dyplom")), "[Pattern options]\r\nshipped\r\n");
    EXPECT_TRUE(QFileInfo::exists(Template("Dyplom (2)")));
    EXPECT_EQ(
        boxes.Texts(),
        QStringList({LangString("fsImportRenamed").arg("7.png", "7 (2).png", app + "System/Graph"),
                     LangString("fsImportRenamed").arg("Dyplom.tqp", "Dyplom (2).tqp", app + "Templates/Diplomas"),
                     LangString("rsiEndOfImport")}));
    EXPECT_EQ(boxes.shown.front().type, TMsgDlgType::mtInformation);
}

// Real MS Access files through mdbtools: none of them is the earlier version's database, so the
// import names the table it lacks, writes nothing and can be started again.
TEST_F(ImportDialogTest, ARealAccessFileWithoutTheTablesIsNamedAndNothingWritten) {
    // Only files under app/ are compared, since the settings file is written inside the loop.
    const QStringList before = AllFiles();
    for (const char *file : {"access/testV1997.mdb", "access/test2V2000.mdb"}) {
        boxes.shown.clear();
        bool enabledAfter = false;
        WriteSettings("[System]\r\nBaza=C:\\baza.mdb\r\n");
        AnswerWindow<TImportForm>([&](TImportForm *dialog) {
            // The settings are written only so the dialog opens; the file name typed here is the
            // one imported, through the real reader.
            Child<QLineEdit>(dialog, "Filename")->setText(QDir(TestSupport::TestDataDir()).filePath(file));
            Child<QPushButton>(dialog, "bImport")->click();
            // Import is enabled again after the failure, so the import can be started once more.
            enabledAfter = Child<QPushButton>(dialog, "bImport")->isEnabled();
            dialog->reject();
        });
        ImportDialog();
        EXPECT_TRUE(enabledAfter) << file;
        ASSERT_EQ(boxes.shown.size(), 1u) << file;
        EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
        // The error names the table Dyplomy, which these files lack.
        EXPECT_TRUE(boxes.shown[0].text.contains("Dyplomy")) << boxes.shown[0].text.toStdString();
        EXPECT_EQ(AllFiles().filter("app/"), before.filter("app/")) << file;
    }
    // A file that is no database at all is refused by the reader in the same way.
    boxes.shown.clear();
    AnswerWindow<TImportForm>([&](TImportForm *dialog) {
        // The settings written in the loop are still there, so the dialog opens again.
        Child<QLineEdit>(dialog, "Filename")->setText(QDir(TestSupport::TestDataDir()).filePath("dbase/dbase_03.dbf"));
        Child<QPushButton>(dialog, "bImport")->click();
        dialog->reject();
    });
    ImportDialog();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
}

}  // namespace
