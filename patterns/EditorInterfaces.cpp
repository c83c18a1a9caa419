/*
 * Holds the one process-wide IMainWindowHooks pointer, which stays null until SetMainWindowHooks
 * sets it.
 */
#include "patterns/EditorInterfaces.h"

namespace {
IMainWindowHooks *hooks = nullptr;
}

IMainWindowHooks *MainWindowHooks() { return hooks; }
void SetMainWindowHooks(IMainWindowHooks *h) { hooks = h; }
