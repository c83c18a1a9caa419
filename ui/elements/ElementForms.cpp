/*
 * Passes the main window's notices on to whichever element property windows are open, and puts the
 * text editor, picture dialog and colour chooser behind plain calls. Each notice first gathers the
 * open windows through the per-kind lookups. It then calls the base window's methods on those that
 * show the affected element or pattern.
 */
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
// The open window of a kind, or none.
TElementPropertiesForm *OpenFormOf(TElementKind kind) {
    // Only the three kinds listed have a window; any other kind falls through to none.
    switch (kind) {
    case TElementKind::Text: return TextElementForm();
    case TElementKind::Graph: return GraphElementForm();
    case TElementKind::Barcode: return BarcodeElementForm();
    }
    return nullptr;
}

TElementPropertiesForm *OpenFormFor(const TElement *element) { return element ? OpenFormOf(element->Kind()) : nullptr; }

std::vector<TElementPropertiesForm *> OpenForms() {
    std::vector<TElementPropertiesForm *> forms;
    for (const TElementKind kind : {TElementKind::Text, TElementKind::Graph, TElementKind::Barcode})
        if (TElementPropertiesForm *f = OpenFormOf(kind)) forms.push_back(f);
    return forms;
}
}  // namespace

void ElementForms::ShowProperties(TElement *element, const QStringList &fontSizes, QWidget *parent) {
    // A graphic element is recognised by its type and a barcode through AsBarcode. Everything
    // else, a null element included, goes to the text dialog with whatever the text cast yields.
    if (auto *graph = dynamic_cast<TGraphElement *>(element))
        GraphElementDialog(graph, parent);
    else if (TBarcodeElement *barcode = element ? element->AsBarcode() : nullptr)
        BarcodeElementDialog(barcode, parent);
    else
        TextElementDialog(dynamic_cast<TTextElement *>(element), fontSizes, parent);
}

bool ElementForms::PropertiesOpen(TElementKind kind) { return OpenFormOf(kind) != nullptr; }

void ElementForms::ReloadProperties() {
    // The windows keep their element and list and only reread the fields, so edits not yet applied
    // are overwritten.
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
    // Without this comparison, refreshing the selection to the same element would reload every
    // field and drop the edits not yet applied.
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
    // The deleted elements are handled first, so a window that showed one has turned to another
    // element or closed before the fields are read again below.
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
    // Works on a copy, so the caller's text is untouched when the dialog is cancelled.
    QString edited = text;
    if (!EditTextDialog(edited, parent)) return std::nullopt;
    return edited;
}

QString ElementForms::ChoosePicture(const QString &currentFile, QWidget *parent) {
    return ChoosePictureFile(currentFile, parent);
}

void ElementForms::SetColorChooser(std::function<std::optional<QColor>(const QColor &initial)> chooser) {
    // An empty function is passed on as null rather than wrapped, since calling an empty
    // std::function throws.
    if (!chooser) {
        ::SetColorChooser(nullptr);
        return;
    }
    ::SetColorChooser(
        [chooser = std::move(chooser)](const QColor &initial, const QString &) { return chooser(initial); });
}
