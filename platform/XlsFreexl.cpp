#include "platform/XlsFreexl.h"

#include "platform/DataTable.h"
#include "platform/SheetDates.h"
#include "platform/SheetNumberFormat.h"
#include "platform/SheetTable.h"

#include <QDateTime>
#include <QFile>

#include <freexl.h>

#include <algorithm>

// Old binary Excel workbooks (.xls, BIFF5 and BIFF8 in a compound file), read through libfreexl.
//
// What the library gives shapes what a sheet shows:
// - Numbers come without their number format (freexl keeps no format codes but the date ones), so they
//   show in the General form: a price formatted "0.00" shows as 1.5, a percentage as 0.25.
// - Dates, times and date-times come as text freexl made from the serial number and the workbook's date
//   system (1900 or 1904), which it applies itself; they are shown in the design's language from there.
//   A time is the time of day only: a duration of 255 hours shows as 15:10:10.
// - Cells holding a formula are not read by freexl: they stay empty, whatever result the file stores.
// - Booleans and error cells come as the numbers 1 and 0.
// - freexl does not tell whether a sheet is hidden, so every sheet is listed as visible.
// - freexl counts a date's days one by one when it opens the file: a damaged date serial in the
//   billions takes seconds, which only the time limit of the reading program's caller bounds.

namespace DataFiles {

namespace {

// A freexl handle, closed however the reading ends: freexl asks for a close even after a failed open.
class TXlsHandle {
public:
    TXlsHandle() = default;
    TXlsHandle(const TXlsHandle &) = delete;
    TXlsHandle &operator=(const TXlsHandle &) = delete;
    ~TXlsHandle() {
        if (handle_ != nullptr) freexl_close(handle_);
    }

    // Opens the file with its cells (full), or its list of sheets only, which is quicker. Throws
    // EDataError naming the file when freexl cannot read it.
    void Open(const QString &fileName, bool full) {
        const QByteArray path = QFile::encodeName(fileName);
        const int result = full ? freexl_open(path.constData(), &handle_)
                                : freexl_open_info(path.constData(), &handle_);
        if (result == FREEXL_OK) return;
        if (result == FREEXL_FILE_NOT_FOUND) throw FileError(fileName, QStringLiteral("cannot be opened"));
        if (result == FREEXL_INSUFFICIENT_MEMORY)
            throw FileError(fileName, QStringLiteral("needs more memory than there is to be read"));
        throw FileError(fileName, QStringLiteral("is not an old Excel workbook (.xls) or is damaged"));
    }

    const void *Get() const { return handle_; }

    unsigned int Info(unsigned short what) const {
        unsigned int value = FREEXL_UNKNOWN;
        if (freexl_get_info(handle_, what, &value) != FREEXL_OK) return FREEXL_UNKNOWN;
        return value;
    }

private:
    const void *handle_ = nullptr;
};

EDataError Damaged(const QString &fileName) {
    return FileError(fileName, QStringLiteral("is damaged: a sheet cannot be read"));
}

// The value of a cell as the sheet shows it; empty for an empty cell.
QString CellText(const FreeXL_CellValue &cell, const QLocale &locale) {
    switch (cell.type) {
    case FREEXL_CELL_INT: return GeneralNumberText(cell.value.int_value, locale);
    case FREEXL_CELL_DOUBLE: return GeneralNumberText(cell.value.double_value, locale);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(cell.value.text_value);
    default: break;
    }
    if (cell.type != FREEXL_CELL_DATE && cell.type != FREEXL_CELL_DATETIME && cell.type != FREEXL_CELL_TIME) return {};
    // freexl's forms: "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "HH:MM:SS". One it made of a date that does
    // not exist (the 29 February 1900 of the 1900 date system) shows as it is.
    const QString text = QString::fromUtf8(cell.value.text_value);
    if (cell.type == FREEXL_CELL_DATE) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? SheetDateText(date, locale) : text;
    }
    if (cell.type == FREEXL_CELL_DATETIME) {
        const QDateTime dateTime = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dateTime.isValid() ? SheetDateTimeText(dateTime, locale) : text;
    }
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    return time.isValid() ? SheetTimeText(time, locale) : text;
}
}  // namespace

QStringList ReadXlsSheetList(const QString &fileName) {
    TXlsHandle file;
    file.Open(fileName, false);
    if (file.Info(FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED)
        throw FileError(fileName, QStringLiteral("is protected with a password; save it without one"));
    // A workbook has at least one sheet; none means freexl found no workbook in the file.
    // freexl counts sheets in 16 bits.
    const unsigned int count = std::min(file.Info(FREEXL_BIFF_SHEET_COUNT), 0xFFFFu);
    if (count == 0) throw FileError(fileName, QStringLiteral("is not an old Excel workbook (.xls) or is damaged"));
    QStringList names;
    for (unsigned int i = 0; i < count; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(file.Get(), static_cast<unsigned short>(i), &name) != FREEXL_OK)
            throw Damaged(fileName);
        names.append(QString::fromUtf8(name));
    }
    return names;
}

// The file is opened again for each sheet: freexl holds every sheet's cells while a handle is open,
// and a table is its sheet's one copy.
void ReadXlsSheet(const QString &fileName, int index, const QLocale &locale, const TXlsCellSink &cell) {
    TXlsHandle file;
    file.Open(fileName, true);
    if (index < 0 || index > 0xFFFF ||
        freexl_select_active_worksheet(file.Get(), static_cast<unsigned short>(index)) != FREEXL_OK)
        throw Damaged(fileName);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(file.Get(), &rows, &columns) != FREEXL_OK) throw Damaged(fileName);
    // freexl keeps a sheet as one array of its declared rows x columns cells (no more than 65,536
    // rows of 256 columns hold: it refuses a larger sheet), made and filled when it opened the file:
    // visiting each costs no more than that did. A damaged file may declare columns past the largest
    // sheet; only cells within it are read.
    const auto rowsRead = static_cast<unsigned int>(std::min<qint64>(rows, kMaxSheetRows));
    const auto columnsRead = static_cast<unsigned short>(std::min<qint64>(columns, kMaxSheetColumns));
    FreeXL_CellValue value{};
    for (unsigned int row = 0; row < rowsRead; ++row) {
        for (unsigned short column = 0; column < columnsRead; ++column) {
            if (freexl_get_cell_value(file.Get(), row, column, &value) != FREEXL_OK) throw Damaged(fileName);
            if (value.type == FREEXL_CELL_NULL) continue;
            cell(static_cast<int>(row), column, CellText(value, locale));
        }
    }
}

}  // namespace DataFiles
