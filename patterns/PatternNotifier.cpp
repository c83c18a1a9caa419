// The notifier is signals only; its meta-object is made from the header (moc reads the header of a
// source of the library).
#include "patterns/PatternNotifier.h"
