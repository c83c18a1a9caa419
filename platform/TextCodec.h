#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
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

// Whether every byte means a character in the code page (Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90
// and 0x9D undefined, Windows-1250 five others): text decoded with one that does not holds U+FFFD.
bool MapsEveryByte(const QByteArray &bytes, const char *codePage);

// The code page, out of `candidates` (iconv names, in order of preference), in which text that is
// not UTF-8 was most likely written, judged from its bytes by uchardet: the candidate it names, or
// the first candidate of the same script when it names a relative (ISO-8859-2 for Windows-1250,
// KOI8-R for Windows-1251). A short text gives it little to go on: when it names nothing of ours, or
// a code page that leaves some byte undefined, `tieBreak` is taken if it maps every byte, else the
// first candidate that does, else `tieBreak` all the same.
QByteArray GuessCodePage(const QByteArray &bytes, const QList<QByteArray> &candidates, const QByteArray &tieBreak);

// Text that is well-formed UTF-8 may still have been written in a Windows code page: a short text
// can form valid UTF-8 by chance ("ЖЁ" in Windows-1251 are the bytes of "ƨ"). Validity alone does
// not decide; the whole text does, in two steps.
// 1. Its UTF-8 reading holds a character that none of `codePages` (those the Windows version
//    writes in) can hold: only then is a code page worth considering.
bool ForeignAsUtf8(const QByteArray &bytes, const QList<QByteArray> &codePages);
// 2. Its reading in `codePage` maps every byte and every character beyond ASCII is a letter, as
//    names and words are; UTF-8 of another script read in a code page gives punctuation and
//    symbols among them (the bytes 0x80 to 0xBF that follow each lead byte).
bool LettersBeyondAscii(const QByteArray &bytes, const char *codePage);
// Both: bytes that are valid UTF-8 but were written in `codePage`.
bool Utf8ByChance(const QByteArray &bytes, const char *codePage, const QList<QByteArray> &codePages);

}  // namespace TextCodec
