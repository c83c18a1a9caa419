#include "ui/elements/ElementForms.h"

#include "patterns/Element.h"
#include "ui/elements/BarcodeElementForm.h"
#include "ui/elements/ColorButton.h"
#include "ui/elements/GraphElementForm.h"
#include "ui/elements/MemoEditForm.h"
#include "ui/elements/PictureFileDialog.h"
#include "ui/elements/TextElementForm.h"

#include <vector>

namespace {
std::vector<TElementPropertiesForm *> OpenForms() {
    std::vector<TElementPropertiesForm *> forms;
    if (TElementPropertiesForm *f = TextElementForm()) forms.push_back(f);
    if (TElementPropertiesForm *f = GraphElementForm()) forms.push_back(f);
    if (TElementPropertiesForm *f = BarcodeElementForm()) forms.push_back(f);
    return forms;
}

// The open window of the element's kind, or none.
TElementPropertiesForm *OpenFormFor(const TElement *element) {
    if (dynamic_cast<const TTextElement *>(element)) return TextElementForm();
    if (dynamic_cast<const TGraphElement *>(element)) return GraphElementForm();
    if (element && element->AsBarcode()) return BarcodeElementForm();
    return nullptr;
}
}  // namespace

void ElementForms::ShowProperties(TElement *element, const QStringList &fontSizes, QWidget *parent) {
    if (auto *graph = dynamic_cast<TGraphElement *>(element))
        GraphElementDialog(graph, parent);
    else if (TBarcodeElement *barcode = element ? element->AsBarcode() : nullptr)
        BarcodeElementDialog(barcode, parent);
    else
        TextElementDialog(dynamic_cast<TTextElement *>(element), fontSizes, parent);
}

bool ElementForms::PropertiesOpen(TPattern::ElementKind kind) {
    switch (kind) {
    case TPattern::ElementKind::Text: return TextElementForm() != nullptr;
    case TPattern::ElementKind::Graph: return GraphElementForm() != nullptr;
    case TPattern::ElementKind::Barcode: return BarcodeElementForm() != nullptr;
    }
    return false;
}

void ElementForms::ReloadProperties() {
    for (TElementPropertiesForm *form : OpenForms()) form->LoadFields(false);
}

void ElementForms::ElementMoved(const TElement *element) {
    for (TElementPropertiesForm *form : OpenForms())
        if (form->Element() == element) form->RefreshPosition();
}

void ElementForms::ShowInserted(TElement *element) {
    if (TElementPropertiesForm *form = OpenFormFor(element)) form->ShowElement(element);
}

void ElementForms::ShowSelected(TElement *element) {
    TElementPropertiesForm *form = OpenFormFor(element);
    if (form && form->Element() != element) form->ShowElement(element);
}

void ElementForms::ElementDeleted(TPattern *pattern, const TElement *element) {
    for (TElementPropertiesForm *form : OpenForms()) {
        if (form->Element() == element)
            form->AfterElementDeleted();
        else if (form->Pattern() == pattern)
            form->RefillElementList();
    }
}

void ElementForms::DesignRestored(TPattern *pattern, const std::vector<const TElement *> &deleted) {
    for (const TElement *element : deleted) ElementDeleted(pattern, element);
    for (TElementPropertiesForm *form : OpenForms()) {
        if (form->Pattern() != pattern) continue;
        form->RefillElementList();
        form->LoadFields(false);
    }
}

void ElementForms::PatternClosing(const TPattern *pattern) {
    for (TElementPropertiesForm *form : OpenForms())
        if (form->Pattern() == pattern) form->close();
}

std::optional<QString> ElementForms::EditText(const QString &text, QWidget *parent) {
    QString edited = text;
    if (!EditTextDialog(edited, parent)) return std::nullopt;
    return edited;
}

QString ElementForms::ChoosePicture(const QString &currentFile, QWidget *parent) {
    return ChoosePictureFile(currentFile, parent);
}

void ElementForms::SetColorChooser(std::function<std::optional<QColor>(const QColor &initial)> chooser) {
    if (!chooser) {
        ::SetColorChooser(nullptr);
        return;
    }
    ::SetColorChooser(
        [chooser = std::move(chooser)](const QColor &initial, const QString &) { return chooser(initial); });
}
