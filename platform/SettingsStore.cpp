#include "platform/SettingsStore.h"

#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {

// Sections are written with "\" between their levels (as stored on Windows); QSettings groups use "/".
QString GroupPath(const QString &section) {
    QString path = section;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString KeyPath(const QString &section, const QString &name) { return GroupPath(section) + QLatin1Char('/') + name; }

// A section with no values of its own is remembered by this marker, so that "the section exists"
// survives in a store that only keeps values.
const QString kSectionMarker = QStringLiteral(".section");

}  // namespace

namespace SettingsStore {

namespace {
// The store, opened for one operation.
class TBranch : public QSettings {
public:
    TBranch() : QSettings(QSettings::NativeFormat, QSettings::UserScope, BranchName()) {}
};
}  // namespace

QString BranchName() {
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.isEmpty() ? QStringLiteral("tessara") : name;
}

bool SectionExists(const QString &section) {
    TBranch s;
    s.beginGroup(GroupPath(section));
    return !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
}

bool ValueExists(const QString &section, const QString &name) {
    TBranch s;
    return s.contains(KeyPath(section, name));
}

QString ReadString(const QString &section, const QString &name, const QString &def) {
    TBranch s;
    const QVariant v = s.value(KeyPath(section, name));
    return v.isValid() ? v.toString() : def;
}

int32_t ReadInteger(const QString &section, const QString &name, int32_t def) {
    TBranch s;
    const QVariant v = s.value(KeyPath(section, name));
    if (!v.isValid()) return def;
    int32_t out;
    return TIniFile::ParseInteger(v.toString(), &out) ? out : def;
}

QByteArray ReadBinary(const QString &section, const QString &name) {
    TBranch s;
    return s.value(KeyPath(section, name)).toByteArray();
}

void WriteString(const QString &section, const QString &name, const QString &value) {
    TBranch s;
    s.setValue(KeyPath(section, name), value);
}

void WriteInteger(const QString &section, const QString &name, int32_t value) {
    WriteString(section, name, QString::number(value));
}

void WriteBinary(const QString &section, const QString &name, const QByteArray &value) {
    TBranch s;
    s.setValue(KeyPath(section, name), value);
}

void CreateSection(const QString &section) {
    if (SectionExists(section)) return;
    TBranch s;
    s.setValue(KeyPath(section, kSectionMarker), true);
}

void ClearBranch() {
    TBranch s;
    s.clear();
}

}  // namespace SettingsStore
