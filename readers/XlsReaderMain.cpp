// tessara-xls FILE list|SHEET LOCALE: reads an old Excel workbook (.xls) through libfreexl and writes
// what it found to its standard output (platform/XlsReply.h): the list of sheets, or the cells of
// sheet number SHEET (from 0) with dates in the language LOCALE ("pl_PL"). The designer runs it
// for each reading, so that a damaged file that breaks freexl ends this program only. It makes no
// Qt application object: nothing here needs one, and it starts once per sheet read.

#include "platform/DataTable.h"
#include "platform/XlsFreexl.h"
#include "platform/XlsReply.h"

#include <QFile>
#include <QLocale>

#include <cstdio>

using namespace DataFiles;

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fputs("usage: tessara-xls FILE list|SHEET LOCALE\n", stderr);
        return 2;
    }
    const QString fileName = QFile::decodeName(argv[1]);
    const QByteArray what = argv[2];
    const QLocale locale(QString::fromLatin1(argv[3]));
    bool isIndex = false;
    const int index = what.toInt(&isIndex);
    if (what != XlsReply::kListArgument && (!isIndex || index < 0)) {
        std::fputs("tessara-xls: the second argument is \"list\" or a sheet's number\n", stderr);
        return 2;
    }

    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly)) return 1;
    QDataStream reply(&output);
    reply.setVersion(XlsReply::kVersion);
    try {
        if (what == XlsReply::kListArgument) {
            for (const QString &name : ReadXlsSheetList(fileName)) reply << quint8{XlsReply::kSheet} << name;
        } else {
            ReadXlsSheet(fileName, index, locale, [&reply](int row, int column, const QString &text) {
                reply << quint8{XlsReply::kCell} << qint32{row} << qint32{column} << text;
            });
        }
        reply << quint8{XlsReply::kEnd};
    } catch (const EDataError &error) {
        reply << quint8{XlsReply::kError} << error.Message();
    }
    // A reply cut short (the designer gone) must not end as a clean one.
    const bool written = reply.status() == QDataStream::Ok && output.flush() && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}
