/*
 * Implements the selection frame. Each setter stores its value and repaints only when the value
 * changes. Painting draws in layers: the owner's Paint signal, the frame line, the handles, the
 * position and size texts, and the caption. The mouse handlers turn a left press into a drag whose
 * kind is the hit zone under the press: FrameHitTest decides the zone and the cursor,
 * FrameDragBounds gives the new geometry for each move, and the frame applies it and raises
 * RectMove. Pressing a frame takes the focus from the other frames of the same owner, found among
 * the owner's descendants.
 */
#include "ui/editor/RectBox.h"

#include "patterns/ViewGeometry.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

// With no parent given, the frame sits directly on the owner; mouse tracking lets moves without a
// button change the cursor over the handles.
TRectBox::TRectBox(QWidget *owner, QWidget *parent) : QWidget(parent ? parent : owner), owner_(owner) {
    // The frame fills no background: what lies under it shows through.
    setMouseTracking(true);
}

template <typename T> void TRectBox::Store(T &field, const T &value) {
    // Skips the repaint when the value is unchanged, so T needs a working ==.
    if (field == value) return;
    field = value;
    update();
}

void TRectBox::SetAutoSize(bool value) { Store(autoSize_, value); }
void TRectBox::SetFrameType(TFrameType value) { Store(frameType_, value); }
void TRectBox::SetHidePassiveFrame(bool value) { Store(hidePassiveFrame_, value); }
void TRectBox::SetCaption(const QString &value) { Store(caption_, value); }
void TRectBox::SetBoxColor(const QColor &value) { Store(boxColor_, value); }
void TRectBox::SetActiveFrameColor(const QColor &value) { Store(activeFrameColor_, value); }
void TRectBox::SetPassiveFrameColor(const QColor &value) { Store(passiveFrameColor_, value); }
void TRectBox::SetInfoTextColor(const QColor &value) { Store(infoTextColor_, value); }
void TRectBox::SetDrawFrame(bool value) { Store(drawFrame_, value); }
void TRectBox::SetDrawBoxes(bool value) { Store(drawBoxes_, value); }
void TRectBox::SetShowPos(bool value) { Store(showPos_, value); }
void TRectBox::SetShowSize(bool value) { Store(showSize_, value); }
void TRectBox::SetFocus(bool value) { Store(focus_, value); }

void TRectBox::SetBoxSize(int value) {
    // The range and the oddness come from NormalizeBoxSize, which also gets the current size.
    const int size = NormalizeBoxSize(boxSize_, value);
    Store(boxSize_, size);
}

int TRectBox::Inset() const {
    // An inner frame line sits a whole handle inside the edge, a middle one half a handle inside
    // (5 gives 2 by integer division), and an outer one on the edge.
    switch (frameType_) {
    case ftInner: return boxSize_;
    case ftMiddle: return boxSize_ / 2;
    case ftOuter: break;
    }
    return 0;
}

QRect TRectBox::FrameRect() const {
    const int a = Inset();
    // QRect corners are inclusive, hence the -1: a 40x20 frame with an inset of 5 gives (5, 5) to
    // (34, 14).
    return QRect(QPoint(a, a), QPoint(width() - 1 - a, height() - 1 - a));
}

void TRectBox::paintEvent(QPaintEvent *) {
    if (autoSize_) {
        const QSize text = fontMetrics().size(0, caption_);
        // Auto size follows the caption's text size, checked at each paint.
        if (text != size()) resize(text);
    }
    const int w = width(), h = height(), b = boxSize_, a = Inset();
    const QRect frame = FrameRect();
    // Text stays inside the frame line left and right and above its bottom: with a = 0, w = 40 and
    // h = 20 the clip is (1, 0, 38, 19).
    const QRect textClip(a + 1, 0, w - 2 * (a + 1), h - (a + 1));
    QPainter painter(this);
    // Emitted before the frame line, so that whatever the owner draws lies under the line and the
    // handles.
    emit Paint(painter, frame);
    if (drawFrame_ && (focus_ || !hidePassiveFrame_)) {
        painter.setPen(QPen(currentFrameColor_, 0));
        painter.setBrush(Qt::NoBrush);
        const QPoint corners[] = {{a, a}, {w - 1 - a, a}, {w - 1 - a, h - 1 - a}, {a, h - 1 - a}, {a, a}};
        // Five points close the rectangle; a pen width of 0 draws one-pixel lines.
        painter.drawPolyline(corners, 5);
    }
    if (drawBoxes_ && focus_) {
        const int half = b / 2;
        // Eight b by b squares at the corners and edge middles: with w = 40, h = 20 and b = 5, the
        // top middle one starts at x = 18 and the right middle one at y = 8.
        const QPoint handles[] = {{0, 0},         {w / 2 - half, 0},     {w - b, 0}, {w - b, h / 2 - half},
                                  {w - b, h - b}, {w / 2 - half, h - b}, {0, h - b}, {0, h / 2 - half}};
        for (const QPoint &p : handles) painter.fillRect(QRect(p, QSize(b, b)), boxColor_);
    }
    if (focus_ && (showPos_ || showSize_)) {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(10);
        painter.setFont(font);
        painter.setPen(infoTextColor_);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.save();
        painter.setClipRect(textClip);
        const int ascent = painter.fontMetrics().ascent();
        // The position is the frame's place in its parent; the size line sits one 10-pixel line
        // plus 3 below it.
        if (showPos_) painter.drawText(QPoint(b + 2, b + ascent), QStringLiteral("L:%1 T:%2").arg(x()).arg(y()));
        if (showSize_)
            painter.drawText(QPoint(b + 2, font.pixelSize() + b + 3 + ascent),
                             QStringLiteral("W:%1 H:%2").arg(w).arg(h));
        painter.restore();
    }
    if (!caption_.isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setClipRect(textClip);
        const QSize text = fontMetrics().size(0, caption_);
        // The caption is centred; when it is wider than the frame, the offset goes negative and
        // textClip cuts the ends.
        painter.drawText(QRect(QPoint((w - text.width()) / 2, (h - text.height()) / 2), text),
                         Qt::AlignLeft | Qt::AlignTop, caption_);
    }
}

