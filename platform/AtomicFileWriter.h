#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file's content so that a crash or a full disk never leaves a half-written file in its
// place: the bytes go to a temporary file in the same folder, which is flushed to disk and then
// renamed over the target. On failure the target is untouched and `error` says why.
bool WriteFileAtomically(const QString &fileName, const QByteArray &content, QString *error);
