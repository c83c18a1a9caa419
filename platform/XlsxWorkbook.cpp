#include "platform/SheetNumberFormat.h"
#include "platform/Workbook.h"
#include "platform/ZipXmlStream.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

// An .xlsx (.xlsm) workbook is a zip container of XML parts found through relationship parts:
// _rels/.rels names the workbook part, whose own relationships name its sheets, shared strings and
// styles. Opening reads the small parts (the sheet list, the number formats); a sheet is one
// streaming pass over its part, with the workbook's shared strings read for it and dropped after.
// Every loop walks the XML tokens flatly, keeping the depth of the elements it is inside, so that
// nesting costs no stack and element names are matched by their local names whatever their prefix.

namespace DataFiles {

namespace {

// No workbook part nests its elements this deep; a part that does is damaged or hostile.
constexpr int kMaxElementDepth = 256;

const QByteArray kCompoundFileSignature = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");

// The next token of a part, counting the depth of the elements the stream is in.
bool NextToken(TZipXmlStream &stream, int &depth) {
    if (!stream.ReadNext()) return false;
    if (stream.Xml().isStartElement() && ++depth > kMaxElementDepth)
        stream.Fail(QStringLiteral("nests its elements deeper than any workbook does (a damaged or hostile file)"));
    return true;
}

// The large parts (a sheet, the shared strings) are read without namespace processing, which costs a
// sixth of the reading: names are local names all the same, and the namespace declarations that then
// show among an element's attributes are left out here.
void WithoutNamespaces(TZipXmlStream &stream) { stream.Xml().setNamespaceProcessing(false); }

bool IsNamespaceDeclaration(const QXmlStreamAttribute &attribute) {
    return attribute.prefix() == u"xmlns" || attribute.qualifiedName() == u"xmlns";
}

QStringView LocalAttribute(const QXmlStreamAttributes &attributes, QLatin1StringView name) {
    for (const QXmlStreamAttribute &attribute : attributes)
        if (attribute.name() == name && !IsNamespaceDeclaration(attribute)) return attribute.value();
    return {};
}

// An element the stream may be inside (<sheets>, <cellXfs>), for telling its children from elements
// of the same name elsewhere (the number formats of conditional formats).
class TInside {
public:
    explicit TInside(QStringView name) : name_(name) {}
    void Start(QStringView name, int depth) {
        if (depth_ < 0 && name == name_) depth_ = depth;
    }
    void End(int depth) {
        if (depth == depth_) depth_ = -1;
    }
    bool ChildAt(int depth) const { return depth_ >= 0 && depth == depth_ + 1; }

private:
    QStringView name_;
    int depth_ = -1;
};

bool IsXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Whether a compound file (the container of an older .xls workbook) holds the encrypted package of an
// .xlsx workbook saved with a password: its directory names the stream in UTF-16.
bool HoldsEncryptedPackage(QFile &file) {
    const QByteArray name = QByteArrayLiteral("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0");
    constexpr qint64 kChunk = qint64{1} << 20;
    constexpr qint64 kMaxScanned = qint64{256} << 20;
    file.seek(0);
    QByteArray carry;
    for (qint64 scanned = 0; scanned < kMaxScanned && !file.atEnd(); scanned += kChunk) {
        const QByteArray chunk = carry + file.read(kChunk);
        if (chunk.contains(name)) return true;
        carry = chunk.right(name.size());
    }
    return false;
}

// The container of an .xlsx workbook, or a clear word on what the file is instead.
TZipPackage OpenPackage(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw FileError(fileName, QStringLiteral("cannot be opened"));
    const QByteArray start = file.read(kCompoundFileSignature.size());
    if (start.isEmpty()) throw FileError(fileName, QStringLiteral("is empty"));
    if (start == kCompoundFileSignature) {
        if (HoldsEncryptedPackage(file))
            throw FileError(fileName, QStringLiteral("is protected with a password; save it without one, or save "
                                                     "the sheet as a .csv file, to use it as data"));
        throw FileError(fileName, QStringLiteral("is a workbook of the older .xls form (or another document) named "
                                                 ".xlsx; rename it to .xls, or save it again as .xlsx"));
    }
    if (!start.startsWith("PK"))
        throw FileError(fileName, QStringLiteral("is not an .xlsx workbook: it is no zip container (perhaps another "
                                                 "kind of file, such as text, named .xlsx)"));
    return TZipPackage(fileName);
}

QString FolderOf(const QString &part) { return part.left(part.lastIndexOf(u'/') + 1); }

// A relationship's target as the name of a part: relative to the folder of the part it belongs to, or
// absolute from the container's root.
QString ResolveTarget(const QString &folder, QStringView target) {
    if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1).toString());
    return QDir::cleanPath(folder + target.toString());
}

