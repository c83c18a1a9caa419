#pragma once

#include <utility>

class QBoxLayout;
class QDialog;
class QPushButton;

// The OK and Cancel buttons at the end of a dialog's row, named bOK and bCancel, captioned from the
// language. OK is the default button and is left to the dialog, which checks its input before it
// closes; Cancel (also Esc) closes the dialog as cancelled.
// Returns OK, then Cancel.
std::pair<QPushButton *, QPushButton *> AddOkCancel(QDialog *dialog, QBoxLayout *row);
