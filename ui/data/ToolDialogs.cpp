/*
 * Binds the main window's Options and Import commands to their modal dialogs. Each dialog is
 * parented to the main window, which the lambdas capture by reference.
 */
#include "ui/data/ToolDialogs.h"

#include "ui/data/ImportForm.h"
#include "ui/data/OptionsForm.h"
#include "ui/main/MainForm.h"

void ConnectToolDialogs(TMainForm &main) {
    main.SetCommand(Cmd::Options, [&main] { OptionsDialog(&main); });
    main.SetCommand(Cmd::Import, [&main] { ImportDialog(&main); });
}
