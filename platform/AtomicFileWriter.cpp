#include "platform/AtomicFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

namespace {

QString &DiskFullText() {
    static QString text = QStringLiteral("The disk is full: there is no room left in the folder %1.");
    return text;
}

// Why the write failed, as the user is to read it. A full disk is told apart from other failures:
// once the bytes went through Qt's buffer, its error text for it is "Unknown error".
QString Described(const QSaveFile &file, const QString &fileName, qint64 size, int lastErrno) {
    const QFileInfo info(fileName);
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    const QStorageInfo storage(info.absolutePath());
    const bool full = file.error() == QFileDevice::ResourceError || lastErrno == ENOSPC || lastErrno == EDQUOT ||
                      (storage.isValid() && storage.bytesAvailable() < size);
    if (full) return DiskFullText().arg(folder);
    return file.errorString();
}

}  // namespace

void SetDiskFullText(const QString &format) { DiskFullText() = format; }

bool WriteFileAtomically(const QString &fileName, const QByteArray &content, QString *error) {
    QSaveFile file(fileName);
    errno = 0;
    // Unbuffered: a buffered write that fails only when commit() flushes it is not seen by
    // QSaveFile, which then renames the short file into place (a full disk emptied the design).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error) *error = Described(file, fileName, content.size(), errno);
        return false;
    }
    if (file.write(content) != content.size()) {
        if (error) *error = Described(file, fileName, content.size(), errno);
        file.cancelWriting();
        return false;
    }
    // QSaveFile flushes and fsyncs the temporary file before renaming it into place.
    if (!file.commit()) {
        if (error) *error = Described(file, fileName, content.size(), errno);
        return false;
    }
    return true;
}
