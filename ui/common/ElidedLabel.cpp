/*
 * Shows a label's text cut with a trailing ellipsis to fit its current width. It keeps the full
 * text and cuts it again on each resize. The full text shows as a tool tip only when the text is
 * cut.
 */
#include "ui/common/ElidedLabel.h"

#include <QFontMetrics>

TElidedLabel::TElidedLabel(QWidget *parent) : QLabel(parent) {
    // Down to its minimum (the ellipsis), never below.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Plain text keeps markup in the text from being read as rich text, so the width measured for
    // eliding matches what is drawn.
    setTextFormat(Qt::PlainText);
}

void TElidedLabel::SetFullText(const QString &text) {
    fullText_ = text;
    Elide();
    updateGeometry();
}

QSize TElidedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    // The minimum width is one ellipsis character plus the margins, so the label can shrink to "…"
    // but no further.
    return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + m.left() + m.right() + 2 * margin(),
            QLabel::minimumSizeHint().height()};
}

QSize TElidedLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    // The preferred width is the whole text's width, so a layout with room to spare shows it
    // uncut.
    return {fontMetrics().horizontalAdvance(fullText_) + m.left() + m.right() + 2 * margin(),
            QLabel::sizeHint().height()};
}

void TElidedLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    Elide();
}

void TElidedLabel::Elide() {
    // The available width is the contents width less the label margin on both sides; when it is
    // too narrow, elidedText may return only the ellipsis or an empty string.
    const QString shown = fontMetrics().elidedText(fullText_, Qt::ElideRight, contentsRect().width() - 2 * margin());
    setText(shown);
    setToolTip(shown == fullText_ ? QString() : fullText_);
}
