#pragma once

#include "platform/DataTable.h"

namespace DataFiles {

// Opens a dBase III or IV table (.dbf) with its memo file (.dbt); FoxPro tables without memo fields
// are read too. An empty code page means the one the header's language driver names, or CP852 when it
// names none.
std::unique_ptr<TDataTable> OpenDBaseTable(const QString &fileName, const QByteArray &codePage);

}  // namespace DataFiles