// The last segment of a relationship type ("worksheet", "sharedStrings"), whichever namespace of the
// package format the file uses.
QStringView TypeName(QStringView type) { return type.mid(type.lastIndexOf(u'/') + 1); }

struct TRelationship {
    QString id;
    QString type;
    QString part;
};

// The relationships of a part, from its relationship part ("xl/_rels/workbook.xml.rels"); none when
// there is no such part.
std::vector<TRelationship> ReadRelationships(const TZipPackage &package, const QString &part) {
    const QString folder = FolderOf(part);
    const QString relsPart = folder + QStringLiteral("_rels/") + part.mid(folder.size()) + QStringLiteral(".rels");
    std::vector<TRelationship> relationships;
    if (!package.Contains(relsPart)) return relationships;
    TZipXmlStream stream(package, relsPart);
    int depth = 0;
    while (NextToken(stream, depth)) {
        QXmlStreamReader &xml = stream.Xml();
        if (xml.isEndElement()) --depth;
        if (!xml.isStartElement() || xml.name() != u"Relationship") continue;
        if (stream.Attribute(QLatin1StringView("TargetMode")) == u"External") continue;
        relationships.push_back({stream.Attribute(QLatin1StringView("Id")).toString(),
                                 TypeName(stream.Attribute(QLatin1StringView("Type"))).toString(),
                                 ResolveTarget(folder, stream.Attribute(QLatin1StringView("Target")))});
    }
    return relationships;
}

const TRelationship *FindRelationship(const std::vector<TRelationship> &relationships, QStringView type) {
    const auto found = std::find_if(relationships.begin(), relationships.end(),
                                    [type](const TRelationship &r) { return r.type == type; });
    return found == relationships.end() ? nullptr : &*found;
}

// Collects the text of a rich text element (a shared string's <si>, an inline string's <is>): its
// <t> elements, directly or in runs <r>, each trimmed of its surrounding white space unless it keeps
// it (xml:space="preserve"), without the phonetic guide <rPh>; "_x000D_" codes of characters decoded.
class TRichText {
public:
    QString &Text() { return text_; }
    bool Active() const { return depth_ >= 0; }

    // The stream stands on the rich text element's start tag, at `depth`.
    void Begin(int depth) {
        text_.resize(0);
        depth_ = depth;
        textDepth_ = -1;
        phoneticDepth_ = -1;
    }
    void StartElement(TZipXmlStream &stream, int depth) {
        const QStringView name = stream.Xml().name();
        if (phoneticDepth_ >= 0 || textDepth_ >= 0) return;
        if (name == u"rPh") {
            phoneticDepth_ = depth;
        } else if (name == u"t") {
            textDepth_ = depth;
            textStart_ = text_.size();
            preserve_ = LocalAttribute(stream.Xml().attributes(), QLatin1StringView("space")) == u"preserve";
        }
    }
    void Characters(QStringView text) {
        if (textDepth_ >= 0 && text_.size() < kMaxCellText) text_ += text.left(kMaxCellText - text_.size());
    }
    // Returns true at the end of the rich text element itself.
    bool EndElement(int depth) {
        if (depth == phoneticDepth_) phoneticDepth_ = -1;
        if (depth == textDepth_) {
            textDepth_ = -1;
            if (!preserve_) TrimFrom(textStart_);
        }
        if (depth != depth_) return false;
        depth_ = -1;
        DecodeCharacterCodes();
        return true;
    }

private:
    void TrimFrom(qsizetype start) {
        qsizetype end = text_.size();
        while (end > start && IsXmlSpace(text_[end - 1])) --end;
        qsizetype first = start;
        while (first < end && IsXmlSpace(text_[first])) ++first;
        text_.truncate(end);
        text_.remove(start, first - start);
    }

