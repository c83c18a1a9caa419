/*
 * Reads and writes an element's properties in one INI section by walking the element's own table
 * of rows. Each row gives a key, a format and a pair of getter and setter function pointers, and
 * the format decides which file call is used and which pair is called. Line texts go through
 * FileText: the Windows form goes under the key, and an escaped exact copy goes under a prefixed
 * key when that form loses something. KeyFormat, IsExactKey and ValueRead check and normalise a
 * single key's text against the same table.
 */
#include "patterns/ElementProperties.h"

#include "patterns/Element.h"
#include "patterns/FileText.h"
#include "patterns/Pattern.h"
#include "patterns/PatternFileKeys.h"
#include "platform/IniFile.h"

namespace {

using FileText::TUse;

// A text with escaped line breaks, exact under a key of our own when the Windows form is not.
void WriteLines(TIniFile &file, const QString &section, const QString &key, const QString &text) {
    // The exact copy is added only when unescaping the Windows form would not give the text back
    // (in its CRLF form).
    file.WriteString(section, key, FileText::WindowsForm(text, TUse::Text));
    if (!FileText::WindowsFormIsExact(text, TUse::Text))
        file.WriteString(section, PatternKeys::ExactPrefix + key, FileText::Exact(text));
}

QString ReadLines(const TIniFile &file, const QString &section, const QString &key) {
    const QString form = file.ReadString(section, key, QString());
    const QString exactKey = PatternKeys::ExactPrefix + key;
    // The exact copy is taken only while its Windows form still equals the key's value. If the key
    // was changed without the copy, the copy is stale and the key is read as it now stands.
    if (file.ValueExists(section, exactKey)) {
        QString exact = FileText::FromExact(file.ReadString(section, exactKey, QString()));
        if (FileText::WindowsForm(exact, TUse::Text) == form) return exact;
    }
    return FileText::FromWindowsForm(form);
}

// Keys match case-insensitively and the first matching row wins. Gives null when the kind has no
// such key.
const TElementProperty *RowOf(const TElement &element, const QString &key) {
    for (const TElementProperty &row : element.Properties())
        if (row.key->compare(key, Qt::CaseInsensitive) == 0) return &row;
    return nullptr;
}

bool IsSet(const TElementProperty &row, const TElement &element) {
    // Text rows count as set when not empty, number rows when they differ from the fallback
    // (compared exactly as doubles).
    return row.text ? !row.text(element).isEmpty() : row.number(element) != row.fallback;
}

}  // namespace

void WriteElementProperties(TIniFile &file, const QString &section, const TElement &element) {
    for (const TElementProperty &row : element.Properties()) {
        const QString &key = *row.key;
        if (row.writtenWhenSet && !IsSet(row, element)) continue;
        switch (row.format) {
        case TPropertyFormat::Number: file.WriteFloat(section, key, row.number(element)); break;
        // Narrowed to float before writing, so the file holds the single-precision value.
        case TPropertyFormat::Single: file.WriteSingle(section, key, static_cast<float>(row.number(element))); break;
        case TPropertyFormat::Integer:
            file.WriteInteger(section, key, static_cast<int32_t>(row.number(element)));
            break;
        case TPropertyFormat::Colour:
            // Goes through uint32 so that a colour with the top bit set is written as a negative
            // number. For example, 2147483648 is written as -2147483648.
            file.WriteInteger(section, key, static_cast<int32_t>(static_cast<uint32_t>(row.number(element))));
            break;
        case TPropertyFormat::Bool: file.WriteBool(section, key, row.number(element) != 0); break;
        case TPropertyFormat::Text: file.WriteString(section, key, row.text(element)); break;
        case TPropertyFormat::Lines: WriteLines(file, section, key, row.text(element)); break;
        case TPropertyFormat::Choice: {
            const auto value = static_cast<size_t>(row.number(element));
            // The value is taken modulo the number of names, so an out-of-range value still writes
            // a name. For example, 5 with 3 names writes name 2.
            file.WriteString(section, key, QLatin1String(row.choices[value % row.choices.size()]));
            break;
        }
        }
    }
}

