#pragma once

#include "platform/Units.h"

#include <QSizeF>
#include <QWidget>

// A drawing of the sheet and of where a calibration puts its four corners: the paper in grey, the
// corrected print dashed over it with the shifts drawn ten times larger than the sheet (a
// millimetre would not show), and at each corner the shift in millimetres.
class TCalibrationView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kExaggeration = 10;

    explicit TCalibrationView(QWidget *parent = nullptr);
    void SetSheet(QSizeF paperMm, const TCalibration &calibration);
    // The text at a corner (0 top left, 1 top right, 2 bottom left, 3 bottom right).
    QString CornerText(int corner) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF paper_{210, 297};
    TCalibration calibration_;
};
