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

// The file of a picture a design names (`stored`, as the design file gives it): the path it means
// (ResolveDesignPath). When that is not here and the design was made on Windows (a drive or network
// path, or the "$" form of the application folder there), a file of the same name is looked for
// beside the design, then among the shipped pictures (the application folder's Graphics and
// System/Graph); names are matched ignoring letter case, as Windows does. Empty when none is found.
QString FindDesignPicture(const QString &stored, const QString &designFile);
