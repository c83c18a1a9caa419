/*
 * Builds and runs the options dialog. The constructor lays out the language box, the design-file
 * group with its code-page list, a hidden folder label and OK/Cancel. FormShow runs on every show
 * and refills every field from the stored settings, so the dialog never keeps edits from an
 * earlier opening. bOKClick writes the choices back and accepts, and it relies on languageIndex_
 * and patternsDir_, which FormShow recorded, to tell a changed language apart and to return the
 * folder it read.
 */
#include "ui/data/OptionsForm.h"

#include "platform/MessageBoxes.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "settings/UserSettings.h"
#include "ui/common/Captions.h"
#include "ui/common/DialogButtons.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <vector>

namespace {

// The Windows code pages a design file for the Windows version may be written in; 0 reads each file
// in the one its text shows and writes new ones in the interface language's.
constexpr int32_t kDesignCodePages[] = {0, 1250, 1251, 1252};

}  // namespace

TOptionsForm::TOptionsForm(QWidget *parent) : TToolForm(parent) {
    setObjectName(QStringLiteral("OptionsForm"));
    SetSizeKept(false);

    auto *layout = new QVBoxLayout(this);
    gbLanguage = new QGroupBox(this);
    gbLanguage->setObjectName(QStringLiteral("gbLanguage"));
    auto *language = new QHBoxLayout(gbLanguage);
    lLanguage = new QLabel(gbLanguage);
    lLanguage->setObjectName(QStringLiteral("lLanguage"));
    cbLanguages = new QComboBox(gbLanguage);
    cbLanguages->setObjectName(QStringLiteral("cbLanguages"));
    // The label's shortcut key moves the focus to the language list.
    lLanguage->setBuddy(cbLanguages);
    language->addWidget(lLanguage);
    // Stretch factor 1 gives the combo box all the spare width, so the label keeps its natural
    // size.
    language->addWidget(cbLanguages, 1);
    layout->addWidget(gbLanguage);

    gbDesignFiles = new QGroupBox(this);
    gbDesignFiles->setObjectName(QStringLiteral("gbDesignFiles"));
    auto *files = new QVBoxLayout(gbDesignFiles);
    rbUtf8DesignFiles = new QRadioButton(gbDesignFiles);
    rbUtf8DesignFiles->setObjectName(QStringLiteral("rbUtf8DesignFiles"));
    rbWindowsDesignFiles = new QRadioButton(gbDesignFiles);
    rbWindowsDesignFiles->setObjectName(QStringLiteral("rbWindowsDesignFiles"));
    files->addWidget(rbUtf8DesignFiles);
    files->addWidget(rbWindowsDesignFiles);
    auto *codePage = new QHBoxLayout;
    lDesignCodePage = new QLabel(gbDesignFiles);
    lDesignCodePage->setObjectName(QStringLiteral("lDesignCodePage"));
    cbDesignCodePage = new QComboBox(gbDesignFiles);
    cbDesignCodePage->setObjectName(QStringLiteral("cbDesignCodePage"));
    lDesignCodePage->setBuddy(cbDesignCodePage);
    codePage->addWidget(lDesignCodePage);
    codePage->addWidget(cbDesignCodePage, 1);
    files->addLayout(codePage);
    layout->addWidget(gbDesignFiles);

    // The folder of the user's designs is kept, not chosen here: its label stays hidden.
    lMyPatterns = new QLabel(this);
    lMyPatterns->setObjectName(QStringLiteral("lMyPatterns"));
    lMyPatterns->hide();
    layout->addWidget(lMyPatterns);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // AddOkCancel hands back both buttons; std::tie unpacks them into the members. Only OK is
    // wired here, to bOKClick.
    std::tie(bOK, bCancel) = AddOkCancel(this, buttons);
    layout->addLayout(buttons);
    connect(bOK, &QPushButton::clicked, this, &TOptionsForm::bOKClick);
}

void TOptionsForm::showEvent(QShowEvent *event) {
    // Filling the fields here rather than in the constructor makes each opening read the settings
    // afresh, before the base class shows the window.
    FormShow();
    TToolForm::showEvent(event);
}

