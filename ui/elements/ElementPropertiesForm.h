#pragma once

#include "ui/common/ToolForms.h"

#include <QPointer>

#include <functional>

class QBoxLayout;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TElement;
class TPattern;

// What the property windows of text and graphic elements share. The window is modeless and shows one
// element of a pattern at a time, neither owned: the element row (a list of the pattern's elements of
// the window's kind and the name), the rows of the kind, the position and size in millimetres, and
// OK, Close and Apply. Edits wait for Apply or OK; choosing another element in the window's own list
// applies them first, while ShowElement from outside drops them. The window keeps no copy of the
// element: every load reads it anew. Closed, it destroys itself.
class TElementPropertiesForm : public TToolForm {
    Q_OBJECT
public:
    // How the windows reach the editor and the main window: selecting the element a window turns to
    // (in the editor window that shows its pattern), and bringing the main window in line after a
    // change. Parts left empty do nothing.
    struct TLink {
        std::function<void(TElement *)> select;
        std::function<void()> changed;
    };
    static void SetLink(TLink link);
    // The main window's part of the link: the element list, value box and status bar follow.
    static void TellChanged();

    TElement *Element() const { return element_; }
    TPattern *Pattern() const { return pattern_; }
    // False from the moment the window closes (it is destroyed a moment later).
    bool IsOpen() const { return !closed_; }

    // Makes the element the window's (its pattern too) and selects it in its editor; the list and
    // every field are loaded anew, so edits not applied are lost.
    void ShowElement(TElement *element);
    // Loads the fields from the element: only the position and size, or all of them.
    void LoadFields(bool positionOnly);
    // The element was moved or resized in the editor.
    void RefreshPosition() { LoadFields(true); }
    // The window's element is gone (the pointer is no longer followed): the window turns to the first
    // element of its kind in the pattern, or closes when there is none.
    void AfterElementDeleted();
    // Another element of the pattern is gone: the list drops its name.
    void RefillElementList();
    // The one open window of a kind, kept in `slot`: turned to the element when open, else made by
    // `create`, turned to the element and shown (centred on the screen until the user places it).
    // Without an element: EError with the language's program-error text. A window that fails to
    // open is dropped without a word.
    static void Open(QPointer<TElementPropertiesForm> &slot, TElement *element,
                     const std::function<TElementPropertiesForm *()> &create);
    // The window in `slot` while it is open, else none.
    static TElementPropertiesForm *OpenIn(const QPointer<TElementPropertiesForm> &slot);

    // Applies the edits to the element. A name the element refuses ends it with the element's message
    // in a box, before anything else is set; the result is then false.
    bool Apply();

protected:
    // `valueKey`: the caption key of the value row's label.
    TElementPropertiesForm(QWidget *parent, const QString &objectName, const QString &valueKey);
    // Where the derived window adds its rows, between the element row and the position group.
    QVBoxLayout *Body() const { return body_; }
    // The field that has the keyboard focus when the window shows: the value row's.
    void SetValueField(QWidget *field);
    // The value row's label, for the derived window to place.
    QLabel *ValueLabel() const { return lElementValue; }

    // Whether an element is of the window's kind.
    virtual bool IsOwnKind(const TElement *element) const = 0;
    // The kind's own fields, loaded after the name (the element is set).
    virtual void LoadOwnFields() = 0;
    // The kind's own edits, applied after the name, position and size.
    virtual void ApplyOwnFields() = 0;
    // A position or size field as the element takes it: whole millimetres.
    virtual float WholeMillimetres(double value) const = 0;

    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void ElementChosen(int index);
    void OkClicked();

    QString valueKey_;
    TElement *element_ = nullptr;
    TPattern *pattern_ = nullptr;
    QVBoxLayout *body_ = nullptr;
    QWidget *valueField_ = nullptr;
    bool closed_ = false;

    QComboBox *cbElements = nullptr;
    QLabel *lName = nullptr;
    QLineEdit *eName = nullptr;
    QLabel *lElementValue = nullptr;
    QGroupBox *gbPosition = nullptr;
    QDoubleSpinBox *sePosX = nullptr, *sePosY = nullptr, *seWidth = nullptr, *seHeight = nullptr;
    QPushButton *bOK = nullptr, *bCancel = nullptr, *bApply = nullptr;
};
