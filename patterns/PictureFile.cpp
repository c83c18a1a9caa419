#include "patterns/PictureFile.h"

#include "platform/Errors.h"
#include "platform/PictureLoader.h"
#include "settings/LanguageStrings.h"

std::shared_ptr<const TPicture> RequirePicture(const QString &fileName) {
    const PictureLoader::TLoadResult result = PictureLoader::Load(fileName);
    if (result.status == PictureLoader::TLoadResult::FileMissing)
        throw EError(LangString(QStringLiteral("rsFileNotExists")).arg(fileName));
    if (result.status != PictureLoader::TLoadResult::Ok)
        throw EError(LangString(QStringLiteral("rsWrongFileFormat")) + QStringLiteral(" ") + fileName);
    return result.picture;
}
