/*
 * Binds each new-design command, one per family filter, and the pattern options command to their
 * dialogs; the main window refreshes after a new design, and after options only when the dialog
 * reports true.
 */
#include "ui/PatternDialogs.h"

#include "ui/MainForm.h"
#include "ui/NewFileForm.h"
#include "ui/PatternForm.h"

void ConnectPatternDialogs(TMainForm &main) {
    for (const auto &[name, filter] : TMainForm::NewPatternCommands()) {
        // The structured binding is copied into `family`, because a lambda cannot capture a
        // structured binding by name under C++17.
        main.SetCommand(name, [&main, family = filter] {
            NewPatternDialog(family, main);
            main.RefreshMainWindow(true);
        });
    }
    main.SetCommand(QStringLiteral("actPatternOptions"), [&main] {
        if (PatternOptionsDialog(main.ActivePattern(), &main)) main.RefreshMainWindow(true);
    });
}
