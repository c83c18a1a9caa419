#pragma once

#include "patterns/Pattern.h"
#include "ui/common/ToolForms.h"

#include <QString>

class QPushButton;
class TMainForm;
class TPatternOptionsFrame;

// The new-design dialog: a product or a sheet layout from the catalogue, optionally of one product
// family, and for a product with shipped templates a template to start from. OK is offered only
// for a complete choice (a node without children).
class TNewFileForm : public TToolForm {
    Q_OBJECT
public:
    // `filter`: the product family shown (a key of a size type's Path + "\" + Name); empty for all.
    explicit TNewFileForm(const QString &filter, QWidget *parent = nullptr);

    // The choice: product, size and orientation; the template file with AsTemplate, or no file.
    TPatternRecord Record;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // OK: a product with templates asks for one first; a cancelled question keeps this dialog open.
    void bOKClick();
    // The user's own paper: a new product (chosen when made), the chosen one edited or deleted
    // (not while an open design is on it); the tree shows the catalogue as it is then.
    void NewPaperClick();
    void EditPaperClick();
    void DeletePaperClick();
    // Builds the tree again on the record's choice.
    void ShowChoice();
    bool UserPaperChosen() const;

    TPatternOptionsFrame *PatternOptionsFrame = nullptr;
    QPushButton *bOK = nullptr, *bCancel = nullptr;
    QPushButton *bNewPaper = nullptr, *bEditPaper = nullptr, *bDeletePaper = nullptr;
};

// Asks for a new design of a product family (empty: the whole catalogue) and opens it in a new
// editor window of the main window. False when the dialog was cancelled.
bool NewPatternDialog(const QString &filter, TMainForm &main);
