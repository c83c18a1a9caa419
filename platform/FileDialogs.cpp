#include "platform/FileDialogs.h"

namespace {
class NoFileDialogs : public IFileDialogs {
public:
    QString AskSaveFileName(const TSaveFileRequest &) override { return {}; }
};
NoFileDialogs noDialogs;
IFileDialogs *current = nullptr;
}  // namespace

IFileDialogs &FileDialogs() { return current ? *current : noDialogs; }
void SetFileDialogs(IFileDialogs *dialogs) { current = dialogs; }
