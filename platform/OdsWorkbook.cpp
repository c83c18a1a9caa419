#include "platform/SheetDates.h"
#include "platform/SheetNumberFormat.h"
#include "platform/Workbook.h"
#include "platform/ZipXmlStream.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// An OpenDocument spreadsheet: a zip container whose content.xml holds every sheet, one table:table
// element each, in the workbook's order. Its rows and cells come run-length coded: a row or cell stands
// for number-rows-repeated / number-columns-repeated equal ones, and a sheet saved by a spreadsheet
// program ends in a million empty rows of sixteen thousand empty cells, which only move the position on.
//
// Elements and attributes are matched by their namespace and local name, so that a file may declare
// its namespaces with any prefixes, anywhere.

namespace DataFiles {

namespace {

// Names are compared as UTF-16, as the stream hands them out.
constexpr QStringView kOfficeNs = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr QStringView kTableNs = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr QStringView kTextNs = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr QStringView kStyleNs = u"urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr QStringView kManifestNs = u"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";

// Two names alike. Most names compared differ in length, which is told without a call.
bool Same(QStringView a, QStringView b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.size()) * 2) == 0;
}

// Whether the start tag just read is of the element `localName` in the namespace `ns`.
bool IsElement(const QXmlStreamReader &xml, QStringView ns, QStringView localName) {
    return Same(xml.name(), localName) && Same(xml.namespaceUri(), ns);
}

// An attribute of the start tag just read; the view lasts until the stream moves on (the stream keeps
// the attributes its copy shares).
QStringView AttributeValue(const QXmlStreamReader &xml, QStringView ns, QStringView localName) {
    const QXmlStreamAttributes attributes = xml.attributes();
    for (const QXmlStreamAttribute &attribute : attributes)
        if (Same(attribute.name(), localName) && Same(attribute.namespaceUri(), ns)) return attribute.value();
    return {};
}

// The next child element of the element the stream is in; false once that one ends. Each child is to
// be read to its end or skipped.
bool NextChild(TZipXmlStream &xml) {
    while (xml.ReadNext()) {
        const QXmlStreamReader::TokenType token = xml.Xml().tokenType();
        if (token == QXmlStreamReader::StartElement) return true;
        if (token == QXmlStreamReader::EndElement) return false;
    }
    return false;
}

// A count past any sheet's cells, where repeat counts and positions are cut so that adding them up
// cannot overflow; the sheet builder refuses a cell placed there.
constexpr qint64 kBeyondSheet = kMaxSheetRows * kMaxSheetColumns;

// A repeat count: 1 when missing or not a positive number.
qint64 RepeatCount(QStringView text) {
    if (text.isEmpty()) return 1;
    qint64 count = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return 1;
        count = std::min(count * 10 + (c.unicode() - u'0'), kBeyondSheet);
    }
    return std::max<qint64>(count, 1);
}

// `count` decimal digits at `at`, or -1.
int Digits(QStringView text, qsizetype at, qsizetype count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return -1;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return value;
}

// "2021-01-01" or "2021-01-01T10:30:00[.fraction]", a time zone after it ignored.
std::optional<QDateTime> DateValue(QStringView text) {
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || text[4] != u'-' || text[7] != u'-') return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid()) return std::nullopt;
    if (text.size() == 10 || text[10] != u'T') return QDateTime(date, QTime(0, 0), Qt::UTC);
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2);
    if (hour < 0 || minute < 0 || second < 0 || text[13] != u':' || text[16] != u':') return std::nullopt;
    int millisecond = 0;
    if (text.size() > 19 && text[19] == u'.') {
        for (qsizetype i = 20, scale = 100; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, scale /= 10)
            millisecond += (text[i].unicode() - u'0') * static_cast<int>(scale);
    }
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid()) return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

