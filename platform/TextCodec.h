#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Conversions between Unicode and the legacy code pages that files written on Windows use.
namespace TextCodec {

// True when the bytes are well-formed UTF-8 (a byte-order mark is allowed).
bool IsValidUtf8(QByteArrayView bytes);

// Decodes bytes written in the named code page ("CP1250", "CP852", "CP1251", ...). Bytes that the
// code page does not map become U+FFFD; an unknown code page decodes as Latin-1.
QString Decode(const QByteArray &bytes, const char *codePage);

// Encodes text into the named code page; characters it cannot hold become "?".
QByteArray Encode(const QString &text, const char *codePage);

// Text of a file that may be UTF-8 or, when it is not valid UTF-8, Windows-1250: the rule for every
// text file that is shared with the Windows version of the program.
QString DecodeUtf8OrWindows1250(const QByteArray &bytes);

}  // namespace TextCodec
