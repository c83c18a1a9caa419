#pragma once

class TMainForm;

// Connects the main window's data-source command, and its database-mode command (which switches the
// active design to external data and asks for it at once), to the data source window.
void ConnectDataSourceDialog(TMainForm &main);
