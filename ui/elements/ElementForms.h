#pragma once

#include "patterns/Element.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;
class TPattern;

// What the main window needs of the element property windows, the text editor and the picture
// dialog. There is at most one window per element kind (text, graphic, barcode); all are modeless
// and follow what the main window tells them here.
namespace ElementForms {

// The element's property window: opened for it (a text element's with `fontSizes` as its size
// list), or the open one of its kind turned to it, dropping the edits not applied. Without an
// element: EError with the language's program-error text.
void ShowProperties(TElement *element, const QStringList &fontSizes, QWidget *parent);
// Whether the window of the elements of a kind is open.
bool PropertiesOpen(TElementKind kind);
// The main window changed an element (its font, size, styles, text or picture): the open windows
// load all their fields anew.
void ReloadProperties();
// An element was moved or resized in the editor: the open windows showing it load their position
// and size fields anew, and nothing else.
void ElementMoved(const TElement *element);
// A new element: the open window of its kind turns to it (which selects it). Nothing happens when
// that window is closed.
void ShowInserted(TElement *element);
// The selection changed: the open window of the element's kind turns to it unless it shows it
// already (so a refresh after the window's own Apply changes nothing). None selected: nothing.
void ShowSelected(TElement *element);
// An element of the pattern was deleted (called after TPattern::DeleteElement; the pointer is only
// compared): a window that showed it turns to the first element of its kind in the pattern, or
// closes when there is none; a window on another element of the pattern drops the name from its
// list.
void ElementDeleted(TPattern *pattern, const TElement *element);
// An undo or redo put the pattern into another state: a window showing an element it deleted turns
// away as after a delete; the windows on the pattern load their element list and fields anew.
void DesignRestored(TPattern *pattern, const std::vector<const TElement *> &deleted);
// The pattern is about to close: the windows showing its elements close.
void PatternClosing(const TPattern *pattern);

// The multi-line editor: the edited text (line breaks as CR LF) on OK, none on Cancel.
std::optional<QString> EditText(const QString &text, QWidget *parent);
// The picture dialog: starts in the folder of `currentFile` with it preselected, or where the last
// chosen file was, at first in the application folder's Graphics. The chosen file, or empty text.
QString ChoosePicture(const QString &currentFile, QWidget *parent);
// The colour dialog of the text window's colour buttons (the main window's own, so both behave
// alike); none restores the toolkit's.
void SetColorChooser(std::function<std::optional<QColor>(const QColor &initial)> chooser);

}  // namespace ElementForms
