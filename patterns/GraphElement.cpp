#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/PictureFile.h"
#include "platform/MessageBoxes.h"
#include "platform/PathKind.h"
#include "platform/PictureLoader.h"
#include "settings/LanguageStrings.h"

#include <QFileInfo>

TGraphElement::TGraphElement(TPattern *pattern, const QString &name) : TElement(pattern, name) {
    if (name_.isEmpty()) pattern_->NameElement(this, QStringLiteral("Grafika"));
    LoadPicture(QString());
    SetStretch(true);
    SetCenter(true);
    if (pattern_->Editor()) CreateControl();
}

TGraphElement::~TGraphElement() { control_.reset(); }

std::shared_ptr<const TPicture> TGraphElement::Picture() const {
    if (picture_) return picture_;
    if (fileName_.isEmpty()) return PictureLoader::NoFilePicture();
    // A pattern without an editor only checked that the file exists; decode it on first use (the
    // loader keeps it, so a print run decodes it once).
    return RequirePicture(fileName_);
}

bool TGraphElement::LoadPicture(const QString &fileName) {
    if (!fileName.isEmpty()) {
        // A pattern with an editor shows the picture at once; one without only needs to know the
        // file is there, and decodes it when first drawn.
        PictureLoader::TLoadResult result;
        if (control_) {
            result = PictureLoader::Load(fileName);
        } else {
            const TPathKind kind = PathKind(fileName);
            result.status = kind == TPathKind::Missing    ? PictureLoader::TLoadResult::FileMissing
                            : kind == TPathKind::NotAFile ? PictureLoader::TLoadResult::NotAFile
                                                          : PictureLoader::TLoadResult::Ok;
        }
        if (result.status != PictureLoader::TLoadResult::Ok) {
            MessageDlg(PictureLoadMessage(fileName, result), TMsgDlgType::mtError, mbOK);
            return false;
        }
        picture_ = result.picture;
    } else {
        picture_ = control_ ? PictureLoader::NoFilePicture() : nullptr;
    }
    if (fileName != fileName_) SetChanged();
    fileName_ = fileName;
    RefreshControl();
    return true;
}

void TGraphElement::SetName(const QString &name) {
    ApplyNameRule(name);
    if (control_) control_->SetHint(name_);
}

void TGraphElement::SetBounds(float left, float top, float width, float height, bool moveFrame) {
    TElement::SetBounds(left, top, width, height, moveFrame);
    MoveControl();
}

void TGraphElement::SetStretch(bool stretch) {
    if (stretch != stretch_) SetChanged();
    stretch_ = stretch;
    RefreshControl();
}

void TGraphElement::SetCenter(bool center) {
    if (center != center_) SetChanged();
    center_ = center;
    RefreshControl();
}

void TGraphElement::CreateControl() {
    if (!pattern_->Editor()) return;
    control_ = pattern_->Editor()->CreateElementControl(this);
    control_->SetHint(name_);
    LoadPicture(fileName_);
}
