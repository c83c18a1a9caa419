#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "settings/LanguageStrings.h"

#include <QFontDatabase>
#include <QFontInfo>

TTextElement::TTextElement(TPattern *pattern, const QString &name) : TElement(pattern, name) {
    if (name_.isEmpty()) pattern_->NameElement(this, QStringLiteral("Tekst"));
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

TTextElement::~TTextElement() { pattern_->DeleteRecordField(name_); }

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

void TTextElement::SetName(const QString &name) {
    const QString oldName = name_;
    ApplyNameRule(name);
    NotifyChanged();
    if (syncField_ && oldName != name_) pattern_->RenameRecordField(oldName, name_);
}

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

void TTextElement::SetText(const QString &text) {
    if (Store(text_, text)) SetChanged();
    pattern_->WriteCurrentValue(name_, text_);
    NotifyChanged();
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

void TTextElement::SetAlignment(uint8_t alignment) {
    if (Store(alignment_, alignment)) SetChanged();
    NotifyChanged();
}

void TTextElement::SetLayout(uint8_t layout) {
    if (Store(layout_, layout)) SetChanged();
    NotifyChanged();
}
