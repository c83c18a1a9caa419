#pragma once

#include "platform/Units.h"
#include "ui/common/ToolForms.h"

#include <QPointF>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TCalibrationView;

// The calibration of the current printer (or of printing to a file): prints the calibration sheet
// with the values shown, corrects them by what the user measured on it, draws where the corners
// will land, and keeps them for the printer on OK. Nothing of a design changes.
class TCalibrationForm : public TModalForm {
    Q_OBJECT
public:
    explicit TCalibrationForm(QWidget *parent = nullptr);

    // The values as the boxes hold them.
    TCalibration Calibration() const;
    void SetCalibration(const TCalibration &calibration);
    // The crosses the measurement is about: top left and bottom right, in mm from the paper's corner.
    QPointF MeantA() const { return meantA_; }
    QPointF MeantB() const { return meantB_; }

private:
    void BuildWindow();
    void SetCaptions();
    void ResetMeasurement();
    void ApplyMeasurement();
    void PrintSheet();
    void Save();

    QString queue_;
    bool file_ = false;
    QSizeF paper_;
    QPointF meantA_, meantB_;

    QLabel *lPrinter = nullptr;
    QGroupBox *gbCorrection = nullptr;
    QLabel *lOffsetX = nullptr, *lOffsetY = nullptr, *lScaleX = nullptr, *lScaleY = nullptr;
    QDoubleSpinBox *seOffsetX = nullptr, *seOffsetY = nullptr, *seScaleX = nullptr, *seScaleY = nullptr;
    QCheckBox *cbCalibratePdf = nullptr;
    QGroupBox *gbMeasured = nullptr;
    QLabel *lCrossA = nullptr, *lCrossB = nullptr;
    QDoubleSpinBox *seFoundAX = nullptr, *seFoundAY = nullptr, *seFoundBX = nullptr, *seFoundBY = nullptr;
    QPushButton *bApplyMeasurement = nullptr;
    QGroupBox *gbView = nullptr;
    TCalibrationView *View = nullptr;
    QPushButton *bPrintSheet = nullptr, *bOK = nullptr, *bCancel = nullptr;
};
