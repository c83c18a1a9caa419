#pragma once

#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

#include <QMessageBox>

#include <map>
#include <memory>

// The program's message boxes on screen: the toolkit's box with its title and button captions from
// the language file. Titles: rsWarning, rsError, rsInformation, rsConfirm, or the program's title
// for a custom box. Buttons appear in a fixed order (Yes, No, OK, Cancel, Abort, Retry, Ignore, All,
// No to all, Yes to all, Help); Enter presses OK, else Yes; Esc presses Cancel, else No, else OK.
class TQtMessageBoxes : public IMessageBoxes {
public:
    TModalResult Show(TMsgDlgType type, const QString &text, TMsgDlgButtons buttons) override;

    // A box ready to run, and the result each of its buttons gives.
    struct TBox {
        std::unique_ptr<QMessageBox> box;
        std::map<QAbstractButton *, TModalResult> results;
    };
    static TBox Build(TMsgDlgType type, const QString &text, TMsgDlgButtons buttons, QWidget *parent = nullptr);
    static QString TitleOf(TMsgDlgType type);
    static QString CaptionOf(TMsgDlgBtn button);
};

// The save question on screen: the toolkit's file dialog, asking before it overwrites a file.
class TQtFileDialogs : public IFileDialogs {
public:
    QString AskSaveFileName(const TSaveFileRequest &request) override;
};
