#include "platform/Workbook.h"

namespace DataFiles {

std::unique_ptr<TWorkbookReader> OpenOdsReader(const QString &fileName, const OpenOptions & /*options*/) {
    throw FileError(fileName, QStringLiteral("cannot be read yet"));
}

}  // namespace DataFiles
