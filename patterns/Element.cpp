#include "patterns/Element.h"

#include "patterns/Pattern.h"
#include "patterns/PatternFileKeys.h"
#include "settings/LanguageStrings.h"

#include <algorithm>

TElement::TElement(TPattern *pattern, const QString &name)
    : TElementValues{.name_ = name}, pattern_(pattern), id_(++pattern->lastElementId_) {
    pattern_->elements_.push_back(this);
}

TElement::~TElement() {
    emit pattern_->Notifier().ElementRemoving(this);
    auto &list = pattern_->elements_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    emit pattern_->Notifier().ElementRemoved();
}

void TElement::Joined() { emit pattern_->Notifier().ElementInserted(this); }

void TElement::NotifyChanged() const { pattern_->NotifyElementChanged(const_cast<TElement *>(this)); }

void TElement::SetChanged() { pattern_->SetChanged(true); }

void TElement::RestoreValues(uint64_t id, const TElementValues &values) {
    id_ = id;
    static_cast<TElementValues &>(*this) = values;
}

void TElement::ApplyNameRule(const QString &name) {
    for (const TElement *other : pattern_->Elements()) {
        if (other != this && other->name_.compare(name, Qt::CaseInsensitive) == 0)
            throw EElemName(LangString(QStringLiteral("rsElemAlreadyExists")).arg(name));
    }
    if (name != name_) SetChanged();
    QString clean = name;
    clean.remove(PatternKeys::ElementPrefix);
    name_ = clean;
}

void TElement::SetName(const QString &name) {
    ApplyNameRule(name);
    NotifyChanged();
}

void TElement::SetAngle(int32_t angle) {
    angle_ = angle;
    pattern_->NotifySizeChanged();
}

void TElement::SetBounds(float left, float top, float width, float height) {
    const float patternWidth = static_cast<float>(pattern_->GetWidth());
    const float patternHeight = static_cast<float>(pattern_->GetHeight());
    if (width > patternWidth) width = patternWidth;
    if (height > patternHeight) height = patternHeight;
    if (left + width > patternWidth) left = 0;
    if (top + height > patternHeight) top = 0;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    NotifyChanged();
}

QRect TElement::ScreenRect(int zoom) const {
    // The edges are summed in single precision, as the controls have always been placed.
    const TDeviceMapping screen = TDeviceMapping::Screen(zoom);
    const float right = left_ + width_, bottom = top_ + height_;
    return RoundSingleRect(TSingleRect{static_cast<float>(screen.ToDevice(axHorizontal, left_)),
                                       static_cast<float>(screen.ToDevice(axVertical, top_)),
                                       static_cast<float>(screen.ToDevice(axHorizontal, right)),
                                       static_cast<float>(screen.ToDevice(axVertical, bottom))});
}
