#pragma once

#include "ui/common/ToolForms.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The options dialog: the language of the interface (used from the next start), how new designs
// are saved (UTF-8, or files the Windows version reads in its code page), and the folder of the
// user's own designs, which has no visible picker and is written back as it was, ending in a
// separator. Nothing is stored before OK.
class TOptionsForm : public TToolForm {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void bOKClick();

    // The list position of the language current when the dialog opened; -1 when it is none of them.
    int languageIndex_ = -1;
    QString patternsDir_;

    QGroupBox *gbLanguage = nullptr;
    QLabel *lLanguage = nullptr;
    QComboBox *cbLanguages = nullptr;
    QGroupBox *gbDesignFiles = nullptr;
    QRadioButton *rbUtf8DesignFiles = nullptr, *rbWindowsDesignFiles = nullptr;
    QLabel *lDesignCodePage = nullptr;
    // The code page of files for the Windows version: that of the interface language, or a fixed one.
    QComboBox *cbDesignCodePage = nullptr;
    QLabel *lMyPatterns = nullptr;
    QPushButton *bOK = nullptr, *bCancel = nullptr;
};

// Shows the options dialog and stores the choices on OK.
void OptionsDialog(QWidget *parent = nullptr);
