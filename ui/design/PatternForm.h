#pragma once

#include "patterns/Pattern.h"
#include "ui/common/ToolForms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPatternOptionsFrame;

// The design-options dialog: the design's name, its size within its product family (for the
// user-defined size: width, height and orientation), and how its texts are placed. Nothing changes
// before OK.
class TPatternForm : public TToolForm {
    Q_OBJECT
public:
    explicit TPatternForm(QWidget *parent = nullptr);

    // The name without folder or extension, the product, the sides and the orientation.
    TPatternRecord Record;

    // The fields from a design: its record, the sizes of its family, how its texts are placed.
    void Load(const TPattern &pattern);
    // The choice into the design.
    void Save(TPattern &pattern) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // An empty name is refused with a warning, and the dialog stays open.
    void bOKClick();

    QLabel *lPatternName = nullptr;
    QLineEdit *ePatternName = nullptr;
    TPatternOptionsFrame *PatternOptionsFrame = nullptr;
    // Texts placed as their layout says (line breaks kept, centred or at the bottom) rather than as
    // the Windows version printed them.
    QCheckBox *cbTextPlacedByLayout = nullptr;
    QPushButton *bOK = nullptr, *bCancel = nullptr;
};

// Shows the design-options dialog for a pattern and applies the choice on OK. Without a pattern:
// EError with the language's program-error text. False when the dialog was cancelled.
bool PatternOptionsDialog(TPattern *pattern, QWidget *parent = nullptr);
