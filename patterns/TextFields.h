#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// A text with fields, such as "Dear {Title} {Surname}," or an address block of several lines: each
// field is replaced by what it names when the text is shown.
//
// The fields, between braces:
//   {Column}          the current record's value of a data column
//   {Column:format}   the same, a date value written in a date format (FormatFieldDate)
//   {#}               the running number of the printed item
//   {@date}           the date of printing; {@date:format} in a date format
// "{{" and "}}" stand for the braces themselves; a brace that opens no field stays as it is.
class TTextFields {
public:
    struct TField {
        enum class Kind : uint8_t { Column, Number, Date };
        Kind kind = Kind::Column;
        // What stands between the braces, blanks at the ends taken off: a column's name, possibly
        // followed by ":" and a format.
        QString inner;
        // The field as the text writes it, braces included: what an unknown column shows.
        QString source;
        // For a date: the format after ":" (empty for the language's short form).
        QString format;
    };

    // What the fields show for one record and one printed item.
    struct TValues {
        // The current record's value of a column; nullopt when the data has no column of the name.
        std::function<std::optional<QString>(const QString &column)> column;
        // The running number of the item, as printed; empty function: the field shows as itself.
        std::function<QString()> number;
        // The date of printing, and the language its month and day names are in.
        QDate date;
        QLocale locale;
    };

    TTextFields() = default;
    explicit TTextFields(const QString &text);

    // Whether the text has at least one field.
    bool HasFields() const { return !fields_.empty(); }
    const std::vector<TField> &Fields() const { return fields_; }
    // The text with every field replaced. With `dropEmptyLines`, a line that has fields, all of
    // them empty, is left out (an address without a second line). A field naming a column that the
    // data does not have shows as written; `unknownColumns` gets each such name once.
    QString Expand(const TValues &values, bool dropEmptyLines, QStringList *unknownColumns = nullptr) const;

    // The field of a column as the text is to hold it: braces in the name are doubled.
    static QString ColumnField(const QString &column);
    static QString NumberField() { return QStringLiteral("{#}"); }
    static QString DateField(const QString &format = QString());
    // The columns a text's fields name, each once, in order of first use; a field whose name ends
    // in ":format" is listed by the whole name when `hasColumn` knows it, else by the part before.
    QStringList ColumnNames(const std::function<bool(const QString &)> &hasColumn) const;

private:
    // A piece of a line: literal text, or the index of a field.
    struct TPiece {
        QString text;
        int field = -1;
    };
    struct TLine {
        std::vector<TPiece> pieces;
        QString lineBreak;  // what ended the line in the text ("\r\n", "\n", "\r"; empty for the last)
        bool hasFields = false;
    };
    // The value a field shows; `empty` says it stands for nothing (an empty value, not an unknown
    // column that shows as written).
    QString FieldValue(const TField &field, const TValues &values, bool &empty, QStringList *unknown) const;

    std::vector<TLine> lines_;
    std::vector<TField> fields_;
};

// A date as a field writes it, in the language of `locale`: "" or "short" the language's short
// form, "long" its long form without the day of the week ("16 grudnia 2026", "December 16, 2026"),
// else a pattern of QLocale's date letters ("d MMMM yyyy", "dd.MM.yyyy"). Month names take the form
// the language uses after a day number ("16 декабря"), and the form of their own without one
// ("MMMM yyyy": "grudzień 2026").
QString FormatFieldDate(const QDate &date, const QString &format, const QLocale &locale);
// A column's value read as a date: ISO dates as the data layer gives them ("2026-12-16", with or
// without a time after "T"). Invalid for anything else.
QDate ParseFieldDate(const QString &value);
