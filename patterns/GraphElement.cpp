#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/PictureFile.h"
#include "platform/MessageBoxes.h"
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
    if (!fileName.isEmpty() && !QFileInfo(fileName).isFile()) {
        MessageDlg(LangString(QStringLiteral("rsFileNotExists")).arg(fileName), TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (control_) {
        if (fileName.isEmpty()) {
            picture_ = PictureLoader::NoFilePicture();
        } else {
            const PictureLoader::TLoadResult result = PictureLoader::Load(fileName);
            if (result.status != PictureLoader::TLoadResult::Ok) {
                MessageDlg(LangString(QStringLiteral("rsWrongFileFormat")), TMsgDlgType::mtError, mbOK);
                return false;
            }
            picture_ = result.picture;
        }
    } else {
        picture_.reset();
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
