/*
 * Builds the design-options dialog around the form's public Record: a name field, the shared
 * options frame and a text-placement checkbox. Load fills Record from a design and narrows the
 * frame's tree to the design's family. Showing the dialog then binds the frame to Record, so Load
 * must run before exec. From then on, every choice in the frame writes into Record directly. OK
 * refuses a blank name, and Save writes Record and the checkbox back into the design.
 */
#include "ui/design/PatternForm.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"
#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"
#include "ui/common/DialogButtons.h"
#include "ui/design/PatternOptionsFrame.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

TPatternForm::TPatternForm(QWidget *parent) : TToolForm(parent) {
    setObjectName(QStringLiteral("PatternForm"));
    SetSizeKept(false);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("gbPattern"));
    auto *inner = new QVBoxLayout(group);
    auto *name = new QHBoxLayout;
    lPatternName = new QLabel(group);
    lPatternName->setObjectName(QStringLiteral("lPatternName"));
    ePatternName = new QLineEdit(group);
    ePatternName->setObjectName(QStringLiteral("ePatternName"));
    lPatternName->setBuddy(ePatternName);
    name->addWidget(lPatternName);
    name->addWidget(ePatternName, 1);
    inner->addLayout(name);
    PatternOptionsFrame = new TPatternOptionsFrame(group);
    inner->addWidget(PatternOptionsFrame, 1);
    cbTextPlacedByLayout = new QCheckBox(group);
    cbTextPlacedByLayout->setObjectName(QStringLiteral("cbTextPlacedByLayout"));
    inner->addWidget(cbTextPlacedByLayout);
    layout->addWidget(group, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    std::tie(bOK, bCancel) = AddOkCancel(this, buttons);
    layout->addLayout(buttons);
    resize(600, 480);

    // Every keystroke goes straight into Record, so the name Save applies is the text as typed,
    // blanks included.
    connect(ePatternName, &QLineEdit::textChanged, this, [this](const QString &text) { Record.FileName = text; });
    connect(bOK, &QPushButton::clicked, this, &TPatternForm::bOKClick);
}

void TPatternForm::showEvent(QShowEvent *event) {
    ApplyCaptions(this, {
                            {"", "rsPatternOptions"},
                            {"lPatternName", "rsPatternName"},
                            {"cbTextPlacedByLayout", "rsTextPlacedByLayout"},
                        });
    // Filled at each show from Record, which Load has already set.
    ePatternName->setText(Record.FileName);
    // Binding rebuilds the frame's tree with the filter Load chose and preselects the record's
    // node.
    PatternOptionsFrame->BindRecord(Record);
    TToolForm::showEvent(event);
}

void TPatternForm::bOKClick() {
    // A name of blanks would save as a file called only by its extension.
    if (ePatternName->text().trimmed().isEmpty()) {
        MessageDlg(LangString(QStringLiteral("esPatternName")), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    accept();
}

bool PatternOptionsDialog(TPattern *pattern, QWidget *parent) {
    // A missing design is an error of the caller, reported before any window is made.
    if (!pattern) throw EError(LangString(QStringLiteral("esProgramError")));
    TPatternForm form(parent);
    form.Load(*pattern);
    // On Cancel the design is left untouched, even though Record has changed.
    if (form.exec() != QDialog::Accepted) return false;
    form.Save(*pattern);
    return true;
}

void TPatternForm::Load(const TPattern &pattern) {
    pattern.FillRecord(Record);
    const TPatternSizeType *sizeType = pattern.SizeType();
    // The sizes offered are those of the design's own family (the user-defined size alone for it).
    if (sizeType) {
        // A maker's product is filtered by its Path, a user-defined size by the user family key,
        // and any other size by its templates folder.
        if (sizeType->Source == TProductSource::Maker)
            PatternOptionsFrame->SetFilter(sizeType->Path);
        else
            PatternOptionsFrame->SetFilter(sizeType->IsUser() ? QStringLiteral("ptUser") : sizeType->TemplatesDir);
    }
    // The checkbox starts from the design; only Save copies it back.
    cbTextPlacedByLayout->setChecked(pattern.PlacesTextByLayout());
}

void TPatternForm::Save(TPattern &pattern) const {
    pattern.ApplyRecord(Record);
    // Applied after the record, so the record cannot reset the text-placement setting.
    pattern.SetPlacesTextByLayout(cbTextPlacedByLayout->isChecked());
}
