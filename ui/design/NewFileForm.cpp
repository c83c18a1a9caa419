/*
 * Runs the new-design dialog. A TPatternOptionsFrame shows the catalogue tree bound to Record, and
 * its SelectionChanged signal keeps OK and the paper buttons enabled to match the choice. The
 * paper buttons hand off to the PaperProducts functions, point Record at the new, edited or
 * removed product and rebuild the tree through ShowChoice. On OK, a product with a templates
 * folder first asks for a template. NewPatternDialog then creates the pattern from Record in the
 * open-pattern list and opens an editor window for it.
 */
#include "ui/design/NewFileForm.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Patterns.h"
#include "platform/MessageBoxes.h"
#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/HelpPages.h"
#include "ui/design/PaperProductForm.h"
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
    // The filter limits the tree to one family; an empty string shows the whole catalogue.
    PatternOptionsFrame->SetFilter(filter);
    PatternOptionsFrame->ShowSizeWithoutOrientation();
    // Stretch 1 gives the frame all the extra height when the window grows.
    layout->addWidget(PatternOptionsFrame, 1);
    auto *buttons = new QHBoxLayout;
    // The makers' sheets are what they are; every other family takes the user's own paper.
    if (filter != QLatin1String("ptMakerSheets")) {
        // Each button gets the object name that the captions in showEvent look up. Its click calls
        // the given member function through the pointer-to-member.
        const auto add = [this, buttons](const char *name, void (TNewFileForm::*click)()) {
            auto *button = new QPushButton(this);
            button->setObjectName(QLatin1String(name));
            // Without auto-default, a focused paper button does not become the dialog's default,
            // so Enter still reaches OK.
            button->setAutoDefault(false);
            buttons->addWidget(button);
            connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
            return button;
        };
        bNewPaper = add("bNewPaper", &TNewFileForm::NewPaperClick);
        bEditPaper = add("bEditPaper", &TNewFileForm::EditPaperClick);
        bDeletePaper = add("bDeletePaper", &TNewFileForm::DeletePaperClick);
    }
    buttons->addStretch(1);
    std::tie(bOK, bCancel) = AddOkCancel(this, buttons);
    // OK starts disabled; ShowChoice sets its real state when the dialog is shown.
    bOK->setEnabled(false);
    layout->addLayout(buttons);
    resize(600, 420);

    connect(PatternOptionsFrame, &TPatternOptionsFrame::SelectionChanged, this, [this] {
        // OK follows whether a leaf is selected, and Edit and Delete follow whether that choice is
        // a user-made product.
        bOK->setEnabled(PatternOptionsFrame->LeafSelected());
        for (QPushButton *button : {bEditPaper, bDeletePaper})
            if (button) button->setEnabled(UserPaperChosen());
    });
    // A double click on a leaf is OK; on a category it only opens or closes it.
    connect(PatternOptionsFrame, &TPatternOptionsFrame::NodeDoubleClicked, this, [this] {
        // Clicking through the button runs bOKClick, so a template question still comes first.
        if (bOK->isEnabled()) bOK->click();
    });
    connect(bOK, &QPushButton::clicked, this, &TNewFileForm::bOKClick);
}

void TNewFileForm::showEvent(QShowEvent *event) {
    // Each show starts with no template flag, whatever an earlier OK left.
    Record.AsTemplate = false;
    ApplyCaptions(this, {{"", "rsNewPattern"}});
    // The paper-button captions are applied only when those buttons exist.
    if (bNewPaper)
        ApplyCaptions(this, {{"bNewPaper", "rsUserPaperNewButton"},
                             {"bEditPaper", "rsUserPaperEditButton"},
                             {"bDeletePaper", "rsUserPaperDeleteButton"}});
    ShowChoice();
    TToolForm::showEvent(event);
    // Focus goes to the tree after the base show, so the arrow keys move through the catalogue at
    // once.
    PatternOptionsFrame->setFocus();
}

