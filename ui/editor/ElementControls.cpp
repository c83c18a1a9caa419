/*
 * Implements the on-screen element controls and the background of the pattern panel. Each one
 * paints through its element's or picture's own drawing, at the zoom its function returns, and
 * turns raw mouse events into the panel-pixel callbacks of TPanelMouse. A left press on an element
 * control records its panel position and reports down. Once the mouse has moved past the
 * platform's drag distance, the control asks drag for a target, replays the press to it and
 * forwards every later move and the release, so the target handles the drag as if it had been
 * pressed itself. A click counts only when TClickTracker sees a left press and then a left release
 * inside the control.
 */
#include "ui/editor/ElementControls.h"

#include "patterns/BarcodeElement.h"
#include "patterns/Element.h"
#include "patterns/ElementDrawing.h"
#include "patterns/Pattern.h"
#include "platform/Picture.h"
#include "platform/Units.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Control and event positions share the panel's coordinates through the control's own position: a
// press at (3, 4) in a control placed at (100, 50) gives the panel point (103, 54).
QPoint PanelPos(const QWidget &control, const QMouseEvent &event) { return control.pos() + event.position().toPoint(); }

}  // namespace

void TClickTracker::Press(const QMouseEvent &event) { pressed_ = event.button() == Qt::LeftButton; }

bool TClickTracker::Release(const QMouseEvent &event, const QRect &rect) {
    // A click needs an earlier left press and a left release inside rect. A left release always
    // clears the press, so a second release alone is no click, while releases of other buttons
    // leave the press standing.
    const bool click = pressed_ && event.button() == Qt::LeftButton && rect.contains(event.position().toPoint());
    if (event.button() == Qt::LeftButton) pressed_ = false;
    return click;
}

// --- shared -------------------------------------------------------------------------------------

TElementControl::TElementControl(const TElement *element, QWidget *panel, TPanelMouse mouse, std::function<int()> zoom,
                                 const QString &objectName)
    : QWidget(panel), shown_(element), mouse_(std::move(mouse)), zoom_(std::move(zoom)) {
    setObjectName(objectName);
    setMouseTracking(true);
}

void TElementControl::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    try {
        // The zoom is asked for at every paint, so a view made after the control still gives the
        // current zoom.
        shown_->Draw(painter, rect(), TDeviceMapping::Screen(zoom_()));
    } catch (const std::exception &) {
        // A picture that cannot be shown leaves the control empty; loading it already said why.
    }
}

void TElementControl::mousePressEvent(QMouseEvent *event) {
    // Press runs for every button, so a press of another button resets the tracker and cancels a
    // left click in progress.
    click_.Press(*event);
    // Other buttons go on to the panel (its menu).
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = PanelPos(*this, *event);
    // A new left press drops any earlier drag target; the press point stays until the release, or
    // until drag gives no target.
    dragTarget_ = nullptr;
    if (mouse_.down) mouse_.down(*pressed_);
}

void TElementControl::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        pressed_.reset();
        if (dragTarget_) {
            Forward(QEvent::MouseButtonRelease, PanelPos(*this, *event), Qt::LeftButton, event->buttons(),
                    event->modifiers());
            dragTarget_ = nullptr;
            // A release that ends a forwarded drag goes to the target and never counts as a click;
            // the tracker still runs so that its press is cleared.
            click_.Release(*event, rect());
            return;
        }
    }
    if (click_.Release(*event, rect()) && mouse_.click) mouse_.click();
}

void TElementControl::mouseMoveEvent(QMouseEvent *event) {
    const QPoint pos = PanelPos(*this, *event);
    // Moves are reported with or without a button, so the panel can follow the mouse; forwarding
    // needs a left press seen here, the left button still held and a drag callback.
    if (mouse_.move) mouse_.move(pos);
    if (!pressed_ || !(event->buttons() & Qt::LeftButton) || !mouse_.drag) return;
    if (!dragTarget_) {
        // A hand that trembles during a click moves nothing.
        if ((pos - *pressed_).manhattanLength() < QApplication::startDragDistance()) return;
        dragTarget_ = mouse_.drag();
        if (!dragTarget_) {
            // When drag gives no target, the press is dropped, so the remaining moves of this
            // press do not ask again.
            pressed_.reset();
            return;
        }
        // The target first gets the press at the original press point, not the current one, so the
        // drag is measured from where the button went down.
        Forward(QEvent::MouseButtonPress, *pressed_, Qt::LeftButton, Qt::LeftButton, event->modifiers());
    }
    Forward(QEvent::MouseMove, pos, Qt::NoButton, event->buttons(), event->modifiers());
}

