#pragma once

#include "platform/DataTable.h"

namespace DataFiles {

// Opens an MS Access database (.mdb, Jet 3 and Jet 4) read-only.
std::unique_ptr<TDataConnection> OpenAccessDatabase(const QString &fileName);

}  // namespace DataFiles
