#pragma once

#include <QFileInfo>
#include <QString>

// What a path names, for the code that reads files. Only a plain file is ever opened: a FIFO would
// keep the reader waiting until something writes to it, a device may never end, and a folder has no
// content. Links are followed.
enum class TPathKind { Missing, File, NotAFile };

inline TPathKind PathKind(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return TPathKind::Missing;
    return info.isFile() ? TPathKind::File : TPathKind::NotAFile;
}
