/*
 * Builds the program's folder paths and converts between full paths and the "$" form that design
 * files store. ApplicationFolder is the base for the rest. An override set through
 * OverrideApplicationFolder lives in a function-local static and replaces the running program's
 * folder until an empty override clears it. ToAppRelativePath and FromAppRelativePath convert a
 * path inside that folder to and from the "$" form. ResolveDesignPath also joins relative paths to
 * the design's own folder.
 */
#include "settings/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

namespace {
QString &FolderOverride() {
    static QString folder;
    return folder;
}
constexpr int kMaxRestLength = 1000;

bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }
}  // namespace

QString ApplicationFolder() {
    if (!FolderOverride().isEmpty()) return FolderOverride();
    return NormalizeFolder(QCoreApplication::applicationDirPath());
}

void OverrideApplicationFolder(const QString &folder) {
    FolderOverride() = folder.isEmpty() ? QString() : NormalizeFolder(folder);
}

QString NormalizeFolder(const QString &path) {
    if (path.isEmpty()) return path;
    const QChar last = path.back();
    if (last == QLatin1Char(':') || IsSeparator(last)) return path;
    // A path written with Windows separators keeps them, so that stored paths stay in one style.
    const bool windowsStyle = path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/'));
    // A lone ASCII letter is taken as a drive, so "C" becomes "C:\". Otherwise "/home/a" gets "/",
    // "D:\x" gets "\", and a path that mixes both separators gets "/".
    if (path.size() == 1 && path.at(0).isLetter() && path.at(0).unicode() < 128) return path + QStringLiteral(":\\");
    return path + (windowsStyle ? QLatin1Char('\\') : QLatin1Char('/'));
}

QString StripFolderSlash(const QString &path) {
    // Only one separator goes, so "/a//" becomes "/a/". The root "/" (size 1) and "C:\" (size 3)
    // come back whole.
    if (path.size() <= 1 || !IsSeparator(path.back())) return path;
    if (path.size() == 3 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':')) return path;
    return path.left(path.size() - 1);
}

QString NativeSeparators(const QString &path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool IsWindowsAbsolutePath(const QString &path) {
    if (path.size() >= 3 && path.at(0).isLetter() && path.at(0).unicode() < 128 && path.at(1) == QLatin1Char(':') &&
        IsSeparator(path.at(2)))
        return true;
    return path.startsWith(QStringLiteral("\\\\"));
}

QString ResolveDesignPath(const QString &stored, const QString &designFile) {
    // This test runs before the "$" form is expanded, so a Windows absolute path is never joined
    // to the design's folder.
    if (stored.isEmpty() || IsWindowsAbsolutePath(stored)) return stored;
    QString path = NativeSeparators(FromAppRelativePath(stored));
    if (QDir::isAbsolutePath(path)) return path;
    // With the design "/home/u/d.tqp", the stored path "pics\a.png" becomes "/home/u/pics/a.png".
    return QDir::cleanPath(QFileInfo(designFile).absoluteDir().filePath(path));
}

QString ToAppRelativePath(const QString &path) {
    const QString folder = ApplicationFolder();
    const QString native = NativeSeparators(path);
    // The application folder ends in a separator, so only paths below it match. A path outside is
    // returned with its separators as given.
    if (!native.startsWith(folder, Qt::CaseInsensitive)) return path;
    // With the folder "/opt/t/", "/opt/t/System/x.jpg" gives "$System\x.jpg". At most 1000
    // characters of the rest are kept, here and when expanding.
    QString rest = native.mid(folder.size(), kMaxRestLength);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QLatin1Char('$') + rest;
}

QString FromAppRelativePath(const QString &path) {
    if (path.isEmpty() || path.front() != QLatin1Char('$')) return path;
    return ApplicationFolder() + NativeSeparators(path.mid(1, kMaxRestLength));
}

QString UserDataFolder() { return NormalizeFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)); }

QString ApplicationTitle() { return QStringLiteral("Paper Tessara"); }

QRect FitPictureInBox(QSize picture, QSize container) {
    // A picture with no area gives an empty rectangle instead of a division by zero.
    if (picture.width() <= 0 || picture.height() <= 0) return QRect();
    const double scaleX = (container.width() - 20.0) / picture.width();
    const double scaleY = (container.height() - 20.0) / picture.height();
    // The smaller scale keeps the whole picture inside. A 200x100 picture in a 220x220 container
    // gives scales 1 and 2, so the result is 200x100 at (10, 60).
    const double scale = scaleX <= scaleY ? scaleX : scaleY;
    const int width = static_cast<int>(std::nearbyint(picture.width() * scale));
    const int height = static_cast<int>(std::nearbyint(picture.height() * scale));
    return QRect((container.width() - width) / 2, (container.height() - height) / 2, width, height);
}
