#pragma once

#include "platform/DataTable.h"

namespace DataFiles {

// Opens an SQLite database read-only: its tables and views, values as text.
std::unique_ptr<TDataConnection> OpenSqliteDatabase(const QString &fileName);

}  // namespace DataFiles
