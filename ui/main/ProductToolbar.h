#pragma once

#include <QObject>

class QComboBox;
class TMainForm;
class TPattern;
class TPatternSizeType;

// The toolbar's two product lists: the sizes of the active pattern's product family and the
// designs (background pictures) of the chosen size. Choosing an entry re-shapes the pattern at once.
class TProductToolbar : public QObject {
public:
    TProductToolbar(TMainForm &main, QComboBox *sizeList, QComboBox *designList);

    // Rebuilds both lists from the active pattern (a full refresh of the main window).
    void Update();

private:
    // Rebuilds the design list for the chosen size; with `apply` the pattern takes that size and
    // the design of the same key in it (else its first), oriented by the size's sides.
    void UpdateDesigns(bool apply);
    void DesignChosen(int index);
    TPatternSizeType *ChosenSize() const;

    TMainForm &main_;
    QComboBox *sizeList_;
    QComboBox *designList_;
    bool updating_ = false;
};
