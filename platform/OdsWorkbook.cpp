#include "platform/SheetDates.h"
#include "platform/SheetNumberFormat.h"
#include "platform/Workbook.h"
#include "platform/ZipXmlScanner.h"
#include "platform/ZipXmlStream.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// An OpenDocument spreadsheet: a zip container whose content.xml holds every sheet, one table:table
// element each, in the workbook's order. Its rows and cells come run-length coded: a row or cell stands
// for number-rows-repeated / number-columns-repeated equal ones, and a sheet saved by a spreadsheet
// program ends in a million empty rows of sixteen thousand empty cells, which only move the position on.

namespace DataFiles {

namespace {

using Token = TZipXmlScanner::Token;

constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kStyleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";

// The qualified names the reader looks for, with the prefixes the part's root element declares.
struct TOdsNames {
    explicit TOdsNames(const TZipXmlScanner &xml)
        : body(xml.Prefixed(kOfficeNs, "body")),
          spreadsheet(xml.Prefixed(kOfficeNs, "spreadsheet")),
          automaticStyles(xml.Prefixed(kOfficeNs, "automatic-styles")),
          commonStyles(xml.Prefixed(kOfficeNs, "styles")),
          annotation(xml.Prefixed(kOfficeNs, "annotation")),
          valueType(xml.Prefixed(kOfficeNs, "value-type")),
          value(xml.Prefixed(kOfficeNs, "value")),
          dateValue(xml.Prefixed(kOfficeNs, "date-value")),
          timeValue(xml.Prefixed(kOfficeNs, "time-value")),
          booleanValue(xml.Prefixed(kOfficeNs, "boolean-value")),
          stringValue(xml.Prefixed(kOfficeNs, "string-value")),
          table(xml.Prefixed(kTableNs, "table")),
          tableName(xml.Prefixed(kTableNs, "name")),
          tableStyle(xml.Prefixed(kTableNs, "style-name")),
          display(xml.Prefixed(kTableNs, "display")),
          row(xml.Prefixed(kTableNs, "table-row")),
          rowsRepeated(xml.Prefixed(kTableNs, "number-rows-repeated")),
          headerRows(xml.Prefixed(kTableNs, "table-header-rows")),
          rowGroup(xml.Prefixed(kTableNs, "table-row-group")),
          rows(xml.Prefixed(kTableNs, "table-rows")),
          cell(xml.Prefixed(kTableNs, "table-cell")),
          coveredCell(xml.Prefixed(kTableNs, "covered-table-cell")),
          columnsRepeated(xml.Prefixed(kTableNs, "number-columns-repeated")),
          style(xml.Prefixed(kStyleNs, "style")),
          styleName(xml.Prefixed(kStyleNs, "name")),
          family(xml.Prefixed(kStyleNs, "family")),
          tableProperties(xml.Prefixed(kStyleNs, "table-properties")),
          paragraph(xml.Prefixed(kTextNs, "p")),
          spaces(xml.Prefixed(kTextNs, "s")),
          spaceCount(xml.Prefixed(kTextNs, "c")),
          tab(xml.Prefixed(kTextNs, "tab")),
          lineBreak(xml.Prefixed(kTextNs, "line-break")) {}

    std::string body, spreadsheet, automaticStyles, commonStyles, annotation;
    std::string valueType, value, dateValue, timeValue, booleanValue, stringValue;
    std::string table, tableName, tableStyle, display;
    std::string row, rowsRepeated, headerRows, rowGroup, rows, cell, coveredCell, columnsRepeated;
    std::string style, styleName, family, tableProperties;
    std::string paragraph, spaces, spaceCount, tab, lineBreak;
};

// The next child element of the element the scanner is in at `depth`; false once that one ends. Each
// child is to be read to its end or skipped.
bool NextChild(TZipXmlScanner &xml, std::size_t depth) {
    for (;;) {
        switch (xml.Next()) {
        case Token::StartElement: return true;
        case Token::EndElement:
            if (xml.Depth() < depth) return false;
            break;
        case Token::Text: break;
        case Token::End: return false;
        }
    }
}

// The cells a sheet's repeats may make beyond the ones its file writes. A spreadsheet program writes
// equal neighbours as one repeated cell, and a value filled down a whole column is common: 32 columns
// of a full sheet's rows is far more than anyone prints (some 270 MB of cells), while a few bytes
// repeating one value over every cell of a sheet would make 17 billion (the builder bounds the rows
// and the columns, not their product).
constexpr qint64 kMaxRepeatedCells = kMaxSheetRows * 32;

// A repeat count: 1 when missing or not a positive number. Counts past any sheet's cells are cut
// there, so that adding them up cannot overflow.
qint64 RepeatCount(std::string_view text) {
    if (text.empty()) return 1;
    qint64 count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 1;
        count = std::min(count * 10 + (c - '0'), kMaxSheetRows * kMaxSheetColumns);
    }
    return std::max<qint64>(count, 1);
}

// `count` decimal digits at `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "2021-01-01" or "2021-01-01T10:30:00[.fraction]", a time zone after it ignored.
std::optional<QDateTime> DateValue(std::string_view text) {
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid()) return std::nullopt;
    if (text.size() == 10 || text[10] != 'T') return QDateTime(date, QTime(0, 0), Qt::UTC);
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2);
    if (hour < 0 || minute < 0 || second < 0 || text[13] != ':' || text[16] != ':') return std::nullopt;
    int millisecond = 0;
    if (text.size() > 19 && text[19] == '.') {
        for (std::size_t i = 20, scale = 100; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            millisecond += (text[i] - '0') * static_cast<int>(scale);
    }
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid()) return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

