#pragma once

#include "TestSupport.h"
#include "platform/DataTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <memory>
#include <string>
#include <vector>

// Helpers shared by the data-table tests.
namespace DataTest {

// A file of the test data of tests/fixtures/data, e.g. "dbase/dbase_03.dbf".
inline QString TestFile(const QString &relative) { return QDir(TestSupport::TestDataDir()).filePath(relative); }

inline QString Sha256(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The options of a file read in the code page given (empty: the file's own).
inline DataFiles::OpenOptions InCodePage(const QByteArray &codePage) {
    DataFiles::OpenOptions options;
    options.codePage = codePage;
    return options;
}

// Opens a one-table file, or the named table of a database file.
inline std::unique_ptr<TDataTable> Open(const QString &fileName, const QString &tableName = {},
                                        const QByteArray &codePage = {}) {
    if (DataFiles::HoldsTables(DataFiles::KindOf(fileName)))
        return DataFiles::OpenDatabase(fileName)->OpenTable(tableName);
    return DataFiles::OpenTableFile(fileName, InCodePage(codePage));
}

// Every value of every row as text, from the first row on. With `touchBytes` the bytes of every value
// are read too, for the readers that serve binary values by another way.
inline std::vector<QStringList> ReadAllRows(TDataTable &table, bool touchBytes = false) {
    std::vector<QStringList> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        QStringList row;
        for (int i = 0; i < table.FieldCount(); ++i) {
            row << table.Value(i);
            if (touchBytes) table.Bytes(i);
        }
        rows.push_back(row);
    }
    return rows;
}

// Opens a file and reads everything in it, every table of a database included.
inline void ReadEverything(const QString &fileName) {
    if (DataFiles::HoldsTables(DataFiles::KindOf(fileName))) {
        const auto database = DataFiles::OpenDatabase(fileName);
        for (const QString &name : database->TableNames()) ReadAllRows(*database->OpenTable(name), true);
        return;
    }
    ReadAllRows(*DataFiles::OpenTableFile(fileName), true);
}

// A dBase III table built byte by byte, for the cases no real file shows.
struct DbfField {
    QByteArray name;
    char type;
    int width;
};

inline QByteArray MakeDbf(unsigned char version, unsigned char languageDriver, const std::vector<DbfField> &fields,
                          const std::vector<std::vector<QByteArray>> &rows, const std::vector<bool> &deleted = {}) {
    int recordLength = 1;
    for (const DbfField &f : fields) recordLength += f.width;
    const int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1;
    QByteArray data(32, '\0');
    data[0] = static_cast<char>(version);
    data[1] = 124;  // last update 2024-05-06
    data[2] = 5;
    data[3] = 6;
    const auto put16 = [&data](int at, int value) {
        data[at] = static_cast<char>(value & 0xFF);
        data[at + 1] = static_cast<char>(value >> 8 & 0xFF);
    };
    put16(4, static_cast<int>(rows.size()) & 0xFFFF);
    put16(6, static_cast<int>(rows.size()) >> 16);
    put16(8, headerLength);
    put16(10, recordLength);
    data[29] = static_cast<char>(languageDriver);
    for (const DbfField &f : fields) {
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, f.name.size(), f.name);
        descriptor[11] = f.type;
        descriptor[16] = static_cast<char>(f.width);
        data += descriptor;
    }
    data += '\x0D';
    for (size_t r = 0; r < rows.size(); ++r) {
        data += r < deleted.size() && deleted[r] ? '*' : ' ';
        for (size_t i = 0; i < fields.size(); ++i) data += rows[r][i].leftJustified(fields[i].width, ' ', true);
    }
    data += '\x1A';
    return data;
}

}  // namespace DataTest
