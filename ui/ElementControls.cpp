/*
 * Provides the widgets that stand for design elements on the editing panel. Text and graphic
 * elements share TElementControl, which forwards mouse moves in panel coordinates and left clicks
 * to the callbacks in TPanelMouse. The background image also reports every press, and any button
 * press sets the insertion point. TClickTracker counts a click only when the left button is both
 * pressed and released over the same widget. Text paints through the element's own renderer at the
 * design's zoom. A graphic draws its picture either stretched, or at its natural size placed
 * centred or at the top left.
 */
#include "ui/ElementControls.h"

#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "platform/Picture.h"
#include "platform/Units.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The event position is local to the control, and adding the control's position turns it into
// panel coordinates; this holds because the control is a direct child of the panel. For example, a
// control at (100, 40) with the mouse at (5, 6) gives (105, 46).
QPoint PanelPos(const QWidget &control, const QMouseEvent &event) { return control.pos() + event.position().toPoint(); }

}  // namespace

// Any other button's press also clears the flag, so a right press during a left press spoils the
// click.
void TClickTracker::Press(const QMouseEvent &event) { pressed_ = event.button() == Qt::LeftButton; }

bool TClickTracker::Release(const QMouseEvent &event, const QRect &rect) {
    // A press and release inside the rect counts even if the mouse left the rect and came back in
    // between.
    const bool click = pressed_ && event.button() == Qt::LeftButton && rect.contains(event.position().toPoint());
    // Each left release clears the flag, so a stray second release cannot count as another click.
    if (event.button() == Qt::LeftButton) pressed_ = false;
    return click;
}

// --- shared -------------------------------------------------------------------------------------

TElementControl::TElementControl(QWidget *panel, TPanelMouse mouse, const QString &objectName)
    : QWidget(panel), mouse_(std::move(mouse)) {
    setObjectName(objectName);
    // Tracking delivers moves without a button held, so the panel hears hover positions as well as
    // drags.
    setMouseTracking(true);
}

void TElementControl::mousePressEvent(QMouseEvent *event) {
    click_.Press(*event);
    // Other buttons go on to the panel (its menu).
    if (event->button() != Qt::LeftButton) event->ignore();
}

void TElementControl::mouseReleaseEvent(QMouseEvent *event) {
    // The callbacks are optional and are checked before they are called.
    if (click_.Release(*event, rect()) && mouse_.click) mouse_.click();
}

void TElementControl::mouseMoveEvent(QMouseEvent *event) {
    if (mouse_.move) mouse_.move(PanelPos(*this, *event));
}

// --- text ---------------------------------------------------------------------------------------

TVisibleTextElement::TVisibleTextElement(TTextElement *element, QWidget *panel, TPanelMouse mouse)
    : TElementControl(panel, std::move(mouse), QStringLiteral("TVisibleTextElement")), element_(element) {
    // The angle is cached so that SetAngle can skip the repaint when nothing changed.
    angle_ = element->Angle();
    show();
}

// Folds the angle into 0..360: -90 becomes 270 and 450 becomes 90. 360 stays 360 and is kept apart
// from 0.
void TVisibleTextElement::SetAngle(int angle) {
    while (angle < 0) angle += 360;
    while (angle > 360) angle -= 360;
    if (angle == angle_) return;
    angle_ = angle;
    update();
}

void TVisibleTextElement::Refresh() {
    SetAngle(element_->Angle());
    // The control repaints even when the angle is unchanged, so other changes of the element also
    // show.
    update();
}

void TVisibleTextElement::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The renderer of printed copies, at this zoom: what is printed is what is shown.
    element_->Draw(painter, rect(), TDeviceMapping::Screen(element_->Pattern()->Zoom));
}

// --- graphic ------------------------------------------------------------------------------------

TVisibleGraphElement::TVisibleGraphElement(TGraphElement *element, QWidget *panel, TPanelMouse mouse)
    : TElementControl(panel, std::move(mouse), QStringLiteral("TVisibleGraphElement")), element_(element) {
    show();
}

void TVisibleGraphElement::paintEvent(QPaintEvent *) {
    std::shared_ptr<const TPicture> picture;
    try {
        // Loading may throw; the exception is caught here so that painting never fails with it.
        picture = element_->Picture();
    } catch (const std::exception &) {
        // A picture that cannot be shown leaves the control empty; loading it already said why.
        return;
    }
    if (!picture) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF target(rect());
    // Without stretch the picture keeps its natural size. Centred, a 60 x 40 picture in a 100 x 80
    // control starts at (20, 20); a picture larger than the control gets a negative origin and is
    // cropped evenly on both sides.
    if (!element_->Stretch()) {
        const QSizeF natural = picture->Size();
        const QPointF origin = element_->Center() ? QPointF((width() - natural.width()) / 2, (height() - natural.height()) / 2)
                                                  : QPointF(0, 0);
        target = QRectF(origin, natural);
        painter.setClipRect(rect());
    }
    // In bitmaps, white is drawn as transparent so the panel shows through; other pictures draw
    // themselves into the target.
    if (picture->IsBitmap())
        painter.drawImage(target, picture->WhiteAsTransparentImage());
    else
        picture->Draw(painter, target);
}

// --- background ---------------------------------------------------------------------------------

TBackgroundImage::TBackgroundImage(QWidget *panel, TPanelMouse mouse) : QWidget(panel), mouse_(std::move(mouse)) {
    setObjectName(QStringLiteral("BackgroundImage"));
    setMouseTracking(true);
}

void TBackgroundImage::SetPicture(std::shared_ptr<const TPicture> picture) {
    picture_ = std::move(picture);
    update();
}

void TBackgroundImage::paintEvent(QPaintEvent *) {
    // With no picture set, nothing is painted and the panel shows through.
    if (!picture_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    picture_->Draw(painter, QRectF(rect()));
}

void TBackgroundImage::mousePressEvent(QMouseEvent *event) {
    // Every button sets the insertion point; a right press then opens the panel's menu.
    if (mouse_.down) mouse_.down(PanelPos(*this, *event));
    click_.Press(*event);
    // Ignored presses travel on to the parent panel, whose context menu then opens.
    if (event->button() != Qt::LeftButton) event->ignore();
}

void TBackgroundImage::mouseReleaseEvent(QMouseEvent *event) {
    if (click_.Release(*event, rect()) && mouse_.click) mouse_.click();
}

void TBackgroundImage::mouseMoveEvent(QMouseEvent *event) {
    if (mouse_.move) mouse_.move(PanelPos(*this, *event));
}
