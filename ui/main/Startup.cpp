#include "ui/main/Startup.h"

#include "patterns/Pattern.h"
#include "patterns/PatternView.h"
#include "patterns/Patterns.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "ui/common/QtMessageBoxes.h"
#include "ui/common/ToolForms.h"
#include "ui/main/DialogScreenshot.h"
#include "ui/main/MainForm.h"
#include "ui/main/SplashForm.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>

int SplashMillisecondsFromEnvironment() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TESSARA_SPLASH_MS", &ok);
    return ok && ms >= 0 ? ms : 4000;
}

int RunDesigner(const TStartupOptions &options) {
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tessara.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("tessara"));

    TQtMessageBoxes boxes;
    TQtFileDialogs dialogs;
    if (options.onScreenDialogs) {
        SetMessageBoxes(&boxes);
        SetFileDialogs(&dialogs);
    }

    int result = 0;
    {
        TMainForm form;
        form.SetStartupFiles(options.files);
        if (options.splashMilliseconds > 0) {
            TSplashForm splash;
            splash.ShowAndWait(options.splashMilliseconds);
        }
        if (!options.screenshotFile.isEmpty()) {
            // A fixed size, whatever a window manager would make of a maximised window.
            if (QScreen *screen = QGuiApplication::primaryScreen()) form.setGeometry(screen->availableGeometry());
            form.show();
            // Or one of the dialogs, opened as a user would (TESSARA_SCREENSHOT_DIALOG).
            const QString dialog = qEnvironmentVariable("TESSARA_SCREENSHOT_DIALOG");
            if (!GrabDialogScreenshot(form, dialog, options.screenshotFile)) {
                // Once the window has its size: the designs side by side, the active one with its first
                // element selected.
                QTimer::singleShot(500, &form, [&form] {
                    form.UpdateActions();
                    form.Action(Cmd::WindowTileVertical)->trigger();
                    if (TPattern *p = form.ActivePattern(); p && !p->Elements().empty())
                        form.ActiveView()->SelectElement(p->Elements().front());
                });
                QTimer::singleShot(1500, &form, [&form, file = options.screenshotFile] {
                    form.grab().save(file);
                    QApplication::exit(0);
                });
            }
        } else if (FormPlacement::Restore(form, QStringLiteral("TMainForm"))) {
            form.show();
        } else {
            // The first start: maximised where a window manager honours it, and most of the screen
            // where none does (a bare X server leaves a maximised window at its own size).
            if (QScreen *screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                const QSize size = area.size() * 9 / 10;
                form.setGeometry(QRect(
                    area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                    size));
            }
            form.showMaximized();
        }
        // A language file that could not be loaded ends the program as soon as the loop runs.
        if (LanguageQuitRequested()) QTimer::singleShot(0, qApp, [] { QApplication::exit(1); });
        result = QApplication::exec();
    }
    // The patterns still open (the loop ended without closing them) go before the application.
    TPatterns &list = OpenPatterns();
    while (list.Count() > 0) list.ClosePattern(list.Items().back());
    if (options.onScreenDialogs) {
        SetFileDialogs(nullptr);
        SetMessageBoxes(nullptr);
    }
    return result;
}