void TElementControl::Forward(QEvent::Type type, QPoint panelPos, Qt::MouseButton button, Qt::MouseButtons buttons,
                              Qt::KeyboardModifiers modifiers) {
    QWidget *target = dragTarget_;
    // dragTarget_ is a QPointer, so a target deleted during the drag reads as null and the event
    // is dropped.
    if (!target) return;
    // Both lie on the panel; the target may have moved since the last event.
    const QPoint local = panelPos - target->pos();
    QMouseEvent forwarded(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, modifiers);
    QApplication::sendEvent(target, &forwarded);
}

// --- text ---------------------------------------------------------------------------------------

TVisibleTextElement::TVisibleTextElement(TTextElement *element, QWidget *panel, TPanelMouse mouse,
                                         std::function<int()> zoom)
    : TElementControl(element, panel, std::move(mouse), std::move(zoom), QStringLiteral("TVisibleTextElement")),
      element_(element) {
    angle_ = element->Angle();
    show();
}

void TVisibleTextElement::SetAngle(int angle) {
    while (angle < 0) angle += 360;
    while (angle > 360) angle -= 360;
    if (angle == angle_) return;
    angle_ = angle;
    update();
}

void TVisibleTextElement::Refresh() {
    SetAngle(element_->Angle());
    // Repaints even when the angle is unchanged, so that a change to anything other than the angle
    // still shows.
    update();
}

// --- graphic ------------------------------------------------------------------------------------

TVisibleGraphElement::TVisibleGraphElement(TGraphElement *element, QWidget *panel, TPanelMouse mouse,
                                           std::function<int()> zoom)
    : TElementControl(element, panel, std::move(mouse), std::move(zoom), QStringLiteral("TVisibleGraphElement")),
      element_(element) {
    show();
}

// --- barcode ------------------------------------------------------------------------------------

TVisibleBarcodeElement::TVisibleBarcodeElement(TBarcodeElement *element, QWidget *panel, TPanelMouse mouse,
                                               std::function<int()> zoom)
    : TElementControl(element, panel, std::move(mouse), std::move(zoom), QStringLiteral("TVisibleBarcodeElement")),
      element_(element) {
    show();
}

// --- background ---------------------------------------------------------------------------------

TBackgroundImage::TBackgroundImage(QWidget *panel, TPanelMouse mouse, std::function<int()> zoom,
                                   std::function<TCellOutline()> outline)
    : QWidget(panel), mouse_(std::move(mouse)), zoom_(std::move(zoom)), outline_(std::move(outline)) {
    setObjectName(QStringLiteral("BackgroundImage"));
    setMouseTracking(true);
}

void TBackgroundImage::SetPicture(std::shared_ptr<const TPicture> picture) {
    picture_ = std::move(picture);
    update();
}

void TBackgroundImage::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (!picture_) {
        // Without a picture, draws the copy guide from the outline function, or from an empty
        // outline when none was given.
        DrawCopyGuide(painter, rect(), TDeviceMapping::Screen(zoom_()), outline_ ? outline_() : TCellOutline{});
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched over the whole widget, with smooth scaling for the zoomed size.
    picture_->Draw(painter, QRectF(rect()));
}

void TBackgroundImage::mousePressEvent(QMouseEvent *event) {
    // Every button sets the insertion point; a right press then opens the panel's menu.
    if (mouse_.down) mouse_.down(PanelPos(*this, *event));
    click_.Press(*event);
    // Presses of other buttons are ignored so that they go on to the panel, as they do from
    // element controls.
    if (event->button() != Qt::LeftButton) event->ignore();
}

void TBackgroundImage::mouseReleaseEvent(QMouseEvent *event) {
    if (click_.Release(*event, rect()) && mouse_.click) mouse_.click();
}

void TBackgroundImage::mouseMoveEvent(QMouseEvent *event) {
    if (mouse_.move) mouse_.move(PanelPos(*this, *event));
}
