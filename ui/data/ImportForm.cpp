/*
 * Imports the designs of an older version's database file (*.mdb) into the application.
 * ImportDialog builds the form and calls FormShow, which fills the file field from the settings
 * found in the Wine Windows folder, and then runs the form modally. On Import, the database is
 * opened through the OpenDatabase member, its pictures are exported, and each design is converted
 * in turn. Events are processed after each design, so a Close click can set stopRequested_ and end
 * the loop. Any std::exception is shown as an error, and the button is enabled again.
 */
#include "ui/data/ImportForm.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "import/LegacyImport.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"
#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

TImportForm::TImportForm(QWidget *parent)
    : TToolForm(parent), OpenDatabase([](const QString &fileName) { return DataFiles::OpenDatabase(fileName); }) {
    setObjectName(QStringLiteral("ImportForm"));
    SetSizeKept(false);

    auto *layout = new QVBoxLayout(this);
    lAccessFile = new QLabel(this);
    lAccessFile->setObjectName(QStringLiteral("lAccessFile"));
    layout->addWidget(lAccessFile);
    auto *file = new QHBoxLayout;
    Filename = new QLineEdit(this);
    Filename->setObjectName(QStringLiteral("Filename"));
    Filename->setMinimumWidth(360);
    lAccessFile->setBuddy(Filename);
    bFilename = new QToolButton(this);
    bFilename->setObjectName(QStringLiteral("bFilename"));
    bFilename->setText(QStringLiteral("..."));
    file->addWidget(Filename, 1);
    file->addWidget(bFilename);
    layout->addLayout(file);
    lProgress = new QLabel(this);
    lProgress->setObjectName(QStringLiteral("lProgress"));
    layout->addWidget(lProgress);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    lProgress->setBuddy(ProgressBar);
    layout->addWidget(ProgressBar);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bImport = new QPushButton(this);
    bImport->setObjectName(QStringLiteral("bImport"));
    bImport->setDefault(true);
    bCancel = new QPushButton(this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    buttons->addWidget(bImport);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);

    connect(bImport, &QPushButton::clicked, this, &TImportForm::bImportClick);
    connect(bCancel, &QPushButton::clicked, this, &TImportForm::reject);
    connect(bFilename, &QToolButton::clicked, this, &TImportForm::ChooseFile);
}

// Captions are applied on every show, before the base class handles the event.
void TImportForm::showEvent(QShowEvent *event) {
    ApplyCaptions(this, {
                            {"", "rsImport"},
                            {"lAccessFile", "rsDBFile"},
                            {"lProgress", "rsProgress"},
                            {"bImport", "rsImport"},
                            {"bCancel", "rsCancel"},
                        });
    TToolForm::showEvent(event);
}

// Must run before exec. When no older database is named in the settings, it throws EError, so
// ImportDialog's caller gets the exception and no window shows.
void TImportForm::FormShow() {
    const QString database = LegacyImport::DatabaseFromSettings(LegacyImport::WineWindowsFolder());
    if (database.isEmpty()) throw EError(LangString(QStringLiteral("esCanNotFindOldVer")));
    Filename->setText(database);
    // A range of 0..1 at 0 shows an empty bar until Import sets the real range.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
}

void TImportForm::ChooseFile() {
    const QFileInfo current(Filename->text());
    const QString chosen = QFileDialog::getOpenFileName(this, LangString(QStringLiteral("rsDBFile")), current.path(),
                                                        QStringLiteral(" (*.mdb)"));
    if (!chosen.isEmpty()) Filename->setText(chosen);
}

void TImportForm::reject() {
    // During the import, Close lets the design in work finish; the loop then ends.
    if (importing_ && ProgressBar->value() > 0) stopRequested_ = true;
    TToolForm::reject();
}

// Import can throw in the middle of the loop with importing_ still set and the button disabled, so
// both are reset here.
void TImportForm::bImportClick() {
    try {
        Import();
    } catch (const std::exception &e) {
        importing_ = false;
        bImport->setEnabled(true);
        MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

void TImportForm::Import() {
    std::unique_ptr<TDataConnection> connection;
    // The catch restores the cursor before rethrowing, so a database that fails to open does not
    // leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        connection = OpenDatabase(Filename->text());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();

    bImport->setEnabled(false);
    LegacyImport::TLegacyDatabase database(*connection);
    const LegacyImport::TImportFolders folders = LegacyImport::TImportFolders::OfApplication();
    // Nothing is replaced: the user learns which files took other names.
    const QStringList renamedPictures = database.ExportPictures(folders.pictures);
    if (!renamedPictures.isEmpty())
        MessageDlg(renamedPictures.join(QStringLiteral("\n")), TMsgDlgType::mtInformation, mbOK);

    const TPatternSizeTypes *catalogue = SizeTypeCatalogue();
    if (!catalogue) throw EError(LangString(QStringLiteral("esProgramError")));
    // The extra step puts the bar at 1 before any design, so value() > 0 in reject marks an import
    // under way. For example, 3 designs give a range of 0..4 that starts at 1 and reaches 4 after
    // the third design.
    ProgressBar->setRange(0, database.DesignCount() + 1);
    ProgressBar->setValue(1);
    stopRequested_ = false;
    importing_ = true;
    for (int i = 0; i < database.DesignCount(); ++i) {
        const LegacyImport::TImportedDesign done = database.ConvertDesign(i, folders, *catalogue);
        if (!done.refusal.isEmpty()) MessageDlg(done.refusal, TMsgDlgType::mtWarning, mbOK);
        if (!done.renamed.isEmpty())
            MessageDlg(done.renamed.join(QStringLiteral("\n")), TMsgDlgType::mtInformation, mbOK);
        ProgressBar->setValue(ProgressBar->value() + 1);
        // This lets a Close click reach reject. The flag is checked only after the current
        // design's messages and callback, so the design in work is completed first.
        QApplication::processEvents();
        if (AfterDesign) AfterDesign(i + 1);
        if (stopRequested_) break;
    }
    importing_ = false;
    bImport->setEnabled(true);
    // A stopped import shows no end message and does not accept, because reject has already closed
    // the form.
    if (stopRequested_) return;
    MessageDlg(LangString(QStringLiteral("rsiEndOfImport")), TMsgDlgType::mtInformation, mbOK);
    accept();
}

// The form lives on the stack and runs modally, and exceptions from FormShow pass to the caller.
void ImportDialog(QWidget *parent) {
    TImportForm form(parent);
    form.FormShow();
    form.exec();
}
