#pragma once

#include <QString>

// The program's message boxes, reached through an interface so that code without windows (the
// document model, print runs, the batch mode) can ask, and tests can answer.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons in the order they appear in a box.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
using TMsgDlgButtons = unsigned;

enum class TModalResult {
    mrNone,
    mrOk,
    mrCancel,
    mrAbort,
    mrRetry,
    mrIgnore,
    mrYes,
    mrNo,
    mrAll,
    mrNoToAll,
    mrYesToAll
};

// The result a button gives when pressed.
TModalResult ResultOfButton(TMsgDlgBtn button);
// The button pressed by Enter: OK when present, else Yes when present, else none (0).
TMsgDlgBtn DefaultButton(TMsgDlgButtons buttons);
// The button pressed by Esc: Cancel when present, else No, else OK (0 when none of them).
TMsgDlgBtn EscapeButton(TMsgDlgButtons buttons);

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Shows a box and returns the result of the button pressed.
    virtual TModalResult Show(TMsgDlgType type, const QString &text, TMsgDlgButtons buttons) = 0;
};

// The boxes in use; without windows, a box writes its text to the error output and answers with
// its default button (Enter), so a batch run never waits for a person.
IMessageBoxes &MessageBoxes();
// Installs the boxes of the running program (the window code, or a test's answering double).
// Passing nullptr returns to the windowless boxes. The caller keeps ownership.
void SetMessageBoxes(IMessageBoxes *boxes);

inline TModalResult MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return MessageBoxes().Show(type, text, buttons);
}
