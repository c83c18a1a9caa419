/*
 * Turns picture load results into the user's messages and finds on disk the picture files a design
 * names. RequirePicture loads through PictureLoader and throws that message for any status but Ok.
 * FindDesignPicture resolves the stored path and, for paths written on Windows, falls back to
 * searching a few folders by file name through FileInFolder.
 */
#include "patterns/PictureFile.h"

#include "platform/Errors.h"
#include "platform/PictureLoader.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The file of this name in the folder; the exact name first, then one that differs in letter case.
QString FileInFolder(const QString &folder, const QString &name) {
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    // The first entry in the listing that matches ignoring case wins.
    for (const QString &entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

}  // namespace

QString PictureLoadMessage(const QString &fileName, const PictureLoader::TLoadResult &result) {
    switch (result.status) {
    case PictureLoader::TLoadResult::Ok: return {};
    case PictureLoader::TLoadResult::FileMissing: return LangString(QStringLiteral("rsFileNotExists")).arg(fileName);
    case PictureLoader::TLoadResult::NotAFile: return LangString(QStringLiteral("rsNotAFile")).arg(fileName);
    case PictureLoader::TLoadResult::TooLarge:
        return LangString(QStringLiteral("rsPictureTooLarge")).arg(result.pixels.width()).arg(result.pixels.height()) +
               QStringLiteral(" ") + fileName;
    // WrongFormat, like any status not listed above, gets the wrong-format message.
    case PictureLoader::TLoadResult::WrongFormat: break;
    }
    return LangString(QStringLiteral("rsWrongFileFormat")) + QStringLiteral(" ") + fileName;
}

std::shared_ptr<const TPicture> RequirePicture(const QString &fileName) {
    const PictureLoader::TLoadResult result = PictureLoader::Load(fileName);
    if (result.status != PictureLoader::TLoadResult::Ok) throw EInputError(PictureLoadMessage(fileName, result));
    return result.picture;
}

QString FindDesignPicture(const QString &stored, const QString &designFile) {
    QString path = ResolveDesignPath(stored, designFile);
    // A resolved path that exists, or an empty resolution, is returned as it is.
    if (path.isEmpty() || QFileInfo(path).isFile()) return path;
    // Any other path that does not exist is not searched for by name.
    if (!IsWindowsAbsolutePath(stored) && !stored.startsWith(QLatin1Char('$'))) return {};
    // Only the part after the last separator is searched for; a path ending in a separator yields
    // nothing.
    const QString name = NativeSeparators(stored).section(QLatin1Char('/'), -1);
    if (name.isEmpty()) return {};
    const QString app = ApplicationFolder();
    for (const QString &folder : {QFileInfo(designFile).absolutePath(), app + QStringLiteral("Graphics"),
                                  app + QStringLiteral("System/Graph")}) {
        QString found = FileInFolder(folder, name);
        if (!found.isEmpty()) return found;
    }
    return {};
}
