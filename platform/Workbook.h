#pragma once

#include "platform/DataTable.h"
#include "platform/SheetTable.h"

#include <vector>

namespace DataFiles {

// One sheet of a workbook as its list of sheets names it.
struct TSheetInfo {
    QString name;
    bool hidden = false;
};

// What one workbook format (.xlsx, .ods, .xls) reads: its list of sheets, and a sheet's cells with
// their values as the spreadsheet shows them (see OpenOptions::locale). A reader keeps no sheet's
// values beyond handing them over: the table made of them is the one copy.
class TWorkbookReader {
public:
    virtual ~TWorkbookReader() = default;
    // In the workbook's order.
    virtual std::vector<TSheetInfo> Sheets() const = 0;
    // Adds the cells of sheet `index` (of Sheets()) to `sheet`, which is empty: a reader that read the
    // sheet while listing them may hand over the builder it filled. Throws EDataError naming the file.
    virtual void ReadSheet(int index, TSheetBuilder &sheet) const = 0;
};

// The readers of each format; each throws EDataError naming the file when it is no workbook of its
// kind, is damaged or protected with a password.
std::unique_ptr<TWorkbookReader> OpenXlsxReader(const QString &fileName, const OpenOptions &options);
std::unique_ptr<TWorkbookReader> OpenOdsReader(const QString &fileName, const OpenOptions &options);
std::unique_ptr<TWorkbookReader> OpenXlsReader(const QString &fileName, const OpenOptions &options);

// A workbook as a file of tables: its sheets by name, hidden ones listed last.
std::unique_ptr<TDataConnection> OpenWorkbook(const QString &fileName, Kind kind, const OpenOptions &options);

}  // namespace DataFiles