    // A character XML cannot hold (a carriage return) is written "_x000D_", and the text "_x000D_"
    // itself "_x005F_x000D_".
    void DecodeCharacterCodes() {
        if (!text_.contains(u"_x")) return;
        QString decoded;
        decoded.reserve(text_.size());
        for (qsizetype i = 0; i < text_.size(); ++i) {
            if (text_[i] == u'_' && i + 6 < text_.size() && text_[i + 1] == u'x' && text_[i + 6] == u'_') {
                bool ok = false;
                const uint code = QStringView(text_).mid(i + 2, 4).toUInt(&ok, 16);
                if (ok) {
                    decoded += QChar(static_cast<char16_t>(code));
                    i += 6;
                    continue;
                }
            }
            decoded += text_[i];
        }
        text_ = decoded;
    }

    QString text_;
    int depth_ = -1;
    int textDepth_ = -1;
    int phoneticDepth_ = -1;
    qsizetype textStart_ = 0;
    bool preserve_ = false;
};

// The shared strings of a workbook as UTF-8 in one store with their end offsets: a million strings
// cost their text and four bytes each.
class TSharedStrings {
public:
    // False when the store would pass 4 GiB (more than a part can unpack to).
    bool Add(QStringView text) {
        const QByteArray utf8 = text.toUtf8();
        if (text_.size() + static_cast<std::size_t>(utf8.size()) > std::numeric_limits<std::uint32_t>::max())
            return false;
        text_.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
        return true;
    }
    qsizetype Count() const { return static_cast<qsizetype>(ends_.size()); }
    // String `index` decoded into `into`, whose room is reused from call to call.
    void Decode(qsizetype index, QString &into) {
        const std::uint32_t start = index == 0 ? 0 : ends_[static_cast<std::size_t>(index - 1)];
        const QByteArrayView bytes(text_.data() + start, ends_[static_cast<std::size_t>(index)] - start);
        into.resize(bytes.size());
        const QChar *end = decoder_.appendToBuffer(into.data(), bytes);
        into.truncate(end - into.constData());
    }

private:
    std::string text_;
    std::vector<std::uint32_t> ends_;
    QStringDecoder decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

// A cell reference "B3" as its column and row counted from 0; a place past a sheet's limits stays
// past them (for the sheet to refuse), however many letters or digits it has. False when it is none.
bool ReadCellReference(QStringView reference, qint64 &column, qint64 &row) {
    qsizetype i = 0;
    qint64 letters = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        const char16_t c = reference[i].toUpper().unicode();
        if (c < u'A' || c > u'Z') return false;
        letters = std::min(letters * 26 + (c - u'A' + 1), kMaxSheetColumns + 1);
    }
    qint64 number = 0;
    const qsizetype digitsStart = i;
    for (; i < reference.size() && reference[i].isDigit(); ++i)
        number = std::min(number * 10 + reference[i].digitValue(), kMaxSheetRows + 1);
    if (letters == 0 || i == digitsStart || i != reference.size() || number == 0) return false;
    column = letters - 1;
    row = number - 1;
    return true;
}

// A row number "5" counted from 0, or -1 when it is none.
qint64 ReadRowNumber(QStringView text) {
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok || number < 1) return -1;
    return std::min(number, kMaxSheetRows + 1) - 1;
}

// An ISO date, date and time or time of a "d" cell in the language's form.
QString IsoDateText(const QString &text, const QLocale &locale) {
    if (text.contains(u'T')) {
        const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (dateTime.isValid()) return SheetDateTimeText(dateTime, locale);
    } else if (text.contains(u':')) {
        const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
        if (time.isValid()) return SheetTimeText(time, locale);
    } else {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid()) return SheetDateText(date, locale);
    }
    return text;
}

