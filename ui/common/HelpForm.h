#pragma once

#include "ui/common/ToolForms.h"

#include <QUrl>

class QPushButton;
class QTextBrowser;

// The help window: the shipped help pages shown inside the program, which follows their links
// itself, so that help works on a machine without a browser. Its placement is kept per user.
class THelpForm : public TPlacedDialog {
    Q_OBJECT
public:
    THelpForm();
    // Shows a page (kept when it is already shown) and brings the window to the front.
    void Show(const QUrl &page);

private:
    QPushButton *bBack = nullptr, *bForward = nullptr, *bContents = nullptr, *bClose = nullptr;
    QTextBrowser *tbHelp = nullptr;
};
