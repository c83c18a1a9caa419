/*
 * Maps a data file to its supported format and hands it to the matching reader. KindOf goes by the
 * suffix, looking at the first bytes only for ".db", then searches the Formats list. OpenTableFile
 * accepts only the one-table kinds and OpenDatabase only the kinds HoldsTables names. Both reject
 * by name first, then check that the path is a plain file before any reader opens it.
 * OpenTableFile also checks a requested code page against the system converter before a reader
 * starts.
 */
#include "platform/AccessDatabase.h"
#include "platform/CsvTable.h"
#include "platform/DBaseTable.h"
#include "platform/DataTable.h"
#include "platform/ParadoxTable.h"
#include "platform/PathKind.h"
#include "platform/SqliteDatabase.h"
#include "platform/Workbook.h"

#include <QFile>
#include <QFileInfo>

namespace DataFiles {

const std::vector<TFormat> &Formats() {
    // Built once, on the first call. "db" is listed under both Paradox and SQLite, so a plain scan
    // of this list would always give Paradox; KindOf therefore settles ".db" before it scans.
    static const std::vector<TFormat> formats{
        {Kind::DBase, "rsDBase", {QStringLiteral("dbf")}},
        {Kind::Paradox, "rsParadox", {QStringLiteral("db")}},
        {Kind::Access, "rsMSAccess", {QStringLiteral("mdb")}},
        {Kind::Csv, "rsCsvTable", {QStringLiteral("csv"), QStringLiteral("txt")}},
        {Kind::Xlsx, "rsXlsxWorkbook", {QStringLiteral("xlsx"), QStringLiteral("xlsm")}},
        {Kind::Ods, "rsOdsWorkbook", {QStringLiteral("ods")}},
        {Kind::Xls, "rsXlsWorkbook", {QStringLiteral("xls")}},
        {Kind::Sqlite, "rsSqliteDatabase", {QStringLiteral("sqlite"), QStringLiteral("sqlite3"), QStringLiteral("db")}},
    };
    return formats;
}

namespace {

// ".db" names both Paradox tables and SQLite databases; the first bytes tell them apart.
bool StartsAsSqlite(const QString &fileName) {
    // The path kind is checked before opening, so a FIFO or another non-file is never read here.
    if (PathKind(fileName) != TPathKind::File) return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Exactly 16 bytes are compared, the trailing NUL included. A shorter file reads fewer bytes,
    // fails the comparison and counts as Paradox.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

}  // namespace

Kind KindOf(const QString &fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("db")) return StartsAsSqlite(fileName) ? Kind::Sqlite : Kind::Paradox;
    for (const TFormat &format : Formats())
        if (format.extensions.contains(suffix)) return format.kind;
    return Kind::Unknown;
}

qsizetype TableIndex(const QStringList &names, const QString &wanted) {
    // An exact match wins over one in another case. For example, with names {"data", "Data"},
    // "Data" gives 1 and "DATA" gives 0, the first case-insensitive match.
    if (const qsizetype exact = names.indexOf(wanted); exact >= 0) return exact;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(wanted, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool HoldsTables(Kind kind) { return kind == Kind::Access || kind == Kind::Sqlite || IsWorkbook(kind); }

bool IsWorkbook(Kind kind) { return kind == Kind::Xlsx || kind == Kind::Ods || kind == Kind::Xls; }

bool HasOwnEncoding(Kind kind) { return HoldsTables(kind); }

// Unknown and multi-table kinds are rejected from the name alone, before the file itself is
// checked.
std::unique_ptr<TDataTable> OpenTableFile(const QString &fileName, const OpenOptions &options) {
    const Kind kind = KindOf(fileName);
    if (kind == Kind::Unknown) throw FileError(fileName, QStringLiteral("this kind of data file is not supported"));
    if (HoldsTables(kind))
        throw FileError(fileName, QStringLiteral("this file holds several tables; open it as a database"));
    RequireFile(fileName);
    // An empty code page skips this check and leaves the choice to the reader.
    if (!options.codePage.isEmpty() && !IsKnownCodePage(options.codePage))
        throw FileError(fileName,
                        QStringLiteral("the code page %1 is not known").arg(QString::fromLatin1(options.codePage)));
    switch (kind) {
    case Kind::DBase: return OpenDBaseTable(fileName, options);
    case Kind::Paradox: return OpenParadoxTable(fileName, options);
    case Kind::Csv: return OpenCsvTable(fileName, options);
    default: break;
    }
    // Every kind that gets past the two checks above has a case in the switch; this throw only
    // keeps the function from ending without a value.
    throw FileError(fileName, QStringLiteral("this kind of data file is not supported"));
}

std::unique_ptr<TDataConnection> OpenDatabase(const QString &fileName, const OpenOptions &options) {
    const Kind kind = KindOf(fileName);
    if (!HoldsTables(kind))
        throw FileError(fileName, QStringLiteral("this is not a file of several tables (a database or a workbook)"));
    RequireFile(fileName);
    switch (kind) {
    case Kind::Access: return OpenAccessDatabase(fileName);
    case Kind::Sqlite: return OpenSqliteDatabase(fileName);
    // The kinds left here are Xlsx, Ods and Xls. The kind is passed on so the workbook reader
    // knows which format it has.
    default: return OpenWorkbook(fileName, kind, options);
    }
}

}  // namespace DataFiles
