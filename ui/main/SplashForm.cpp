/*
 * Shows a fixed-size frameless window, centred on the primary screen and drawn from a bundled SVG,
 * then holds it for a given time and closes it.
 */
#include "ui/main/SplashForm.h"

#include "settings/AppPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QThread>

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashForm"));
    // With delete-on-close off, close() in ShowAndWait only hides the window, so an object held on
    // the stack is never deleted by Qt as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(530, 363);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The SVG is read again on each paint; if it cannot be read, the window is plain white.
    QSvgRenderer picture(QStringLiteral(":/splash.svg"));
    if (picture.isValid())
        picture.render(&painter, QRectF(rect()));
    else
        painter.fillRect(rect(), Qt::white);
}

void TSplashForm::ShowAndWait(int milliseconds) {
    show();
    // Paint at once: the window system needs a moment to map the window before it can show it.
    QElapsedTimer mapping;
    mapping.start();
    while (!isVisible() && mapping.elapsed() < 500) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The sleep blocks the thread, so no events are handled during the wait; a value of 0 or less
    // skips it.
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
    close();
}
