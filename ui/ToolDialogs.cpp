/*
 * Binds the main window's options and import commands to dialogs that open over that window.
 */
#include "ui/ToolDialogs.h"

#include "ui/ImportForm.h"
#include "ui/MainForm.h"
#include "ui/OptionsForm.h"

void ConnectToolDialogs(TMainForm &main) {
    main.SetCommand(QStringLiteral("actOptions"), [&main] { OptionsDialog(&main); });
    main.SetCommand(QStringLiteral("mImport"), [&main] { ImportDialog(&main); });
}
