#pragma once

#include "ui/common/ToolForms.h"

class QLabel;

// The About dialog: the program's title and version, the rights notice, the logo and two links.
class TAboutForm : public TModalForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);
    // "Paper Tessara version 0.1.0.0": the title, the language's word for version in lower case and
    // the program's file version.
    static QString TitleLine();
    // The program's file version, four numbers.
    static QString FileVersion();
    QLabel *TitleLabel() const { return title_; }

private:
    QLabel *title_;
};
