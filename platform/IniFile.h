#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// How the text of a file is stored: found when it is read, and kept for writing it back the same
// way (the Windows version reads its files in its system's code page and reads numbers with its
// locale's decimal separator only).
struct TIniFormat {
    // Empty: UTF-8. Otherwise the Windows code page of the text as iconv names it ("CP1250").
    QByteArray codePage;
    // A UTF-8 file that began with a byte-order mark is written with one again.
    bool byteOrderMark = false;
    // The separator of the floats written. Read: the one the file's floats were written with, null
    // when none of those read showed one; written: null gives the user's locale's.
    QChar decimalSeparator;
    // Read: some byte meant nothing in the code page and reads as U+FFFD. Written back, the byte is
    // lost, so a save asks first.
    bool undefinedBytes = false;

    bool operator==(const TIniFormat &other) const = default;
};

// An INI text file held in memory: sections in file order, each with its keys in file order.
//
// Reading follows the rules every file of the program shares with the Windows version: section
// and key names ignore letter case; a value loses the blanks around it and one pair of enclosing
// quotes; when a key occurs twice, the first one counts; numbers that do not parse give the
// caller's default. A section header's name runs to its last "]". A section that occurs again in
// the same spelling continues the first; sections whose names differ in letter case only are kept
// apart (two elements named so must not become one), and a name finds its own spelling, else the
// first section of another. A file is UTF-8, or in a Windows code page (Windows-1250 unless the
// reader names another) when it is not valid UTF-8; lines end in CR LF, LF or CR. Values of any
// length are read whole.
//
// Writing keeps the order in which keys were first written and produces CR LF line ends, in the
// form of Format(): a file goes back in the code page and with the decimal separator it was read
// with. A value the reader would change (blanks at its ends, a pair of enclosing quotes) is written
// between double quotes, which the reader takes off again, so every value reads back as written.
// Save() replaces the file atomically: a half-written file never takes the old one's place.
class TIniFile {
public:
    TIniFile() = default;
    // Reads the file when it exists; a missing or unreadable file gives an empty document.
    explicit TIniFile(const QString &fileName);

    const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &fileName) { fileName_ = fileName; }
    // False when the file named at construction did not exist or could not be read.
    bool Loaded() const { return loaded_; }

    void ParseText(const QString &text);
    // The bytes of a file: UTF-8, or `legacyCodePage` when they are not valid UTF-8. Format() then
    // tells which. With `windowsCodePages` (those the Windows version writes in), bytes without a
    // byte-order mark that are valid UTF-8 only by chance are read in `legacyCodePage` too
    // (TextCodec::Utf8ByChance).
    void ParseBytes(const QByteArray &bytes, const char *legacyCodePage = "CP1250",
                    const QList<QByteArray> &windowsCodePages = {});
    QString ToText() const;
    QByteArray ToUtf8() const;
    // The document as the bytes of a file in Format(). When the code page cannot hold a character
    // of it, the bytes are UTF-8 instead (nothing becomes "?") and `unfit`, when given, lists the
    // characters that did not fit; it is emptied otherwise.
    QByteArray ToBytes(QString *unfit = nullptr) const;

    // The form the file was read in; once floats are read, with the separator they showed.
    const TIniFormat &Format() const { return format_; }
    void SetFormat(const TIniFormat &format) { format_ = format; }

    QStringList SectionNames() const;
    QStringList KeyNames(const QString &section) const;
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int32_t ReadInteger(const QString &section, const QString &key, int32_t def) const;
    double ReadFloat(const QString &section, const QString &key, double def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int32_t value);
    // A float written with as many digits as it takes to read back the same double.
    void WriteFloat(const QString &section, const QString &key, double value);
    // The same for a single-precision value: the fewest digits that read back the same float
    // ("2.3", not the double nearest to it).
    void WriteSingle(const QString &section, const QString &key, float value);
    void WriteBool(const QString &section, const QString &key, bool value);

    void EraseSection(const QString &section);
    void Clear();

    // Writes the document to FileName(): into a temporary file beside it, flushed to disk, then
    // renamed over the target. Returns false (and leaves the target untouched) on any failure;
    // ErrorString() then says why.
    bool Save();
    const QString &ErrorString() const { return error_; }

    // Parsing helpers shared with other readers of the same textual forms.
    static QString CleanValue(const QString &raw);
    static bool ParseInteger(const QString &text, int32_t *out);
    static bool ParseFloat(const QString &text, double *out);
    // The fewest digits that read back as the same value; `separator` null: the user's locale's.
    static QString FormatFloat(double value, QChar separator = QChar());
    static QString FormatSingle(float value, QChar separator = QChar());

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, int> index;  // lower-case key -> entry
    };
    static QString Fold(const QString &name) { return name.toCaseFolded(); }

    template <typename View, typename Char, typename MakeString> void Parse(View all, MakeString makeString);
    // The section of this spelling, else the first whose name differs in letter case only.
    const Section *FindSection(const QString &name) const;
    Section *FindSection(const QString &name);
    void IndexSections();
    const Entry *FindEntry(const QString &section, const QString &key) const;
    Section &AddSection(const QString &name);
    // Adds the key unless the section has it; returns its entry.
    Entry &AddEntry(Section &section, const QString &key, bool *added);

    QString fileName_;
    bool loaded_ = false;
    std::vector<Section> sections_;
    QHash<QString, int> sectionIndex_;   // folded name -> the first section of that name
    QHash<QString, int> spellingIndex_;  // name as spelled -> section
    QString error_;
    // Mutable: reading a float notes the decimal separator the file was written with.
    mutable TIniFormat format_;
};
