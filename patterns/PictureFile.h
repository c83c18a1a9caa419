#pragma once

#include "platform/PictureLoader.h"

#include <QString>

#include <memory>

class TPicture;

// What the user is told when a picture file cannot be used: missing, not a file, too large, or
// not a picture; empty for a picture that loaded.
QString PictureLoadMessage(const QString &fileName, const PictureLoader::TLoadResult &result);

// The picture of a file that a design needs in order to be shown or printed (a product's
// background, a graphic element's picture). Throws EInputError with the message above.
std::shared_ptr<const TPicture> RequirePicture(const QString &fileName);
