#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

// What a path names, for the code that reads files. Only a plain file is ever opened: a FIFO would
// keep the reader waiting until something writes to it, a device may never end, and a folder has no
// content. Links are followed.
enum class TPathKind { Missing, File, NotAFile };

inline TPathKind PathKind(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return TPathKind::Missing;
    return info.isFile() ? TPathKind::File : TPathKind::NotAFile;
}

// What a path that is there but no plain file is instead, so that a message can say it rather
// than that the file does not exist.
enum class TNotAFileKind { Folder, Device, Fifo, Socket, Other };

inline TNotAFileKind NotAFileKind(const QString &path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return TNotAFileKind::Other;
    if (S_ISDIR(status.st_mode)) return TNotAFileKind::Folder;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return TNotAFileKind::Device;
    if (S_ISFIFO(status.st_mode)) return TNotAFileKind::Fifo;
    if (S_ISSOCK(status.st_mode)) return TNotAFileKind::Socket;
    return TNotAFileKind::Other;
}

// The kind in English words ("a named pipe (FIFO)"), for messages given before a language is loaded.
inline const char *NotAFileKindWords(TNotAFileKind kind) {
    switch (kind) {
    case TNotAFileKind::Folder: return "a folder";
    case TNotAFileKind::Device: return "a device";
    case TNotAFileKind::Fifo: return "a named pipe (FIFO)";
    case TNotAFileKind::Socket: return "a socket";
    case TNotAFileKind::Other: break;
    }
    return "not a plain file";
}
