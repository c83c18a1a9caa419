#include "platform/CsvTable.h"

#include "platform/TextCodec.h"

#include <QFile>

#include <csv.h>

#include <algorithm>
#include <optional>
#include <vector>

// Text tables are parsed with libcsv once, at opening. The fields' bytes are kept one after another
// in one buffer with their end offsets, and decoded only when a value is asked for, so that a table
// costs about its file size in memory.

namespace DataFiles {

namespace {

// The separator the first line uses most: tab, semicolon or comma (the default, also for one column).
char DetectSeparator(const QByteArray &data) {
    int tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (const char c : data) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        if (c == '\t') ++tabs;
        if (c == ';') ++semicolons;
        if (c == ',') ++commas;
    }
    if (tabs > 0 && tabs >= semicolons && tabs >= commas) return '\t';
    if (semicolons > 0 && semicolons >= commas) return ';';
    return ',';
}

// Control characters other than tab, line feed, carriage return and form feed do not occur in text.
bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f';
}

// Blanks around unquoted values are dropped; tabs are kept, as they may separate the values.
int IsBlank(unsigned char c) { return c == ' '; }

class TCsvTable final : public TCursorTable {
public:
    TCsvTable(const QString &fileName, const OpenOptions &options);

    int FieldCount() const override { return static_cast<int>(names_.size()); }
    QString FieldName(int index) const override {
        return index >= 0 && index < FieldCount() ? names_[index] : QString();
    }
    QString Value(int field) const override;
    TTextEncoding TextEncoding() const override {
        return {decoder_ ? decoder_->CodePage() : QByteArrayLiteral("UTF-8"), encodingSource_};
    }

private:
    static void OnField(void *data, size_t size, void *self);
    static void OnRowEnd(int terminator, void *self);
    QString Decode(const char *data, qsizetype size) const {
        return decoder_ ? decoder_->Decode(data, size) : QString::fromUtf8(data, size);
    }

    QString fileName_;
    QStringList names_;
    bool inHeader_ = true;
    std::optional<TTextDecoder> decoder_;  // none: UTF-8
    TTextEncoding::Source encodingSource_ = TTextEncoding::Source::Assumed;
    std::vector<char> bytes_;         // the values of every row, one after another
    std::vector<quint32> fieldEnds_;  // where each value ends in bytes_
    std::vector<quint32> rowStarts_;  // each row's first value in fieldEnds_, and the end of the last row
};

