#pragma once

#include "patterns/Pattern.h"

// Switches a pattern's view updates off while printing moves its data, so that an open editor
// does not follow every record, and back to what they were on every exit.
class TViewUpdatesGuard {
public:
    explicit TViewUpdatesGuard(TPattern *pattern) : pattern_(pattern), saved_(pattern->ViewUpdatesEnabled) {
        pattern_->ViewUpdatesEnabled = false;
    }
    ~TViewUpdatesGuard() { pattern_->ViewUpdatesEnabled = saved_; }
    TViewUpdatesGuard(const TViewUpdatesGuard &) = delete;
    TViewUpdatesGuard &operator=(const TViewUpdatesGuard &) = delete;

private:
    TPattern *pattern_;
    bool saved_;
};
