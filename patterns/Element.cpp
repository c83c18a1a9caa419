/*
 * Keeps the part every element kind shares: joining and leaving the pattern's element list, the
 * naming rule, the rectangle and its screen pixels. The constructor appends the element and takes
 * its id from the pattern's counter. Observers hear of it only when the derived constructor calls
 * Joined. The destructor tells observers before and after it takes the element out of the list.
 * Setters store values, then tell the pattern through NotifyChanged or NotifySizeChanged.
 * RestoreValues bypasses them for the undo history.
 */
#include "patterns/Element.h"

#include "patterns/Pattern.h"
#include "patterns/PatternFileKeys.h"
#include "settings/LanguageStrings.h"

#include <algorithm>
#include <iterator>

// The counter is raised before it is read, so a new id is always one above the last one handed
// out.
TElement::TElement(TPattern *pattern, const QString &name)
    : TElementValues{.name_ = name}, pattern_(pattern), id_(++pattern->lastElementId_) {
    pattern_->elements_.push_back(this);
}

TElement::~TElement() {
    // ElementRemoving is sent while the element is still in the list, so observers can still find
    // it there.
    emit pattern_->Notifier().ElementRemoving(this);
    // Looked for from the end, where a closing pattern takes its elements from.
    auto &list = pattern_->elements_;
    const auto it = std::find(list.rbegin(), list.rend(), this);
    // std::next(it).base() turns the reverse iterator into the forward one for the same element;
    // when the element is not found, nothing is erased.
    if (it != list.rend()) list.erase(std::next(it).base());
    emit pattern_->Notifier().ElementRemoved();
}

void TElement::Joined() { emit pattern_->Notifier().ElementInserted(this); }

// The const_cast is needed because the pattern's notification takes a non-const element.
void TElement::NotifyChanged() const { pattern_->NotifyElementChanged(const_cast<TElement *>(this)); }

void TElement::SetChanged() { pattern_->SetChanged(true); }

void TElement::RestoreValues(uint64_t id, const TElementValues &values) {
    id_ = id;
    // Assigns only the TElementValues slice; the kind's own structs and on-screen parts are left
    // as they are.
    static_cast<TElementValues &>(*this) = values;
}

namespace {
// Ends the text of [Data] TextElements between names: a name holding it, or ending in all of it
// but its last "#", would split there when read.
const QString kLineEscapeStart = QStringLiteral("#NEWLINE");
}  // namespace

QString TElement::RuleName(const QString &name) {
    QString clean = name;
    // QString::remove takes out every occurrence of the prefix, not only a leading one, before the
    // blanks at the ends go: " PatternElement_Tekst1 " becomes "Tekst1".
    return clean.remove(PatternKeys::ElementPrefix).trimmed();
}

bool TElement::NameFitsFile(const QString &ruleName) {
    // A section header ends at a bracket, and a line at a control character (a line break).
    if (ruleName.isEmpty() || ruleName.contains(kLineEscapeStart)) return false;
    for (const QChar c : ruleName)
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c.category() == QChar::Other_Control) return false;
    return true;
}

// Mends character by character, then repeats the rule. Taking out a control character can join a
// new prefix, as "Pattern\tElement_X" gives "PatternElement_X" and then "X".
QString TElement::FileNameMended(const QString &name) {
    QString mended;
    mended.reserve(name.size());
    for (const QChar c : RuleName(name)) {
        if (c == QLatin1Char('['))
            mended += QLatin1Char('(');
        else if (c == QLatin1Char(']'))
            mended += QLatin1Char(')');
        else if (c.category() != QChar::Other_Control)
            mended += c;
    }
    while (mended.contains(kLineEscapeStart)) mended.replace(kLineEscapeStart, kLineEscapeStart.mid(1));
    return RuleName(mended);
}

void TElement::ApplyNameRule(const QString &name) {
    const QString clean = RuleName(name);
    // Both checks throw before anything is stored, so a refused name leaves name_ and the changed
    // flag untouched.
    if (!NameFitsFile(clean)) throw EElemName(LangString(QStringLiteral("esElemNameNotInFile")).arg(clean));
    for (const TElement *other : pattern_->Elements()) {
        // The element itself is skipped, so changing only the letter case of its own name passes.
        // The case-sensitive comparison below then still marks the pattern changed.
        if (other != this && other->name_.compare(clean, Qt::CaseInsensitive) == 0)
            throw EElemName(LangString(QStringLiteral("rsElemAlreadyExists")).arg(clean));
    }
    if (clean != name_) SetChanged();
    name_ = clean;
}

void TElement::SetName(const QString &name) {
    ApplyNameRule(name);
    // Only reached when ApplyNameRule did not throw.
    NotifyChanged();
}

void TElement::SetAngle(int32_t angle) {
    angle_ = angle;
    pattern_->NotifySizeChanged();
}

// Worked example: pattern 100 x 50, SetBounds(80, 10, 40, 60). The width stays 40 and the height
// becomes 50. Then 80 + 40 > 100 sets left to 0, and 10 + 50 > 50 sets top to 0. A corner is moved
// to 0 rather than pulled back just enough.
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
    // The right and bottom edges are summed in float before mapping, and each edge is mapped on
    // its own and rounded at the end.
    const float right = left_ + width_, bottom = top_ + height_;
    return RoundSingleRect(TSingleRect{static_cast<float>(screen.ToDevice(axHorizontal, left_)),
                                       static_cast<float>(screen.ToDevice(axVertical, top_)),
                                       static_cast<float>(screen.ToDevice(axHorizontal, right)),
                                       static_cast<float>(screen.ToDevice(axVertical, bottom))});
}
