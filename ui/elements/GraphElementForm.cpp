/*
 * The graphic element's property window, built on the shared base window. Its rows hold the
 * picture file with a "..." button and a list of data columns that can bind the picture. Loading
 * fills the file and column from the element; applying loads the file in the field and sets or
 * clears the column binding. The one window lives in a file-level QPointer that GraphElementDialog
 * fills and GraphElementForm reads.
 */
#include "ui/elements/GraphElementForm.h"

#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "ui/common/Captions.h"
#include "ui/data/DataSourceForm.h"
#include "ui/elements/PictureFileDialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

namespace {
// Turns null by itself when the window is destroyed.
QPointer<TElementPropertiesForm> theGraphForm;
}

TGraphElementForm::TGraphElementForm(QWidget *parent)
    : TElementPropertiesForm(parent, QStringLiteral("GraphElementForm"), QStringLiteral("rsGraphFile")) {
    auto *rows = new QGridLayout;
    ElementValue = new QLineEdit(this);
    ElementValue->setObjectName(QStringLiteral("ElementValue"));
    ElementValue->setMinimumWidth(300);
    SetValueField(ElementValue);
    // Only the user's own changes load: the field filled from the element or by "..." does not.
    connect(ElementValue, &QLineEdit::textEdited, this, &TGraphElementForm::FileEdited);
    ElementValueButton = new QToolButton(this);
    ElementValueButton->setObjectName(QStringLiteral("ElementValueButton"));
    ElementValueButton->setText(QStringLiteral("..."));
    connect(ElementValueButton, &QToolButton::clicked, this, &TGraphElementForm::ChooseFile);
    lPictureColumn = new QLabel(this);
    lPictureColumn->setObjectName(QStringLiteral("lPictureColumn"));
    cbPictureColumn = new QComboBox(this);
    cbPictureColumn->setObjectName(QStringLiteral("cbPictureColumn"));
    lPictureColumn->setBuddy(cbPictureColumn);
    rows->addWidget(ValueLabel(), 0, 0);
    rows->addWidget(ElementValue, 0, 1);
    rows->addWidget(ElementValueButton, 0, 2);
    rows->addWidget(lPictureColumn, 1, 0);
    rows->addWidget(cbPictureColumn, 1, 1, 1, 2);
    rows->setColumnStretch(1, 1);
    Body()->addLayout(rows);
    ApplyCaptions(this,
                  {{"ElementValueButton", "rsSelectGraphFile", TCaption::Hint}, {"lPictureColumn", "rsPictureColumn"}});
}

TGraphElement *TGraphElementForm::GraphElement() const { return dynamic_cast<TGraphElement *>(Element()); }

bool TGraphElementForm::IsOwnKind(const TElement *element) const {
    return dynamic_cast<const TGraphElement *>(element);
}

// trunc cuts toward zero, so -3.7 mm gives -3, not -4.
float TGraphElementForm::WholeMillimetres(double value) const { return static_cast<float>(std::trunc(value)); }

void TGraphElementForm::LoadOwnFields() {
    const TGraphElement *g = GraphElement();
    if (!g) return;
    ElementValue->setText(g->FileName());
    FillPictureColumns(g->PictureColumn());
}

void TGraphElementForm::FillPictureColumns(const QString &bound) {
    // An unbound picture shows as the "no column" entry.
    const QString shown = bound.isEmpty() ? TDataSourceForm::kNoColumn : bound;
    cbPictureColumn->clear();
    cbPictureColumn->addItem(TDataSourceForm::kNoColumn);
    // The external table's columns, or in the design's own records its texts' names.
    if (TPattern *p = Pattern()) {
        const TDataTable &data = p->CurrentDataSet();
        for (int i = 0; i < data.FieldCount(); ++i) cbPictureColumn->addItem(data.FieldName(i));
    }
    // A bound column the current data lacks is added at the end, so the binding is still shown and
    // applying keeps it.
    if (cbPictureColumn->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cbPictureColumn->addItem(shown);
    // Both searches are exact and case-sensitive, so a column differing only in case is listed
    // apart.
    cbPictureColumn->setCurrentIndex(cbPictureColumn->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TGraphElementForm::ApplyOwnFields() {
    TGraphElement *g = GraphElement();
    if (!g) return;
    // A file that cannot be loaded is reported by the element, which keeps its picture.
    g->LoadPicture(ElementValue->text());
    const QString column = cbPictureColumn->currentText();
    // "No column" is stored as an empty binding, the reverse of the mapping in FillPictureColumns.
    g->SetPictureColumn(column == TDataSourceForm::kNoColumn ? QString() : column);
}

void TGraphElementForm::FileEdited(const QString &fileName) {
    TGraphElement *g = GraphElement();
    if (!g) return;
    // Loaded on each keystroke, so partial names are tried too; failures are left to the element.
    g->LoadPicture(fileName);
    // The value box of the main window shows the file the element has now.
    TellChanged();
}

void TGraphElementForm::ChooseFile() {
    const TGraphElement *g = GraphElement();
    const QString chosen = ChoosePictureFile(g ? g->FileName() : QString(), this, QStringLiteral("rsSelectGraphFile"));
    // An empty result, the dialog cancelled, leaves the field as it was.
    if (!chosen.isEmpty()) ElementValue->setText(chosen);
}

TGraphElementForm *GraphElementForm() {
    // qobject_cast yields none when the slot holds no open window or one of another class.
    return qobject_cast<TGraphElementForm *>(TElementPropertiesForm::OpenIn(theGraphForm));
}

void GraphElementDialog(TGraphElement *element, QWidget *parent) {
    // The window is created only when none is open, with the given parent.
    TElementPropertiesForm::Open(theGraphForm, element, [parent] { return new TGraphElementForm(parent); });
}
