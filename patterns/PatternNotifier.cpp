// The notifier is signals only. Its meta-object is compiled here, where the element types its
// signals carry are complete, as Qt's type registration needs them.
#include "patterns/PatternNotifier.h"

#include "patterns/Element.h"

#include "moc_PatternNotifier.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
