/*
 * A design's text element: its table of file properties, the setters every edit goes through, and
 * its link to a record field of its pattern named after it. Most setters store the value, mark the
 * design changed only when the stored value differs, and notify either way, so views refresh even
 * on a repeated set. In fields mode fieldText_ holds the text with braces, and text_ holds the
 * expansion the pattern computes from it through RefreshFieldText; outside that mode text_ alone
 * is the text. SetText also writes text_ into the pattern's current record under the element's
 * name, and renaming or destroying the element carries that record field with it.
 */
#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/PatternFileKeys.h"
#include "patterns/TextFitting.h"
#include "settings/LanguageStrings.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace {
// By the enum values.
constexpr const char *kAlignmentNames[] = {"Left", "Right", "Center"};
constexpr const char *kLayoutNames[] = {"Top", "Center", "Bottom"};

// Builds a yes/no property for one font style bit. Reading gives 1 when the bit is among
// FontStyles, and setting adds or removes just that bit, so the bold, italic and underline rows
// never disturb each other. The casts rely on the row being used only in TTextElement's own table.
template <TFontStyle Style> constexpr TElementProperty StyleFlag(const QString &key) {
    TElementProperty row{&key, TPropertyFormat::Bool};
    row.number = [](const TElement &e) {
        return (static_cast<const TTextElement &>(e).FontStyles() & Style) ? 1.0 : 0.0;
    };
    row.setNumber = [](TElement &e, double on) {
        auto &text = static_cast<TTextElement &>(e);
        text.SetFontStyles(on != 0 ? text.FontStyles() | Style : text.FontStyles() & ~Style);
    };
    return row;
}

using namespace ElementProperty;
using T = TTextElement;
constexpr TElementProperty kProperties[] = {
    Row<&T::Text, &T::SetText>(PatternKeys::Text, TPropertyFormat::Lines),
    // After Text, which the fields, once read, show expanded again; the mark before the text of
    // fields, which turning the mark on would otherwise take from Text.
    WhenSet(Row<&T::HasFields, &T::SetHasFields>(PatternKeys::Fields, TPropertyFormat::Bool)),
    WhenSet(Row<&T::FieldText, &T::SetFieldText>(PatternKeys::FieldText, TPropertyFormat::Lines)),
    WhenSet(Row<&T::DropEmptyLines, &T::SetDropEmptyLines>(PatternKeys::DropEmptyLines, TPropertyFormat::Bool)),
    Row<&T::DataColumn, &T::SetDataColumn>(PatternKeys::DataColumn, TPropertyFormat::Text),
    Row<&T::FontName, &T::SetFontName>(PatternKeys::FontName, TPropertyFormat::Text),
    Row<&T::FontSize, &T::SetFontSize>(PatternKeys::FontSize, TPropertyFormat::Integer, 10),
    // Before the alignment and the layout: turning a text sets both, and the file's own win.
    Row<&TElement::Angle, &TElement::SetAngle>(PatternKeys::TextAngle, TPropertyFormat::Integer),
    Row<&T::TextColor, &T::SetTextColor>(PatternKeys::TextColor, TPropertyFormat::Colour),
    Row<&T::TextBColor, &T::SetTextBColor>(PatternKeys::TextBColor, TPropertyFormat::Colour, kWhite),
    StyleFlag<fsBold>(PatternKeys::FontStylesB),
    StyleFlag<fsItalic>(PatternKeys::FontStylesI),
    StyleFlag<fsUnderline>(PatternKeys::FontStylesU),
    Choice<&T::Alignment, &T::SetAlignment>(PatternKeys::Alignment, kAlignmentNames, taLeftJustify),
    Choice<&T::Layout, &T::SetLayout>(PatternKeys::Layout, kLayoutNames, tlCenter),
    WhenSet(Row<&T::ShrinkToFit, &T::SetShrinkToFit>(PatternKeys::ShrinkToFit, TPropertyFormat::Bool)),
    WhenSet(Row<&T::MinFontSize, &T::SetMinFontSize>(PatternKeys::MinFontSize, TPropertyFormat::Number,
                                                     kDefaultMinFontSize)),
    WhenSet(Row<&T::DateFormat, &T::SetDateFormat>(PatternKeys::DateFormat, TPropertyFormat::Text)),
};
}  // namespace