class TXlsxReader : public TWorkbookReader {
public:
    TXlsxReader(const QString &fileName, const OpenOptions &options)
        : package_(OpenPackage(fileName)), locale_(options.locale) {
        const QString workbookPart = WorkbookPart();
        const std::vector<TRelationship> relationships = ReadRelationships(package_, workbookPart);
        if (const TRelationship *strings = FindRelationship(relationships, u"sharedStrings"))
            sharedStringsPart_ = strings->part;
        ReadWorkbook(workbookPart, relationships);
        if (const TRelationship *styles = FindRelationship(relationships, u"styles")) ReadStyles(styles->part);
    }

    std::vector<TSheetInfo> Sheets() const override { return sheets_; }

    void ReadSheet(int index, TSheetBuilder &sheet) const override {
        const QString &part = sheetParts_.at(static_cast<std::size_t>(index));
        if (part.isEmpty())
            throw FileError(package_.FileName(), QStringLiteral("is damaged: the sheet \"%1\" has no part of its own")
                                                     .arg(sheets_[static_cast<std::size_t>(index)].name));
        TSharedStrings strings = ReadSharedStrings();
        TZipXmlStream stream(package_, part);
        WithoutNamespaces(stream);
        ReadCells(stream, strings, sheet);
    }

private:
    // The workbook part the package's relationships name, or where workbooks keep it.
    QString WorkbookPart() const {
        const std::vector<TRelationship> relationships = ReadRelationships(package_, QString());
        if (const TRelationship *document = FindRelationship(relationships, u"officeDocument")) return document->part;
        QString usual = QStringLiteral("xl/workbook.xml");
        if (package_.Contains(usual)) return usual;
        if (package_.Contains(QStringLiteral("mimetype")) || package_.Contains(QStringLiteral("content.xml")))
            throw FileError(package_.FileName(), QStringLiteral("is an OpenDocument spreadsheet named .xlsx; rename "
                                                                "it to .ods"));
        throw FileError(package_.FileName(), QStringLiteral("is not an .xlsx workbook: its zip container holds no "
                                                            "workbook"));
    }

    // The sheet list and the date system.
    void ReadWorkbook(const QString &part, const std::vector<TRelationship> &relationships) {
        TZipXmlStream stream(package_, part);
        TInside sheetList(u"sheets");
        int depth = 0;
        while (NextToken(stream, depth)) {
            QXmlStreamReader &xml = stream.Xml();
            if (xml.isEndElement()) sheetList.End(depth--);
            if (!xml.isStartElement()) continue;
            sheetList.Start(xml.name(), depth);
            if (xml.name() == u"workbookPr") {
                const QStringView date1904 = stream.Attribute(QLatin1StringView("date1904"));
                if (date1904 == u"1" || date1904 == u"true") dateSystem_ = TDateSystem::From1904;
            } else if (xml.name() == u"sheet" && sheetList.ChildAt(depth)) {
                const QStringView id = stream.Attribute(QLatin1StringView("id"));
                const auto found = std::find_if(relationships.begin(), relationships.end(),
                                                [id](const TRelationship &r) { return r.id == id; });
                // Chart and dialog sheets hold no cells.
                if (found != relationships.end() && found->type != u"worksheet") continue;
                const QStringView state = stream.Attribute(QLatin1StringView("state"));
                sheets_.push_back({stream.Attribute(QLatin1StringView("name")).toString(),
                                   state == u"hidden" || state == u"veryHidden"});
                sheetParts_.push_back(found == relationships.end() ? QString() : found->part);
            }
        }
    }

    // The number format of each cell style (<cellXfs><xf numFmtId>), from the codes of <numFmts> and
    // the built-in ones.
    void ReadStyles(const QString &part) {
        TZipXmlStream stream(package_, part);
        std::map<int, QString> codes;
        std::vector<int> styleIds;
        TInside formatList(u"numFmts");
        TInside cellStyles(u"cellXfs");
        int depth = 0;
        while (NextToken(stream, depth)) {
            QXmlStreamReader &xml = stream.Xml();
            if (xml.isEndElement()) {
                formatList.End(depth);
                cellStyles.End(depth--);
            }
            if (!xml.isStartElement()) continue;
            formatList.Start(xml.name(), depth);
            cellStyles.Start(xml.name(), depth);
            if (xml.name() == u"numFmt" && formatList.ChildAt(depth)) {
                codes[stream.Attribute(QLatin1StringView("numFmtId")).toInt()] =
                    stream.Attribute(QLatin1StringView("formatCode")).toString();
            } else if (xml.name() == u"xf" && cellStyles.ChildAt(depth)) {
                styleIds.push_back(stream.Attribute(QLatin1StringView("numFmtId")).toInt());
            }
        }
        std::map<int, int> formatOfId;
        styleFormats_.reserve(styleIds.size());
        for (const int id : styleIds) {
            auto [at, added] = formatOfId.try_emplace(id, static_cast<int>(formats_.size()));
            if (added) {
                const auto code = codes.find(id);
                formats_.emplace_back(code != codes.end() ? code->second : BuiltInNumberFormatCode(id));
            }
            styleFormats_.push_back(at->second);
        }
    }

