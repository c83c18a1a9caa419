#pragma once

#include <QDataStream>

namespace DataFiles::XlsReply {

// What the tessara-xls program writes to its standard output: a QDataStream of records, each a tag
// byte and its fields. A sheet list is kSheet records (QString name); a sheet is kCell records
// (qint32 row, qint32 column, QString text). Either ends with kEnd. A file the reader refuses gives
// one kError record (QString message, naming the file) instead. Texts go as Qt strings, so tabs and
// line breaks in a cell survive.
enum TTag : quint8 { kSheet = 1, kCell = 2, kEnd = 3, kError = 4 };

constexpr QDataStream::Version kVersion = QDataStream::Qt_6_0;

// The program's arguments: the file, "list" or a sheet's index, and the locale's name ("pl_PL").
inline constexpr char kListArgument[] = "list";

}  // namespace DataFiles::XlsReply
