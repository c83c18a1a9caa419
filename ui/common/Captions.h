#pragma once

#include <initializer_list>

class QWidget;

// One caption of a window: the language key whose text an object of the window shows, found by its
// object name.
struct TCaption {
    enum TPart {
        // What the object shows: a label's or button's text, a group box's or menu's title, an
        // action's text, a tab page's tab, the window's title.
        Text,
        // The tool tip.
        Hint,
    };
    // The object's name; empty for the window itself (its title).
    const char *object;
    const char *key;
    TPart part = Text;
    // Added to the language's text as it is (" ..." of a button that opens a dialog).
    const char *suffix = "";
};

// Gives the named objects under `root` their texts from the language. A name that is not there is a
// mistake of the window's table, reported as such.
void ApplyCaptions(QWidget *root, std::initializer_list<TCaption> captions);
