#pragma once

#include "patterns/Pattern.h"

#include <QStringList>

#include <memory>
#include <vector>

// The patterns open in the program, one per editor window. New patterns get a no-name file name
// ("NoName3.tqp" in the user's language) that no open pattern and no file in the patterns folder
// uses yet.
class TPatterns {
public:
    TPatterns() = default;
    ~TPatterns();
    TPatterns(const TPatterns &) = delete;
    TPatterns &operator=(const TPatterns &) = delete;

    const std::vector<TPattern *> &Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    const QStringList &ReservedNumbers() const { return reservedNumbers_; }

    // A fresh no-name file name (without folder), its number reserved.
    QString NewName();
    // Frees the number of a no-name file name.
    void ReleaseName(const QString &fileName);
    // Creates and registers a pattern for a new design, a file or a template. A file that fails to
    // load throws after the pattern was registered (the caller closes it).
    TPattern *NewPattern(const TPatternRecord &record);
    void ClosePattern(TPattern *pattern);
    TPattern *FindByFileName(const QString &fileName) const;

    // Asks about unsaved changes before the editor window of a pattern closes; true when the window
    // may close (the pattern is then closed and freed, and its views let go of it).
    bool OnEditorClose(TPattern *pattern);

private:
    std::vector<TPattern *> items_;
    QStringList reservedNumbers_;
};

// The one list of the program.
TPatterns &OpenPatterns();
