/*
 * Keeps the loaded language's texts in one function-local LanguageState and answers LangString
 * lookups from it. LoadLanguage chooses the language, using English in place of an unknown
 * identifier. It reads every key of the ConstStrings section into the table in lower case, records
 * the identifier, hands the disk-full text to the file writer and swaps Qt's own translation.
 * Texts stay empty until a load has read a file. ResetLanguage replaces the whole state with a
 * fresh one.
 */
#include "settings/LanguageStrings.h"

#include "platform/AtomicFileWriter.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/PathKind.h"
#include "settings/AppPaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QTranslator>

#include <memory>

namespace {

struct LanguageState {
    QHash<QString, QString> table;  // keys in lower case
    // Stays 0 until a load reads a file. A load that finds no file leaves the earlier value.
    int32_t currentId = 0;
    // Allows one missing-key message. LangString clears it after reporting, and each LoadLanguage
    // sets it again, except for an unknown identifier or a missing file.
    bool reportMissing = true;
    // Set only when the language file is missing; read through LanguageQuitRequested.
    bool quitRequested = false;
    // Destroyed, it takes itself out of the application.
    std::unique_ptr<QTranslator> qtTranslator;
};

// Qt's own texts in the language: its translations ship for most languages apart from the
// program, and English needs none.
std::unique_ptr<QTranslator> LoadQtTranslation(const TLanguageInfo &language) {
    // There is no translator for English, for a language without a Qt name, or when no application
    // instance exists to install it into.
    if (language.QtName.isEmpty() || language.QtName == QLatin1String("en") || !QCoreApplication::instance())
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // If Qt's translations folder lacks the file, no translator is returned and nothing is
    // installed.
    if (!translator->load(QStringLiteral("qtbase_") + language.QtName,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

LanguageState &State() {
    static LanguageState state;
    return state;
}

}  // namespace

const std::vector<TLanguageInfo> &SupportedLanguages() {
    // Built once, on the first call. FindLanguage returns pointers into this vector, and they stay
    // valid for the whole run.
    static const std::vector<TLanguageInfo> languages = {
        {1033, QStringLiteral("ENU"), QStringLiteral("English (United States)"), 1252, QStringLiteral("en")},
        {1045, QStringLiteral("PLK"), QStringLiteral("Polski"), 1250, QStringLiteral("pl")},
        {1049, QStringLiteral("RUS"), QStringLiteral("Русский"), 1251, QStringLiteral("ru")},
        {1029, QStringLiteral("CSY"), QStringLiteral("Čeština"), 1250, QStringLiteral("cs")},
        {2057, QStringLiteral("ENG"), QStringLiteral("English (United Kingdom)"), 1252, QStringLiteral("en")},
        {1031, QStringLiteral("DEU"), QStringLiteral("Deutsch"), 1252, QStringLiteral("de")},
        {1036, QStringLiteral("FRA"), QStringLiteral("Français"), 1252, QStringLiteral("fr")},
        {1051, QStringLiteral("SKY"), QStringLiteral("Slovenčina"), 1250, QStringLiteral("sk")},
        {1058, QStringLiteral("UKR"), QStringLiteral("Українська"), 1251, QStringLiteral("uk")},
    };
    return languages;
}

const std::vector<int32_t> &OfferedLanguageIds() {
    // A subset of SupportedLanguages. The other entries still load when the settings name them.
    static const std::vector<int32_t> ids = {1033, 1045, 1049, 1029};
    return ids;
}

const TLanguageInfo *FindLanguage(int32_t id) {
    for (const TLanguageInfo &l : SupportedLanguages())
        if (l.Id == id) return &l;
    return nullptr;
}

QString LanguageFilePath(const TLanguageInfo &language) {
    // For the entry with abbreviation "PLK", this gives the application folder +
    // "System/Lang/strings.PLK".
    return ApplicationFolder() + QStringLiteral("System/Lang/strings.") + language.Abbreviation;
}

void LoadLanguage(int32_t languageId) {
    LanguageState &state = State();
    state.reportMissing = true;
    const TLanguageInfo *language = FindLanguage(languageId);
    const bool known = language != nullptr;
    if (!known) {
        // For an unknown identifier, English is loaded instead and missing-key reports are off for
        // this load. So the warning lookup below may come back empty without a second dialog.
        state.reportMissing = false;
        language = FindLanguage(kFallbackLanguageId);
    }
    const QString path = LanguageFilePath(*language);
    // This branch leaves the table, the identifier and the Qt translation of any earlier load in
    // place.
    if (!QFileInfo(path).isFile()) {
        state.reportMissing = false;
        MessageDlg(QStringLiteral("Can not find file :") + path, TMsgDlgType::mtError, mbOK);
        state.quitRequested = true;
        // The start-up under way completes; the program ends as soon as its message loop runs.
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        return;
    }
    const TIniFile file(path);
    // The table is cleared only once the file is known to exist.
    state.table.clear();
    for (const QString &key : file.KeyNames(QStringLiteral("ConstStrings"))) {
        const QString lower = key.toLower();
        // Keys that differ only in letter case collapse into one, and the first one met keeps its
        // text.
        if (!state.table.contains(lower))
            state.table.insert(lower, file.ReadString(QStringLiteral("ConstStrings"), key, {}));
    }
    state.currentId = language->Id;
    // The writer's text for a full disk, which the layer below cannot look up itself.
    const QString diskFull = state.table.value(QStringLiteral("fsdiskfull"));
    if (!diskFull.isEmpty()) SetDiskFullText(diskFull);
    // The old translator is destroyed, and so removed, before the new one is installed.
    state.qtTranslator.reset();
    state.qtTranslator = LoadQtTranslation(*language);
    if (!known) {
        // In the language now loaded; a language file without the key still says it.
        QString warning = LangString(QStringLiteral("fsUnknownLanguage"));
        if (warning.isEmpty())
            warning = QStringLiteral("The language %1 that the settings name is not known: English is used.");
        MessageDlg(warning.arg(languageId), TMsgDlgType::mtWarning, mbOK);
    }
}

// Empty when the last load installed no translator, or before any load.
QString QtTranslationFile() {
    const QTranslator *translator = State().qtTranslator.get();
    return translator ? translator->filePath() : QString();
}

QString PatternFilesFilter() { return LangString(QStringLiteral("rsPatternFiles")) + QStringLiteral(" (*.tqp)"); }

QString LangString(const QString &key) {
    LanguageState &state = State();
    // An empty value counts as missing, the same as an absent key.
    QString value = state.table.value(key.toLower());
    if (!value.isEmpty()) return value;
    if (state.reportMissing) {
        state.reportMissing = false;
        MessageDlg(QStringLiteral("Can not find translation for ") + key, TMsgDlgType::mtError, mbOK);
    }
    return {};
}

QString UnreadablePathText(const QString &path) {
    // Two steps: first a missing path is told apart from one that is not a file, then the kind of
    // non-file picks the text. An unrecognised kind falls through to rsNotAFile. Each text takes
    // the path for %1.
    switch (PathKind(path)) {
    case TPathKind::File: return {};
    case TPathKind::Missing: return LangString(QStringLiteral("rsFileNotExists")).arg(path);
    case TPathKind::NotAFile: break;
    }
    switch (NotAFileKind(path)) {
    case TNotAFileKind::Folder: return LangString(QStringLiteral("rsPathIsFolder")).arg(path);
    case TNotAFileKind::Device: return LangString(QStringLiteral("rsPathIsDevice")).arg(path);
    case TNotAFileKind::Fifo: return LangString(QStringLiteral("rsPathIsFifo")).arg(path);
    case TNotAFileKind::Socket: return LangString(QStringLiteral("rsPathIsSocket")).arg(path);
    case TNotAFileKind::Other: break;
    }
    return LangString(QStringLiteral("rsNotAFile")).arg(path);
}

int32_t CurrentLanguageId() { return State().currentId; }

bool LanguageQuitRequested() { return State().quitRequested; }

// Assigning a fresh state destroys the translator, empties the table, sets currentId to 0 and
// reportMissing to true, and clears quitRequested.
void ResetLanguage() { State() = LanguageState{}; }
