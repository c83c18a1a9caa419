#include "platform/AtomicFileWriter.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString &fileName, const QByteArray &content, QString *error) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (file.write(content) != content.size()) {
        if (error) *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // QSaveFile flushes and fsyncs the temporary file before renaming it into place.
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
