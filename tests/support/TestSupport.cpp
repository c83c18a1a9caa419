#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace TestSupport {

QString TestDataDir() { return QStringLiteral(TESSARA_TESTDATA_DIR); }
QString SourceDir() { return QStringLiteral(TESSARA_SOURCE_DIR); }

QByteArray ReadFile(const QString &fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + fileName.toStdString());
    return f.readAll();
}

void WriteFile(const QString &fileName, const QByteArray &content) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + fileName.toStdString());
    f.write(content);
}

}  // namespace TestSupport
