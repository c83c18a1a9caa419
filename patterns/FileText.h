#pragma once

#include <QString>

// How the texts of a design (an element's text, the values of its records) go into the values of
// its file. The Windows version reads "#NEWLINE#" as a line break and ends each value of a record
// with "#NEWREC#"; it has no escape for those words themselves, and no room for a NUL. A text it
// cannot read back as it is goes into the file twice: under the Windows version's key in the
// Windows form, as close as that form allows, and whole under a key of our own ("Exact" and the
// key), which is taken only while the Windows form beside it is still the one written with it (the
// Windows version may have changed that value since, and it keeps keys it does not know).
namespace FileText {

enum class TUse {
    Text,         // an element's text
    RecordValue,  // a value of a record, followed in its line by "#NEWREC#"
};

// The text as the Windows version's key holds it: line breaks as "#NEWLINE#", NUL left out, and in
// a record value a "#NEWREC" that would end the value early followed by a blank.
QString WindowsForm(const QString &text, TUse use);
// What reading a Windows form gives: "#NEWLINE#" becomes CR LF.
QString FromWindowsForm(const QString &form);
// Whether the Windows form reads back as the text itself. A line break of a design is CR LF: one
// typed as a lone LF or CR reads back as CR LF, which is the same text.
bool WindowsFormIsExact(const QString &text, TUse use);
// The text with each line break (CR LF, a lone CR or a lone LF) as CR LF.
QString WithCrLf(const QString &text);

// The text for our own key, its line breaks as CR LF: "%", "#", CR, LF and NUL as "%25", "%23",
// "%0D", "%0A" and "%00". It holds no "#", so the values of a record join with "#NEWREC#" and split
// there again.
QString Exact(const QString &text);
QString FromExact(const QString &exact);

}  // namespace FileText