// A duration "PT12H30M15S" ("P1DT2H" with days; seconds may have a fraction) in milliseconds.
std::optional<qint64> DurationValue(QStringView text) {
    if (text.isEmpty() || text[0] != u'P') return std::nullopt;
    qint64 milliseconds = 0;
    bool inTime = false;
    qint64 number = -1;
    qint64 fraction = 0;
    qint64 scale = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (scale > 0) {
                if (scale >= 1000) continue;
                fraction = fraction * 10 + (c - u'0');
                scale *= 10;
                continue;
            }
            number = std::max<qint64>(number, 0) * 10 + (c - u'0');
            if (number > 1000000000) return std::nullopt;
            continue;
        }
        if (c == u'.' && inTime && number >= 0 && scale == 0) {
            scale = 1;
            continue;
        }
        if (c == u'T' && !inTime && number < 0) {
            inTime = true;
            continue;
        }
        if (number < 0) return std::nullopt;
        qint64 unit = 0;
        if (c == u'D' && !inTime)
            unit = 86400000;
        else if (c == u'H' && inTime)
            unit = 3600000;
        else if (c == u'M' && inTime)
            unit = 60000;
        else if (c == u'S' && inTime)
            unit = 1000;
        else
            return std::nullopt;
        milliseconds += number * unit;
        if (scale > 0) {
            if (c != u'S') return std::nullopt;
            while (scale < 1000) {
                fraction *= 10;
                scale *= 10;
            }
            milliseconds += fraction;
        }
        number = -1;
        fraction = 0;
        scale = 0;
    }
    if (number >= 0) return std::nullopt;
    return milliseconds;
}

// A time of day as the language shows it; a duration of a day or more keeps its hours ("36:10").
QString DurationText(qint64 milliseconds, const QLocale &locale) {
    if (milliseconds < 86400000) return SheetTimeText(QTime(0, 0).addMSecs(static_cast<int>(milliseconds)), locale);
    const qint64 seconds = milliseconds / 1000;
    QString text = QString::number(seconds / 3600) + QLatin1Char(':') +
                   QStringLiteral("%1").arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
    if (seconds % 60 != 0) text += QLatin1Char(':') + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return text;
}

// A cell's value repeated over the cells beside it, which the rows a repeated row stands for repeat.
struct TRepeatedCell {
    qint64 column;
    qint64 count;
    QString text;
};

// The builder that the cells of the sheet being read go to. Reading one sheet, a fault ends the
// reading; listing the sheets (which reads them all), a sheet that cannot be read keeps its fault for
// when it is opened, and the other sheets are read on.
class TSheetTarget {
public:
    TSheetTarget(TSheetBuilder &builder, const QString &fileName, std::exception_ptr *fault)
        : builder_(builder), fileName_(fileName), fault_(fault) {}

    // `count` cells of `text` in `row` from `column` on.
    void AddRun(qint64 row, qint64 column, qint64 count, QStringView text) {
        Guard([&] {
            // A run past the sheet's last column is the builder's to refuse, at that column.
            RefuseRepeatsPastLimit(count > 1 ? std::min(count, kMaxSheetColumns) : 0);
            for (qint64 i = 0; i < count; ++i) builder_.AddCell(row, column + i, text);
            cells_ += count;
        });
    }

    // The runs of repeated values of `row` once more in each of the `copies` rows below it.
    void RepeatRow(qint64 row, qint64 copies, const std::vector<TRepeatedCell> &runs) {
        Guard([&] {
            // Rows past the sheet's last are refused by the builder at the first of them.
            copies = std::min(copies, kMaxSheetRows);
            qint64 rowCells = 0;
            for (const TRepeatedCell &run : runs) rowCells += std::min(run.count, kMaxSheetColumns);
            RefuseRepeatsPastLimit(rowCells * copies);
            for (qint64 copy = 1; copy <= copies; ++copy)
                for (const TRepeatedCell &run : runs)
                    for (qint64 i = 0; i < run.count; ++i) builder_.AddCell(row + copy, run.column + i, run.text);
            cells_ += rowCells * copies;
        });
    }

private:
    // The builder refuses a sheet of more than kMaxSheetCells cells; a run of repeats that would make
    // more is refused before making any, as a few bytes of a hostile file may repeat a value over the
    // seventeen billion cells of a whole sheet.
    void RefuseRepeatsPastLimit(qint64 repeatedCells) const {
        if (cells_ + repeatedCells > kMaxSheetCells)
            throw FileError(fileName_, QStringLiteral("repeats its values into more cells than can be read as data"));
    }

