#pragma once

#include <QString>

// The save-file question, reached through an interface so that documents can ask for a name
// without windows. Without windows nothing is asked and the answer is "cancelled".
struct TSaveFileRequest {
    QString Title;
    QString FileName;       // proposed
    QString InitialFolder;  // empty: the dialog's own choice
    QString Filter;         // "Name (*.ext)"
    QString DefaultSuffix;  // without the dot
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The chosen file name, or empty text when the user cancelled.
    virtual QString AskSaveFileName(const TSaveFileRequest &request) = 0;
};

IFileDialogs &FileDialogs();
void SetFileDialogs(IFileDialogs *dialogs);
