#pragma once

class TMainForm;

// Connects the main window's new-design commands (File > New and the product buttons, each with
// its product family), its change-template command and its design-options command to their dialogs.
void ConnectPatternDialogs(TMainForm &main);
