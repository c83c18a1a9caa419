#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// Leaks inside system libraries that are not ours to fix, built into every test program: ctest
// passes a test only its first environment variable, so a suppressions file named there is not
// read. The PDF library keeps parts of a damaged document it gave up on.
extern "C" const char *__lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libfontconfig\nleak:libdbus\nleak:libglib\nleak:libQt6Pdf\n";
}

// Every test program runs inside a Qt application object (fonts, pictures and printers need one),
// with the offscreen platform so that no display is needed.
int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // Settings of tests never touch the user's own, and each test process has its own: ctest runs
    // the cases of one program in parallel processes, which would otherwise share one file.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsDir;
    // Nor do they touch the user's documents (the designs folder and the dialogs' starting folders
    // live there), and parallel test processes must not share one: each gets a home of its own.
    qputenv("HOME", settingsDir.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
