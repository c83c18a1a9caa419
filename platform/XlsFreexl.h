#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

namespace DataFiles {

// Old binary Excel workbooks (.xls) read through libfreexl, in the calling process. freexl does not
// survive every damaged file (it reads past its own buffers on some), so only the tessara-xls
// program calls these; the workbook reader runs that program (see XlsWorkbook.cpp).

// The names of the workbook's sheets, in its order. Throws EDataError naming the file when it is no
// .xls workbook, is damaged or protected with a password.
QStringList ReadXlsSheetList(const QString &fileName);

// Hands each cell of sheet `index` holding a value to `cell` (row, column, the value as the sheet
// shows it in `locale`): rows ascending, columns ascending within a row. Throws EDataError naming the
// file.
using TXlsCellSink = std::function<void(int row, int column, const QString &text)>;
void ReadXlsSheet(const QString &fileName, int index, const QLocale &locale, const TXlsCellSink &cell);

}  // namespace DataFiles
