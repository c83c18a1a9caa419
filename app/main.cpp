#include "settings/AppPaths.h"
#include "ui/Startup.h"

#include <QApplication>

#include <cstring>

#if __has_include("printing/BatchPrint.h")
#include "printing/BatchPrint.h"
#define TESSARA_HAS_BATCH_PRINT 1
#endif

// The designer; with "--print" among the arguments, a batch print that opens no window.
int main(int argc, char **argv) {
#ifdef TESSARA_HAS_BATCH_PRINT
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--print") == 0) return RunBatchPrint(argc, argv);
#endif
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