void ReadElementProperties(const TIniFile &file, const QString &section, TElement &element) {
    for (const TElementProperty &row : element.Properties()) {
        const QString &key = *row.key;
        switch (row.format) {
        case TPropertyFormat::Number:
        // Both are read as a double. For Single, the setter's own type does the narrowing.
        case TPropertyFormat::Single: row.setNumber(element, file.ReadFloat(section, key, row.fallback)); break;
        case TPropertyFormat::Integer:
            row.setNumber(element, file.ReadInteger(section, key, static_cast<int32_t>(row.fallback)));
            break;
        case TPropertyFormat::Colour: {
            // This mirrors the write. The unsigned fallback is passed signed, and the read value
            // is cast back to uint32, so -2147483648 reads as 2147483648.
            const int32_t fallback = static_cast<int32_t>(static_cast<uint32_t>(row.fallback));
            row.setNumber(element, static_cast<uint32_t>(file.ReadInteger(section, key, fallback)));
            break;
        }
        case TPropertyFormat::Bool: row.setNumber(element, file.ReadBool(section, key, row.fallback != 0)); break;
        case TPropertyFormat::Text: row.setText(element, file.ReadString(section, key, QString())); break;
        case TPropertyFormat::Lines: row.setText(element, ReadLines(file, section, key)); break;
        case TPropertyFormat::Choice: {
            // A missing key yields the fallback's name, which then matches its own index below.
            const QString fallback = QLatin1String(row.choices[static_cast<size_t>(row.fallback)]);
            const QString name = file.ReadString(section, key, fallback);
            for (size_t i = 0; i < row.choices.size(); ++i)
                if (name == QLatin1String(row.choices[i])) row.setNumber(element, static_cast<double>(i));
            break;
        }
        }
    }
}

std::optional<TKeyFormat> KeyFormat(const TElement &element, const QString &key) {
    if (const TElementProperty *row = RowOf(element, key)) return TKeyFormat{row->format, row->choices};
    return std::nullopt;
}

bool IsExactKey(const TElement &element, const QString &key) {
    // The prefix is matched case-insensitively. Only Lines rows have an exact key beside them.
    if (!key.startsWith(PatternKeys::ExactPrefix, Qt::CaseInsensitive)) return false;
    const TElementProperty *row = RowOf(element, key.mid(PatternKeys::ExactPrefix.size()));
    return row && row->format == TPropertyFormat::Lines;
}

// Gives one canonical text per value, so that different spellings of the same value compare equal.
// Numbers use 17 significant digits; Single is first rounded through float; any nonzero Bool gives
// "1"; Lines are unescaped. A Choice must match a name exactly, case included.
std::optional<QString> ValueRead(const TKeyFormat &format, const QString &text) {
    double number = 0;
    int32_t integer = 0;
    switch (format.format) {
    case TPropertyFormat::Number:
        if (!TIniFile::ParseFloat(text, &number)) return std::nullopt;
        return QString::number(number, 'g', 17);
    case TPropertyFormat::Single:
        if (!TIniFile::ParseFloat(text, &number)) return std::nullopt;
        return QString::number(static_cast<double>(static_cast<float>(number)), 'g', 17);
    case TPropertyFormat::Integer:
    case TPropertyFormat::Colour:
        if (!TIniFile::ParseInteger(text, &integer)) return std::nullopt;
        return QString::number(integer);
    case TPropertyFormat::Bool:
        if (!TIniFile::ParseInteger(text, &integer)) return std::nullopt;
        return QString::number(integer != 0 ? 1 : 0);
    case TPropertyFormat::Text: return text;
    case TPropertyFormat::Lines: return FileText::FromWindowsForm(text);
    case TPropertyFormat::Choice:
        for (const char *choice : format.choices)
            if (text == QLatin1String(choice)) return text;
        return std::nullopt;
    }
    // Reached only for a format value outside the enum.
    return std::nullopt;
}
