#pragma once

#include "ui/elements/ElementPropertiesForm.h"

class QComboBox;
class QLabel;
class QToolButton;
class TGraphElement;

// The property window of a graphic element: beside the shared rows, the picture file and the data
// column that may name each record's picture instead (applied with the other fields). A file name
// the user types or pastes into the field is loaded into the element at once, keystroke by
// keystroke, and stays when the window is closed; a file chosen with "..." only fills the field and
// is loaded on Apply or OK.
class TGraphElementForm : public TElementPropertiesForm {
    Q_OBJECT
public:
    explicit TGraphElementForm(QWidget *parent = nullptr);

    TGraphElement *GraphElement() const;

protected:
    bool IsOwnKind(const TElement *element) const override;
    void LoadOwnFields() override;
    void ApplyOwnFields() override;
    // The fraction dropped: 10.9 mm gives 10.
    float WholeMillimetres(double value) const override;

private:
    void FileEdited(const QString &fileName);
    void ChooseFile();

    // The columns of the design's current data, "no column" first, and the bound one kept.
    void FillPictureColumns(const QString &bound);

    QLineEdit *ElementValue = nullptr;
    QToolButton *ElementValueButton = nullptr;
    QLabel *lPictureColumn = nullptr;
    QComboBox *cbPictureColumn = nullptr;
};

// Opens the window for a graphic element, or turns the open one to it, as TextElementDialog does.
void GraphElementDialog(TGraphElement *element, QWidget *parent = nullptr);
// The open graphic element window, or none.
TGraphElementForm *GraphElementForm();
