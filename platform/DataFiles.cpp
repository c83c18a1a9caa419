#include "platform/AccessDatabase.h"
#include "platform/CsvTable.h"
#include "platform/DBaseTable.h"
#include "platform/DataTable.h"
#include "platform/ParadoxTable.h"

#include <QFileInfo>

namespace DataFiles {

const std::vector<TFormat> &Formats() {
    static const std::vector<TFormat> formats{
        {Kind::DBase, "rsDBase", {QStringLiteral("dbf")}},
        {Kind::Paradox, "rsParadox", {QStringLiteral("db")}},
        {Kind::Access, "rsMSAccess", {QStringLiteral("mdb")}},
        {Kind::Csv, "rsCsvTable", {QStringLiteral("csv"), QStringLiteral("txt")}},
    };
    return formats;
}

Kind KindOf(const QString &fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const TFormat &format : Formats())
        if (format.extensions.contains(suffix)) return format.kind;
    return Kind::Unknown;
}

std::unique_ptr<TDataTable> OpenTableFile(const QString &fileName, const OpenOptions &options) {
    const Kind kind = KindOf(fileName);
    if (kind == Kind::Unknown) throw FileError(fileName, QStringLiteral("this kind of data file is not supported"));
    if (kind == Kind::Access)
        throw FileError(fileName, QStringLiteral("an MS Access database holds several tables; open it as a database"));
    RequireFile(fileName);
    if (!options.codePage.isEmpty() && !IsKnownCodePage(options.codePage))
        throw FileError(fileName,
                        QStringLiteral("the code page %1 is not known").arg(QString::fromLatin1(options.codePage)));
    switch (kind) {
    case Kind::DBase: return OpenDBaseTable(fileName, options);
    case Kind::Paradox: return OpenParadoxTable(fileName, options);
    case Kind::Csv: return OpenCsvTable(fileName, options);
    default: break;
    }
    throw FileError(fileName, QStringLiteral("this kind of data file is not supported"));
}

std::unique_ptr<TDataConnection> OpenDatabase(const QString &fileName) {
    if (KindOf(fileName) != Kind::Access)
        throw FileError(fileName, QStringLiteral("this is not a database file (only MS Access .mdb files are)"));
    RequireFile(fileName);
    return OpenAccessDatabase(fileName);
}

}  // namespace DataFiles