// All text elements share this one static table.
TElementProperties TTextElement::Properties() const { return kProperties; }

// The name is settled first and the record field is added under it before SetText runs, because
// SetText writes the text into the current record under name_. syncField_ lets later renames move
// the field.
TTextElement::TTextElement(TPattern *pattern, const QString &name) : TElement(pattern, name) {
    if (name_.isEmpty()) pattern_->NameElement(this, QStringLiteral("rsNameOfText"), QStringLiteral("Tekst"));
    syncField_ = true;
    pattern_->AddRecordField(name_);
    SetText(LangString(QStringLiteral("rsEnterText")));
    SetFontName(DefaultFontName());
    SetAlignment(taCenter);
    SetLayout(tlCenter);
    SetFontSize(16);
    SetTextColor(0);
    SetTextBColor(kWhite);
    Joined();
}

// The field is removed under the current name, which SetName keeps in step with the pattern.
TTextElement::~TTextElement() { pattern_->DeleteRecordField(name_); }

// Worked out once per process: Arial when it is installed; else Arial when the family the system
// substitutes for it is installed; else empty.
QString TTextElement::DefaultFontName() {
    static const QString name = [] {
        QString arial = QStringLiteral("Arial");
        if (QFontDatabase::hasFamily(arial)) return arial;
        // Font substitution gives a metric twin ("Liberation Sans") for the name; text laid out
        // in it takes the same room as on the machine the design came from.
        const QFontInfo info{QFont(arial)};
        return QFontDatabase::families().contains(info.family()) ? arial : QString();
    }();
    return name;
}

// ApplyNameRule may store a name other than the one asked for. The field is therefore renamed from
// the old name to name_ as stored, and only when the name really changed.
void TTextElement::SetName(const QString &name) {
    const QString oldName = name_;
    ApplyNameRule(name);
    NotifyChanged();
    if (syncField_ && oldName != name_) pattern_->RenameRecordField(oldName, name_);
}

// The angle is brought into 0..360, with 360 kept as is: -90 becomes 270 and 725 becomes 5. Any
// angle other than 0 forces left alignment and a centred layout. The rotated box takes other room,
// hence the size notice.
void TTextElement::SetAngle(int32_t angle) {
    if (angle != angle_) SetChanged();
    while (angle < 0) angle += 360;
    while (angle > 360) angle -= 360;
    angle_ = angle;
    if (angle_ != 0) {
        SetAlignment(taLeftJustify);
        SetLayout(tlCenter);
    }
    NotifyChanged();
    pattern_->NotifySizeChanged();
}

namespace {
// Assigns only a different value and tells whether it did; the setters call SetChanged on true but
// NotifyChanged either way.
template <typename T> bool Store(T &field, const T &value) {
    if (field == value) return false;
    field = value;
    return true;
}
}  // namespace

void TTextElement::SetFontName(const QString &fontName) {
    if (Store(fontName_, fontName)) SetChanged();
    NotifyChanged();
}

void TTextElement::SetFontSize(int32_t size) {
    if (Store(fontSize_, size)) SetChanged();
    NotifyChanged();
}

// The value goes to the current record even when unchanged, keeping the record in step with the
// shown text.
void TTextElement::SetText(const QString &text) {
    if (Store(text_, text)) SetChanged();
    pattern_->WriteCurrentValue(name_, text_);
    NotifyChanged();
}

// Turning fields on with no template yet takes the shown text as the template. Turning them off
// shows the template as written and empties it: with fieldText_ "Dear {Name}" and text_ "Dear
// Ann", turning off leaves text_ as "Dear {Name}".
void TTextElement::SetHasFields(bool on) {
    if (Store(fields_, on)) {
        SetChanged();
        // The braces of the text shown become fields, and the fields become plain text again.
        if (on && fieldText_.isEmpty()) fieldText_ = text_;
        if (!on) {
            SetText(fieldText_);
            fieldText_.clear();
        }
    }
    // Refreshed even when nothing changed, so the shown text follows the current record.
    if (fields_) pattern_->RefreshFieldText(*this);
    NotifyChanged();
}

