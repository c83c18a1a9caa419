#pragma once

#include <QMdiSubWindow>

// Base of the document windows of the main window's frame: visible once made, placed by the frame,
// freed when closed, its placement kept per user (a derived window may switch that off).
class TMDIChild : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TMDIChild(QWidget *parent = nullptr);
    void SetPlacementRemembered(bool remembered) { placementRemembered_ = remembered; }
    bool PlacementRemembered() const { return placementRemembered_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool placementRemembered_ = true;
    bool placed_ = false;
};
