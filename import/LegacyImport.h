#pragma once

#include "platform/DataTable.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TPatternSizeTypes;

// The conversion of the earlier version's designs, kept in one MS Access database, into design
// files of this program. No windows here: the import dialog drives it design by design.
namespace LegacyImport {

// Where the earlier version lives: it is a Windows program, run here under Wine.

// The Windows folder of the user's Wine prefix ($WINEPREFIX, else ~/.wine), "drive_c/windows".
QString WineWindowsFolder();
// The database the earlier version's settings file ("tessix.ini" in `windowsFolder`, key "Baza"
// of section "System") names, tidied and as a file of the Wine prefix; empty when the file or the
// key is missing.
QString DatabaseFromSettings(const QString &windowsFolder);
// A Windows path stored by the earlier version, tidied: a folder part ending in "." loses it.
QString TidyWindowsPath(const QString &path);
// A Windows path ("C:\Tessix\baza.mdb") as the file of a Wine prefix that it means: the drive
// through the prefix's "dosdevices" (or its "drive_c"), each part found ignoring letter case as
// Windows does. Anything else is returned with "/" separators.
QString WinePath(const QString &windowsPath, const QString &prefix);

// Whether a name taken from the database, used as a file name, could name a file outside the
// folder it is written into: "..", a folder separator or a drive. An empty name is refused too.
bool LeavesFolder(const QString &name);

// The folders the import writes into.
struct TImportFolders {
    QString templates;  // the application's Templates folder (its subfolders are the products')
    QString pictures;   // the application's System/Graph folder
    QString patterns;   // the user's patterns folder, for designs with print data
    // The application's folders and the stored patterns folder.
    static TImportFolders OfApplication();
};

// What became of one design.
struct TImportedDesign {
    QString name;
    QString templateFile;  // empty when the design was refused
    QString dataFile;      // the copy with the print data; empty without data rows
    QString refusal;       // why the design was not imported, for the user
    // For the user: a file that took another name because its own was taken.
    QStringList renamed;
};

// A name from the database as the name of an element: its section header and the data copy's list
// of texts hold it, so it can start no line or section there ("]", line breaks and other control
// characters, "#NEWLINE#" are replaced) and keeps no blank at either end, which reading drops.
QString ElementName(const QString &name);
// A name from the database as a file name in a folder shared with Windows: no control characters,
// no blank or dot at the end.
QString FileNamePart(const QString &name);
// Where `bytes` go in `folder` as `base` + `suffix` without replacing any file: that name when
// no file has it (ignoring letter case, as a Windows folder would) or when the file holds these
// very bytes already (nothing is written then), else "base (2)suffix", "base (3)suffix" ...
// The file is made new, never opened over another one. Throws EError when it cannot be written.
QString WriteNewFile(const QString &folder, const QString &base, const QString &suffix, const QByteArray &bytes);

// The five tables of the earlier version's database, read through the data layer: "Dyplomy" (the
// designs), "TekstyDypl" and "ObrazkiDypl" (their texts and pictures), "Obrazki" (the picture
// files) and "DaneWydruku" (print data, linked by the design's name).
class TLegacyDatabase {
public:
    // Throws EDataError naming a table or field that is missing.
    explicit TLegacyDatabase(const TDataConnection &connection);

    int DesignCount() const { return static_cast<int>(designs_.size()); }
    QString DesignName(int index) const;

    // Writes every picture of "Obrazki" into `folder` as "<ID>.<Typ>"; where a file of that name
    // holds something else (a shipped background, a user's picture) the picture takes a free name
    // (WriteNewFile), the designs that use it follow, and the returned lines say so. A picture
    // whose name would leave the folder is not written (the designs that use it are refused).
    // Throws EError when a file cannot be written.
    QStringList ExportPictures(const QString &folder);

    // Converts design `index` into a template of its product (and, with print data, a copy with
    // at most 20 records in the patterns folder). A name that would leave its folder, a picture
    // that would, or a category of no product refuse the design: nothing is written and
    // `refusal` says why. No file is replaced: a taken name gives a free one (WriteNewFile), and
    // `renamed` says so. Throws EError when a file cannot be written.
    TImportedDesign ConvertDesign(int index, const TImportFolders &folders, const TPatternSizeTypes &catalogue) const;

    // The most records a data copy takes.
    static constexpr int kMaxRecords = 20;

private:
    struct TDesign {
        QString id, name, category;
    };
    struct TPictureRow {
        QString id, type;
        QString file;  // the name the export gave it; empty before the export
    };

    std::vector<TDesign> designs_;
    std::vector<QStringList> texts_;     // Dyplom, Nazwa, Left, Top, Width, Height, Tekst, ...
    std::vector<QStringList> graphics_;  // Dyplom, Nazwa, Left, Top, Width, Height, Obrazek
    std::vector<TPictureRow> pictures_;
    std::vector<QStringList> data_;  // every field of a row of "DaneWydruku", in table order
    int dataDesignField_ = 0;
    std::unique_ptr<TDataTable> pictureFiles_;
};

}  // namespace LegacyImport
