/*
 * Reads and writes the printing windows' values in the Printing section through SettingsStore.
 */
#include "settings/PrintSettings.h"

#include "platform/SettingsStore.h"

#include <algorithm>

namespace {
const QString kSection = QStringLiteral("Printing");
const QString kPackCopies = QStringLiteral("PackCopies");
const QString kFileFolder = QStringLiteral("FileFolder");
constexpr int kMaxPackCopies = 999;  // as many as the window's box takes
}  // namespace

// The count is held to 1..999 both when read and when saved. A missing value reads as 1, a stored
// 0 as 1, and 5000 as 999.
int PackPrintCopies() { return std::clamp(SettingsStore::ReadInteger(kSection, kPackCopies, 1), 1, kMaxPackCopies); }

void SavePackPrintCopies(int copies) {
    SettingsStore::WriteInteger(kSection, kPackCopies, std::clamp(copies, 1, kMaxPackCopies));
}

QString PrintFileFolder() { return SettingsStore::ReadString(kSection, kFileFolder, QString()); }

void SavePrintFileFolder(const QString &folder) { SettingsStore::WriteString(kSection, kFileFolder, folder); }
