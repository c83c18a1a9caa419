#pragma once

#include <QString>

#include <memory>

class TPicture;

// The picture of a file that a design needs in order to be shown or printed (a product's
// background, a graphic element's picture). Throws EError with the language's "file does not
// exist" or "wrong file format" text, naming the file.
std::shared_ptr<const TPicture> RequirePicture(const QString &fileName);
