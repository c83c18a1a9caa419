#include "platform/IniFile.h"

#include "platform/AtomicFileWriter.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QLocale>

#include <cmath>
#include <limits>

TIniFile::TIniFile(const QString &fileName) : fileName_(fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return;
    loaded_ = true;
    ParseText(TextCodec::DecodeUtf8OrWindows1250(file.readAll()));
}

void TIniFile::ParseText(const QString &text) {
    sections_.clear();
    Section *current = nullptr;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r')) ++end;
        const QString line = text.mid(pos, end - pos).trimmed();
        // One line break: CR LF, LF or a lone CR.
        pos = end;
        if (pos < n && text.at(pos) == QLatin1Char('\r')) ++pos;
        if (pos < n && text.at(pos) == QLatin1Char('\n')) ++pos;

        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header without its "]" still names a section, as the Windows reader takes it.
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            current = FindSection(name);
            if (!current) {
                sections_.push_back(Section{name, {}});
                current = &sections_.back();
            }
            continue;
        }
        if (!current) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty()) continue;
        bool exists = false;
        for (const Entry &e : current->entries) {
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
                exists = true;
                break;
            }
        }
        if (!exists) current->entries.push_back(Entry{key, line.mid(eq + 1)});
    }
}

QString TIniFile::ToText() const {
    QString out;
    bool first = true;
    for (const Section &s : sections_) {
        if (!first) out += QStringLiteral("\r\n");
        first = false;
        out += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const Entry &e : s.entries) out += e.key + QLatin1Char('=') + e.value + QStringLiteral("\r\n");
    }
    return out;
}

const TIniFile::Section *TIniFile::FindSection(const QString &name) const {
    for (const Section &s : sections_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

TIniFile::Section *TIniFile::FindSection(const QString &name) {
    return const_cast<Section *>(static_cast<const TIniFile *>(this)->FindSection(name));
}

const TIniFile::Entry *TIniFile::FindEntry(const QString &section, const QString &key) const {
    const Section *s = FindSection(section);
    if (!s) return nullptr;
    for (const Entry &e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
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

QString TIniFile::CleanValue(const QString &raw) {
    QString v = raw.trimmed();
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first) v = v.mid(1, v.size() - 2);
    }
    return v;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
    const Entry *e = FindEntry(section, key);
    return e ? CleanValue(e->value) : def;
}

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
        if (!(hex ? (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) : c.isDigit()))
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
        if (magnitude > 2147483648ull) return false;
        *out = static_cast<int32_t>(-static_cast<long long>(magnitude));
    } else {
        if (magnitude > 2147483647ull) return false;
        *out = static_cast<int32_t>(magnitude);
    }
    return true;
}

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

QString TIniFile::FormatFloat(double value) {
    QString s = QString::number(value, 'g', 15);
    const QString point = QLocale::system().decimalPoint();
    if (point != QLatin1String(".")) s.replace(QLatin1Char('.'), point);
    return s;
}

int32_t TIniFile::ReadInteger(const QString &section, const QString &key, int32_t def) const {
    const Entry *e = FindEntry(section, key);
    int32_t v;
    return e && ParseInteger(CleanValue(e->value), &v) ? v : def;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double def) const {
    const Entry *e = FindEntry(section, key);
    double v;
    return e && ParseFloat(CleanValue(e->value), &v) ? v : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value) {
    Section *s = FindSection(section);
    if (!s) {
        sections_.push_back(Section{section, {}});
        s = &sections_.back();
    }
    // A value cannot hold a line break: it would end the line. Callers escape multi-line texts.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (Entry &e : s->entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = clean;
            return;
        }
    }
    s->entries.push_back(Entry{key, clean});
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int32_t value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value) {
    WriteString(section, key, FormatFloat(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::EraseSection(const QString &section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (it->name.compare(section, Qt::CaseInsensitive) == 0) {
            sections_.erase(it);
            return;
        }
    }
}

void TIniFile::Clear() { sections_.clear(); }

bool TIniFile::Save() {
    error_.clear();
    if (!WriteFileAtomically(fileName_, ToText().toUtf8(), &error_)) return false;
    loaded_ = true;
    return true;
}
