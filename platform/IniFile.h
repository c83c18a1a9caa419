#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// An INI text file held in memory: sections in file order, each with its keys in file order.
//
// Reading follows the rules every file of the program shares with the Windows version: section
// and key names ignore letter case; a value loses the blanks around it and one pair of enclosing
// quotes; when a key (or a whole section) occurs twice, the first one counts; numbers that do not
// parse give the caller's default. A file is UTF-8, or Windows-1250 when it is not valid UTF-8;
// lines end in CR LF, LF or CR. Values of any length are read whole.
//
// Writing keeps the order in which keys were first written and produces UTF-8 with CR LF line
// ends. Save() replaces the file atomically: a half-written file never takes the old one's place.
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
    // The bytes of a file: UTF-8, or Windows-1250 when they are not valid UTF-8.
    void ParseBytes(const QByteArray &bytes);
    QString ToText() const;
    QByteArray ToUtf8() const;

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
    void WriteFloat(const QString &section, const QString &key, double value);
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
    static QString FormatFloat(double value);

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
    const Section *FindSection(const QString &name) const;
    Section *FindSection(const QString &name);
    const Entry *FindEntry(const QString &section, const QString &key) const;
    Section &AddSection(const QString &name);
    // Adds the key unless the section has it; returns its entry.
    Entry &AddEntry(Section &section, const QString &key, bool *added);

    QString fileName_;
    bool loaded_ = false;
    std::vector<Section> sections_;
    QHash<QString, int> sectionIndex_;  // folded name -> section
    QString error_;
};