void TNewFileForm::bOKClick() {
    QString templatePath;
    // For a product without a templates folder, templatePath stays empty, so the record gets
    // AsTemplate false and an empty FileName. A cancelled template question returns here without
    // accepting.
    if (Record.SizeType && !Record.SizeType->TemplatesDir.isEmpty() &&
        !TemplatesDialog(Record.SizeType, Record.PatternType, templatePath, this))
        return;
    Record.AsTemplate = !templatePath.isEmpty();
    Record.FileName = templatePath;
    accept();
}

void TNewFileForm::ShowChoice() {
    // Binding pushes Record's current product, size and orientation into the tree.
    PatternOptionsFrame->BindRecord(Record);
    bOK->setEnabled(PatternOptionsFrame->LeafSelected());
    for (QPushButton *button : {bEditPaper, bDeletePaper})
        if (button) button->setEnabled(UserPaperChosen());
}

bool TNewFileForm::UserPaperChosen() const {
    // False for no choice and for any catalogue product; only user-made paper can be edited or
    // deleted.
    return Record.SizeType && Record.SizeType->Source == TProductSource::User;
}

void TNewFileForm::NewPaperClick() {
    TPatternSizeType *product = PaperProducts::NewProduct(this);
    if (!product) return;
    Record.SizeType = product;
    // The new product becomes the choice, with its first pattern type, or none when it has none.
    Record.PatternType = product->PatternTypes.empty() ? nullptr : product->PatternTypes.front().get();
    Record.Width = product->Width;
    Record.Height = product->Height;
    // Orientation comes from the proportions: 297 × 210 is landscape, and equal sides count as
    // portrait.
    Record.Orientation = product->Width > product->Height ? orLandscape : orPortrait;
    Record.Sheet = product->Sheet;
    ShowChoice();
}

void TNewFileForm::EditPaperClick() {
    // EditProduct returns false for a non-user product, a product not found, or a cancel; Record
    // is then left as it was.
    if (!UserPaperChosen() || !PaperProducts::EditProduct(this, Record.SizeType)) return;
    // The new size is read back from the product Record already points to.
    Record.Width = Record.SizeType->Width;
    Record.Height = Record.SizeType->Height;
    Record.Sheet = Record.SizeType->Sheet;
    ShowChoice();
}

void TNewFileForm::DeletePaperClick() {
    if (!UserPaperChosen()) return;
    TPatternSizeType *product = Record.SizeType;
    // An open design refers to its product: the product goes only when no design is on it.
    for (const TPattern *pattern : OpenPatterns().Items())
        if (pattern->SizeType() == product) {
            MessageDlg(LangString(QStringLiteral("rsUserPaperInUse")).arg(product->Caption), TMsgDlgType::mtWarning,
                       mbOK);
            return;
        }
    // DeleteProduct asks for confirmation and returns false on No or on a failed delete, leaving
    // the choice in place.
    if (!PaperProducts::DeleteProduct(this, product)) return;
    // The choice is cleared because its product is gone. ShowChoice then shows the tree with
    // nothing chosen, which disables OK.
    Record.SizeType = nullptr;
    Record.PatternType = nullptr;
    ShowChoice();
}

bool NewPatternDialog(const QString &filter, TMainForm &main) {
    TNewFileForm form(filter, &main);
    // A cancelled dialog creates nothing.
    if (form.exec() != QDialog::Accepted) return false;
    TPatterns &list = OpenPatterns();
    // The count before creation shows whether NewPattern added an entry before it threw.
    const int before = list.Count();
    TPattern *pattern = nullptr;
    try {
        pattern = list.NewPattern(form.Record);
    } catch (...) {
        // A template that failed to load leaves no pattern open without a window.
        if (list.Count() > before) list.ClosePattern(list.Items().back());
        throw;
    }
    // The editor is created only after the pattern exists.
    main.CreateEditor(pattern);
    return true;
}