void TTextElement::SetFieldText(const QString &text) {
    if (Store(fieldText_, text)) SetChanged();
    if (fields_) pattern_->RefreshFieldText(*this);
    NotifyChanged();
}

void TTextElement::SetDropEmptyLines(bool drop) {
    if (Store(dropEmptyLines_, drop)) SetChanged();
    if (fields_) pattern_->RefreshFieldText(*this);
    NotifyChanged();
}

// In fields mode an edited value is the template. Otherwise it is the shown text, and because
// design texts are columns that other fields read, every field text is refreshed.
void TTextElement::SetValueText(const QString &text) {
    if (fields_) {
        SetFieldText(text);
        return;
    }
    SetText(text);
    // The design's own texts are the columns other texts' fields show.
    pattern_->RefreshFieldTexts();
}

// The parse is cached against the template it came from and redone only when fieldText_ has
// changed since.
const TTextFields &TTextElement::ParsedFields() const {
    if (parsedText_ != fieldText_) {
        parsed_ = TTextFields(fieldText_);
        parsedText_ = fieldText_;
    }
    return parsed_;
}

QString TTextElement::Expanded(const TTextFields::TValues &values) const {
    return ParsedFields().Expand(values, dropEmptyLines_);
}

void TTextElement::ShowFields(const TTextFields::TValues &values) {
    if (fields_) SetText(Expanded(values));
}

// Outside fields mode there are no columns, whatever the template holds.
QStringList TTextElement::FieldColumns(const std::function<bool(const QString &)> &hasColumn) const {
    return fields_ ? ParsedFields().ColumnNames(hasColumn) : QStringList();
}

void TTextElement::SetTextColor(uint32_t color) {
    if (Store(textColor_, color)) SetChanged();
    NotifyChanged();
}

void TTextElement::SetTextBColor(uint32_t color) {
    if (Store(textBColor_, color)) SetChanged();
    NotifyChanged();
}

void TTextElement::SetFontStyles(TFontStyles styles) {
    if (Store(fontStyles_, styles)) SetChanged();
    NotifyChanged();
}

void TTextElement::SetDateFormat(const QString &format) {
    if (Store(dateFormat_, format)) SetChanged();
    NotifyChanged();
}

void TTextElement::SetAlignment(TTextAlignment alignment) {
    if (Store(alignment_, alignment)) SetChanged();
    NotifyChanged();
}

void TTextElement::SetLayout(TTextLayout layout) {
    if (Store(layout_, layout)) SetChanged();
    NotifyChanged();
}

void TTextElement::SetShrinkToFit(bool shrink) {
    if (Store(shrinkToFit_, shrink)) SetChanged();
    NotifyChanged();
}

// Values are kept in half points: 7.3 gives 14.6, rounded to 15, so 7.5. 0 gives 1, 5000 gives
// 1000, and NaN or infinity gives kDefaultMinFontSize.
void TTextElement::SetMinFontSize(double size) {
    // NaN and the absurd come to the nearest half point between 1 and the largest a box can show.
    const double halves = std::isfinite(size) ? std::round(std::clamp(size, 1.0, 1000.0) * 2) : 2 * kDefaultMinFontSize;
    if (Store(minFontSize_, halves / 2)) SetChanged();
    NotifyChanged();
}

// With shrink to fit, this is the size FitText finds for the box; otherwise it is the set size.
double TTextElement::ShownFontSize() const { return shrinkToFit_ ? FitText(*this).points : fontSize_; }

// Puts back saved values without SetChanged and without writing to the record; a null text keeps
// text_ as it is.
void TTextElement::Restore(uint64_t id, const TElementValues &values, const TTextValues &textValues,
                           const QString *text) {
    RestoreValues(id, values);
    static_cast<TTextValues &>(*this) = textValues;
    if (text) text_ = *text;
    NotifyChanged();
}

// Unlike SetText, this neither marks the design changed nor writes the current record.
void TTextElement::RestoreText(const QString &text) {
    text_ = text;
    NotifyChanged();
}
