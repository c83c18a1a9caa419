#pragma once

#include "patterns/DesignState.h"

#include <QString>
#include <QUndoStack>

#include <cstddef>
#include <vector>

class TEditStep;
class TElement;
class TPattern;

// A design's undo history. A user's change happens inside an edit step (TEditStep): the design is
// taken before and after, and what differs becomes one step of a QUndoStack, named by the command
// that made it. Steps keep only the parts they changed; unchanged parts are shared, so a long
// history of small edits stays small. Whatever happens between steps (moving to another record,
// a zoom) is not a step: the history takes the design as it is when the next step starts.
class TPatternHistory {
public:
    explicit TPatternHistory(TPattern &pattern);
    ~TPatternHistory();
    TPatternHistory(const TPatternHistory &) = delete;
    TPatternHistory &operator=(const TPatternHistory &) = delete;

    QUndoStack &Stack() { return stack_; }
    bool CanUndo() const { return stack_.canUndo(); }
    bool CanRedo() const { return stack_.canRedo(); }
    // What the next undo (redo) takes back (does again); empty when there is none.
    QString UndoText() const { return stack_.undoText(); }
    QString RedoText() const { return stack_.redoText(); }
    void Undo();
    void Redo();
    // The design was written: this state is the unchanged one now.
    void MarkSaved() { stack_.setClean(); }
    // Forgets every step (the design was read anew).
    void Clear();

    // Steps of the same key that change only one and the same element (and the records its text
    // writes to) become one step: one undo takes back a run of keyboard moves or of typing in a box.
    // Applies to the step now open.
    void MergeOpenStep(int key) { mergeKey_ = key; }
    // The run of merged steps ends: the next step stands alone, whatever its key (the user left the
    // box, and typing there again is another step).
    void EndRun() { ++run_; }
    static constexpr int kMoveKey = 1;
    // Typing in the main window's value box and in its font size box.
    static constexpr int kValueTypingKey = 2;
    static constexpr int kSizeTypingKey = 3;

    // An estimate of the memory the steps hold beyond the design itself.
    size_t Bytes() const;

private:
    friend class TEditStep;
    friend class TDeltaCommand;
    void Begin(const QString &what);
    void End();
    // Puts one side of a step into the design and tells the windows.
    void Apply(const TDesignDelta &delta);
    void TakeDesign();

    TPattern &pattern_;
    QUndoStack stack_;
    TDesignSnapshot current_;
    int depth_ = 0;
    QString what_;
    int mergeKey_ = -1;
    int run_ = 0;
    int applied_ = 0, appliedAtBegin_ = 0;
    std::vector<TEditStep *> openSteps_;
};

// One user change of a design: everything done while it lives is one step of the design's history
// (nested steps join the outermost). A pattern that goes away meanwhile ends it quietly.
class TEditStep {
public:
    TEditStep(TPattern *pattern, const QString &what);
    ~TEditStep();
    TEditStep(const TEditStep &) = delete;
    TEditStep &operator=(const TEditStep &) = delete;

private:
    friend class TPatternHistory;
    TPatternHistory *history_ = nullptr;
};
