#pragma once

#include "patterns/Element.h"

#include <QObject>

#include <vector>

// What a pattern tells the views and windows that show it, as it happens. The document never calls
// a window: views (TPatternView), the main window and the property windows connect to these
// signals. While the pattern's ViewUpdatesEnabled is off (a print run walking the records), the
// signals about what is drawn stay silent; those about the file and the element list never do.
class TPatternNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // An element joined the pattern (made, read or brought back by an undo), fully made.
    void ElementInserted(TElement *element);
    // An element is about to go; the pointer is still valid, but the element may no longer be a
    // whole text or picture (it is being destroyed): use it only to let go of it.
    void ElementRemoving(TElement *element);
    // An element went: lists of elements are to be read again.
    void ElementRemoved();
    // An element's properties, name or bounds changed: what shows it is to read it again.
    void ElementChanged(TElement *element);
    // The stacking order of the elements changed.
    void OrderChanged();
    // The pattern's size or orientation changed, or an element's angle: views lay out again.
    void SizeChanged();
    // The product's picture or face colour changed.
    void BackgroundChanged();
    // The record shown, the number of records or the data mode changed.
    void RecordMoved();
    // The design became changed, or unchanged again (saved, or undone back to the saved state).
    void ModifiedChanged(bool modified);
    void FileNameChanged();
    // An undo or redo put the design into another state; `deleted` are the elements it removed
    // (pointers only to be compared). Windows showing the design load what they show anew.
    void Restored(const std::vector<const TElement *> &deleted);
    // The pattern is being closed: views let go of it.
    void Closing();
};
