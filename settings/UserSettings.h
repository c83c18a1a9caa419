#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

// The per-user choices kept between runs (section "Options" of the settings branch).

// The language chosen last (default English).
int32_t StoredLanguageId();

void SaveLanguageId(int32_t languageId);

// The folder for the user's own designs, as stored. On first use (or when the stored one lies in
// the application folder and does not exist) it is made from the language's name for it inside the
// user's documents folder, and stored from then on. The folder itself is made when a design is saved.
QString GetPatternsFolder();
void SetPatternsFolder(const QString &path);

// Where the save dialog starts for a design: its own folder when it has a file (outside the
// application folder); else the folder a design was last saved into or opened from, while it
// exists; else the designs folder, made when missing. Never the application folder.
QString DesignSaveFolder(const QString &designFile, bool hasFile);
// The folder a design was last saved into or opened from (value "LastDesignFolder").
void RememberDesignFolder(const QString &folder);

// Design files shared with the Windows version, which reads and writes them in the code page of
// the system it runs on (the one of the system's language).

// The Windows code page in which a design that is not UTF-8 is read, as iconv names it ("CP1251"):
// the stored choice (value "DesignCodePage", a code page number such as 1251) when it is a
// Windows code page, else the one of the interface language (Windows-1250 before one is loaded).
QByteArray DesignCodePage();
// The Windows code pages of the program's languages ("CP1252", "CP1250", "CP1251"): those a file of
// the Windows version that is not UTF-8 is likely in.
QList<QByteArray> LanguageCodePages();
// The code page in which to read text of a file from the Windows version that is not UTF-8 and
// names none (a design, a CSV table): the stored choice when there is one, else the Windows code page
// of one of the program's languages that the bytes show, the interface language's when they show
// none clearly. The interface language alone is a poor guide: an office in Poland may run the
// English interface over its Polish files. Bytes that are valid UTF-8 but hold characters none of
// those code pages has are judged too: they may be code-page text that forms UTF-8 by chance.
QByteArray LegacyCodePageOf(const QByteArray &bytes);
// The stored choice itself: a Windows code page number, or 0 when the language's is followed.
int32_t ChosenDesignCodePage();
// 0 follows the interface language again.
void SetDesignCodePage(int32_t codePage);

// Whether new designs are written in that code page, for the Windows version (value
// "WindowsDesignFiles"), rather than as UTF-8.
bool WindowsDesignFiles();
void SetWindowsDesignFiles(bool windowsFiles);
