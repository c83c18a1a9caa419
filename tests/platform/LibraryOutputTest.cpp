// C libraries that print straight to the standard output or error (libmdb on a damaged database)
// must not reach the program's output: its own messages come after the library call and are all the
// user should see.

#include "CapturedOutput.h"
#include "TestSupport.h"
#include "platform/DataTable.h"
#include "platform/SilentOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What is printed while a TSilentOutput lives goes nowhere, through stdio or straight to the
// descriptor, in nested scopes and in one left by an exception; what is printed before and after
// arrives.
TEST(LibraryOutput, SilentOutputHidesWhatIsPrintedWhileItLivesOnly) {
    TCapturedOutput output;
    std::fputs("before\n", stdout);  // waits in stdio's buffer: must not be lost with the library's
    {
        const TSilentOutput quiet;
        std::fputs("library on the output\n", stdout);
        [[maybe_unused]] const ssize_t written = write(2, "library on the error\n", 21);
        { const TSilentOutput nested; }
        std::fputs("library after a nested scope\n", stderr);
    }
    try {
        const TSilentOutput quiet;
        std::fputs("library before a throw\n", stderr);
        throw EDataError(QStringLiteral("the file is damaged"));
    } catch (const EDataError &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    EXPECT_EQ(output.Stop(), "before\nthe file is damaged\n");
}

QString AccessFile(const char *name) {
    return QDir(TestSupport::TestDataDir()).filePath(QStringLiteral("access/") + name);
}

// Opens the database and reads every table; the damage ends in EDataError or goes unnoticed.
QString ReadDatabase(const QString &fileName) {
    try {
        const auto database = DataFiles::OpenDatabase(fileName);
        for (const QString &name : database->TableNames()) {
            const auto table = database->OpenTable(name);
            for (table->First(); !table->Eof(); table->Next())
                for (int i = 0; i < table->FieldCount(); ++i) table->Bytes(i);
        }
        return QStringLiteral("read");
    } catch (const EDataError &e) {
        return e.Message();
    }
}

TEST(LibraryOutput, DamagedAccessDatabasesLeaveTheOutputAlone) {
    const struct {
        const char *name;
        const char *file;
        double keep;  // the part of the file that is left
    } cases[] = {
        {"Jet 4 cut in half", "test2V2000.mdb", 0.5},
        {"Jet 4 cut at three quarters", "test2V2000.mdb", 0.75},
        {"Jet 3 cut in half", "testV1997.mdb", 0.5},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray whole = TestSupport::ReadFile(AccessFile(c.file));
        const QString path = dir.filePath(c.file);
        TestSupport::WriteFile(path, whole.left(qsizetype(whole.size() * c.keep)));
        TCapturedOutput output;
        const QString outcome = ReadDatabase(path);
        std::fputs("after the call\n", stderr);  // the program's own message still shows
        const std::string written = output.Stop();
        EXPECT_EQ(written, "after the call\n") << outcome.toStdString();
    }
}

}  // namespace
