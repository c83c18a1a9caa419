#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The per-user settings branch of the program: one branch named after the program file, divided
// into sections ("Options", "Options\<size type>", a window's class name). Integers are stored as
// decimal text; reading falls back to the caller's default for a missing or malformed value.
// Every call opens and closes its own store, so a value written is on disk for the next reader.
namespace SettingsStore {

// The branch name: the running program file's name without folder and extension.
QString BranchName();

bool SectionExists(const QString &section);
bool ValueExists(const QString &section, const QString &name);

QString ReadString(const QString &section, const QString &name, const QString &def);
int32_t ReadInteger(const QString &section, const QString &name, int32_t def);
QByteArray ReadBinary(const QString &section, const QString &name);

// Creates the section when it is missing.
void WriteString(const QString &section, const QString &name, const QString &value);
void WriteInteger(const QString &section, const QString &name, int32_t value);
void WriteBinary(const QString &section, const QString &name, const QByteArray &value);
// Creates the section (with no values) when it is missing.
void CreateSection(const QString &section);

// Removes the whole branch (tests start from a clean one).
void ClearBranch();

}  // namespace SettingsStore