    template <class Add> void Guard(const Add &add) {
        if (failed_) return;
        try {
            add();
        } catch (const EDataError &) {
            if (fault_ == nullptr) throw;
            *fault_ = std::current_exception();
            failed_ = true;
            // What the sheet had taken is of no use now.
            builder_ = TSheetBuilder(fileName_);
        }
    }

    TSheetBuilder &builder_;
    const QString &fileName_;
    std::exception_ptr *fault_;
    bool failed_ = false;
    // The cells added so far.
    qint64 cells_ = 0;
};

// How a cell's value is written (office:value-type).
enum class TValueType { Other, Float, Percentage, Currency, Date, Time, Boolean, String };

TValueType ValueType(QStringView text) {
    if (Same(text, u"float")) return TValueType::Float;
    if (Same(text, u"string")) return TValueType::String;
    if (Same(text, u"date")) return TValueType::Date;
    if (Same(text, u"percentage")) return TValueType::Percentage;
    if (Same(text, u"currency")) return TValueType::Currency;
    if (Same(text, u"time")) return TValueType::Time;
    if (Same(text, u"boolean")) return TValueType::Boolean;
    return TValueType::Other;
}

class TOdsReader : public TWorkbookReader {
public:
    TOdsReader(const QString &fileName, const OpenOptions &options) : package_(fileName), locale_(options.locale) {
        CheckContainer();
    }

    // Reads every sheet's cells on the way, the list and the sheet opened next (the first, as a rule)
    // being one pass over a part that may take seconds to read.
    std::vector<TSheetInfo> Sheets() const override {
        TZipXmlStream xml(package_, QStringLiteral("content.xml"));
        std::map<QString, bool> hiddenStyles;
        std::vector<TSheetInfo> sheets;
        std::vector<QString> styles;
        std::vector<std::optional<TKeptSheet>> kept;
        WalkSheets(xml, &hiddenStyles, [&] {
            sheets.push_back({AttributeValue(xml.Xml(), kTableNs, u"name").toString(), false});
            styles.push_back(AttributeValue(xml.Xml(), kTableNs, u"style-name").toString());
            TKeptSheet &sheet = kept.emplace_back(TKeptSheet{TSheetBuilder(package_.FileName()), {}}).value();
            TSheetTarget target(sheet.cells, package_.FileName(), &sheet.fault);
            ReadTable(xml, target);
            return true;
        });
        // A sheet's style is one of content.xml's own, or else one of styles.xml.
        const bool allFound = std::all_of(styles.begin(), styles.end(), [&](const QString &name) {
            return name.isEmpty() || hiddenStyles.count(name) > 0;
        });
        if (!allFound && package_.Contains(QStringLiteral("styles.xml"))) {
            TZipXmlStream stylesXml(package_, QStringLiteral("styles.xml"));
            if (!NextChild(stylesXml)) stylesXml.Fail(QStringLiteral("is empty"));
            while (NextChild(stylesXml)) {
                if (IsElement(stylesXml.Xml(), kOfficeNs, u"automatic-styles") ||
                    IsElement(stylesXml.Xml(), kOfficeNs, u"styles"))
                    ReadTableStyles(stylesXml, hiddenStyles);
                else
                    stylesXml.SkipElement();
            }
        }
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const auto found = hiddenStyles.find(styles[i]);
            sheets[i].hidden = found != hiddenStyles.end() && found->second;
        }
        kept_ = std::move(kept);
        return sheets;
    }

    // The cells read while listing the sheets are handed over the first time; a sheet opened again is
    // read again.
    void ReadSheet(int index, TSheetBuilder &sheet) const override {
        const auto at = static_cast<std::size_t>(index);
        if (at < kept_.size() && kept_[at].has_value()) {
            TKeptSheet kept = std::move(*kept_[at]);
            kept_[at].reset();
            if (kept.fault) std::rethrow_exception(kept.fault);
            sheet = std::move(kept.cells);
            return;
        }
        TZipXmlStream xml(package_, QStringLiteral("content.xml"));
        int sheetAt = 0;
        WalkSheets(xml, nullptr, [&] {
            if (sheetAt++ < index) {
                xml.SkipElement();
                return true;
            }
            TSheetTarget target(sheet, package_.FileName(), nullptr);
            ReadTable(xml, target);
            return false;
        });
    }

