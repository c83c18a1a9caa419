#pragma once

#include <QStringList>

// Every key that the program's own windows and messages look up with LangString, in one list:
// captions, labels, hints and prompts (rs), information messages (rsi), error messages (es), format
// strings (fs) and the product keys of the catalogue (pt). Each shipped language file must give all
// of them a text; the catalogue file adds keys of its own (its size types, category paths and
// designs), which are not listed here.
const QStringList &SystemLanguageKeys();
