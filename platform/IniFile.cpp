/*
 * Holds an INI document as a vector of sections, each with its entries in order and a hash from
 * case-folded key to entry position, plus two hashes from section name to position: one by exact
 * spelling, one by folded name to the first section so named. ParseBytes decides between UTF-8 and
 * the code page, records the choice in format_, and Parse fills the sections through AddSection
 * and AddEntry. The Read methods reach an entry through FindSection and FindEntry and strip it
 * with CleanValue, while WriteString quotes any value CleanValue would change, so writes read back
 * unchanged. ToBytes serialises in the recorded format, and Save passes the bytes to
 * WriteFileAtomically. The hashes store positions, so anything that removes sections must rebuild
 * them, as EraseSection does.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFileWriter.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

// loaded_ is set as soon as the file opens, so a readable file that parses to nothing still counts
// as loaded.
TIniFile::TIniFile(const QString &fileName) : fileName_(fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return;
    loaded_ = true;
    ParseBytes(file.readAll());
}

// Shared by text and byte input: View is QStringView or QByteArrayView, and makeString turns only
// the names and values kept into QString. Lines starting with ';', lines before the first header
// and lines without a key are dropped.
template <typename View, typename Char, typename MakeString> void TIniFile::Parse(View all, MakeString makeString) {
    Clear();
    Section *current = nullptr;
    qsizetype pos = 0;
    const qsizetype n = all.size();
    const Char lf('\n'), cr('\r');
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && all[end] != lf && all[end] != cr) ++end;
        const View line = all.sliced(pos, end - pos).trimmed();
        // One line break: CR LF, LF or a lone CR.
        pos = end;
        // CR is taken before LF, so "a\r\nb" ends one line, while "a\n\rb" ends with LF and then a
        // lone CR, which yields an empty line that is skipped.
        if (pos < n && all[pos] == cr) ++pos;
        if (pos < n && all[pos] == lf) ++pos;

        if (line.isEmpty() || line.startsWith(Char(';'))) continue;
        if (line.startsWith(Char('['))) {
            // For "[Main]" close is 5 and the name is "Main"; for "[Main" close is -1 and the rest
            // after "[" is taken; "[]" gives an empty name.
            const qsizetype close = line.lastIndexOf(Char(']'));
            // A header without its "]" still names a section, as the Windows reader takes it.
            const QString name = makeString((close < 1 ? line.sliced(1) : line.sliced(1, close - 1)).trimmed());
            const auto same = spellingIndex_.constFind(name);
            // Only an exact repeat of the spelling reuses a section; "[main]" after "[Main]" opens
            // a second one.
            current = same == spellingIndex_.constEnd() ? &AddSection(name) : &sections_[static_cast<size_t>(*same)];
            continue;
        }
        if (!current) continue;
        const qsizetype eq = line.indexOf(Char('='));
        // eq <= 0 drops lines without "=" and lines that begin with it.
        if (eq <= 0) continue;
        const QString key = makeString(line.first(eq).trimmed());
        if (key.isEmpty()) continue;
        bool added = false;
        // Keys are folded, so "Key" and "KEY" in one section are one entry; a later duplicate
        // finds it with added false and its value is ignored.
        Entry &entry = AddEntry(*current, key, &added);
        // Stored without the blanks around it, so that reading it again copies nothing.
        if (added) entry.value = makeString(line.sliced(eq + 1).trimmed());
    }
}

void TIniFile::ParseText(const QString &text) {
    Parse<QStringView, QChar>(QStringView(text), [](QStringView v) { return v.toString(); });
}

void TIniFile::ParseBytes(const QByteArray &bytes, const char *legacyCodePage,
                          const QList<QByteArray> &windowsCodePages) {
    QByteArrayView data(bytes);
    TIniFormat format;
    format.byteOrderMark = data.startsWith("\xEF\xBB\xBF");
    if (format.byteOrderMark) data = data.sliced(3);
    // The BOM is sliced off before the UTF-8 test. With no BOM and Windows code pages given,
    // TextCodec may still judge valid UTF-8 accidental, and the code page is then used.
    if (!TextCodec::IsValidUtf8(data) || (!format.byteOrderMark && !windowsCodePages.isEmpty() &&
                                          TextCodec::Utf8ByChance(bytes, legacyCodePage, windowsCodePages))) {
        const QString text = TextCodec::Decode(data.toByteArray(), legacyCodePage);
        ParseText(text);
        // No Windows code page holds U+FFFD itself: each one stands for a byte it does not define.
        format_ = TIniFormat{legacyCodePage, false, QChar(), text.contains(QChar::ReplacementCharacter)};
        return;
    }
    // UTF-8 is parsed as it is and only keys and values become text: no copy of the whole file.
    Parse<QByteArrayView, char>(data, [](QByteArrayView v) { return QString::fromUtf8(v); });
    // A fresh format: empty code page means UTF-8, the BOM flag is kept, and the separator is
    // null.
    format_ = format;
}

QString TIniFile::ToText() const { return QString::fromUtf8(ToUtf8()); }

// Three outcomes: UTF-8, with the BOM again when it was read with one, for an empty code page; the
// encoded bytes when every character fits; otherwise UTF-8 without a BOM, with the misfits in
// unfit.
QByteArray TIniFile::ToBytes(QString *unfit) const {
    if (unfit) unfit->clear();
    if (format_.codePage.isEmpty()) return format_.byteOrderMark ? "\xEF\xBB\xBF" + ToUtf8() : ToUtf8();
    TextCodec::TEncoded encoded = TextCodec::EncodeChecked(ToText(), format_.codePage.constData());
    if (encoded.unfit.isEmpty()) return encoded.bytes;
    if (unfit) *unfit = encoded.unfit;
    return ToUtf8();
}

// The estimate counts UTF-16 units, plus 6 per header for brackets and CR LF pairs and 3 per entry
// for "=" and CR LF. Sections are parted by an empty line: [A] with x=1 and then [B] give
// "[A]\r\nx=1\r\n\r\n[B]\r\n".
QByteArray TIniFile::ToUtf8() const {
    qsizetype size = 0;
    for (const Section &s : sections_) {
        size += s.name.size() + 6;
        for (const Entry &e : s.entries) size += e.key.size() + e.value.size() + 3;
    }
    QByteArray out;
    out.reserve(size + size / 8);  // room for characters that take more than one byte
    bool first = true;
    for (const Section &s : sections_) {
        if (!first) out += "\r\n";
        first = false;
        out += '[';
        out += s.name.toUtf8();
        out += "]\r\n";
        for (const Entry &e : s.entries) {
            out += e.key.toUtf8();
            out += '=';
            out += e.value.toUtf8();
            out += "\r\n";
        }
    }
    return out;
}

// Exact spelling first, then the folded hash: with [Main] and [MAIN], "MAIN" finds the second
// section, "main" the first.
const TIniFile::Section *TIniFile::FindSection(const QString &name) const {
    auto it = spellingIndex_.constFind(name);
    if (it == spellingIndex_.constEnd()) {
        it = sectionIndex_.constFind(Fold(name));
        if (it == sectionIndex_.constEnd()) return nullptr;
    }
    return &sections_[static_cast<size_t>(*it)];
}

// The folded hash keeps its earliest section, so a later case variant gets only a spelling entry.
// The returned reference points into sections_, which a later push_back may move.
TIniFile::Section &TIniFile::AddSection(const QString &name) {
    const int index = static_cast<int>(sections_.size());
    const QString folded = Fold(name);
    if (!sectionIndex_.contains(folded)) sectionIndex_.insert(folded, index);
    spellingIndex_.insert(name, index);
    sections_.push_back(Section{name, {}, {}});
    return sections_.back();
}

// Rebuilt in vector order, so after an erase the folded hash again points at the earliest
// remaining section of each name.
void TIniFile::IndexSections() {
    sectionIndex_.clear();
    spellingIndex_.clear();
    for (size_t i = 0; i < sections_.size(); ++i) {
        const QString folded = Fold(sections_[i].name);
        if (!sectionIndex_.contains(folded)) sectionIndex_.insert(folded, static_cast<int>(i));
        spellingIndex_.insert(sections_[i].name, static_cast<int>(i));
    }
}

// A new entry starts with an empty value; Parse or WriteString fills it.
TIniFile::Entry &TIniFile::AddEntry(Section &section, const QString &key, bool *added) {
    const QString folded = Fold(key);
    const auto it = section.index.constFind(folded);
    if (it != section.index.constEnd()) {
        *added = false;
        return section.entries[static_cast<size_t>(*it)];
    }
    *added = true;
    section.index.insert(folded, static_cast<int>(section.entries.size()));
    section.entries.push_back(Entry{key, QString()});
    return section.entries.back();
}

// Forwards to the const lookup, so both follow the same spelling-then-folded rule.
TIniFile::Section *TIniFile::FindSection(const QString &name) {
    return const_cast<Section *>(static_cast<const TIniFile *>(this)->FindSection(name));
}

// The key is case-folded; the section is found as in FindSection.
const TIniFile::Entry *TIniFile::FindEntry(const QString &section, const QString &key) const {
    const Section *s = FindSection(section);
    if (!s) return nullptr;
    const auto it = s->index.constFind(Fold(key));
    return it == s->index.constEnd() ? nullptr : &s->entries[static_cast<size_t>(*it)];
}

QStringList TIniFile::SectionNames() const {
    QStringList names;
    names.reserve(static_cast<qsizetype>(sections_.size()));
    for (const Section &s : sections_) names << s.name;
    return names;
}

QStringList TIniFile::KeyNames(const QString &section) const {
    QStringList names;
    if (const Section *s = FindSection(section))
        for (const Entry &e : s->entries) names << e.key;
    return names;
}

bool TIniFile::SectionExists(const QString &section) const { return FindSection(section) != nullptr; }

bool TIniFile::ValueExists(const QString &section, const QString &key) const {
    return FindEntry(section, key) != nullptr;
}

// '"ab"' becomes ab and "'a'" becomes a; a lone '"' has size 1 and stays. Mismatched quotes stay,
// and only one pair is taken: "''x''" becomes "'x'". Blanks inside the quotes are kept.
QString TIniFile::CleanValue(const QString &raw) {
    QString v = raw.trimmed();
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first) v = v.mid(1, v.size() - 2);
    }
    return v;
}

// def only replaces a missing key; a present but empty value gives empty text.
QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
    const Entry *e = FindEntry(section, key);
    return e ? CleanValue(e->value) : def;
}

// Takes an optional sign, then "$" or "0x" for hexadecimal, then digits only, so "1 2" or "12abc"
// fail. "$FFFFFFFF" gives -1; "-$1" also gives -1, because the sign negates the 32-bit pattern.
bool TIniFile::ParseInteger(const QString &text, int32_t *out) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    bool ok = false;
    qulonglong magnitude;
    bool hex = false;
    if (t.startsWith(QLatin1Char('$'))) {
        hex = true;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        hex = true;
        t = t.mid(2);
    }
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!(hex ? (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
                  : c.isDigit()))
            return false;
    magnitude = t.toULongLong(&ok, hex ? 16 : 10);
    if (!ok) return false;
    if (hex) {
        // Hexadecimal covers the whole 32-bit pattern: $FFFFFFFF is -1, as colours are stored.
        if (magnitude > 0xFFFFFFFFull) return false;
        int32_t v = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        *out = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
        return true;
    }
    if (negative) {
        // The negative bound is one higher, so "-2147483648" fits while "2147483648" fails.
        if (magnitude > 2147483648ull) return false;
        *out = static_cast<int32_t>(-static_cast<long long>(magnitude));
    } else {
        if (magnitude > 2147483647ull) return false;
        *out = static_cast<int32_t>(magnitude);
    }
    return true;
}

// Every comma becomes a point before the C locale reads it: "1,5" and "1.5" both give 1.5, but
// "1,000.5" becomes "1.000.5" and fails. Non-finite results are refused.
bool TIniFile::ParseFloat(const QString &text, double *out) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // A decimal comma (written on a Polish system) reads as well as a point.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

namespace {
// The shortest text that reads back as the same value (std::to_chars without a format), with the
// decimal separator asked for. Fifteen digits, as the Windows version writes doubles, would round
// a value of sixteen or seventeen digits, which then reads back as another one.
template <typename T> QString Shortest(T value, QChar separator) {
    // With no format argument, to_chars gives the shortest round-tripping form, such as "0.1" for
    // 0.1 or "1e+20". A conversion error gives "0".
    std::array<char, 64> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    QString s = error == std::errc() ? QString::fromLatin1(digits.data(), end - digits.data()) : QStringLiteral("0");
    const QString point = separator.isNull() ? QLocale::system().decimalPoint() : QString(separator);
    // With "," asked for, 1.5 becomes "1,5"; a null separator takes the system locale's.
    if (point != QLatin1String(".")) s.replace(QLatin1Char('.'), point);
    return s;
}
}  // namespace

QString TIniFile::FormatFloat(double value, QChar separator) { return Shortest(value, separator); }

QString TIniFile::FormatSingle(float value, QChar separator) { return Shortest(value, separator); }

// A value that does not parse gives def, just as a missing one does; quotes are stripped first, so
// '"12"' reads 12.
int32_t TIniFile::ReadInteger(const QString &section, const QString &key, int32_t def) const {
    const Entry *e = FindEntry(section, key);
    int32_t v;
    return e && ParseInteger(CleanValue(e->value), &v) ? v : def;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double def) const {
    const Entry *e = FindEntry(section, key);
    double v;
    if (!e || !ParseFloat(CleanValue(e->value), &v)) return def;
    // The first float read that shows a separator sets format_'s separator for later writes. A
    // value like "3" shows none and leaves it null. The raw value is tested, and this const method
    // changes format_ through mutable.
    if (format_.decimalSeparator.isNull()) {
        if (e->value.contains(QLatin1Char(',')))
            format_.decimalSeparator = QLatin1Char(',');
        else if (e->value.contains(QLatin1Char('.')))
            format_.decimalSeparator = QLatin1Char('.');
    }
    return v;
}

// Any non-zero integer is true; "true" does not parse and gives def.
bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// An unknown section is appended at the end. A key already present in any letter case keeps its
// place and spelling, and only its value changes.
void TIniFile::WriteString(const QString &section, const QString &key, const QString &value) {
    Section *s = FindSection(section);
    if (!s) s = &AddSection(section);
    // A value cannot hold a line break, which would end the line, nor a NUL byte, which would make
    // the file no text. Callers escape multi-line texts.
    QString clean = value;
    for (const char16_t c : {u'\r', u'\n', u'\0'})
        if (clean.contains(QChar(c))) clean.replace(QChar(c), QLatin1Char(' '));
    // The reader takes one pair of quotes off a value that has them, and the blanks around a value:
    // between quotes, such a value reads back as it was (the Windows reader does the same).
    if (CleanValue(clean) != clean) clean = QLatin1Char('"') + clean + QLatin1Char('"');
    bool added = false;
    AddEntry(*s, key, &added).value = std::move(clean);
}

// A null separator gives the system locale's, as in Shortest.
void TIniFile::WriteSingle(const QString &section, const QString &key, float value) {
    WriteString(section, key, FormatSingle(value, format_.decimalSeparator));
}

// Written in decimal, so a colour read as "$FFFFFFFF" is written back as "-1".
void TIniFile::WriteInteger(const QString &section, const QString &key, int32_t value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value) {
    WriteString(section, key, FormatFloat(value, format_.decimalSeparator));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Removes only the section FindSection picks: with [Main] and [MAIN], erasing "main" removes the
// first. The hashes hold positions, so they are rebuilt after the erase.
void TIniFile::EraseSection(const QString &section) {
    const Section *found = FindSection(section);
    if (!found) return;
    sections_.erase(sections_.begin() + (found - sections_.data()));
    IndexSections();
}

// Keeps the file name, the format and the loaded flag.
void TIniFile::Clear() {
    sections_.clear();
    sectionIndex_.clear();
    spellingIndex_.clear();
}

// When characters did not fit and UTF-8 was written, the format becomes UTF-8 without a BOM,
// keeping the separator, so later saves stay UTF-8. loaded_ turns true because the file now
// exists.
bool TIniFile::Save() {
    error_.clear();
    QString unfit;
    if (!WriteFileAtomically(fileName_, ToBytes(&unfit), &error_)) return false;
    if (!unfit.isEmpty()) format_ = TIniFormat{QByteArray(), false, format_.decimalSeparator, false};
    loaded_ = true;
    return true;
}
