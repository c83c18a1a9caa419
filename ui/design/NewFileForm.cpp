#include "ui/design/NewFileForm.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Patterns.h"
#include "ui/common/Captions.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/HelpPages.h"
#include "ui/design/PatternOptionsFrame.h"
#include "ui/design/TemplatesForm.h"
#include "ui/main/MainForm.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <tuple>

TNewFileForm::TNewFileForm(const QString &filter, QWidget *parent) : TToolForm(parent) {
    setObjectName(QStringLiteral("NewFileForm"));
    HelpPages::SetPageOf(this, HelpPages::kNewPattern);
    // Centred each time; the tree and the picture grow with the window.
    SetPlacementRemembered(false);
    SetSizeKept(false);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    PatternOptionsFrame = new TPatternOptionsFrame(this);
    PatternOptionsFrame->SetFilter(filter);
    PatternOptionsFrame->ShowSizeWithoutOrientation();
    layout->addWidget(PatternOptionsFrame, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    std::tie(bOK, bCancel) = AddOkCancel(this, buttons);
    bOK->setEnabled(false);
    layout->addLayout(buttons);
    resize(600, 420);

    connect(PatternOptionsFrame, &TPatternOptionsFrame::SelectionChanged, this,
            [this] { bOK->setEnabled(PatternOptionsFrame->LeafSelected()); });
    // A double click on a leaf is OK; on a category it only opens or closes it.
    connect(PatternOptionsFrame, &TPatternOptionsFrame::NodeDoubleClicked, this, [this] {
        if (bOK->isEnabled()) bOK->click();
    });
    connect(bOK, &QPushButton::clicked, this, &TNewFileForm::bOKClick);
}

void TNewFileForm::showEvent(QShowEvent *event) {
    Record.AsTemplate = false;
    ApplyCaptions(this, {{"", "rsNewPattern"}});
    PatternOptionsFrame->BindRecord(Record);
    bOK->setEnabled(PatternOptionsFrame->LeafSelected());
    TToolForm::showEvent(event);
    PatternOptionsFrame->setFocus();
}

void TNewFileForm::bOKClick() {
    QString templatePath;
    if (Record.SizeType && !Record.SizeType->TemplatesDir.isEmpty() &&
        !TemplatesDialog(Record.SizeType, Record.PatternType, templatePath, this))
        return;
    Record.AsTemplate = !templatePath.isEmpty();
    Record.FileName = templatePath;
    accept();
}

bool NewPatternDialog(const QString &filter, TMainForm &main) {
    TNewFileForm form(filter, &main);
    if (form.exec() != QDialog::Accepted) return false;
    TPatterns &list = OpenPatterns();
    const int before = list.Count();
    TPattern *pattern = nullptr;
    try {
        pattern = list.NewPattern(form.Record);
    } catch (...) {
        // A template that failed to load leaves no pattern open without a window.
        if (list.Count() > before) list.ClosePattern(list.Items().back());
        throw;
    }
    main.CreateEditor(pattern);
    return true;
}
