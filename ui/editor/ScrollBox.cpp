/*
 * Scrolls a panel widget inside the viewport of a QAbstractScrollArea by moving the panel, and
 * draws rulers with ticks, labels and a marker. The panel's position is always rebuilt as its
 * offset minus the two scroll bar values, so every change of size, offset or scroll ends in
 * PlacePanel. The scroll ranges come from the viewport and panel sizes and are refreshed on
 * resizes of both the box and the viewport, after which the owner's callback runs.
 */
#include "ui/editor/ScrollBox.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

TScrollBox::TScrollBox(QWidget *parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void TScrollBox::SetPanel(QWidget *panel) {
    panel_ = panel;
    // The panel must not be null, because it is dereferenced here. As a child of the viewport it
    // is clipped to the visible area and moved within it.
    panel_->setParent(viewport());
    PlacePanel();
    panel_->show();
}

void TScrollBox::SetPanelSize(QSize size) {
    if (!panel_) return;
    panel_->resize(size);
    // The ranges are set before the panel is placed: a shrunken range clamps the scroll values,
    // and the panel must be placed with the clamped ones.
    UpdateRanges();
    PlacePanel();
}

void TScrollBox::SetPanelOffset(QPoint offset) {
    offset_ = offset;
    PlacePanel();
}

QPoint TScrollBox::ScrollPositions() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TScrollBox::SetScrollPositions(QPoint positions) {
    // Each value is clamped to its bar's range. PlacePanel below also covers a value that did not
    // change and so raised no scroll.
    horizontalScrollBar()->setValue(positions.x());
    verticalScrollBar()->setValue(positions.y());
    PlacePanel();
}

void TScrollBox::UpdateRanges() {
    const QSize client = viewport()->size();
    const QSize panel = panel_ ? panel_->size() : QSize();
    horizontalScrollBar()->setRange(0, ScrollRange(client.width(), panel.width()));
    // The page step is the visible extent, at least 1, so a collapsed viewport still gives a
    // positive step.
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setRange(0, ScrollRange(client.height(), panel.height()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
}

void TScrollBox::PlacePanel() {
    // Example: an offset of (10, 20) with scroll positions of (100, 0) puts the panel at (-90,
    // 20).
    if (panel_) panel_->move(offset_ - ScrollPositions());
}

// The deltas are ignored and the position is rebuilt from the absolute scroll values, so repeated
// scrolls cannot drift.
void TScrollBox::scrollContentsBy(int, int) {
    PlacePanel();
    if (onScrolled) onScrolled();
}

void TScrollBox::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateRanges();
}

bool TScrollBox::viewportEvent(QEvent *event) {
    const bool result = QAbstractScrollArea::viewportEvent(event);
    // The base handles the event first. Then the ranges follow the new viewport size, the panel is
    // placed again with any clamped values, and the owner is told.
    if (event->type() == QEvent::Resize) {
        UpdateRanges();
        PlacePanel();
        if (onClientResized) onClientResized();
    }
    return result;
}

// --- rulers -------------------------------------------------------------------------------------

TRuler::TRuler(Qt::Orientation orientation, QWidget *parent) : QFrame(parent), orientation_(orientation) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Button));
    setPalette(pal);
    marker_ = new QFrame(this);
    marker_->setAutoFillBackground(true);
    QPalette red = marker_->palette();
    red.setColor(QPalette::Window, Qt::red);
    marker_->setPalette(red);
    if (orientation_ == Qt::Horizontal) {
        setObjectName(QStringLiteral("HorRuler"));
        marker_->setObjectName(QStringLiteral("shHorPos"));
        marker_->setGeometry(0, 0, 2, 18);
    } else {
        setObjectName(QStringLiteral("VerRuler"));
        marker_->setObjectName(QStringLiteral("shVerPos"));
        marker_->setGeometry(0, 0, 19, 2);
    }
}

void TRuler::SetScale(const TRulerScale &scale) {
    scale_ = scale;
    update();
}

void TRuler::MoveMarker(int pos) {
    if (orientation_ == Qt::Horizontal)
        marker_->move(pos, 0);
    else
        marker_->move(0, pos);
}

QFont TRuler::LabelFont() const {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(7);
    return font;
}

bool TRuler::LabelFits(const TRulerTick &tick) const {
    if (orientation_ == Qt::Vertical) return true;
    const QFontMetrics metrics(LabelFont());
    // A horizontal label starts 3 pixels right of its tick and counts only if it ends within the
    // ruler. Example: a tick at 200, a label 12 pixels wide and a ruler 214 wide give 215 > 214,
    // so the label is skipped.
    return tick.pos + 3 + metrics.horizontalAdvance(QString::number(tick.label)) <= width();
}

// This applies the same test as paintEvent, so it lists just the labels that are drawn.
QList<int> TRuler::ShownLabels() const {
    QList<int> labels;
    for (const TRulerTick &tick : scale_.ticks)
        if (LabelFits(tick)) labels << tick.label;
    return labels;
}

void TRuler::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setFont(LabelFont());
    const QFontMetrics metrics(painter.font());
    for (const TRulerTick &tick : scale_.ticks) {
        const QString label = QString::number(tick.label);
        if (orientation_ == Qt::Horizontal) {
            painter.drawLine(tick.pos, 2, tick.pos, 17);
            // Putting the baseline at the ascent puts the label's top at the ruler's top edge.
            if (LabelFits(tick)) painter.drawText(QPoint(tick.pos + 3, metrics.ascent()), label);
            // A negative half position means the tick has no half tick. A half tick is the lower 5
            // pixels of the 15-pixel tick.
            if (tick.halfPos >= 0) painter.drawLine(tick.halfPos, 12, tick.halfPos, 17);
        } else {
            painter.drawLine(2, tick.pos, 17, tick.pos);
            // Vertical labels are always drawn, with their top 3 pixels below the tick.
            painter.drawText(QPoint(0, tick.pos + 3 + metrics.ascent()), label);
            if (tick.halfPos >= 0) painter.drawLine(12, tick.halfPos, 17, tick.halfPos);
        }
    }
}