TCsvTable::TCsvTable(const QString &fileName, const OpenOptions &options) : fileName_(fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(fileName, QStringLiteral("the file cannot be opened: %1").arg(file.errorString()));
    // Checked before anything is read, and the read bounded as well (a file that grows meanwhile):
    // a text table is held in memory whole, about twice over while it is parsed.
    const auto tooLarge = [&fileName](qint64 size) {
        return FileError(fileName, QStringLiteral("the file is too large for a text table (%1 MB, at most %2 MB)")
                                       .arg(size / (qint64{1024} * 1024))
                                       .arg(kMaxTextTableSize / (qint64{1024} * 1024)));
    };
    if (file.size() > kMaxTextTableSize) throw tooLarge(file.size());
    QByteArray data = file.read(kMaxTextTableSize + 1);
    if (data.size() > kMaxTextTableSize) throw tooLarge(data.size());
    file.close();
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    if (data.trimmed().isEmpty()) throw FileError(fileName, QStringLiteral("the file is empty"));
    if (data.endsWith('\x1A')) data.chop(1);  // the end-of-file mark of DOS editors
    if (std::any_of(data.cbegin(), data.cend(), IsControl))
        throw FileError(fileName, QStringLiteral("this is not a text file"));
    if (!options.codePage.isEmpty()) {
        encodingSource_ = TTextEncoding::Source::Chosen;
        // UTF-8 is what the values are read as without a decoder, and faster.
        if (options.codePage.toUpper() != "UTF-8") decoder_.emplace(options.codePage);
    } else if (const bool utf8 = TextCodec::IsValidUtf8(data);
               !utf8 || TextCodec::ForeignAsUtf8(data, options.likelyCodePages)) {
        // A file saved by a Windows program, in the code page of its system; or valid UTF-8 with
        // characters no likely code page has, which may be such a file that is UTF-8 by chance.
        const QByteArray tieBreak = options.tieBreak.isEmpty() ? QByteArrayLiteral("CP1250") : options.tieBreak;
        const QByteArray codePage = options.likelyCodePages.isEmpty()
                                        ? tieBreak
                                        : TextCodec::GuessCodePage(data, options.likelyCodePages, tieBreak);
        if (!utf8 || TextCodec::LettersBeyondAscii(data, codePage.constData())) decoder_.emplace(codePage);
    }

    csv_parser parser;
    // Strict: a misplaced quote or a quoted value that never ends (a truncated file) is an error
    // rather than a guess.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        throw FileError(fileName, QStringLiteral("out of memory"));
    csv_set_delim(&parser, static_cast<unsigned char>(DetectSeparator(data)));
    csv_set_space_func(&parser, IsBlank);
    bytes_.reserve(static_cast<size_t>(data.size()));
    rowStarts_.push_back(0);
    const size_t parsed = csv_parse(&parser, data.constData(), static_cast<size_t>(data.size()), OnField, OnRowEnd,
                                    this);
    const bool ok = parsed == static_cast<size_t>(data.size()) && csv_fini(&parser, OnField, OnRowEnd, this) == 0;
    const int error = csv_error(&parser);
    csv_free(&parser);
    if (!ok) {
        if (error == CSV_EPARSE)
            throw FileError(fileName,
                            QStringLiteral("a quote is misplaced or a quoted value is not closed; the file may be "
                                           "truncated"));
        throw FileError(fileName,
                        QStringLiteral("the file cannot be read: %1").arg(QString::fromLatin1(csv_strerror(error))));
    }
    if (names_.isEmpty()) throw FileError(fileName, QStringLiteral("the file is empty"));
    bytes_.shrink_to_fit();
    fieldEnds_.shrink_to_fit();
    rowStarts_.shrink_to_fit();
    SetRowCount(static_cast<int>(rowStarts_.size()) - 1);
}

void TCsvTable::OnField(void *data, size_t size, void *self) {
    auto *table = static_cast<TCsvTable *>(self);
    const char *text = static_cast<const char *>(data);
    if (table->inHeader_) {
        table->names_ << table->Decode(text, static_cast<qsizetype>(size)).trimmed();
        return;
    }
    if (size > 0) table->bytes_.insert(table->bytes_.end(), text, text + size);
    table->fieldEnds_.push_back(static_cast<quint32>(table->bytes_.size()));
}

void TCsvTable::OnRowEnd(int, void *self) {
    auto *table = static_cast<TCsvTable *>(self);
    if (table->inHeader_) {
        table->inHeader_ = false;
        return;
    }
    table->rowStarts_.push_back(static_cast<quint32>(table->fieldEnds_.size()));
}

QString TCsvTable::Value(int field) const {
    if (RecordCount() == 0 || field < 0 || field >= FieldCount()) return {};
    const size_t row = static_cast<size_t>(CurrentRow());
    const size_t index = rowStarts_[row] + static_cast<size_t>(field);
    if (index >= rowStarts_[row + 1]) return {};  // a short row
    const quint32 begin = index == 0 ? 0 : fieldEnds_[index - 1];
    return Decode(bytes_.data() + begin, static_cast<qsizetype>(fieldEnds_[index] - begin));
}

}  // namespace

std::unique_ptr<TDataTable> OpenCsvTable(const QString &fileName, const OpenOptions &options) {
    return std::make_unique<TCsvTable>(fileName, options);
}

}  // namespace DataFiles
