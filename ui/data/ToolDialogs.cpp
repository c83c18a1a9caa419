#include "ui/data/ToolDialogs.h"

#include "ui/data/ImportForm.h"
#include "ui/data/OptionsForm.h"
#include "ui/main/MainForm.h"

void ConnectToolDialogs(TMainForm &main) {
    main.SetCommand(QStringLiteral("actOptions"), [&main] { OptionsDialog(&main); });
    main.SetCommand(QStringLiteral("mImport"), [&main] { ImportDialog(&main); });
}
