/*
 * Each command is a closure on the main window that runs one dialog and then refreshes the main
 * window. The new-design commands refresh whatever their dialog returned, while change-template
 * and design-options refresh only when the design was changed.
 */
#include "ui/design/PatternDialogs.h"

#include "patterns/Pattern.h"

#include "ui/design/NewFileForm.h"
#include "ui/design/PatternForm.h"
#include "ui/design/TemplatesForm.h"
#include "ui/main/MainForm.h"

void ConnectPatternDialogs(TMainForm &main) {
    for (const auto &[name, filter] : TMainForm::NewPatternCommands()) {
        // The family is copied into the command because the loop's binding ends with each
        // iteration. The main window is captured by reference, so it must outlive its commands.
        main.SetCommand(name, [&main, family = filter] {
            NewPatternDialog(family, main);
            main.RefreshMainWindow(true);
        });
    }
    main.SetCommand(Cmd::ChangeTemplate, [&main] {
        TPattern *p = main.ActivePattern();
        // Without an active design the command does nothing.
        if (!p) return;
        TPatternRecord record;
        p->FillRecord(record);
        QString path;
        // "Own" (an empty name) and Cancel leave the design as it is.
        if (!TemplatesDialog(record.SizeType, record.PatternType, path, &main) || path.isEmpty()) return;
        // The design's current size type and pattern type are passed along with the chosen
        // template path.
        p->ChangeTemplate(path, record.PatternType, record.SizeType);
        main.RefreshMainWindow(true);
    });
    main.SetCommand(Cmd::PatternOptions, [&main] {
        if (PatternOptionsDialog(main.ActivePattern(), &main)) main.RefreshMainWindow(true);
    });
}
