#include "printing/OutputFile.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Less room than this on the disk, or under the file-size limit, explains a write that stopped.
constexpr qint64 kSmallestRoom = qint64{64} * 1024;

// A PDF is complete when it ends in its trailer: "startxref", the offset of the cross-reference
// table, and "%%EOF". A write that ran out of space loses the end of the file first.
bool IsCompletePdf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    if (size < 32) return false;
    if (!file.seek(std::max<qint64>(0, size - 64))) return false;
    const QByteArray tail = file.readAll().trimmed();
    if (!tail.endsWith("%%EOF")) return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0) return false;
    bool ok = false;
    const qint64 xref = tail.mid(at + 9, tail.size() - at - 9 - 5).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= size) return false;
    if (!file.seek(xref)) return false;
    const QByteArray head = file.read(4);
    // A cross-reference table, or a cross-reference stream's object number.
    return head == "xref" || (!head.isEmpty() && head.at(0) >= '0' && head.at(0) <= '9');
}

std::function<void(const QString &)> &WrittenHook() {
    static std::function<void(const QString &)> hook;
    return hook;
}

bool FlushToDisk(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    return ::fsync(file.handle()) == 0;
}

}  // namespace

TOutputFile::TOutputFile(const QString &target) : target_(QFileInfo(target).absoluteFilePath()) {
    const QFileInfo info(target_);
    struct stat st {};
    if (::stat(QFile::encodeName(target_).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        Fail(QStringLiteral("it is not a regular file"));
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX.part"));
    probe.setAutoRemove(false);
    if (!probe.open()) Fail(probe.errorString());
    temporary_ = probe.fileName();
    // Temporary files are private; the finished file gets the permissions a new file would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(temporary_).constData(), 0666 & ~mask);
}

TOutputFile::~TOutputFile() {
    if (!committed_ && !temporary_.isEmpty()) QFile::remove(temporary_);
}

void TOutputFile::Fail(const QString &reason) const {
    throw EError(QStringLiteral("cannot write \"%1\": %2").arg(target_, reason));
}

QString TOutputFile::WriteFailureReason() const {
    const QStorageInfo storage(QFileInfo(temporary_).absolutePath());
    if (storage.isValid() && storage.bytesAvailable() < kSmallestRoom) return QStringLiteral("the disk is full");
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<qint64>(limit.rlim_cur) <= QFileInfo(temporary_).size() + kSmallestRoom)
        return QStringLiteral("the file is larger than the system allows this program to write");
    return QStringLiteral("the file was not written completely");
}

void TOutputFile::SetWrittenHook(std::function<void(const QString &)> hook) { WrittenHook() = std::move(hook); }

void TOutputFile::Write(const QByteArray &content) {
    QFile file(temporary_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail(file.errorString());
    // A buffered write "succeeds" into memory; what reaches the disk shows in the flush, the sync
    // and the close.
    bool written = file.write(content) == content.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    if (!written) Fail(WriteFailureReason());
    written_ = content.size();
}

void TOutputFile::Commit() {
    if (WrittenHook()) WrittenHook()(temporary_);
    // What a printer wrote is judged by what it is, not by the target's name: "--output sheets"
    // is a PDF file too.
    const qint64 size = QFileInfo(temporary_).size();
    const bool complete = written_ >= 0 ? size == written_ : size > 0 && IsCompletePdf(temporary_);
    if (!complete) Fail(WriteFailureReason());
    if (!FlushToDisk(temporary_)) Fail(WriteFailureReason());
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary_).toStdString(), QFile::encodeName(target_).toStdString(),
                            error);
    if (error) Fail(QString::fromLocal8Bit(error.message().c_str()));
    committed_ = true;
}

bool TOutputFile::SameFile(const QString &a, const QString &b) {
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
