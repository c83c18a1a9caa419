#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file's content so that a crash or a full disk never leaves a half-written file in its
// place: the bytes go to a temporary file in the same folder, which is flushed to disk and then
// renamed over the target. On failure the target is untouched and `error` says why.
bool WriteFileAtomically(const QString &fileName, const QByteArray &content, QString *error);

// The text `error` gets when the disk has no room left, "%1" the folder (Qt's own text for it is
// often "Unknown error"). The language layer sets it; English until then.
void SetDiskFullText(const QString &format);