void TOptionsForm::FormShow() {
    ApplyCaptions(this, {
                            {"", "rsOptions"},
                            {"gbLanguage", "rsLanguage"},
                            {"lLanguage", "rsLanguage"},
                            {"lMyPatterns", "rsMyPatterns"},
                            {"bCancel", "rsCancel"},
                            {"gbDesignFiles", "rsNewDesignFiles"},
                            {"rbUtf8DesignFiles", "rsUtf8DesignFiles"},
                            {"rbWindowsDesignFiles", "rsWindowsDesignFiles"},
                            {"lDesignCodePage", "rsDesignCodePage"},
                        });

    // The list is rebuilt from scratch, and languageIndex_ is reset so that a language no longer
    // offered leaves it at -1.
    cbLanguages->clear();
    languageIndex_ = -1;
    for (const int32_t id : OfferedLanguageIds()) {
        const TLanguageInfo *info = FindLanguage(id);
        // count() before addItem is the row the next item gets. For offered ids {a, b, c} with b
        // current, languageIndex_ becomes 1.
        if (id == CurrentLanguageId()) languageIndex_ = cbLanguages->count();
        // A language without info is shown by its number. The item data always holds the id that
        // OK saves.
        cbLanguages->addItem(info ? info->DisplayName : QString::number(id), id);
    }
    // With -1 (current language not offered), no row is selected.
    cbLanguages->setCurrentIndex(languageIndex_);

    (WindowsDesignFiles() ? rbWindowsDesignFiles : rbUtf8DesignFiles)->setChecked(true);
    cbDesignCodePage->clear();
    // The fixed list is copied into a vector so that a stored page can be appended.
    std::vector<int32_t> pages(std::begin(kDesignCodePages), std::end(kDesignCodePages));
    // A code page chosen before and not listed here stays offered, so that OK does not drop it.
    const int32_t stored = ChosenDesignCodePage();
    // A stored page such as 1257, which is not in {0, 1250, 1251, 1252}, is appended as a fifth
    // entry and shows as "Windows-1257".
    if (std::find(pages.begin(), pages.end(), stored) == pages.end()) pages.push_back(stored);
    for (const int32_t page : pages) {
        cbDesignCodePage->addItem(
            page == 0 ? LangString(QStringLiteral("rsCodePageOfLanguage")) : QStringLiteral("Windows-%1").arg(page),
            page);
        // The stored value is always in pages by now, and the list has no duplicates, so exactly
        // one row ends up selected.
        if (page == stored) cbDesignCodePage->setCurrentIndex(cbDesignCodePage->count() - 1);
    }

    // The folder is held without its trailing separator and shown only as the hidden label's
    // tooltip. bOKClick passes it through NormalizeFolder.
    patternsDir_ = StripFolderSlash(GetPatternsFolder());
    lMyPatterns->setToolTip(patternsDir_);
}

void TOptionsForm::bOKClick() {
    const int chosen = cbLanguages->currentIndex();
    // The language is saved only when a real row other than the opening one is chosen. Index -1,
    // from an empty list, is skipped, and the notice is shown only when a save happened.
    if (chosen != languageIndex_ && chosen >= 0) {
        SaveLanguageId(cbLanguages->itemData(chosen).toInt());
        MessageDlg(LangString(QStringLiteral("rsiChangeLanguage")), TMsgDlgType::mtCustom, mbOK);
    }
    // Unlike the language, these three settings are written on every OK, changed or not.
    SetWindowsDesignFiles(rbWindowsDesignFiles->isChecked());
    SetDesignCodePage(cbDesignCodePage->currentData().toInt());
    SetPatternsFolder(NormalizeFolder(patternsDir_));
    accept();
}

void OptionsDialog(QWidget *parent) {
    // The form lives on the stack; exec blocks until it closes, and bOKClick has already stored
    // everything by then.
    TOptionsForm form(parent);
    form.exec();
}
