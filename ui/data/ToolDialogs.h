#pragma once

class TMainForm;

// Connects the main window's Tools commands: the options dialog and the import of the earlier
// version's designs.
void ConnectToolDialogs(TMainForm &main);
