/*
 * A widget that paints its single image, smoothly scaled, into the rectangle PictureRect computes.
 * InPanel wraps a new box in a sunken frame and hands the box back through its reference
 * parameter.
 */
#include "ui/common/PictureBox.h"

#include "settings/AppPaths.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPainter>

namespace {
// FitPictureInBox keeps this much clear of each edge.
constexpr int kFitMargin = 10;
}  // namespace

TPictureBox::TPictureBox(QWidget *parent, bool margin) : QWidget(parent), margin_(margin) {}

QFrame *TPictureBox::InPanel(QWidget *parent, const char *panelName, const char *boxName, bool margin, QMargins inset,
                             TPictureBox *&box) {
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(panelName));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(inset);
    box = new TPictureBox(panel, margin);
    box->setObjectName(QLatin1String(boxName));
    layout->addWidget(box);
    return panel;
}

void TPictureBox::SetPicture(const QImage &picture) {
    picture_ = picture;
    update();
}

// For example, a 100×50 box without a margin is fitted as if it were 120×70, and the result is
// then shifted back by 10 on each axis. The picture can therefore reach the box's own edges.
QRect TPictureBox::PictureRect() const {
    if (picture_.isNull()) return {};
    if (margin_) return FitPictureInBox(picture_.size(), size());
    // The same fit over the whole box: the box as if it were larger by the margins.
    return FitPictureInBox(picture_.size(), size() + QSize(2 * kFitMargin, 2 * kFitMargin))
        .translated(-kFitMargin, -kFitMargin);
}

void TPictureBox::paintEvent(QPaintEvent *) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    // Smooth scaling keeps thin outlines visible when the picture is drawn smaller than its size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureRect(), picture_);
}
