/*
 * Converts texts between the program's form and two file forms. The Windows form has its line
 * breaks escaped by TPattern and its NUL characters dropped. The exact form percent-escapes %, #,
 * CR, LF and NUL, so it can always be reversed. WindowsFormIsExact decides whether the exact form
 * must be written as well.
 */
#include "patterns/FileText.h"

#include "patterns/Pattern.h"
#include "patterns/PatternFileKeys.h"

namespace FileText {

QString WindowsForm(const QString &text, TUse use) {
    QString form = TPattern::EscapeNewLines(text);
    // Dropping NULs means a text containing one is never exact in this form. Exact keeps it as
    // %00.
    if (form.contains(QChar())) form.remove(QChar());
    if (use != TUse::RecordValue) return form;
    // The value ends at the first "#NEWREC#" of its line, also one that its own last characters
    // begin ("#NEWREC" and the separator after it).
    const QString mark = PatternKeys::NewRecord.chopped(1);
    // The search restarts one character after each hit, so overlapping marks are checked too. For
    // example, a value ending "#NEWREC" becomes "#NEWREC ", and "#NEWREC#" becomes "#NEWREC #".
    for (qsizetype at = form.indexOf(mark); at >= 0; at = form.indexOf(mark, at + 1)) {
        const qsizetype after = at + mark.size();
        if (after == form.size() || form.at(after) == QLatin1Char('#')) form.insert(after, QLatin1Char(' '));
    }
    return form;
}

QString FromWindowsForm(const QString &form) { return TPattern::UnescapeNewLines(form); }

bool WindowsFormIsExact(const QString &text, TUse use) {
    // The round trip is compared with the CRLF form, so a text that differs only in its line-break
    // style still counts as exact.
    return FromWindowsForm(WindowsForm(text, use)) == WithCrLf(text);
}

QString WithCrLf(const QString &text) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            out += c;
            continue;
        }
        out += QStringLiteral("\r\n");
        // A lone CR, a lone LF and a CRLF each become one CRLF. For example, "a\nb\r\nc\rd" gives
        // "a\r\nb\r\nc\r\nd", while "\n\r" counts as two breaks.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
    }
    return out;
}

namespace {
struct TEscaped {
    char16_t character;
    const char *code;
};
// The "%" is escaped too, so a literal "%0A" in a text is not read back as a line break.
constexpr TEscaped kEscaped[] = {{u'%', "%25"}, {u'#', "%23"}, {u'\r', "%0D"}, {u'\n', "%0A"}, {u'\0', "%00"}};
}  // namespace

QString Exact(const QString &text) {
    QString exact;
    exact.reserve(text.size() + 16);
    for (const QChar c : WithCrLf(text)) {
        const TEscaped *escaped = nullptr;
        for (const TEscaped &e : kEscaped)
            if (c.unicode() == e.character) escaped = &e;
        if (escaped)
            exact += QLatin1String(escaped->code);
        else
            exact += c;
    }
    return exact;
}

QString FromExact(const QString &exact) {
    QString text;
    text.reserve(exact.size());
    for (qsizetype i = 0; i < exact.size(); ++i) {
        const TEscaped *escaped = nullptr;
        if (exact.at(i) == QLatin1Char('%'))
            for (const TEscaped &e : kEscaped)
                if (QStringView(exact).mid(i, 3).compare(QLatin1String(e.code), Qt::CaseInsensitive) == 0) escaped = &e;
        if (escaped) {
            text += QChar(escaped->character);
            // Skips the two code characters after the "%".
            i += 2;
        } else {
            text += exact.at(i);
        }
    }
    return text;
}

}  // namespace FileText
