/*
 * Shows a scan scaled to fit the widget and lets the user place up to four corners on it, kept in
 * the image's own pixels and mapped to widget coordinates for drawing and hit-testing. A left
 * press picks up the nearest corner within kGrabDistance; failing that, while fewer than four
 * exist, it adds one at the press point and drags it until release. Each change to the corners
 * emits CornersChanged. The form listens to that signal and enables OK only when exactly four
 * corners exist.
 */
#include "ui/design/ScanCornersForm.h"

#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"
#include "ui/common/DialogButtons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <tuple>

namespace {
// How near, in widget pixels, a press must be to a corner to pick it up instead of adding one.
constexpr double kGrabDistance = 12;
}  // namespace

TScanCornersView::TScanCornersView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScanCornersView"));
    setMinimumSize(320, 320);
    setMouseTracking(false);
}

void TScanCornersView::SetImage(const QImage &image) {
    image_ = image;
    corners_.clear();
    update();
}

void TScanCornersView::SetCorners(std::vector<QPointF> corners) {
    // Corners beyond the fourth are dropped, so the press handler's limit of four also holds for
    // corners set from code.
    if (corners.size() > 4) corners.resize(4);
    corners_ = std::move(corners);
    update();
    emit CornersChanged();
}

QRectF TScanCornersView::ImageRect() const {
    if (image_.isNull()) return {};
    // The image keeps its aspect ratio inside the widget less a 10-pixel margin per side, and is
    // centred. For example, a 2000×1000 scan in a 420×320 widget gets 400×300 to fit in, is scaled
    // to 400×200, and sits at (10,60).
    QSizeF shown = QSizeF(image_.size()).scaled(QSizeF(size()) - QSizeF(20, 20), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QPointF TScanCornersView::ToWidget(QPointF p) const {
    const QRectF r = ImageRect();
    // With no image or no room there is no mapping, and the result is the origin.
    if (r.isEmpty()) return {};
    return r.topLeft() + QPointF(p.x() * r.width() / image_.width(), p.y() * r.height() / image_.height());
}

QPointF TScanCornersView::ToImage(QPointF p) const {
    const QRectF r = ImageRect();
    if (r.isEmpty()) return {};
    // A point outside the picture is clamped onto its edge, so a corner never leaves the image.
    // With the rectangle above, widget point (5,100) clamps to x 10 and maps to image (0,200).
    const QPointF inside(qBound(r.left(), p.x(), r.right()), qBound(r.top(), p.y(), r.bottom()));
    return QPointF((inside.x() - r.left()) * image_.width() / r.width(),
                   (inside.y() - r.top()) * image_.height() / r.height());
}

void TScanCornersView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (image_.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(ImageRect(), image_);
    QPolygonF shape;
    for (const QPointF &corner : corners_) shape << ToWidget(corner);
    // Drawn twice, dark under light, so that it shows on any scan.
    for (const auto &[colour, width] : {std::pair{QColor(Qt::black), 3}, std::pair{QColor(255, 200, 0), 1}}) {
        painter.setPen(QPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        // Until the fourth corner exists, the shape stays open.
        if (shape.size() == 4)
            painter.drawPolygon(shape);
        else
            painter.drawPolyline(shape);
        for (const QPointF &p : shape) painter.drawEllipse(p, 5, 5);
    }
}

void TScanCornersView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || image_.isNull()) return;
    const QPointF at = event->position();
    dragged_ = -1;
    double nearest = kGrabDistance;
    for (size_t i = 0; i < corners_.size(); ++i) {
        const double distance = QLineF(ToWidget(corners_[i]), at).length();
        // Using <= means that, of corners at equal distance, the later one is grabbed.
        if (distance <= nearest) {
            nearest = distance;
            dragged_ = int(i);
        }
    }
    // With four corners already placed and none near the press, the press changes nothing.
    if (dragged_ < 0 && corners_.size() < 4) {
        corners_.push_back(ToImage(at));
        dragged_ = int(corners_.size()) - 1;
        emit CornersChanged();
    }
    update();
}

void TScanCornersView::mouseMoveEvent(QMouseEvent *event) {
    if (dragged_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
    corners_[size_t(dragged_)] = ToImage(event->position());
    update();
    emit CornersChanged();
}

// Movement has already signalled every change, so a release only ends the drag.
void TScanCornersView::mouseReleaseEvent(QMouseEvent *) { dragged_ = -1; }

TScanCornersForm::TScanCornersForm(const QImage &image, QWidget *parent) : TModalForm(parent) {
    setObjectName(QStringLiteral("ScanCornersForm"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    lHint = new QLabel(this);
    lHint->setObjectName(QStringLiteral("lHint"));
    lHint->setWordWrap(true);
    layout->addWidget(lHint);
    view_ = new TScanCornersView(this);
    view_->SetImage(image);
    layout->addWidget(view_, 1);
    auto *buttons = new QHBoxLayout;
    bClear = new QPushButton(this);
    bClear->setObjectName(QStringLiteral("bClear"));
    buttons->addWidget(bClear);
    buttons->addStretch(1);
    std::tie(bOK, bCancel) = AddOkCancel(this, buttons);
    layout->addLayout(buttons);
    ApplyCaptions(this,
                  {{"", "rsUserPaperCorners"}, {"lHint", "rsUserPaperCornersHint"}, {"bClear", "rsUserPaperClear"}});
    resize(720, 620);
    connect(view_, &TScanCornersView::CornersChanged, this, &TScanCornersForm::Update);
    // Clearing goes through SetCorners, so its CornersChanged signal disables OK again.
    connect(bClear, &QPushButton::clicked, this, [this] { view_->SetCorners({}); });
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    // SetImage left no corners, so OK starts disabled.
    Update();
}

ScanStraightening::TCorners TScanCornersForm::Corners() const {
    ScanStraightening::TCorners corners{};
    const std::vector<QPointF> &given = view_->Corners();
    // Corners missing when this is called stay value-initialized.
    for (size_t i = 0; i < 4 && i < given.size(); ++i) corners[i] = given[i];
    return corners;
}

void TScanCornersForm::Update() { bOK->setEnabled(view_->Corners().size() == 4); }
