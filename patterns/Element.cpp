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
    if (selected_ && pattern_->Editor()) pattern_->Editor()->ShowSelectionFrame(this, false);
    auto &list = pattern_->elements_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TElement::SetChanged() { pattern_->SetChanged(true); }

void TElement::RestoreValues(uint64_t id, const TElementValues &values) {
    id_ = id;
    const bool renamed = name_ != values.name_;
    static_cast<TElementValues &>(*this) = values;
    if (renamed && control_) control_->SetHint(name_);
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
    if (control_) control_->SetHint(name_);
}

void TElement::Select(bool selected) {
    selected_ = selected;
    if (IPatternEditor *editor = pattern_->Editor()) {
        editor->ShowSelectionFrame(this, selected);
        if (selected) editor->MoveSelectionFrame(this, ScreenRect());
        editor->RefreshStacking();
    }
}

void TElement::SetAngle(int32_t angle) {
    angle_ = angle;
    if (pattern_->ViewUpdatesEnabled) pattern_->Relayout();
}

void TElement::SetBounds(float left, float top, float width, float height, bool moveFrame) {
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
    if (pattern_->ViewUpdatesEnabled && moveFrame && selected_ && pattern_->Editor())
        pattern_->Editor()->MoveSelectionFrame(this, ScreenRect());
}

void TElement::MoveControl() const {
    if (control_ && pattern_->ViewUpdatesEnabled) control_->SetGeometry(ScreenRect());
}

QRect TElement::ScreenRect() const {
    // The edges are summed in single precision, as the controls have always been placed.
    const TDeviceMapping screen = TDeviceMapping::Screen(pattern_->Zoom);
    const float right = left_ + width_, bottom = top_ + height_;
    return RoundSingleRect(TSingleRect{static_cast<float>(screen.ToDevice(axHorizontal, left_)),
                                       static_cast<float>(screen.ToDevice(axVertical, top_)),
                                       static_cast<float>(screen.ToDevice(axHorizontal, right)),
                                       static_cast<float>(screen.ToDevice(axVertical, bottom))});
}

void TElement::ShowValue() const {
    if (IMainWindowHooks *hooks = MainWindowHooks()) hooks->ShowElementValue(ValueText(), ValueEditable());
}
