/*
 * Returns the installed dialogs, or, while none is set, dialogs that answer every save request
 * with empty text, meaning cancelled.
 */
#include "platform/FileDialogs.h"

namespace {
class TNoFileDialogs : public IFileDialogs {
public:
    QString AskSaveFileName(const TSaveFileRequest &) override { return {}; }
};
TNoFileDialogs noDialogs;
IFileDialogs *current = nullptr;
}  // namespace

IFileDialogs &FileDialogs() { return current ? *current : noDialogs; }
void SetFileDialogs(IFileDialogs *dialogs) { current = dialogs; }