void TRectBox::HitTest(QPoint pos) {
    const TFrameHit hit = FrameHitTest(pos, size(), boxSize_);
    // The zone is kept for the drag that follows; Unchanged leaves the last cursor in place.
    hitZone_ = hit.zone;
    switch (hit.cursor) {
    case TFrameCursor::Unchanged: break;
    case TFrameCursor::Arrow: setCursor(Qt::ArrowCursor); break;
    case TFrameCursor::SizeNWSE: setCursor(Qt::SizeFDiagCursor); break;
    case TFrameCursor::SizeWE: setCursor(Qt::SizeHorCursor); break;
    case TFrameCursor::SizeNESW: setCursor(Qt::SizeBDiagCursor); break;
    case TFrameCursor::SizeNS: setCursor(Qt::SizeVerCursor); break;
    }
}

void TRectBox::mousePressEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // The zone is the one under the press, also when no move came before it.
        HitTest(pos);
        // Zone 1 moves the frame, so a pending move overrides the handle under the press.
        if (moveOnNextPress_) hitZone_ = 1;
        moveOnNextPress_ = false;
        mouseHeld_ = true;
        downPoint_ = pos;
        if (autoForeGround_) raise();
        // Only frames of this owner lose the focus: their fields are cleared directly and each one
        // is repainted.
        for (TRectBox *other : owner_->findChildren<TRectBox *>()) {
            if (other != this && other->owner_ == owner_ && other->focus_) {
                other->focus_ = false;
                other->update();
            }
        }
        focus_ = true;
        currentFrameColor_ = activeFrameColor_;
        // The toolkit keeps the mouse with this control until the button is released.
        update();
    }
    // Raised for every button, and for a left press after the focus has changed.
    emit MouseDown(event->button(), event->modifiers(), pos);
    event->accept();
}

void TRectBox::mouseMoveEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    // Without the left button, a move only updates the cursor and the zone.
    if (!(event->buttons() & Qt::LeftButton)) {
        HitTest(pos);
        return;
    }
    // downPoint_ is (-1, -1) after a release, so moves with the button held that did not start
    // with a press here change nothing.
    if (downPoint_.x() >= 0 && downPoint_.y() >= 0 && mouseHeld_) {
        if (const std::optional<QRect> bounds = FrameDragBounds(hitZone_, geometry(), pos, downPoint_, boxSize_)) {
            setGeometry(*bounds);
            // A pure move keeps the size, so the frame would not repaint by itself, yet its
            // position text reads x() and y().
            if (hitZone_ == 1) update();
        }
        // RectMove fires for every held move, even when FrameDragBounds gives none; the modifiers
        // are stored first so that handlers can read them.
        dragModifiers_ = event->modifiers();
        emit RectMove();
    }
}

void TRectBox::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Resetting the point and the zone ends the drag: later moves stay ignored until the next
        // left press.
        downPoint_ = QPoint(-1, -1);
        hitZone_ = 0;
        update();
        if (rect().contains(pos)) emit Click();
    }
    emit MouseUp(event->button(), event->modifiers(), pos);
    event->accept();
}

void TRectBox::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) emit DblClick();
    event->accept();
}

void TRectBox::contextMenuEvent(QContextMenuEvent *event) {
    if (!popupMenu_) {
        // Without a menu of its own the frame offers its parent's.
        event->ignore();
        return;
    }
    // The menu opens at the screen position of the request.
    popupMenu_->popup(event->globalPos());
}