// A duration "PT12H30M15S" ("P1DT2H" with days; seconds may have a fraction) in milliseconds.
std::optional<qint64> DurationValue(std::string_view text) {
    if (text.empty() || text[0] != 'P') return std::nullopt;
    qint64 milliseconds = 0;
    bool inTime = false;
    qint64 number = -1;
    qint64 fraction = 0;
    qint64 scale = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (scale > 0) {
                if (scale >= 1000) continue;
                fraction = fraction * 10 + (c - '0');
                scale *= 10;
                continue;
            }
            number = std::max<qint64>(number, 0) * 10 + (c - '0');
            if (number > 1000000000) return std::nullopt;
            continue;
        }
        if (c == '.' && inTime && number >= 0 && scale == 0) {
            scale = 1;
            continue;
        }
        if (c == 'T' && !inTime && number < 0) {
            inTime = true;
            continue;
        }
        if (number < 0) return std::nullopt;
        qint64 unit = 0;
        if (c == 'D' && !inTime)
            unit = 86400000;
        else if (c == 'H' && inTime)
            unit = 3600000;
        else if (c == 'M' && inTime)
            unit = 60000;
        else if (c == 'S' && inTime)
            unit = 1000;
        else
            return std::nullopt;
        milliseconds += number * unit;
        if (scale > 0) {
            if (c != 'S') return std::nullopt;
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

class TOdsReader : public TWorkbookReader {
public:
    TOdsReader(const QString &fileName, const OpenOptions &options) : package_(fileName), locale_(options.locale) {
        CheckContainer();
    }

    std::vector<TSheetInfo> Sheets() const override {
        TZipXmlScanner xml(package_, QStringLiteral("content.xml"));
        const TOdsNames names = OpenRoot(xml);
        std::map<QString, bool> hiddenStyles;
        std::vector<TSheetInfo> sheets;
        std::vector<QString> styles;
        WalkSheets(xml, names, &hiddenStyles, [&] {
            sheets.push_back({xml.AttributeText(names.tableName), false});
            styles.push_back(xml.AttributeText(names.tableStyle));
            xml.SkipElement();
            return true;
        });
        // A sheet's style is one of content.xml's own, or else one of styles.xml.
        const bool allFound = std::all_of(styles.begin(), styles.end(), [&](const QString &name) {
            return name.isEmpty() || hiddenStyles.count(name) > 0;
        });
        if (!allFound && package_.Contains(QStringLiteral("styles.xml"))) {
            TZipXmlScanner stylesXml(package_, QStringLiteral("styles.xml"));
            const TOdsNames styleNames = OpenRoot(stylesXml);
            while (NextChild(stylesXml, 1)) {
                const std::string_view name = stylesXml.Name();
                if (name == styleNames.automaticStyles || name == styleNames.commonStyles)
                    ReadTableStyles(stylesXml, styleNames, hiddenStyles);
                else
                    stylesXml.SkipElement();
            }
        }
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const auto found = hiddenStyles.find(styles[i]);
            sheets[i].hidden = found != hiddenStyles.end() && found->second;
        }
        return sheets;
    }

    void ReadSheet(int index, TSheetBuilder &sheet) const override {
        TZipXmlScanner xml(package_, QStringLiteral("content.xml"));
        const TOdsNames names = OpenRoot(xml);
        int at = 0;
        WalkSheets(xml, names, nullptr, [&] {
            if (at++ < index) {
                xml.SkipElement();
                return true;
            }
            qint64 row = 0;
            repeatBudget_ = kMaxRepeatedCells;
            ReadRows(xml, names, sheet, row);
            return false;
        });
    }

private:
    void CheckContainer() const {
        const QString mimeType = QStringLiteral("mimetype");
        if (!package_.Contains(mimeType) ||
            package_.Read(mimeType, 256).trimmed() != "application/vnd.oasis.opendocument.spreadsheet")
            throw FileError(package_.FileName(), QStringLiteral("is not an OpenDocument spreadsheet"));
        const QString manifest = QStringLiteral("META-INF/manifest.xml");
        if (!package_.Contains(manifest)) return;
        TZipXmlStream xml(package_, manifest);
        while (xml.ReadNext()) {
            if (xml.Xml().isStartElement() && xml.Xml().name() == QLatin1String("encryption-data"))
                throw FileError(package_.FileName(),
                                QStringLiteral("is protected with a password; save it without one"));
        }
    }

    // Reads the root element's start tag, whose namespace declarations name what the part holds.
    static TOdsNames OpenRoot(TZipXmlScanner &xml) {
        if (!NextChild(xml, 0)) xml.Fail(QStringLiteral("is empty"));
        return TOdsNames(xml);
    }

    // Calls `onSheet` at the start tag of each sheet of the body, in order, until it returns false;
    // it reads the sheet or skips it. With `hiddenStyles`, notes which table styles hide a sheet.
    static void WalkSheets(TZipXmlScanner &xml, const TOdsNames &names, std::map<QString, bool> *hiddenStyles,
                           const std::function<bool()> &onSheet) {
        while (NextChild(xml, 1)) {
            const std::string_view part = xml.Name();
            if (hiddenStyles != nullptr && part == names.automaticStyles) {
                ReadTableStyles(xml, names, *hiddenStyles);
                continue;
            }
            if (part != names.body) {
                xml.SkipElement();
                continue;
            }
            while (NextChild(xml, 2)) {
                if (xml.Name() != names.spreadsheet) {
                    xml.SkipElement();
                    continue;
                }
                while (NextChild(xml, 3)) {
                    if (xml.Name() != names.table) {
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
    static void ReadTableStyles(TZipXmlScanner &xml, const TOdsNames &names, std::map<QString, bool> &hidden) {
        const std::size_t depth = xml.Depth();
        while (NextChild(xml, depth)) {
            if (xml.Name() != names.style || xml.Attribute(names.family) != "table") {
                xml.SkipElement();
                continue;
            }
            bool &hides = hidden[xml.AttributeText(names.styleName)];
            while (NextChild(xml, depth + 1)) {
                if (xml.Name() == names.tableProperties) hides = xml.Attribute(names.display) == "false";
                xml.SkipElement();
            }
        }
    }

    // The rows of a sheet or of a group of rows in it (its start tag just read), from `row` on.
    void ReadRows(TZipXmlScanner &xml, const TOdsNames &names, TSheetBuilder &sheet, qint64 &row) const {
        const std::size_t depth = xml.Depth();
        while (NextChild(xml, depth)) {
            const std::string_view name = xml.Name();
            if (name == names.row)
                ReadRow(xml, names, sheet, row);
            else if (name == names.headerRows || name == names.rowGroup || name == names.rows)
                ReadRows(xml, names, sheet, row);
            else
                xml.SkipElement();
        }
    }

    struct TRepeatedCell {
        qint64 column;
        qint64 count;
        QString text;
    };

    void ReadRow(TZipXmlScanner &xml, const TOdsNames &names, TSheetBuilder &sheet, qint64 &row) const {
        const qint64 repeats = RepeatCount(xml.Attribute(names.rowsRepeated));
        const std::size_t depth = xml.Depth();
        repeatedCells_.clear();
        qint64 column = 0;
        while (NextChild(xml, depth)) {
            const std::string_view name = xml.Name();
            if (name != names.cell && name != names.coveredCell) {
                xml.SkipElement();
                continue;
            }
            const qint64 count = RepeatCount(xml.Attribute(names.columnsRepeated));
            // A cell a merged one covers shows nothing, whatever it kept from before the merge.
            if (name == names.coveredCell) {
                xml.SkipElement();
                column += count;
                continue;
            }
            ReadCell(xml, names);
            if (!cellText_.isEmpty()) {
                // The builder refuses a place past the sheet's last column, which ends a run gone wild.
                SpendRepeats(std::min(count, kMaxSheetColumns) - 1);
                for (qint64 i = 0; i < count; ++i) sheet.AddCell(row, column + i, cellText_);
                if (repeats > 1) repeatedCells_.push_back({column, count, cellText_});
            }
            column += count;
        }
        if (repeatedCells_.empty()) {
            row += repeats;
            return;
        }
        qint64 rowCells = 0;
        for (const TRepeatedCell &cell : repeatedCells_) rowCells += std::min(cell.count, kMaxSheetColumns);
        SpendRepeats(rowCells * std::min(repeats - 1, kMaxSheetRows));
        for (qint64 copy = 1; copy < repeats; ++copy)
            for (const TRepeatedCell &cell : repeatedCells_)
                for (qint64 i = 0; i < cell.count; ++i) sheet.AddCell(row + copy, cell.column + i, cell.text);
        row += repeats;
    }

    void SpendRepeats(qint64 cells) const {
        repeatBudget_ -= cells;
        if (repeatBudget_ < 0)
            throw FileError(package_.FileName(),
                            QStringLiteral("repeats its values into more cells than can be read as data"));
    }

    // The value of the cell whose start tag was just read, as the spreadsheet shows it, into cellText_.
    void ReadCell(TZipXmlScanner &xml, const TOdsNames &names) const {
        cellText_.resize(0);
        const std::string_view type = xml.Attribute(names.valueType);
        if (type == "date") {
            if (const auto date = DateValue(xml.Attribute(names.dateValue))) {
                cellText_ = SheetDateTimeText(*date, locale_);
                xml.SkipElement();
                return;
            }
        } else if (type == "time") {
            if (const auto duration = DurationValue(xml.Attribute(names.timeValue))) {
                cellText_ = DurationText(*duration, locale_);
                xml.SkipElement();
                return;
            }
        }
        // A cell written without its shown text (by programs other than a spreadsheet's) shows its value.
        value_.clear();
        if (type == "float" || type == "percentage" || type == "currency")
            value_.assign(xml.Attribute(names.value));
        else if (type == "boolean")
            value_.assign(xml.Attribute(names.booleanValue));
        else if (type == "string")
            value_ = xml.AttributeText(names.stringValue).toStdString();
        const std::size_t depth = xml.Depth();
        bool paragraphs = false;
        while (NextChild(xml, depth)) {
            if (xml.Name() != names.paragraph) {
                xml.SkipElement();
                continue;
            }
            if (paragraphs && cellText_.size() < kMaxCellText) cellText_.append(QLatin1Char('\n'));
            paragraphs = true;
            ReadParagraph(xml, names);
        }
        if (!paragraphs && !value_.empty()) cellText_ = ValueText(type);
    }

    QString ValueText(std::string_view type) const {
        if (type == "string") return QString::fromStdString(value_);
        if (type == "boolean") return value_ == "true" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        bool ok = false;
        const double number = QByteArray::fromRawData(value_.data(), static_cast<qsizetype>(value_.size()))
                                  .toDouble(&ok);
        if (!ok) return {};
        if (type == "percentage") return GeneralNumberText(number * 100, locale_) + QLatin1Char('%');
        return GeneralNumberText(number, locale_);
    }

    // Appends a paragraph's text (its start tag just read) to cellText_: runs of white space shown as
    // one space and none at its start, as the format has it; text:s, text:tab and text:line-break stand
    // for the spaces, tabs and line breaks themselves; comments are left out.
    void ReadParagraph(TZipXmlScanner &xml, const TOdsNames &names) const {
        const std::size_t depth = xml.Depth();
        bool afterSpace = true;
        const auto room = [this] { return kMaxCellText - cellText_.size(); };
        for (;;) {
            const Token token = xml.Next();
            if (token == Token::End || (token == Token::EndElement && xml.Depth() < depth)) return;
            if (token == Token::Text) {
                piece_.resize(0);
                xml.AppendText(piece_);
                for (const QChar c : std::as_const(piece_)) {
                    if (room() <= 0) break;
                    const bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
                    if (space && afterSpace) continue;
                    cellText_.append(space ? QChar(u' ') : c);
                    afterSpace = space;
                }
                continue;
            }
            if (token != Token::StartElement) continue;
            const std::string_view name = xml.Name();
            if (name == names.annotation) {
                xml.SkipElement();
                continue;
            }
            if (name == names.spaces) {
                const qint64 count = std::min<qint64>(RepeatCount(xml.Attribute(names.spaceCount)), room());
                if (count > 0) cellText_.append(QString(count, QChar(u' ')));
            } else if (name == names.tab || name == names.lineBreak) {
                if (room() > 0) cellText_.append(name == names.tab ? QChar(u'\t') : QChar(u'\n'));
            } else {
                // Spans, links and other marks inside a paragraph: their text is the paragraph's.
                continue;
            }
            afterSpace = false;
            xml.SkipElement();
        }
    }

    TZipPackage package_;
    QLocale locale_;
    // Buffers kept from cell to cell.
    mutable QString cellText_;
    mutable QString piece_;
    mutable std::string value_;
    mutable std::vector<TRepeatedCell> repeatedCells_;
    // How many more cells repeats may make in the sheet being read.
    mutable qint64 repeatBudget_ = 0;
};

}  // namespace

std::unique_ptr<TWorkbookReader> OpenOdsReader(const QString &fileName, const OpenOptions &options) {
    return std::make_unique<TOdsReader>(fileName, options);
}

}  // namespace DataFiles
