#include "settings/UserSettings.h"

#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kOptions = QStringLiteral("Options");
const QString kLanId = QStringLiteral("LanID");
const QString kPatternsDir = QStringLiteral("PatternsDir");
const QString kLastDesignFolder = QStringLiteral("LastDesignFolder");
const QString kDesignCodePage = QStringLiteral("DesignCodePage");
const QString kWindowsDesignFiles = QStringLiteral("WindowsDesignFiles");

bool IsWindowsCodePage(int32_t codePage) {
    return (codePage >= 1250 && codePage <= 1258) || codePage == 874 || codePage == 932 || codePage == 936 ||
           codePage == 949 || codePage == 950;
}

// The user's documents folder (the home folder where the desktop names none): the program's own
// folder is no place for the user's files, and cannot be written to once installed.
QString DefaultPatternsParent() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return NormalizeFolder(documents.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                                               : documents);
}

QString DefaultPatternsFolder() {
    return NormalizeFolder(DefaultPatternsParent() + LangString(QStringLiteral("rsMyPatterns")));
}

bool InsideApplicationFolder(const QString &path) {
    return NativeSeparators(path).startsWith(ApplicationFolder(), Qt::CaseInsensitive);
}

bool IsFolder(const QString &path) { return !path.isEmpty() && QFileInfo(path).isDir(); }
}  // namespace

int32_t StoredLanguageId() { return SettingsStore::ReadInteger(kOptions, kLanId, kDefaultLanguageId); }

void SaveLanguageId(int32_t languageId) { SettingsStore::WriteInteger(kOptions, kLanId, languageId); }

QString GetPatternsFolder() {
    SettingsStore::CreateSection(kOptions);
    if (SettingsStore::ValueExists(kOptions, kPatternsDir)) {
        QString stored = SettingsStore::ReadString(kOptions, kPatternsDir, QString());
        // Earlier versions made the folder inside the program's own folder, where an installed
        // program has none; such a folder that never came to be is made afresh below.
        if (!InsideApplicationFolder(stored) || IsFolder(stored)) return stored;
    }
    QString folder = DefaultPatternsFolder();
    SettingsStore::WriteString(kOptions, kPatternsDir, folder);
    return folder;
}

void SetPatternsFolder(const QString &path) { SettingsStore::WriteString(kOptions, kPatternsDir, path); }

QString DesignSaveFolder(const QString &designFile, bool hasFile) {
    QString own = QFileInfo(designFile).absolutePath();
    if (hasFile && IsFolder(own) && !InsideApplicationFolder(own)) return own;
    QString last = SettingsStore::ReadString(kOptions, kLastDesignFolder, QString());
    if (IsFolder(last) && !InsideApplicationFolder(last)) return last;
    QString folder = StripFolderSlash(GetPatternsFolder());
    QDir().mkpath(folder);
    return folder;
}

void RememberDesignFolder(const QString &folder) { SettingsStore::WriteString(kOptions, kLastDesignFolder, folder); }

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
    // UTF-8 is read as such unless it holds characters the Windows version cannot write: then
    // its bytes may be a code page's after all (TextCodec::Utf8ByChance), and which one counts.
    if (ChosenDesignCodePage() != 0 ||
        (TextCodec::IsValidUtf8(bytes) && !TextCodec::ForeignAsUtf8(bytes, LanguageCodePages())))
        return tieBreak;
    return TextCodec::GuessCodePage(bytes, LanguageCodePages(), tieBreak);
}

void SetDesignCodePage(int32_t codePage) { SettingsStore::WriteInteger(kOptions, kDesignCodePage, codePage); }

bool WindowsDesignFiles() { return SettingsStore::ReadInteger(kOptions, kWindowsDesignFiles, 0) != 0; }

void SetWindowsDesignFiles(bool windowsFiles) {
    SettingsStore::WriteInteger(kOptions, kWindowsDesignFiles, windowsFiles ? 1 : 0);
}
