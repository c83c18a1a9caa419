#pragma once

#include <QColor>
#include <QString>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <optional>

// A colour button of the element windows: it shows the colour it holds (a "T" in it for a text's
// colour, else a colour square) and, clicked, offers the colour dialog preset to it, taking the
// colour chosen on OK. The dialog's title is the button's hint. Colours are those of the files
// (0x00BBGGRR).
class TColorButton : public QToolButton {
    Q_OBJECT
public:
    TColorButton(QWidget *parent, const char *objectName, const char *hintKey, bool textGlyph);

    uint32_t Color() const { return color_; }
    void SetColor(uint32_t color);

signals:
    // The user chose a colour in the dialog.
    void ColorChosen();

private:
    void Choose();

    bool textGlyph_;
    uint32_t color_ = 0;
};

// The colour dialog the colour buttons open, preset to the colour shown; the chosen colour on OK.
// The main window hands its own, so that both remember the user's custom colours alike; none
// restores the toolkit's.
using TColorChooser = std::function<std::optional<QColor>(const QColor &initial, const QString &title)>;
void SetColorChooser(const TColorChooser &chooser);
