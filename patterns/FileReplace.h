#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Replacing a design file by new content so that its name holds the whole old or the whole new
// content at every moment, wherever the program is stopped (killed, a power cut):
//   1. the new content is written whole to "<name>.saving" and flushed to disk;
//   2. the backup ("~") gets the current content: a hard link to it, or a copy where the file
//      system has no hard links;
//   3. "<name>.saving" is renamed over the design, which replaces it in one step.
// A stop between 1 and 3 leaves "<name>.saving" beside an intact design; opening the design then
// offers it back (see TPattern::Load).
// A design opened through a symbolic link is replaced where the link leads, so the link stays a
// link: the staged content lies beside that file, and the backup (at the name the caller gives)
// becomes a file of its own with the old content.
namespace FileReplace {

// The moments after each step of a replacement.
enum class Step { Staged, BackedUp, Replaced };

// Tests install a function called at each moment, to stop a save there by throwing or by ending
// the process. An empty function removes it.
void SetStepHook(std::function<void(Step)> hook);

// Where new content waits before it replaces `fileName` (beside the file a link leads to).
QString StagedName(const QString &fileName);

// Steps 1 to 3. Throws EError when a step fails; the file is then as it was and no staged content
// is left behind (the caller still holds it).
void Replace(const QString &fileName, const QByteArray &content, const QString &backup);
// Steps 2 and 3 for content staged earlier (a save that was stopped). Throws EError when a step
// fails; the staged content then stays where it is.
void CommitStaged(const QString &fileName, const QString &backup);

// True when `fileName` has staged content beside it that a stopped save left: a file that is not
// older than the design, or that has no design beside it. File times tick coarsely (a few
// milliseconds, seconds on some file systems), so "as old" counts as a leftover too.
bool HasLeftover(const QString &fileName);
// A free name beside `fileName` for content set aside: "card.tqp" gives "card.unsaved.tqp",
// then "card.unsaved2.tqp" and so on. It keeps the extension, so it opens as a design.
QString AsideName(const QString &fileName);

}  // namespace FileReplace
