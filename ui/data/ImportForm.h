#pragma once

#include "platform/DataTable.h"
#include "ui/common/ToolForms.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// The import of the earlier version's designs: its database (found through its settings file),
// a progress bar, Import and Close. Close during the import stops it after the design in work.
class TImportForm : public TToolForm {
    Q_OBJECT
public:
    explicit TImportForm(QWidget *parent = nullptr);

    // Opens the database named in the file field (the MS Access reader; tests give another).
    std::function<std::unique_ptr<TDataConnection>(const QString &)> OpenDatabase;
    // Called after each design, once pending input was handled (tests press Close from here).
    std::function<void(int done)> AfterDesign;

    // The database the earlier version's settings name; EError with the language's text when they
    // cannot be found.
    void FormShow();

    // Close, Esc and the window's close box: during the import, a stop after the design in work.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void bImportClick();
    void ChooseFile();
    void Import();

    bool stopRequested_ = false;
    bool importing_ = false;

    QLabel *lAccessFile = nullptr;
    QLineEdit *Filename = nullptr;
    QToolButton *bFilename = nullptr;
    QLabel *lProgress = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *bImport = nullptr, *bCancel = nullptr;
};

// Finds the earlier version, shows the import dialog and imports on its Import button. Throws EError
// (the earlier version could not be found) before any window shows.
void ImportDialog(QWidget *parent = nullptr);
