#include "ui/common/ToolForms.h"

#include "platform/SettingsStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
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
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

TPlacedDialog::TPlacedDialog(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

QString TPlacedDialog::PlacementSection() const { return QString::fromLatin1(metaObject()->className()); }

void TPlacedDialog::showEvent(QShowEvent *event) {
    if (!placed_) {
        placed_ = true;
        if (placementRemembered_) FormPlacement::Restore(*this, PlacementSection());
        FirstShown();
    }
    QDialog::showEvent(event);
}

void TPlacedDialog::hideEvent(QHideEvent *event) {
    if (placementRemembered_ && !event->spontaneous()) FormPlacement::Save(*this, PlacementSection());
    QDialog::hideEvent(event);
}

TToolForm::TToolForm(QWidget *parent)
    : TPlacedDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {}

void TToolForm::FirstShown() {
    if (sizeKept_) setFixedSize(size());
}

TModalForm::TModalForm(QWidget *parent) : TPlacedDialog(parent, Qt::WindowFlags()) { setModal(true); }

void HidePopupsOf(QWidget *owner) {
    // A completer's popup is a window of its own, without a parent.
    for (QCompleter *completer : owner->findChildren<QCompleter *>())
        if (completer->popup()) completer->popup()->hide();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowType() != Qt::Popup || !w->isVisible()) continue;
        for (const QObject *o = w; o; o = o->parent()) {
            if (o == owner) {
                w->hide();
                break;
            }
        }
    }
}
