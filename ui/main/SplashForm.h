#pragma once

#include <QWidget>

// The start-up picture: a borderless window in the middle of the screen, shown while the program
// pauses after loading its settings.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    TSplashForm();
    // Shows the window, paints it at once, then waits without handling any input, and closes it.
    void ShowAndWait(int milliseconds);

protected:
    void paintEvent(QPaintEvent *event) override;
};
