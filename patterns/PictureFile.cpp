#include "patterns/PictureFile.h"

#include "platform/Errors.h"
#include "platform/PictureLoader.h"
#include "settings/LanguageStrings.h"

QString PictureLoadMessage(const QString &fileName, const PictureLoader::TLoadResult &result) {
    switch (result.status) {
    case PictureLoader::TLoadResult::Ok: return {};
    case PictureLoader::TLoadResult::FileMissing: return LangString(QStringLiteral("rsFileNotExists")).arg(fileName);
    case PictureLoader::TLoadResult::NotAFile: return LangString(QStringLiteral("rsNotAFile")).arg(fileName);
    case PictureLoader::TLoadResult::TooLarge:
        return LangString(QStringLiteral("rsPictureTooLarge")).arg(result.pixels.width()).arg(result.pixels.height()) +
               QStringLiteral(" ") + fileName;
    case PictureLoader::TLoadResult::WrongFormat: break;
    }
    return LangString(QStringLiteral("rsWrongFileFormat")) + QStringLiteral(" ") + fileName;
}

std::shared_ptr<const TPicture> RequirePicture(const QString &fileName) {
    const PictureLoader::TLoadResult result = PictureLoader::Load(fileName);
    if (result.status != PictureLoader::TLoadResult::Ok) throw EInputError(PictureLoadMessage(fileName, result));
    return result.picture;
}
