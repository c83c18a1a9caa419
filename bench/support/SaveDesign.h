#pragma once

#include "patterns/Pattern.h"
#include "platform/FileDialogs.h"

// Saves a design the benchmark made under the name it was made with: a first save asks for the
// name through the file dialogs, answered here with that name.
inline void SaveDesign(TPattern &p) {
    struct Answer : IFileDialogs {
        QString name;
        QString AskSaveFileName(const TSaveFileRequest &) override { return name; }
    } answer;
    answer.name = p.FileName();
    SetFileDialogs(&answer);
    p.Save();
    SetFileDialogs(nullptr);
}
