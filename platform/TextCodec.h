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

// Text encoded into a code page, with the characters the code page cannot hold (each once, in the
// order they first appear; empty when everything fit).
struct TEncoded {
    QByteArray bytes;
    QString unfit;
};

// Encodes text into the named code page; characters it cannot hold become "?" and are listed in
// `unfit`. An unknown code page encodes as Latin-1.
TEncoded EncodeChecked(const QString &text, const char *codePage);

// Encodes text into the named code page; characters it cannot hold become "?".
QByteArray Encode(const QString &text, const char *codePage);

// Text of a file that may be UTF-8 (with or without a byte-order mark) or, when it is not valid
// UTF-8, in the given legacy code page: the rule for every text file that is shared with the
// Windows version of the program, which writes in the code page of the system it runs on.
QString DecodeUtf8OrCodePage(const QByteArray &bytes, const char *codePage);

}  // namespace TextCodec