    TSharedStrings ReadSharedStrings() const {
        TSharedStrings strings;
        if (sharedStringsPart_.isEmpty() || !package_.Contains(sharedStringsPart_)) return strings;
        TZipXmlStream stream(package_, sharedStringsPart_);
        WithoutNamespaces(stream);
        TRichText item;
        int depth = 0;
        while (NextToken(stream, depth)) {
            QXmlStreamReader &xml = stream.Xml();
            switch (xml.tokenType()) {
            case QXmlStreamReader::StartElement:
                if (item.Active())
                    item.StartElement(stream, depth);
                else if (xml.name() == u"si")
                    item.Begin(depth);
                break;
            case QXmlStreamReader::EndElement:
                if (item.Active() && item.EndElement(depth) && !strings.Add(item.Text()))
                    stream.Fail(QStringLiteral("holds more text than can be read as data"));
                --depth;
                break;
            case QXmlStreamReader::Characters:
                if (item.Active()) item.Characters(xml.text());
                break;
            default: break;
            }
        }
        return strings;
    }

    // What a cell's value is, by its type ("t"): a number, an index of a shared string, an inline
    // string, a boolean, an ISO date, or text shown as it is (a formula's text, an error).
    enum class TCellType : unsigned char { Number, Shared, Inline, Boolean, IsoDate, Text };

    static TCellType CellType(QStringView type) {
        if (type.isEmpty() || type == u"n") return TCellType::Number;
        if (type == u"s") return TCellType::Shared;
        if (type == u"inlineStr") return TCellType::Inline;
        if (type == u"b") return TCellType::Boolean;
        if (type == u"d") return TCellType::IsoDate;
        return TCellType::Text;
    }

    // One cell as found: its place, its type and style ("s"), and its value.
    struct TCell {
        qint64 row = -1;
        qint64 column = -1;
        TCellType type = TCellType::Number;
        int style = 0;
        QString value;
        TRichText inlineText;
        bool hasInline = false;
    };

