/*
 * Restores a document window's kept placement, stored under its class name, on its first show
 * only. It saves the placement when a close is accepted, unless remembering is switched off.
 */
#include "ui/common/MDIChild.h"

#include "ui/common/ToolForms.h"

#include <QCloseEvent>

TMDIChild::TMDIChild(QWidget *parent) : QMdiSubWindow(parent) { setAttribute(Qt::WA_DeleteOnClose); }

void TMDIChild::showEvent(QShowEvent *event) {
    if (!placed_) {
        placed_ = true;
        if (placementRemembered_) FormPlacement::Restore(*this, QString::fromLatin1(metaObject()->className()));
    }
    QMdiSubWindow::showEvent(event);
}

void TMDIChild::closeEvent(QCloseEvent *event) {
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && placementRemembered_)
        FormPlacement::Save(*this, QString::fromLatin1(metaObject()->className()));
}
