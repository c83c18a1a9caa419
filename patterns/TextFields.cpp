/*
 * Parses a text once into lines of pieces, each a run of literal characters or the index of a
 * field, and keeps each line's own break. It then expands the text for a record by asking TValues
 * for each field's value. The parse never fails: braces that open no field stay as literal
 * characters. Expand goes through FieldValue for each field and may drop lines whose fields are
 * all empty. The date helpers turn ISO column values into dates and write dates in a language's
 * forms.
 */
#include "patterns/TextFields.h"

#include <QRegularExpression>

namespace {

constexpr QChar kOpen = QLatin1Char('{');
constexpr QChar kClose = QLatin1Char('}');

// The parser treats "\r\n" as one break.
bool IsLineBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// "#" is the number, and "@date" alone or followed by ":" is a date, case ignored, with the format
// after the colon trimmed: "@Date: dd.MM.yyyy" gives "dd.MM.yyyy". "@dated" is a column, since the
// character after the prefix is not ":".
TTextFields::TField ParseField(const QString &inner, const QString &source) {
    TTextFields::TField field;
    field.inner = inner;
    field.source = source;
    if (inner == QLatin1String("#")) {
        field.kind = TTextFields::TField::Kind::Number;
        return field;
    }
    static const QString date = QStringLiteral("@date");
    if (inner.compare(date, Qt::CaseInsensitive) == 0 ||
        (inner.startsWith(date, Qt::CaseInsensitive) && inner.at(date.size()) == QLatin1Char(':'))) {
        field.kind = TTextFields::TField::Kind::Date;
        field.format = inner.mid(date.size() + 1).trimmed();
    }
    return field;
}

}  // namespace

TTextFields::TTextFields(const QString &text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    TLine line;
    QString literal;
    // Adjacent literal characters gather in one piece; with nothing to flush, no piece is added.
    const auto flushLiteral = [&] {
        if (literal.isEmpty()) return;
        line.pieces.push_back({literal, -1});
        literal.clear();
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (IsLineBreak(c)) {
            flushLiteral();
            const bool crlf = c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n');
            line.lineBreak = text.mid(i, crlf ? 2 : 1);
            lines_.push_back(std::move(line));
            line = TLine();
            i += crlf ? 2 : 1;
            continue;
        }
        // Outside a field a doubled brace is one literal brace, so "{{x}}" shows "{x}".
        if ((c == kOpen || c == kClose) && i + 1 < n && text.at(i + 1) == c) {
            literal += c;
            i += 2;
            continue;
        }
        if (c == kOpen) {
            // A field runs to the first single closing brace on its line, with no single opening one
            // before it; doubled braces inside it belong to the column's name.
            QString name;
            // For "{Name} x" with i at the brace, the scan stops at the closing brace with end at
            // 5, and source is text.mid(i, 6), "{Name}".
            qsizetype end = i + 1;
            bool closed = false;
            while (end < n && !IsLineBreak(text.at(end))) {
                const QChar d = text.at(end);
                if ((d == kOpen || d == kClose) && end + 1 < n && text.at(end + 1) == d) {
                    name += d;
                    end += 2;
                    continue;
                }
                // In "{a{b}" the first brace opens nothing and stays literal; the scan goes on
                // from "a", and "{b}" becomes the field.
                if (d == kOpen) break;
                if (d == kClose) {
                    closed = true;
                    break;
                }
                name += d;
                ++end;
            }
            // An unclosed brace or one holding only blanks ("{ }") gives no field. The brace alone
            // becomes literal, and the characters after it are scanned again.
            const QString inner = closed ? name.trimmed() : QString();
            if (!inner.isEmpty()) {
                flushLiteral();
                fields_.push_back(ParseField(inner, text.mid(i, end - i + 1)));
                line.pieces.push_back({QString(), static_cast<int>(fields_.size() - 1)});
                line.hasFields = true;
                i = end + 1;
                continue;
            }
        }
        literal += c;
        ++i;
    }
    flushLiteral();
    // The last line is pushed even when empty, with no break, so an empty text has one empty line.
    lines_.push_back(std::move(line));
}

