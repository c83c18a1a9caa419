#pragma once

#include "platform/DataTable.h"

namespace DataFiles {

// Opens a Paradox table (.db, versions 3 to 7) with its memo file (.mb). An empty code page means the
// one the header names (from version 4 on), else the one its records show, CP437 when they do not
// tell (see OpenOptions).
std::unique_ptr<TDataTable> OpenParadoxTable(const QString &fileName, const OpenOptions &options);

}  // namespace DataFiles
