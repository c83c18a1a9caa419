#pragma once

#include "platform/DataTable.h"

namespace DataFiles {

// Opens a text table (.csv, .txt): the first line names the columns; the separator (comma, semicolon
// or tab) is the one the first line uses most. An empty code page means UTF-8, or when the file is not
// valid UTF-8 the Windows code page its bytes show (see OpenOptions), Windows-1250 without likely ones.
// The largest text table read: it is held in memory whole.
constexpr qint64 kMaxTextTableSize = qint64{512} * 1024 * 1024;

std::unique_ptr<TDataTable> OpenCsvTable(const QString &fileName, const OpenOptions &options);

}  // namespace DataFiles
