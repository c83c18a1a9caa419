#pragma once

#include "platform/DataTable.h"

namespace DataFiles {

// Opens a dBase III or IV table (.dbf) with its memo file (.dbt); FoxPro tables without memo fields
// are read too. An empty code page means the one the header's language driver names, or when it
// names none the one its records show, CP852 when they do not tell (see OpenOptions).
std::unique_ptr<TDataTable> OpenDBaseTable(const QString &fileName, const OpenOptions &options);

}  // namespace DataFiles
