#pragma once

#include "patterns/Element.h"
#include "ui/main/CommandIds.h"

#include <QColor>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QToolButton;
class TElement;
class TMainForm;
class TPattern;
class TTextElement;

// The main window's commands and toolbar controls that work on the elements of the active pattern:
// inserting, deleting, stacking, stepping through them, choosing one by name, its value, and the
// text format (font, size, styles, alignment, layout, colours).
class TElementCommands : public QObject {
public:
    struct TControls {
        QComboBox *fontList;
        QComboBox *fontSizeList;
        QLineEdit *elementValue;
        QToolButton *elementValueButton;
    };
    // The windows of other parts of the program these commands open; each may be left empty, and
    // the command then does only its own part.
    struct TWindows {
        // The element's property window: opened for it, or the open one made to show it.
        std::function<void(TElement *)> showProperties;
        // A new element: the open property window of its kind turns to it.
        std::function<void(TElement *)> showInserted;
        // An element was deleted (the pointer is only compared): a property window showing it
        // turns to another element of the pattern or closes.
        std::function<void(TPattern *, TElement *)> elementDeleted;
        // The open property window reloads its values after a change made here.
        std::function<void()> reloadProperties;
        // A multi-line editor for the value box's text (a text's, a barcode's data); the edited text
        // on OK.
        std::function<std::optional<QString>(const QString &)> editText;
        // The picture file dialog for a graphic element; the chosen file, or empty.
        std::function<QString(const QString &current)> choosePicture;
        // The colour dialog; the chosen colour on OK.
        std::function<std::optional<QColor>(const QColor &initial)> chooseColor;
    };

    TElementCommands(TMainForm &main, const TControls &controls);

    // The commands on the selected element that move, size or centre it: enabled with a selection.
    static constexpr TCommandId kSelectionCommands[] = {
        Cmd::CenterOnDesignH, Cmd::CenterOnDesignV, Cmd::NudgeLeft,      Cmd::NudgeRight,  Cmd::NudgeUp,
        Cmd::NudgeDown,       Cmd::NudgeLeftFine,   Cmd::NudgeRightFine, Cmd::NudgeUpFine, Cmd::NudgeDownFine,
        Cmd::Narrow,          Cmd::Widen,           Cmd::Shorten,        Cmd::Lengthen};

    // Connects every command and control to the main window's command table.
    void Connect();
    void SetWindows(TWindows windows) { windows_ = std::move(windows); }
    // The installed scalable fonts, once, when the main window is first shown.
    void FillFontList();
    // The format commands' checked states, the colour pictures and the font and size boxes follow
    // the selected text element.
    void UpdateFormat();
    // Only which format commands and boxes are enabled, and the colour pictures: the part that may
    // run whenever the program is idle without touching the boxes' texts.
    void EnableFormat();

    // The commands themselves, for the command table and for tests.
    void InsertAtViewCentre(TElementKind kind);
    void InsertAtInsertionPoint(TElementKind kind);
    void DeleteSelected();
    void Format(TCommandId command);
    void ValueChanged(const QString &value);
    void ValueButton();
    // Moves the selected element by (dx, dy) mm, or with `resize` changes its size by that much,
    // within the design.
    void Nudge(float dx, float dy, bool resize);
    // Puts the selected element in the middle of the design across (horizontal) or down.
    void CentreOnDesign(bool horizontal);
    // Gives the element its new place, when it is a new one: the design is changed and the status
    // bar shows the position.
    void Place(TElement *e, float left, float top, float width, float height);
    void FontChosen(const QString &listed);
    void ShowFontName(const QString &name);
    void SizeTyped(const QString &text);
    void ShowProperties();

private:
    TPattern *Pattern() const;
    TTextElement *SelectedText() const;
    // Runs what a keystroke in a box applies as a step that merges with the steps of the same key
    // before it, until EndTypingRun.
    void Typed(int key, const std::function<void()> &apply);
    void EndTypingRun();
    // Puts a value chosen in a dialog into the value box and the element.
    void ShowAndApplyValue(const QString &value);
    // Keyboard commands that act on the design only while the focus is not in a tool window.
    bool EditorHasFocus() const;
    void Reload() const;

    TMainForm &main_;
    TControls controls_;
    TWindows windows_;
};
