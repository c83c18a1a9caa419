#include "app/CommandLine.h"
#include "ui/main/Startup.h"

#include <QApplication>

#include <cstdio>

// The designer; with "--print" among the arguments, a batch print that opens no window; "--help"
// and "--version" answer before any window or display is needed.
int main(int argc, char **argv) {
    switch (CommandOf(argc, argv)) {
    case TCommand::Help: std::fputs(ProgramHelp().toLocal8Bit().constData(), stdout); return 0;
    case TCommand::Version: std::fputs(ProgramVersion().toLocal8Bit().constData(), stdout); return 0;
    case TCommand::BatchPrint: return RunBatchPrint(argc, argv);
    case TCommand::Designer: break;
    }
    // Fractional scale factors as the screen asks, so that the panel, rulers and pictures are drawn
    // sharp on high-density screens.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    TStartupOptions options;
    options.files = QApplication::arguments().mid(1);
    options.splashMilliseconds = SplashMillisecondsFromEnvironment();
    options.screenshotFile = qEnvironmentVariable("TESSARA_SCREENSHOT");
    return RunDesigner(options);
}
