#pragma once

#include "patterns/RunningNumber.h"
#include "printing/PatternCanvas.h"

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The print dialog's settings of the running number that "{#}" in texts shows (the design's
// TRunningNumber): first number, step, digits, per record or per printed copy, whether the design
// keeps the next number; and the numbers the run as set prints.
class TRunningNumberBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TRunningNumberBox(QWidget *parent = nullptr);

    // Shows these settings (no Changed signal).
    void Load(const TRunningNumber &number);
    TRunningNumber Number() const { return number_; }
    // "Numbers 0001 to 0012" for a run that prints; nothing for one that prints no copy.
    void ShowRun(const TPatternCanvas::TRunNumbers &numbers);
    void SetCaptions();

signals:
    // The user changed a setting.
    void Changed(const TRunningNumber &number);

private:
    void Edited();

    TRunningNumber number_;
    QLineEdit *eNumberStart = nullptr;
    QSpinBox *seNumberStep = nullptr, *seNumberDigits = nullptr;
    QLabel *lNumberStart = nullptr, *lNumberStep = nullptr, *lNumberDigits = nullptr;
    QCheckBox *cbNumberPerCopy = nullptr, *cbNumberKeepNext = nullptr;
    QLabel *lRunNumbers = nullptr;
};
