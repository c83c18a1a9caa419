#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Every text the user sees is looked up by key in the language file System/Lang/strings.<ABBR>,
// loaded once at start-up. Keys ignore letter case; a missing or empty key gives empty text and
// is reported once per run.

struct TLanguageInfo {
    int32_t Id;
    QString Abbreviation;  // three letters: the language file's extension
    QString DisplayName;   // the language's own name
    int32_t CodePage;      // the Windows code page of a system set to this language (1250, 1251, ...)
    QString QtName;        // the suffix of Qt's own translation of its dialogs (qtbase_pl.qm)
};

constexpr int32_t kDefaultLanguageId = 1033;   // English, when no choice is stored
constexpr int32_t kFallbackLanguageId = 1033;  // English, when the stored choice is unknown

// The languages the program knows, and those the options dialog offers (in this order).
const std::vector<TLanguageInfo> &SupportedLanguages();
const std::vector<int32_t> &OfferedLanguageIds();
const TLanguageInfo *FindLanguage(int32_t id);

// Fills the language table for an identifier. An unknown identifier (a settings file from a newer
// version, or edited) gives English and a warning, which does not stop a batch run;
// a missing file is reported and the application is asked to quit once its message loop runs.
// Qt's own dialogs (file, colour, font, print set-up) follow: Qt's translation of the language
// replaces the one installed before.
void LoadLanguage(int32_t languageId);
// The file of Qt's translation installed for the loaded language; empty when none is (English, or
// a system without Qt's translations).
QString QtTranslationFile();
// The text of a key in the loaded language, or empty text.
QString LangString(const QString &key);
// The file dialogs' filter for design files, named in the loaded language.
QString PatternFilesFilter();
// The identifier whose file was loaded; 0 before a successful load.
int32_t CurrentLanguageId();
// The path of the language file of a language.
QString LanguageFilePath(const TLanguageInfo &language);

// Why `path` cannot be read as a file, for the user: that it does not exist, or what it is
// instead (a folder, a device, a named pipe, a socket). Empty for a plain file.
QString UnreadablePathText(const QString &path);

// True once a failed load asked the program to end.
bool LanguageQuitRequested();

// Empties the table and the state (tests load several languages in one run).
void ResetLanguage();
