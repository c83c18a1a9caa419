/*
 * Colour buttons open a replaceable colour chooser and keep the chosen colour in the files' byte
 * order, converting to and from Qt's RGB around the dialog.
 */
#include "ui/elements/ColorButton.h"

#include "platform/Units.h"
#include "settings/LanguageStrings.h"
#include "ui/common/ColorGlyphs.h"

#include <QApplication>
#include <QColorDialog>
#include <QIcon>

namespace {
TColorChooser &ColorChooser() {
    // A function-local static holds the chooser in use and is set to the toolkit dialog on first
    // use. The returned reference lets SetColorChooser replace it.
    static TColorChooser chooser = [](const QColor &initial, const QString &title) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow(), title,
                                                     QColorDialog::DontUseNativeDialog);
        // Cancelling gives an invalid colour, which is reported as no choice.
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
    return chooser;
}
}  // namespace

void SetColorChooser(const TColorChooser &chooser) {
    // This is copied on the first call, before anything has replaced the chooser, so it holds the
    // toolkit dialog. An empty chooser restores it.
    static const TColorChooser standard = ColorChooser();
    ColorChooser() = chooser ? chooser : standard;
}

TColorButton::TColorButton(QWidget *parent, const char *objectName, const char *hintKey, bool textGlyph)
    : QToolButton(parent), textGlyph_(textGlyph) {
    setObjectName(QLatin1String(objectName));
    setToolTip(LangString(QLatin1String(hintKey)));
    setAutoRaise(true);
    SetColor(0);
    connect(this, &QToolButton::clicked, this, &TColorButton::Choose);
}

void TColorButton::SetColor(uint32_t color) {
    color_ = color;
    setIcon(ColorGlyphIcon(textGlyph_, color_));
}

void TColorButton::Choose() {
    const std::optional<QColor> chosen = ColorChooser()(QColor::fromRgb(ColorRefToRgb(color_)), toolTip());
    if (!chosen) return;
    SetColor(RgbToColorRef(chosen->rgb()));
    emit ColorChosen();
}
