#pragma once

#include "platform/ScanStraightening.h"
#include "ui/common/ToolForms.h"

#include <QImage>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;

// A scan or photo with the sheet's corners on it: a click sets the next corner (up to four), a
// drag moves the corner nearest to where it starts, and the quadrilateral of the corners is drawn.
class TScanCornersView : public QWidget {
    Q_OBJECT
public:
    explicit TScanCornersView(QWidget *parent = nullptr);

    void SetImage(const QImage &image);
    // In the image's pixels, in the order given.
    const std::vector<QPointF> &Corners() const { return corners_; }
    void SetCorners(std::vector<QPointF> corners);
    // Where a point of the image shows in the widget, and back.
    QPointF ToWidget(QPointF imagePoint) const;
    QPointF ToImage(QPointF widgetPoint) const;

signals:
    void CornersChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF ImageRect() const;

    QImage image_;
    std::vector<QPointF> corners_;
    int dragged_ = -1;
};

// Asks for the four corners of the sheet on a scan or photo; OK only once all four are given.
class TScanCornersForm : public TModalForm {
    Q_OBJECT
public:
    explicit TScanCornersForm(const QImage &image, QWidget *parent = nullptr);

    TScanCornersView *View() const { return view_; }
    // The four corners in the image's pixels, in the order clicked.
    ScanStraightening::TCorners Corners() const;

private:
    void Update();

    TScanCornersView *view_ = nullptr;
    QLabel *lHint = nullptr;
    QPushButton *bOK = nullptr, *bCancel = nullptr, *bClear = nullptr;
};
