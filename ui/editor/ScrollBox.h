#pragma once

#include "patterns/ViewGeometry.h"

#include <QAbstractScrollArea>
#include <QFrame>

#include <functional>

// The editor's scroll box: it holds the pattern panel, scrolls it when it is larger than the visible
// area and otherwise leaves it where the view put it.
class TScrollBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TScrollBox(QWidget *parent = nullptr);

    // The panel lives in the visible area; the box moves it as it scrolls.
    void SetPanel(QWidget *panel);
    QWidget *Panel() const { return panel_; }
    // The panel's size; the scroll ranges follow.
    void SetPanelSize(QSize size);
    // Where the panel sits when the box is not scrolled.
    void SetPanelOffset(QPoint offset);
    QPoint ScrollPositions() const;
    void SetScrollPositions(QPoint positions);

    // Called after the visible area changed its size, and after a scroll.
    std::function<void()> onClientResized;
    std::function<void()> onScrolled;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void UpdateRanges();
    void PlacePanel();

    QWidget *panel_ = nullptr;
    QPoint offset_;
};

// A ruler: ticks, half ticks and millimetre labels along one side of the pattern, and a red marker
// that follows the mouse.
class TRuler : public QFrame {
    Q_OBJECT
public:
    TRuler(Qt::Orientation orientation, QWidget *parent);
    void SetScale(const TRulerScale &scale);
    const TRulerScale &Scale() const { return scale_; }
    QFrame *Marker() const { return marker_; }
    void MoveMarker(int pos);
    // The labels drawn (for the horizontal ruler, those that fit before its end).
    QList<int> ShownLabels() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool LabelFits(const TRulerTick &tick) const;
    QFont LabelFont() const;

    Qt::Orientation orientation_;
    TRulerScale scale_;
    QFrame *marker_;
};
