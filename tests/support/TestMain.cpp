#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include <cstdlib>

// Every test program runs inside a Qt application object (fonts, pictures and printers need one),
// with the offscreen platform so that no display is needed.
int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // settings of tests never touch the user's own
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