    void ReadCells(TZipXmlStream &stream, TSharedStrings &strings, TSheetBuilder &sheet) const {
        TCell cell;
        QString shown;
        int depth = 0;
        int sheetDataDepth = -1;
        int rowDepth = -1;
        int cellDepth = -1;
        int valueDepth = -1;
        qint64 row = -1;
        while (NextToken(stream, depth)) {
            QXmlStreamReader &xml = stream.Xml();
            switch (xml.tokenType()) {
            case QXmlStreamReader::StartElement: {
                const QStringView name = xml.name();
                if (sheetDataDepth < 0) {
                    if (name == u"sheetData") sheetDataDepth = depth;
                } else if (depth == sheetDataDepth + 1 && name == u"row") {
                    rowDepth = depth;
                    const QXmlStreamAttributes attributes = xml.attributes();
                    const QStringView number = LocalAttribute(attributes, QLatin1StringView("r"));
                    row = number.isEmpty() ? row + 1 : ReadRowNumber(number);
                    if (row < 0) stream.Fail(QStringLiteral("is damaged: a row's number is \"%1\"").arg(number));
                    cell.row = row;
                    cell.column = -1;
                } else if (rowDepth >= 0 && depth == rowDepth + 1 && name == u"c") {
                    cellDepth = depth;
                    StartCell(stream, cell);
                } else if (cellDepth >= 0 && depth == cellDepth + 1 && name == u"v") {
                    valueDepth = depth;
                } else if (cellDepth >= 0 && depth == cellDepth + 1 && name == u"is") {
                    cell.inlineText.Begin(depth);
                    cell.hasInline = true;
                } else if (cell.inlineText.Active()) {
                    cell.inlineText.StartElement(stream, depth);
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                if (depth == valueDepth) valueDepth = -1;
                if (cell.inlineText.Active()) cell.inlineText.EndElement(depth);
                if (depth == cellDepth) {
                    cellDepth = -1;
                    sheet.AddCell(cell.row, cell.column, ShownText(stream, cell, strings, shown));
                    row = cell.row;
                }
                if (depth == rowDepth) rowDepth = -1;
                // The rest of the part (merged ranges, page setup) holds no values.
                if (depth == sheetDataDepth) return;
                --depth;
                break;
            case QXmlStreamReader::Characters:
                if (valueDepth >= 0 && cell.value.size() < kMaxCellText)
                    cell.value += xml.text().left(kMaxCellText - cell.value.size());
                else if (cell.inlineText.Active())
                    cell.inlineText.Characters(xml.text());
                break;
            default: break;
            }
        }
    }

    // Takes a cell's start tag: its place (the next one in the row without a reference), type, style.
    static void StartCell(TZipXmlStream &stream, TCell &cell) {
        cell.value.resize(0);
        cell.type = TCellType::Number;
        cell.style = 0;
        cell.hasInline = false;
        QStringView reference;
        const QXmlStreamAttributes attributes = stream.Xml().attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QStringView name = attribute.name();
            if (IsNamespaceDeclaration(attribute)) continue;
            if (name == u"r")
                reference = attribute.value();
            else if (name == u"t")
                cell.type = CellType(attribute.value());
            else if (name == u"s")
                cell.style = attribute.value().toInt();
        }
        if (reference.isEmpty()) {
            ++cell.column;
        } else if (!ReadCellReference(reference, cell.column, cell.row)) {
            stream.Fail(QStringLiteral("is damaged: a cell's place is \"%1\"").arg(reference));
        }
    }

    // The cell's value as the spreadsheet shows it: a view of the cell's own text, or of `shown`,
    // whose room is reused from cell to cell.
    QStringView ShownText(const TZipXmlStream &stream, TCell &cell, TSharedStrings &strings, QString &shown) const {
        if (cell.type == TCellType::Inline && cell.hasInline) return cell.inlineText.Text();
        if (cell.value.isEmpty()) return {};
        switch (cell.type) {
        case TCellType::Shared: {
            bool ok = false;
            const qsizetype index = QStringView(cell.value).trimmed().toLongLong(&ok);
            if (!ok || index < 0 || index >= strings.Count())
                stream.Fail(QStringLiteral("is damaged: a cell refers to a shared text it does not have"));
            strings.Decode(index, shown);
            return shown;
        }
        case TCellType::Boolean:
            return cell.value == u"1" || cell.value == u"true" ? QStringView(u"TRUE") : QStringView(u"FALSE");
        case TCellType::IsoDate: shown = IsoDateText(cell.value, locale_); return shown;
        case TCellType::Number: {
            bool ok = false;
            const double number = QStringView(cell.value).trimmed().toDouble(&ok);
            if (!ok) return cell.value;
            const auto style = static_cast<std::size_t>(std::max(cell.style, 0));
            shown = style < styleFormats_.size()
                        ? formats_[static_cast<std::size_t>(styleFormats_[style])].Text(number, dateSystem_, locale_)
                        : GeneralNumberText(number, locale_);
            return shown;
        }
        default: return cell.value;
        }
    }

    TZipPackage package_;
    QLocale locale_;
    TDateSystem dateSystem_ = TDateSystem::From1900;
    std::vector<TSheetInfo> sheets_;
    std::vector<QString> sheetParts_;
    QString sharedStringsPart_;
    // The number formats the styles use, and the one of each style.
    std::vector<TSheetNumberFormat> formats_;
    std::vector<int> styleFormats_;
};

}  // namespace

std::unique_ptr<TWorkbookReader> OpenXlsxReader(const QString &fileName, const OpenOptions &options) {
    return std::make_unique<TXlsxReader>(fileName, options);
}

}  // namespace DataFiles
