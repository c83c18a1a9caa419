#pragma once

#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// Window placements kept between runs, per user: one section of the settings branch per window
// class, holding the toolkit's own description of the window's geometry.
namespace FormPlacement {
void Save(const QWidget &window, const QString &section);
// False when nothing was stored (the window keeps the placement it has). A window is put back
// whole on a screen, however its placement was kept.
bool Restore(QWidget &window, const QString &section);
// A window's frame moved (and, when larger, shrunk) to lie whole on one of the screens' free
// areas: the one it overlaps most, else the first.
QRect OnScreen(const QRect &frame, const QList<QRect> &screens);
}  // namespace FormPlacement

// Hides the popup windows (completions, drop-down lists) that belong to a window, which nothing else
// hides when the window closes without a window manager.
void HidePopupsOf(QWidget *owner);

// A dialog whose placement is kept per user, in the section named after its class: restored when
// it is first shown, stored when it is hidden. A derived window may switch that off.
class TPlacedDialog : public QDialog {
    Q_OBJECT
public:
    TPlacedDialog(QWidget *parent, Qt::WindowFlags flags);
    void SetPlacementRemembered(bool remembered) { placementRemembered_ = remembered; }
    bool PlacementRemembered() const { return placementRemembered_; }
    // The settings section of the placement: the class name.
    QString PlacementSection() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Called once, before the window first shows, after its placement was restored.
    virtual void FirstShown() {}

private:
    bool placementRemembered_ = true;
    bool placed_ = false;
};

// Base of the tool windows (the new-pattern, print, preview and element dialogs): a window that stays
// on top of the main window, with a small title bar and a sizing border, whose placement is kept per
// user and which keeps its size. A derived window may switch either off.
class TToolForm : public TPlacedDialog {
    Q_OBJECT
public:
    explicit TToolForm(QWidget *parent = nullptr);
    // Keeps the window at the size it has when first shown.
    void SetSizeKept(bool kept) { sizeKept_ = kept; }
    bool SizeKept() const { return sizeKept_; }

protected:
    void FirstShown() override;

private:
    bool sizeKept_ = true;
};

// Base of the modal dialogs: centred on the main window at first, then where the user left them.
class TModalForm : public TPlacedDialog {
    Q_OBJECT
public:
    explicit TModalForm(QWidget *parent = nullptr);
};
