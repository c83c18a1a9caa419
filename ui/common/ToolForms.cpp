#include "ui/common/ToolForms.h"

#include "platform/SettingsStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>

namespace {
const QString kPlacement = QStringLiteral("Placement");
}

void FormPlacement::Save(const QWidget &window, const QString &section) {
    SettingsStore::WriteBinary(section, kPlacement, window.saveGeometry());
}

QRect FormPlacement::OnScreen(const QRect &frame, const QList<QRect> &screens) {
    if (screens.isEmpty()) return frame;
    // The screen the window was meant for: the one holding most of it, else the first.
    QRect area = screens.front();
    qint64 best = 0;
    for (const QRect &screen : screens) {
        const QRect common = screen.intersected(frame);
        const qint64 size = qint64(common.width()) * common.height();
        if (size > best) {
            best = size;
            area = screen;
        }
    }
    // Whole on that screen: the title bar can be reached, and nothing hangs off an edge.
    QRect placed(frame.topLeft(), frame.size().boundedTo(area.size()));
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
    return placed;
}

bool FormPlacement::Restore(QWidget &window, const QString &section) {
    const QByteArray geometry = SettingsStore::ReadBinary(section, kPlacement);
    if (geometry.isEmpty() || !window.restoreGeometry(geometry)) return false;
    // A placement kept from another screen arrangement (a screen gone, a smaller one, a panel
    // moved) or written by hand may lie off every screen; the toolkit lets some of those through.
    // A window inside another (a design's window) is kept inside by its area.
    if (window.isWindow()) {
        QList<QRect> screens;
        for (const QScreen *screen : QGuiApplication::screens()) screens << screen->availableGeometry();
        const QRect frame = window.frameGeometry();
        const QRect placed = OnScreen(frame, screens);
        if (placed.size() != frame.size()) window.resize(window.size() - (frame.size() - placed.size()));
        if (placed.topLeft() != frame.topLeft()) window.move(placed.topLeft());
    }
    return true;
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
