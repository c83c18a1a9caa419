#include "ui/elements/GraphElementForm.h"

#include "patterns/Element.h"
#include "ui/common/Captions.h"
#include "ui/elements/PictureFileDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

namespace {
QPointer<TElementPropertiesForm> theGraphForm;
}

TGraphElementForm::TGraphElementForm(QWidget *parent)
    : TElementPropertiesForm(parent, QStringLiteral("GraphElementForm"), QStringLiteral("rsGraphFile")) {
    auto *fileRow = new QHBoxLayout;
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
    fileRow->addWidget(ValueLabel());
    fileRow->addWidget(ElementValue, 1);
    fileRow->addWidget(ElementValueButton);
    Body()->addLayout(fileRow);
    ApplyCaptions(this, {{"ElementValueButton", "rsSelectGraphFile", TCaption::Hint}});
}

TGraphElement *TGraphElementForm::GraphElement() const { return dynamic_cast<TGraphElement *>(Element()); }

bool TGraphElementForm::IsOwnKind(const TElement *element) const {
    return dynamic_cast<const TGraphElement *>(element);
}

float TGraphElementForm::WholeMillimetres(double value) const { return static_cast<float>(std::trunc(value)); }

void TGraphElementForm::LoadOwnFields() {
    if (const TGraphElement *g = GraphElement()) ElementValue->setText(g->FileName());
}

void TGraphElementForm::ApplyOwnFields() {
    // A file that cannot be loaded is reported by the element, which keeps its picture.
    if (TGraphElement *g = GraphElement()) g->LoadPicture(ElementValue->text());
}

void TGraphElementForm::FileEdited(const QString &fileName) {
    TGraphElement *g = GraphElement();
    if (!g) return;
    g->LoadPicture(fileName);
    // The value box of the main window shows the file the element has now.
    TellChanged();
}

void TGraphElementForm::ChooseFile() {
    const TGraphElement *g = GraphElement();
    const QString chosen = ChoosePictureFile(g ? g->FileName() : QString(), this, QStringLiteral("rsSelectGraphFile"));
    if (!chosen.isEmpty()) ElementValue->setText(chosen);
}

TGraphElementForm *GraphElementForm() {
    return qobject_cast<TGraphElementForm *>(TElementPropertiesForm::OpenIn(theGraphForm));
}

void GraphElementDialog(TGraphElement *element, QWidget *parent) {
    TElementPropertiesForm::Open(theGraphForm, element, [parent] { return new TGraphElementForm(parent); });
}