private:
    // A sheet's cells read while listing the sheets, or why it cannot be read.
    struct TKeptSheet {
        TSheetBuilder cells;
        std::exception_ptr fault;
    };

    void CheckContainer() const {
        const QString mimeType = QStringLiteral("mimetype");
        if (!package_.Contains(mimeType) ||
            package_.Read(mimeType, 256).trimmed() != "application/vnd.oasis.opendocument.spreadsheet")
            throw FileError(package_.FileName(), QStringLiteral("is not an OpenDocument spreadsheet"));
        const QString manifest = QStringLiteral("META-INF/manifest.xml");
        if (!package_.Contains(manifest)) return;
        TZipXmlStream xml(package_, manifest);
        while (xml.ReadNext()) {
            if (xml.Xml().isStartElement() && IsElement(xml.Xml(), kManifestNs, u"encryption-data"))
                throw FileError(package_.FileName(),
                                QStringLiteral("is protected with a password; save it without one"));
        }
    }

    // Calls `onSheet` at the start tag of each sheet of content.xml's body, in order, until it returns
    // false; it reads the sheet or skips it. With `hiddenStyles`, notes which table styles hide a sheet.
    static void WalkSheets(TZipXmlStream &xml, std::map<QString, bool> *hiddenStyles,
                           const std::function<bool()> &onSheet) {
        if (!NextChild(xml)) xml.Fail(QStringLiteral("is empty"));
        while (NextChild(xml)) {
            if (hiddenStyles != nullptr && IsElement(xml.Xml(), kOfficeNs, u"automatic-styles")) {
                ReadTableStyles(xml, *hiddenStyles);
                continue;
            }
            if (!IsElement(xml.Xml(), kOfficeNs, u"body")) {
                xml.SkipElement();
                continue;
            }
            while (NextChild(xml)) {
                if (!IsElement(xml.Xml(), kOfficeNs, u"spreadsheet")) {
                    xml.SkipElement();
                    continue;
                }
                while (NextChild(xml)) {
                    if (!IsElement(xml.Xml(), kTableNs, u"table")) {
                        xml.SkipElement();
                    } else if (!onSheet()) {
                        return;
                    }
                }
            }
        }
    }

    // The styles of a styles element (its start tag just read) that are of tables, and whether each
    // hides its sheet.
    static void ReadTableStyles(TZipXmlStream &xml, std::map<QString, bool> &hidden) {
        while (NextChild(xml)) {
            if (!IsElement(xml.Xml(), kStyleNs, u"style") ||
                !Same(AttributeValue(xml.Xml(), kStyleNs, u"family"), u"table")) {
                xml.SkipElement();
                continue;
            }
            bool &hides = hidden[AttributeValue(xml.Xml(), kStyleNs, u"name").toString()];
            while (NextChild(xml)) {
                if (IsElement(xml.Xml(), kStyleNs, u"table-properties"))
                    hides = Same(AttributeValue(xml.Xml(), kTableNs, u"display"), u"false");
                xml.SkipElement();
            }
        }
    }

    // The rows of a sheet (its start tag just read), header rows and groups of rows among them in
    // their places. Groups are followed by counting, not by calling deeper, so that no nesting in a
    // file can run the stack out.
    void ReadTable(TZipXmlStream &xml, TSheetTarget &sheet) const {
        qint64 row = 0;
        int openGroups = 0;
        for (;;) {
            if (!NextChild(xml)) {
                if (openGroups == 0) return;
                --openGroups;
                continue;
            }
            const QXmlStreamReader &reader = xml.Xml();
            if (!Same(reader.namespaceUri(), kTableNs)) {
                xml.SkipElement();
                continue;
            }
            const QStringView name = reader.name();
            if (Same(name, u"table-row"))
                ReadRow(xml, sheet, row);
            else if (Same(name, u"table-row-group") || Same(name, u"table-header-rows") || Same(name, u"table-rows"))
                ++openGroups;
            else
                xml.SkipElement();
        }
    }

    void ReadRow(TZipXmlStream &xml, TSheetTarget &sheet, qint64 &row) const {
        const qint64 repeats = RepeatCount(AttributeValue(xml.Xml(), kTableNs, u"number-rows-repeated"));
        repeatedCells_.clear();
        qint64 column = 0;
        while (NextChild(xml)) {
            const QXmlStreamReader &reader = xml.Xml();
            const QStringView name = reader.name();
            const bool covered = Same(name, u"covered-table-cell");
            if ((!covered && !Same(name, u"table-cell")) || !Same(reader.namespaceUri(), kTableNs)) {
                xml.SkipElement();
                continue;
            }
            qint64 count = 1;
            // A cell a merged one covers shows nothing, whatever it kept from before the merge.
            if (covered) {
                count = RepeatCount(AttributeValue(reader, kTableNs, u"number-columns-repeated"));
                xml.SkipElement();
            } else {
                count = ReadCell(xml);
                if (!cellText_.isEmpty()) {
                    sheet.AddRun(row, column, count, cellText_);
                    if (repeats > 1) repeatedCells_.push_back({column, count, cellText_});
                }
            }
            column = std::min(column + count, kBeyondSheet);
        }
        if (!repeatedCells_.empty()) sheet.RepeatRow(row, repeats - 1, repeatedCells_);
        row = std::min(row + repeats, kBeyondSheet);
    }

    // Reads the cell whose start tag was just read: its value as the spreadsheet shows it into
    // cellText_. Returns how many columns it stands for.
    qint64 ReadCell(TZipXmlStream &xml) const {
        cellText_.truncate(0);
        value_.truncate(0);
        qint64 count = 1;
        TValueType type = TValueType::Other;
        {
            // The attributes are gone through once; the copy is let go before the stream moves on,
            // so that the stream's own list is not copied as it changes.
            const QXmlStreamAttributes attributes = xml.Xml().attributes();
            QStringView value;
            QStringView dateValue;
            QStringView timeValue;
            QStringView booleanValue;
            QStringView stringValue;
            for (const QXmlStreamAttribute &attribute : attributes) {
                const QStringView ns = attribute.namespaceUri();
                const QStringView name = attribute.name();
                if (Same(ns, kTableNs)) {
                    if (Same(name, u"number-columns-repeated")) count = RepeatCount(attribute.value());
                } else if (Same(ns, kOfficeNs)) {
                    if (Same(name, u"value-type"))
                        type = ValueType(attribute.value());
                    else if (Same(name, u"value"))
                        value = attribute.value();
                    else if (Same(name, u"date-value"))
                        dateValue = attribute.value();
                    else if (Same(name, u"time-value"))
                        timeValue = attribute.value();
                    else if (Same(name, u"boolean-value"))
                        booleanValue = attribute.value();
                    else if (Same(name, u"string-value"))
                        stringValue = attribute.value();
                }
            }
            if (type == TValueType::Date) {
                if (const auto date = DateValue(dateValue)) cellText_ = SheetDateTimeText(*date, locale_);
            } else if (type == TValueType::Time) {
                if (const auto duration = DurationValue(timeValue)) cellText_ = DurationText(*duration, locale_);
            } else if (type == TValueType::Float || type == TValueType::Percentage || type == TValueType::Currency) {
                value_.append(value);
            } else if (type == TValueType::Boolean) {
                value_.append(booleanValue);
            } else if (type == TValueType::String) {
                value_.append(stringValue);
            }
        }
        if (!cellText_.isEmpty()) {
            xml.SkipElement();
            return count;
        }
        // A cell written without its shown text (by programs other than a spreadsheet's) shows its value.
        bool paragraphs = false;
        while (NextChild(xml)) {
            if (!IsElement(xml.Xml(), kTextNs, u"p")) {
                xml.SkipElement();
                continue;
            }
            if (paragraphs && cellText_.size() < kMaxCellText) cellText_.append(QLatin1Char('\n'));
            paragraphs = true;
            ReadParagraph(xml);
        }
        if (!paragraphs && !value_.isEmpty()) cellText_ = ValueText(type);
        return count;
    }

    QString ValueText(TValueType type) const {
        if (type == TValueType::String) return value_;
        if (type == TValueType::Boolean)
            return Same(value_, u"true") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        bool ok = false;
        const double number = value_.toDouble(&ok);
        if (!ok) return {};
        if (type == TValueType::Percentage) return GeneralNumberText(number * 100, locale_) + QLatin1Char('%');
        return GeneralNumberText(number, locale_);
    }

    // Appends a paragraph's text (its start tag just read) to cellText_: runs of white space shown as
    // one space and none at its start, as the format has it; text:s, text:tab and text:line-break stand
    // for the spaces, tabs and line breaks themselves; comments are left out. Spans, links and other
    // marks inside are followed by counting, not by calling deeper.
    void ReadParagraph(TZipXmlStream &xml) const {
        bool afterSpace = true;
        int depth = 1;
        const auto room = [this] { return kMaxCellText - cellText_.size(); };
        while (depth > 0 && xml.ReadNext()) {
            const QXmlStreamReader &reader = xml.Xml();
            switch (reader.tokenType()) {
            case QXmlStreamReader::EndElement: --depth; break;
            case QXmlStreamReader::Characters: AppendCollapsed(reader.text(), afterSpace); break;
            case QXmlStreamReader::StartElement: {
                const QStringView ns = reader.namespaceUri();
                const QStringView name = reader.name();
                if (Same(ns, kOfficeNs) && Same(name, u"annotation")) {
                    xml.SkipElement();
                    break;
                }
                if (!Same(ns, kTextNs) || (!Same(name, u"s") && !Same(name, u"tab") && !Same(name, u"line-break"))) {
                    // Their text is the paragraph's.
                    ++depth;
                    break;
                }
                if (Same(name, u"s")) {
                    const qint64 count = std::min<qint64>(RepeatCount(AttributeValue(reader, kTextNs, u"c")), room());
                    if (count > 0) cellText_.resize(cellText_.size() + count, QChar(u' '));
                } else if (room() > 0) {
                    cellText_.append(Same(name, u"tab") ? QChar(u'\t') : QChar(u'\n'));
                }
                afterSpace = false;
                xml.SkipElement();
                break;
            }
            default: break;
            }
        }
    }

    // Appends `text` to cellText_ with each run of white space as one space, none after a space
    // (`afterSpace`), up to kMaxCellText characters. The characters between spaces go in one piece.
    void AppendCollapsed(QStringView text, bool &afterSpace) const {
        const auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
        for (qsizetype at = 0; at < text.size() && cellText_.size() < kMaxCellText;) {
            if (isSpace(text[at])) {
                if (!afterSpace) cellText_.append(QChar(u' '));
                afterSpace = true;
                ++at;
                continue;
            }
            qsizetype end = at + 1;
            while (end < text.size() && !isSpace(text[end])) ++end;
            cellText_.append(text.mid(at, std::min(end - at, kMaxCellText - cellText_.size())));
            afterSpace = false;
            at = end;
        }
    }

    TZipPackage package_;
    QLocale locale_;
    // The sheets read while listing them, until each is handed over.
    mutable std::vector<std::optional<TKeptSheet>> kept_;
    // Buffers kept from cell to cell.
    mutable QString cellText_;
    mutable QString value_;
    mutable std::vector<TRepeatedCell> repeatedCells_;
};

}  // namespace

std::unique_ptr<TWorkbookReader> OpenOdsReader(const QString &fileName, const OpenOptions &options) {
    return std::make_unique<TOdsReader>(fileName, options);
}

}  // namespace DataFiles
