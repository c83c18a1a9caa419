#include "patterns/FileReplace.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace FileReplace {

namespace {

std::function<void(Step)> &Hook() {
    static std::function<void(Step)> hook;
    return hook;
}

void Reached(Step step) {
    if (Hook()) Hook()(step);
}

// The name in the file system's own bytes, as Qt opens it.
fs::path Native(const QString &fileName) { return fs::path(QFile::encodeName(fileName).toStdString()); }

EError Failure(const QString &fileName, const QString &why) {
    return EError(QStringLiteral("%1: %2").arg(fileName, why));
}

EError Failure(const QString &fileName, const std::error_code &error) {
    return Failure(fileName, QString::fromLocal8Bit(error.message().c_str()));
}

// The file that a design's name leads to through symbolic links (the name itself when it is no
// link). A save replaces that file: replacing the link would leave the file with its old content,
// and the other names of it (the link's own target, further links) would no longer see the design.
QString RealName(const QString &fileName) {
    fs::path path = Native(fileName);
    std::error_code error;
    // The system gives up after 40 links; a loop is left as it is, and fails where it is opened.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return QFile::decodeName(path.c_str());
}

// Makes `backup` hold what `fileName` (a real file, no link) holds now, leaving `fileName` in place.
void KeepAsBackup(const QString &fileName, const QString &backup) {
    std::error_code error;
    const fs::path from = Native(fileName), to = Native(backup);
    // A hard link to the design already (a save stopped after this step): the backup holds the
    // content, and removing it would remove that. A symbolic link to the design does not: it would
    // show the new content once the design is replaced.
    if (!fs::is_symlink(fs::symlink_status(to, error)) && fs::equivalent(from, to, error)) return;
    fs::remove(to, error);
    fs::create_hard_link(from, to, error);
    if (!error) return;
    // File systems without hard links (FAT, some shares) get a copy, written whole before it
    // takes the backup's name.
    QFile current(fileName);
    if (!current.open(QIODevice::ReadOnly)) throw Failure(fileName, current.errorString());
    QString why;
    if (!WriteFileAtomically(backup, current.readAll(), &why)) throw Failure(backup, why);
}

// The rename is on disk only once the folder is: without this a power cut could bring back the
// folder as it was before, with the old design and the staged file.
void SyncFolder(const QString &fileName) {
    const int folder = ::open(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

}  // namespace

void SetStepHook(std::function<void(Step)> hook) { Hook() = std::move(hook); }

QString StagedName(const QString &fileName) { return RealName(fileName) + QStringLiteral(".saving"); }

void Replace(const QString &fileName, const QByteArray &content, const QString &backup) {
    const QString staged = StagedName(fileName);
    QString why;
    // Written through a temporary file of its own and renamed: "<name>.saving" is complete too
    // whenever it exists.
    if (!WriteFileAtomically(staged, content, &why)) throw Failure(fileName, why);
    try {
        Reached(Step::Staged);
        CommitStaged(fileName, backup);
    } catch (...) {
        // The save failed and says so: the content is still in the program, nothing to offer back.
        QFile::remove(staged);
        throw;
    }
}

void CommitStaged(const QString &fileName, const QString &backup) {
    const QString staged = StagedName(fileName);
    const QString target = RealName(fileName);
    if (QFileInfo::exists(target)) {
        // A design whose own name ends in "~" is its own backup name: it has none.
        if (backup != fileName) KeepAsBackup(target, backup);
        // The new content keeps who may read and write the design.
        QFile::setPermissions(staged, QFile::permissions(target));
    }
    Reached(Step::BackedUp);
    // POSIX rename replaces the target in one step (QFile::rename would refuse to overwrite it).
    std::error_code error;
    fs::rename(Native(staged), Native(target), error);
    if (error) throw Failure(fileName, error);
    SyncFolder(target);
    Reached(Step::Replaced);
}

bool HasLeftover(const QString &fileName) {
    std::error_code error;
    const fs::path staged = Native(StagedName(fileName));
    if (!fs::is_regular_file(staged, error)) return false;
    const fs::path design = Native(fileName);
    if (!fs::exists(design, error)) return true;
    const auto stagedTime = fs::last_write_time(staged, error);
    if (error) return false;
    const auto designTime = fs::last_write_time(design, error);
    return error || stagedTime >= designTime;
}

QString AsideName(const QString &fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    const QString stem = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    for (int n = 1;; ++n) {
        QString name = stem + QStringLiteral(".unsaved") + (n > 1 ? QString::number(n) : QString()) + extension;
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink()) return name;
    }
}

}  // namespace FileReplace
