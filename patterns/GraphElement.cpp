#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/PatternFileKeys.h"
#include "patterns/PictureFile.h"
#include "patterns/RecordPictures.h"
#include "platform/MessageBoxes.h"
#include "platform/PathKind.h"
#include "platform/PictureLoader.h"
#include "settings/AppPaths.h"

#include <QFileInfo>

namespace {
using namespace ElementProperty;
using G = TGraphElement;

// The picture as the file names it, taken with the file found for it (see TakeStoredPicture).
constexpr TElementProperty StoredPicture() {
    TElementProperty row{&PatternKeys::FileName, TPropertyFormat::Text};
    row.text = [](const TElement &e) { return static_cast<const G &>(e).StoredFileName(); };
    row.setText = [](TElement &e, const QString &stored) {
        static_cast<G &>(e).TakeStoredPicture(stored, FindDesignPicture(stored, e.Pattern()->FileName()));
    };
    return row;
}

constexpr TElementProperty kProperties[] = {
    StoredPicture(),
    Row<&G::Stretch, &G::SetStretch>(PatternKeys::Stretch, TPropertyFormat::Bool),
    Row<&G::Center, &G::SetCenter>(PatternKeys::Center, TPropertyFormat::Bool),
    WhenSet(Row<&G::PictureColumn, &G::SetPictureColumn>(PatternKeys::PictureColumn, TPropertyFormat::Text)),
};
}  // namespace

TElementProperties TGraphElement::Properties() const { return kProperties; }

TGraphElement::TGraphElement(TPattern *pattern, const QString &name) : TElement(pattern, name) {
    if (name_.isEmpty()) pattern_->NameElement(this, QStringLiteral("rsNameOfPicture"), QStringLiteral("Grafika"));
    LoadPicture(QString());
    SetStretch(true);
    SetCenter(true);
    Joined();
}

TGraphElement::~TGraphElement() = default;

std::shared_ptr<const TPicture> TGraphElement::Picture() const {
    if (!recordName_.isEmpty()) {
        if (!recordPicture_) recordPicture_ = LoadRecordPicture(recordPath_);
        return recordPicture_;
    }
    if (picture_) return picture_;
    if (picturePath_.isEmpty()) return PictureLoader::NoFilePicture();
    // A pattern without an editor only checked that the file exists; decode it on first use (the
    // loader keeps it, so a print run decodes it once).
    return RequirePicture(picturePath_);
}

bool TGraphElement::ShowPicture(const QString &path) {
    picture_.reset();
    if (path.isEmpty()) return true;
    // A shown pattern shows the picture at once; one that is only printed needs to know the file is
    // there, and decodes it when first drawn.
    PictureLoader::TLoadResult result;
    if (pattern_->IsShown()) {
        result = PictureLoader::Load(path);
    } else {
        const TPathKind kind = PathKind(path);
        result.status = kind == TPathKind::Missing    ? PictureLoader::TLoadResult::FileMissing
                        : kind == TPathKind::NotAFile ? PictureLoader::TLoadResult::NotAFile
                                                      : PictureLoader::TLoadResult::Ok;
    }
    if (result.status != PictureLoader::TLoadResult::Ok) {
        MessageDlg(PictureLoadMessage(path, result), TMsgDlgType::mtError, mbOK);
        return false;
    }
    picture_ = result.picture;
    return true;
}

bool TGraphElement::LoadPicture(const QString &fileName) {
    if (!storedName_.isEmpty() && fileName == fileName_) {
        // The name the design gave (a property window applies it again with any other change):
        // looked for once more, as its file may be back, and not reported when it is not.
        picturePath_ = FindDesignPicture(storedName_, pattern_->FileName());
        const bool shown = ShowPicture(picturePath_);
        NotifyChanged();
        return shown;
    }
    const std::shared_ptr<const TPicture> previous = picture_;
    if (!ShowPicture(fileName)) {
        picture_ = previous;
        return false;
    }
    if (fileName != fileName_) {
        SetChanged();
        storedName_.clear();
    }
    fileName_ = fileName;
    picturePath_ = fileName;
    NotifyChanged();
    return true;
}

void TGraphElement::TakeStoredPicture(const QString &stored, const QString &found) {
    fileName_ = ResolveDesignPath(stored, pattern_->FileName());
    storedName_ = stored;
    picturePath_ = found;
    ShowPicture(found);
    NotifyChanged();
}

QString TGraphElement::StoredFileName() const {
    if (!storedName_.isEmpty() && ResolveDesignPath(storedName_, pattern_->FileName()) == fileName_) return storedName_;
    return ToAppRelativePath(fileName_);
}

void TGraphElement::SetStretch(bool stretch) {
    if (stretch != stretch_) SetChanged();
    stretch_ = stretch;
    NotifyChanged();
}

void TGraphElement::SetCenter(bool center) {
    if (center != center_) SetChanged();
    center_ = center;
    NotifyChanged();
}

void TGraphElement::SetPictureColumn(const QString &column) {
    if (column != pictureColumn_) SetChanged();
    pictureColumn_ = column;
    ShowRecordPicture();
    NotifyChanged();
}

void TGraphElement::ShowRecordPicture() {
    const QString name = pictureColumn_.isEmpty() ? QString() : CurrentRecordValue(*pattern_, pictureColumn_);
    // Sought on every move: a file may have come or gone since the record was last shown.
    const QString path = FindRecordPicture(*pattern_, name);
    if (name == recordName_ && path == recordPath_) return;
    recordName_ = name;
    recordPath_ = path;
    recordPicture_.reset();
    // A shown pattern decodes at once, so that drawing the control does not wait on the file; one
    // too large to decode shows the placeholder there, as moving between records asks nothing.
    if (!recordName_.isEmpty() && pattern_->IsShown()) {
        try {
            recordPicture_ = LoadRecordPicture(recordPath_);
        } catch (const EInputError &) {
            recordPicture_ = PictureLoader::NoFilePicture();
        }
    }
    NotifyChanged();
}

void TGraphElement::Restore(uint64_t id, const TElementValues &values, const TGraphValues &graphValues) {
    RestoreValues(id, values);
    static_cast<TGraphValues &>(*this) = graphValues;
    ShowRecordPicture();
    NotifyChanged();
}

void TGraphElement::DecodeForView() {
    // A missing picture was reported when the design was read; the placeholder stands in for it.
    ShowPicture(picturePath_);
    NotifyChanged();
}
