#include "platform/SqliteDatabase.h"

namespace DataFiles {

std::unique_ptr<TDataConnection> OpenSqliteDatabase(const QString &fileName) {
    throw FileError(fileName, QStringLiteral("cannot be read yet"));
}

}  // namespace DataFiles