QString TTextFields::FieldValue(const TField &field, const TValues &values, bool &empty, QStringList *unknown) const {
    empty = false;
    switch (field.kind) {
    case TField::Kind::Number: {
        // Without a number function the field shows as written, "{#}".
        if (!values.number) return field.source;
        QString number = values.number();
        empty = number.isEmpty();
        return number;
    }
    case TField::Kind::Date: {
        if (!values.date.isValid()) return field.source;
        return FormatFieldDate(values.date, field.format, values.locale);
    }
    case TField::Kind::Column: break;
    }
    // The whole inner text is tried as a column first, so a column whose name holds a colon wins
    // over the name:format reading.
    std::optional<QString> value = values.column ? values.column(field.inner) : std::nullopt;
    QString format;
    const qsizetype colon = field.inner.lastIndexOf(QLatin1Char(':'));
    // colon > 0 keeps a field starting with ":" from splitting into an empty name.
    if (!value && colon > 0 && values.column) {
        // "{Born:d MMMM yyyy}": a date column in a format of its own.
        value = values.column(field.inner.left(colon).trimmed());
        format = field.inner.mid(colon + 1).trimmed();
    }
    if (!value) {
        if (unknown) {
            const QString name = colon > 0 ? field.inner.left(colon).trimmed() : field.inner;
            if (!unknown->contains(name)) unknown->append(name);
        }
        return field.source;
    }
    // Emptiness is judged on the raw value, before any format.
    empty = value->isEmpty();
    if (!format.isEmpty()) {
        // A format applies only to a value ParseFieldDate reads; "{Born:d MMMM yyyy}" with a value
        // that is not an ISO date shows the value unchanged.
        const QDate date = ParseFieldDate(*value);
        if (date.isValid()) return FormatFieldDate(date, format, values.locale);
    }
    return *value;
}

QString TTextFields::Expand(const TValues &values, bool dropEmptyLines, QStringList *unknownColumns) const {
    QString out;
    QString pendingBreak;
    bool first = true;
    for (const TLine &line : lines_) {
        QString shown;
        bool allEmpty = true;
        for (const TPiece &piece : line.pieces) {
            if (piece.field < 0) {
                shown += piece.text;
                continue;
            }
            bool empty = false;
            shown += FieldValue(fields_[static_cast<size_t>(piece.field)], values, empty, unknownColumns);
            allEmpty = allEmpty && empty;
        }
        // A dropped line takes no break with it, because only the break of the last kept line goes
        // before the next kept one. Lines "A", "{Line2}", "B" with Line2 empty give "A", a break,
        // then "B".
        if (dropEmptyLines && line.hasFields && allEmpty) continue;
        if (!first) out += pendingBreak;
        out += shown;
        pendingBreak = line.lineBreak.isEmpty() ? QStringLiteral("\r\n") : line.lineBreak;
        first = false;
    }
    return out;
}

// "a{b}" becomes "{a{{b}}}", which the parser reads back as the column "a{b}".
QString TTextFields::ColumnField(const QString &column) {
    QString name = column;
    name.replace(kOpen, QStringLiteral("{{")).replace(kClose, QStringLiteral("}}"));
    return kOpen + name + kClose;
}

QString TTextFields::DateField(const QString &format) {
    return format.isEmpty() ? QStringLiteral("{@date}") : QStringLiteral("{@date:%1}").arg(format);
}

// Number and date fields are skipped. Trying the whole name before cutting at the last colon
// matches the order FieldValue uses.
QStringList TTextFields::ColumnNames(const std::function<bool(const QString &)> &hasColumn) const {
    QStringList names;
    for (const TField &field : fields_) {
        if (field.kind != TField::Kind::Column) continue;
        QString name = field.inner;
        const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
        if (colon > 0 && !(hasColumn && hasColumn(name))) name = name.left(colon).trimmed();
        if (!names.contains(name)) names.append(name);
    }
    return names;
}

// The first ten characters must be the ISO date, and anything after them must start with "T"; a
// value with a blank before its time is invalid.
QDate ParseFieldDate(const QString &value) {
    const QString day = value.left(10);
    if (day.size() != 10 || (value.size() > 10 && value.at(10) != QLatin1Char('T'))) return {};
    return QDate::fromString(day, Qt::ISODate);
}

QString FormatFieldDate(const QDate &date, const QString &format, const QLocale &locale) {
    if (format.isEmpty() || format.compare(QLatin1String("short"), Qt::CaseInsensitive) == 0)
        return locale.toString(date, QLocale::ShortFormat);
    QString pattern = format;
    if (format.compare(QLatin1String("long"), Qt::CaseInsensitive) == 0) {
        // The language's long form names the day of the week, which a certificate's date does not.
        static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*"));
        // Removes "dddd" with a following comma or dot and blanks: "dddd, MMMM d, yyyy" becomes
        // "MMMM d, yyyy".
        pattern = locale.dateFormat(QLocale::LongFormat).remove(weekday).trimmed();
    }
    // Without a day number a month stands alone, in the nominative of languages that inflect it.
    static const QRegularExpression dayNumber(QStringLiteral("(^|[^d'])d{1,2}($|[^d])"));
    static const QRegularExpression longMonth(QStringLiteral("M{4}"));
    // The standalone name goes in quoted so that QLocale writes it literally, and quotes inside
    // the name are doubled for the same reason. "MMMM yyyy" becomes the quoted name followed by
    // the year.
    if (!pattern.contains(dayNumber) && pattern.contains(longMonth)) {
        QString month = locale.standaloneMonthName(date.month(), QLocale::LongFormat);
        month.replace(QLatin1Char('\''), QStringLiteral("''"));
        pattern.replace(longMonth, QLatin1Char('\'') + month + QLatin1Char('\''));
    }
    return locale.toString(date, pattern);
}
