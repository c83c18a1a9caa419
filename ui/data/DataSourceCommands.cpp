/*
 * Registers two main-window commands that open the data source dialog on the active design and
 * refresh the main window afterwards. With no active design, both commands do nothing.
 */
#include "ui/data/DataSourceCommands.h"

#include "patterns/Pattern.h"
#include "ui/data/DataSourceForm.h"
#include "ui/main/MainForm.h"

void ConnectDataSourceDialog(TMainForm &main) {
    main.SetCommand(Cmd::DataSource, [&main] {
        if (!main.ActivePattern()) return;
        DataSourceDialog(main.ActivePattern(), &main);
        main.RefreshMainWindow(true);
    });
    main.SetCommand(Cmd::DataModeDb, [&main] {
        TPattern *p = main.ActivePattern();
        if (!p) return;
        p->SetDataMode(dmDatabase);
        // The window is refreshed before the dialog opens, so it already shows the new mode while
        // the dialog is up.
        main.RefreshMainWindow(true);
        DataSourceDialog(p, &main);
        main.RefreshMainWindow(true);
    });
}
