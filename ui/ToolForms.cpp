/*
 * Remembers window placement in the settings store. A window's geometry is saved as bytes under
 * the key Placement, in a section named after its most-derived class. Both tool windows and modal
 * forms restore their placement on first show and save it on each hide that the program causes,
 * when remembering is on. A tool form can also lock its size at its first show.
 */
#include "ui/ToolForms.h"

#include "platform/SettingsStore.h"

#include <QShowEvent>
#include <QWidget>

namespace {
const QString kPlacement = QStringLiteral("Placement");
}

void FormPlacement::Save(const QWidget &window, const QString &section) {
    SettingsStore::WriteBinary(section, kPlacement, window.saveGeometry());
}

bool FormPlacement::Restore(QWidget &window, const QString &section) {
    const QByteArray geometry = SettingsStore::ReadBinary(section, kPlacement);
    // An empty value means nothing was saved yet; false is returned then, and also when Qt rejects
    // the stored bytes.
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

TToolForm::TToolForm(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {}

// metaObject() names the most-derived class that declares Q_OBJECT, so each such subclass gets a
// section of its own.
QString TToolForm::PlacementSection() const { return QString::fromLatin1(metaObject()->className()); }

void TToolForm::showEvent(QShowEvent *event) {
    // Placement is applied only once; later shows keep wherever the window was last left.
    if (!placed_) {
        placed_ = true;
        if (placementRemembered_) FormPlacement::Restore(*this, PlacementSection());
        // The size is fixed after restoring, so the user cannot resize the window.
        if (sizeKept_) setFixedSize(size());
    }
    QDialog::showEvent(event);
}

void TToolForm::hideEvent(QHideEvent *event) {
    // Spontaneous hides come from the window system, for example minimizing, and are not saved;
    // hides from the program, such as close(), are.
    if (placementRemembered_ && !event->spontaneous()) FormPlacement::Save(*this, PlacementSection());
    QDialog::hideEvent(event);
}

TModalForm::TModalForm(QWidget *parent) : QDialog(parent) { setModal(true); }

QString TModalForm::PlacementSection() const { return QString::fromLatin1(metaObject()->className()); }

void TModalForm::showEvent(QShowEvent *event) {
    if (!placed_) {
        placed_ = true;
        if (placementRemembered_) FormPlacement::Restore(*this, PlacementSection());
    }
    QDialog::showEvent(event);
}

void TModalForm::hideEvent(QHideEvent *event) {
    if (placementRemembered_ && !event->spontaneous()) FormPlacement::Save(*this, PlacementSection());
    QDialog::hideEvent(event);
}
