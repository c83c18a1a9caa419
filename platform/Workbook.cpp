/*
 * Wraps one format's workbook reader as a data connection. The constructor asks the reader for its
 * sheet list once and keeps it. Names are listed with visible sheets first, while lookups and
 * reads use the reader's own order. Each table is read again on demand into a fresh builder, and
 * OpenWorkbook picks the reader by the file's kind.
 */
#include "platform/Workbook.h"

#include <algorithm>
#include <numeric>

namespace DataFiles {

namespace {

class TWorkbook : public TDataConnection {
public:
    TWorkbook(QString fileName, std::unique_ptr<TWorkbookReader> reader, bool firstRowNames)
        : fileName_(std::move(fileName)),
          reader_(std::move(reader)),
          sheets_(reader_->Sheets()),
          firstRowNames_(firstRowNames) {
        order_.resize(sheets_.size());
        std::iota(order_.begin(), order_.end(), 0);
        // A stable partition puts visible sheets first and keeps each group's order: hidden flags
        // [no, yes, no] give the order 0, 2, 1.
        std::stable_partition(order_.begin(), order_.end(), [this](int i) { return !Sheet(i).hidden; });
    }

    QString FileName() const override { return fileName_; }
    QStringList TableNames() const override {
        QStringList names;
        for (const int i : order_) names << Sheet(i).name;
        return names;
    }
    bool TableHidden(const QString &tableName) const override {
        const int index = IndexOf(tableName);
        return index >= 0 && Sheet(index).hidden;
    }
    std::unique_ptr<TDataTable> OpenTable(const QString &tableName) const override {
        const int index = IndexOf(tableName);
        if (index < 0) throw FileError(fileName_, QStringLiteral("has no sheet named \"%1\"").arg(tableName));
        TSheetBuilder builder(fileName_);
        // The index is the sheet's position in the reader's order, not in order_, so it matches
        // what ReadSheet expects.
        reader_->ReadSheet(index, builder);
        return builder.Finish(firstRowNames_);
    }

private:
    const TSheetInfo &Sheet(int index) const { return sheets_[static_cast<std::size_t>(index)]; }

    // In the workbook's order, as the reader counts sheets.
    int IndexOf(const QString &tableName) const {
        QStringList names;
        for (const TSheetInfo &sheet : sheets_) names << sheet.name;
        // A negative result means no sheet has the name; TableHidden and OpenTable both check for
        // it.
        return static_cast<int>(TableIndex(names, tableName));
    }

    QString fileName_;
    std::unique_ptr<TWorkbookReader> reader_;
    // The workbook's sheets in its order, and the order they are listed in.
    std::vector<TSheetInfo> sheets_;
    std::vector<int> order_;
    bool firstRowNames_;
};

}  // namespace

std::unique_ptr<TDataConnection> OpenWorkbook(const QString &fileName, Kind kind, const OpenOptions &options) {
    std::unique_ptr<TWorkbookReader> reader;
    switch (kind) {
    case Kind::Xlsx: reader = OpenXlsxReader(fileName, options); break;
    case Kind::Ods: reader = OpenOdsReader(fileName, options); break;
    case Kind::Xls: reader = OpenXlsReader(fileName, options); break;
    // Any other kind is refused before a reader is made.
    default: throw FileError(fileName, QStringLiteral("is not a workbook"));
    }
    return std::make_unique<TWorkbook>(fileName, std::move(reader), options.firstRowNames);
}

}  // namespace DataFiles
