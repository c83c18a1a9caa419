/*
 * Maps buttons to results and picks the Enter and Esc buttons from a set of buttons.
 * MessageBoxes() returns the installed boxes while one is set, otherwise console boxes. The
 * console boxes print the text to standard error and return the default button's result, or the
 * escape button's when the set has no default.
 */
#include "platform/MessageBoxes.h"

#include <cstdio>

TModalResult ResultOfButton(TMsgDlgBtn button) {
    switch (button) {
    case mbYes: return TModalResult::mrYes;
    case mbNo: return TModalResult::mrNo;
    case mbOK: return TModalResult::mrOk;
    case mbCancel: return TModalResult::mrCancel;
    case mbAbort: return TModalResult::mrAbort;
    case mbRetry: return TModalResult::mrRetry;
    case mbIgnore: return TModalResult::mrIgnore;
    case mbAll: return TModalResult::mrAll;
    case mbNoToAll: return TModalResult::mrNoToAll;
    case mbYesToAll: return TModalResult::mrYesToAll;
    case mbHelp: return TModalResult::mrNone;
    }
    return TModalResult::mrNone;
}

TMsgDlgBtn DefaultButton(TMsgDlgButtons buttons) {
    if (buttons & mbOK) return mbOK;
    if (buttons & mbYes) return mbYes;
    return static_cast<TMsgDlgBtn>(0);
}

TMsgDlgBtn EscapeButton(TMsgDlgButtons buttons) {
    if (buttons & mbCancel) return mbCancel;
    if (buttons & mbNo) return mbNo;
    if (buttons & mbOK) return mbOK;
    return static_cast<TMsgDlgBtn>(0);
}

namespace {

class TConsoleMessageBoxes : public IMessageBoxes {
public:
    TModalResult Show(TMsgDlgType, const QString &text, TMsgDlgButtons buttons) override {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        TMsgDlgBtn answer = DefaultButton(buttons);
        // With neither OK nor Yes, Cancel or No answers; a set such as Abort and Retry gives 0,
        // which matches no case and gives mrNone.
        if (!answer) answer = EscapeButton(buttons);
        return ResultOfButton(answer);
    }
};

TConsoleMessageBoxes consoleBoxes;
IMessageBoxes *currentBoxes = nullptr;

}  // namespace

IMessageBoxes &MessageBoxes() { return currentBoxes ? *currentBoxes : consoleBoxes; }

void SetMessageBoxes(IMessageBoxes *boxes) { currentBoxes = boxes; }
