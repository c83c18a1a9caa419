#include "patterns/ElementProperties.h"

#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "platform/IniFile.h"

void WriteElementProperties(TIniFile &file, const QString &section, const TElement &element) {
    for (const TElementProperty &row : element.Properties()) {
        const QString &key = *row.key;
        switch (row.format) {
        case TPropertyFormat::Number: file.WriteFloat(section, key, row.number(element)); break;
        case TPropertyFormat::Integer:
            file.WriteInteger(section, key, static_cast<int32_t>(row.number(element)));
            break;
        case TPropertyFormat::Colour:
            file.WriteInteger(section, key, static_cast<int32_t>(static_cast<uint32_t>(row.number(element))));
            break;
        case TPropertyFormat::Bool: file.WriteBool(section, key, row.number(element) != 0); break;
        case TPropertyFormat::Text: file.WriteString(section, key, row.text(element)); break;
        case TPropertyFormat::Lines: file.WriteString(section, key, TPattern::EscapeNewLines(row.text(element))); break;
        case TPropertyFormat::Choice: {
            const auto value = static_cast<size_t>(row.number(element));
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
        case TPropertyFormat::Number: row.setNumber(element, file.ReadFloat(section, key, row.fallback)); break;
        case TPropertyFormat::Integer:
            row.setNumber(element, file.ReadInteger(section, key, static_cast<int32_t>(row.fallback)));
            break;
        case TPropertyFormat::Colour: {
            const int32_t fallback = static_cast<int32_t>(static_cast<uint32_t>(row.fallback));
            row.setNumber(element, static_cast<uint32_t>(file.ReadInteger(section, key, fallback)));
            break;
        }
        case TPropertyFormat::Bool: row.setNumber(element, file.ReadBool(section, key, row.fallback != 0)); break;
        case TPropertyFormat::Text: row.setText(element, file.ReadString(section, key, QString())); break;
        case TPropertyFormat::Lines:
            row.setText(element, TPattern::UnescapeNewLines(file.ReadString(section, key, QString())));
            break;
        case TPropertyFormat::Choice: {
            const QString fallback = QLatin1String(row.choices[static_cast<size_t>(row.fallback)]);
            const QString name = file.ReadString(section, key, fallback);
            for (size_t i = 0; i < row.choices.size(); ++i)
                if (name == QLatin1String(row.choices[i])) row.setNumber(element, static_cast<double>(i));
            break;
        }
        }
    }
}
