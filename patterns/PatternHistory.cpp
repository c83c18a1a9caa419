/*
 * Keeps a design's undo history. An outermost TEditStep brackets a change: Begin snapshots the
 * design, and End snapshots it again, diffs the two and pushes the resulting undo and redo deltas
 * as one TDeltaCommand on the QUndoStack. Inner steps only count depth. Undo and redo reach the
 * design through Apply, which counts applications so that a step that undid or redid pushes
 * nothing. It also retakes the snapshot.
 */
#include "patterns/PatternHistory.h"

#include "patterns/Pattern.h"
#include "settings/LanguageStrings.h"

#include <QUndoCommand>

#include <algorithm>

// One step: the two sides of what it changed. The design already is on the redo side when the step
// is pushed, so the first redo does nothing.
class TDeltaCommand : public QUndoCommand {
public:
    TDeltaCommand(TPatternHistory &history, const QString &what, TDesignDelta undo, TDesignDelta redo, int mergeKey,
                  int run)
        : QUndoCommand(what),
          history_(history),
          undo_(std::move(undo)),
          redo_(std::move(redo)),
          mergeKey_(mergeKey),
          run_(run),
          joinable_(redo_.Joinable(&element_)) {}

    void undo() override { history_.Apply(undo_); }
    void redo() override {
        // push calls redo at once, and the design already holds the change, so done_ makes that
        // first call do nothing.
        if (done_) history_.Apply(redo_);
        done_ = true;
    }
    // With -1 the stack never tries to merge, so only joinable steps use the merge key.
    int id() const override { return joinable_ ? mergeKey_ : -1; }
    bool mergeWith(const QUndoCommand *other) override {
        const auto *next = dynamic_cast<const TDeltaCommand *>(other);
        // One element's run (its text in a design of records changes the records instead).
        if (!next || next->id() != id() || next->run_ != run_ ||
            (next->element_ != element_ && next->element_ != 0 && element_ != 0))
            return false;
        TDesignDelta::Join(undo_, redo_, next->undo_, next->redo_);
        // An element of 0 joins with any element; the first nonzero one fixes the run's element.
        if (element_ == 0) element_ = next->element_;
        return true;
    }
    size_t Bytes() const { return sizeof(*this) + undo_.OwnBytes() + redo_.OwnBytes(); }

private:
    TPatternHistory &history_;
    TDesignDelta undo_, redo_;
    int mergeKey_;
    int run_;
    uint64_t element_ = 0;
    bool joinable_;
    bool done_ = false;
};

TPatternHistory::TPatternHistory(TPattern &pattern) : pattern_(pattern) {
    // Back at the saved step the design is unchanged; anywhere else it is changed.
    QObject::connect(&stack_, &QUndoStack::indexChanged, [this] { pattern_.SetChanged(!stack_.isClean()); });
}

TPatternHistory::~TPatternHistory() {
    // A step that outlives its history then finds null and skips End.
    for (TEditStep *step : openSteps_) step->history_ = nullptr;
}

void TPatternHistory::TakeDesign() { current_ = TDesignSnapshot::Of(pattern_, &current_); }

void TPatternHistory::Begin(const QString &what) {
    // Only the outermost Begin snapshots; an inner step names the step only when the outer gave no
    // name.
    if (depth_++ > 0) {
        if (what_.isEmpty()) what_ = what;
        return;
    }
    what_ = what;
    mergeKey_ = -1;
    appliedAtBegin_ = applied_;
    TakeDesign();
}

void TPatternHistory::End() {
    if (--depth_ > 0) return;
    if (applied_ != appliedAtBegin_) {
        // The step undid or redid: that is history already, not a new step.
        TakeDesign();
        return;
    }
    const TDesignSnapshot before = std::move(current_);
    // Of gets the previous snapshot, so unchanged parts can be shared.
    current_ = TDesignSnapshot::Of(pattern_, &before);
    TDesignDelta undo, redo;
    TDesignDelta::Between(before, current_, undo, redo);
    // A step that changed nothing pushes nothing and leaves the clean state as it was.
    if (redo.Empty()) return;
    const QString what = what_.isEmpty() ? LangString(QStringLiteral("rsUndoChange")) : what_;
    stack_.push(new TDeltaCommand(*this, what, std::move(undo), std::move(redo), mergeKey_, run_));
}

void TPatternHistory::Apply(const TDesignDelta &delta) {
    ++applied_;
    const std::vector<const TElement *> deleted = delta.ApplyTo(pattern_);
    pattern_.NotifySizeChanged();
    pattern_.NotifyOrderChanged();
    // The next step then diffs from the restored design.
    TakeDesign();
    emit pattern_.Notifier().Restored(deleted);
}

void TPatternHistory::Undo() { stack_.undo(); }

void TPatternHistory::Redo() { stack_.redo(); }

void TPatternHistory::Clear() {
    stack_.clear();
    TakeDesign();
}

size_t TPatternHistory::Bytes() const {
    size_t bytes = 0;
    for (int i = 0; i < stack_.count(); ++i)
        if (const auto *command = dynamic_cast<const TDeltaCommand *>(stack_.command(i))) bytes += command->Bytes();
    return bytes;
}

TEditStep::TEditStep(TPattern *pattern, const QString &what) {
    if (!pattern) return;
    history_ = &pattern->History();
    history_->openSteps_.push_back(this);
    history_->Begin(what);
}

TEditStep::~TEditStep() {
    if (!history_) return;
    auto &open = history_->openSteps_;
    // Removed before End, so the list holds only steps still open.
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    history_->End();
}
