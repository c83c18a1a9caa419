#include "settings/UserSettings.h"

#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
const QString kOptions = QStringLiteral("Options");
const QString kLanId = QStringLiteral("LanID");
const QString kPatternsDir = QStringLiteral("PatternsDir");
const QString kDesignCodePage = QStringLiteral("DesignCodePage");
const QString kWindowsDesignFiles = QStringLiteral("WindowsDesignFiles");

bool IsWindowsCodePage(int32_t codePage) {
    return (codePage >= 1250 && codePage <= 1258) || codePage == 874 || codePage == 932 || codePage == 936 ||
           codePage == 949 || codePage == 950;
}

// Whether a file can be made in the folder; asked by trying, as permission bits do not tell
// (read-only mounts, or root, for whom every folder looks writable).
bool FolderAcceptsFiles(const QString &folder) {
    QTemporaryFile probe(folder + QStringLiteral(".write-test-XXXXXX"));
    return probe.open();
}

QString DefaultPatternsParent() {
    QString appFolder = ApplicationFolder();
    if (FolderAcceptsFiles(appFolder)) return appFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return NormalizeFolder(documents.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                                               : documents);
}

QString DefaultPatternsFolder() {
    return NormalizeFolder(NormalizeFolder(DefaultPatternsParent()) + LangString(QStringLiteral("rsMyPatterns")));
}
}  // namespace

int32_t StoredLanguageId() { return SettingsStore::ReadInteger(kOptions, kLanId, kDefaultLanguageId); }

void SaveLanguageId(int32_t languageId) { SettingsStore::WriteInteger(kOptions, kLanId, languageId); }

QString GetPatternsFolder() {
    SettingsStore::CreateSection(kOptions);
    if (SettingsStore::ValueExists(kOptions, kPatternsDir)) {
        return SettingsStore::ReadString(kOptions, kPatternsDir, QString());
    }
    QString folder = DefaultPatternsFolder();
    SettingsStore::WriteString(kOptions, kPatternsDir, folder);
    return folder;
}

void SetPatternsFolder(const QString &path) { SettingsStore::WriteString(kOptions, kPatternsDir, path); }

int32_t ChosenDesignCodePage() {
    const int32_t codePage = SettingsStore::ReadInteger(kOptions, kDesignCodePage, 0);
    return IsWindowsCodePage(codePage) ? codePage : 0;
}

QByteArray DesignCodePage() {
    int32_t codePage = ChosenDesignCodePage();
    if (codePage == 0) {
        const TLanguageInfo *language = FindLanguage(CurrentLanguageId());
        codePage = language ? language->CodePage : 1250;
    }
    return "CP" + QByteArray::number(codePage);
}

QList<QByteArray> LanguageCodePages() {
    QList<QByteArray> codePages;
    for (const TLanguageInfo &language : SupportedLanguages()) {
        const QByteArray name = "CP" + QByteArray::number(language.CodePage);
        if (!codePages.contains(name)) codePages << name;
    }
    return codePages;
}

QByteArray LegacyCodePageOf(const QByteArray &bytes) {
    QByteArray tieBreak = DesignCodePage();
    if (ChosenDesignCodePage() != 0 || TextCodec::IsValidUtf8(bytes)) return tieBreak;
    return TextCodec::GuessCodePage(bytes, LanguageCodePages(), tieBreak);
}

void SetDesignCodePage(int32_t codePage) { SettingsStore::WriteInteger(kOptions, kDesignCodePage, codePage); }

bool WindowsDesignFiles() { return SettingsStore::ReadInteger(kOptions, kWindowsDesignFiles, 0) != 0; }

void SetWindowsDesignFiles(bool windowsFiles) {
    SettingsStore::WriteInteger(kOptions, kWindowsDesignFiles, windowsFiles ? 1 : 0);
}
