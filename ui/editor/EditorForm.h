#pragma once

#include "patterns/EditorInterfaces.h"
#include "patterns/FrameSnapping.h"
#include "patterns/PatternView.h"
#include "patterns/ViewGeometry.h"
#include "settings/SnapSettings.h"
#include "ui/common/MDIChild.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <utility>

class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class TBackgroundImage;
class TEditStep;
class TElidedLabel;
class TMainForm;
class TPattern;
class TRectBox;
class TRuler;
class TScrollBox;

// The editor window of one pattern: the rulers, the scroll box with the pattern panel (the product's
// face at the pattern's zoom, the element controls over it and the selection frame over those), the
// record navigation and a status bar with the record position and the data mode. While it is the
// active document window its Edit and Data menus join the main window's menu bar.
//
// The window owns a view of the pattern (TPatternView), which lays the window out through
// IEditorWindow and follows the pattern's changes; the window binds its close to the open-pattern
// list, which asks about unsaved changes, and its resizing and scrolling to the view.
class TEditorForm : public TMDIChild, public IEditorWindow {
    Q_OBJECT
public:
    // The menus and the navigation toolbar use the main window's commands; without a main window the
    // window has none.
    explicit TEditorForm(TMainForm *mainForm = nullptr, QWidget *parent = nullptr);
    ~TEditorForm() override;

    // Shows a pattern of the open-pattern list in the window, through a view of its own.
    void Attach(TPattern *pattern);
    // The attached pattern, or none (before Attach, or once the close freed it).
    TPattern *Pattern() const;
    // The window's view of the pattern: zoom, selection, controls (none before Attach).
    TPatternView *View() const { return view_.get(); }

    // The Edit and Data menus, which join the main window's menu bar while the window is the active
    // one (none without a main window).
    std::pair<QMenu *, QMenu *> MenuBarMenus() const { return {mEdit, mData}; }
    // A status bar panel's text: 0 the record position, 1 the data mode.
    QString StatusText(int panel) const;
    // The selection frame of an element, or none.
    TRectBox *Frame(TElement *element) const;
    // The snap guides shown now (vertical lines by x, horizontal by y), in panel pixels.
    TSnapLines ShownGuides() const;
    // How dragged frames snap and whether the grid shows (none without a main window).
    void SetSnapSettings(const TSnapSettings &snap);

    // IEditorWindow
    void SetCaption(const QString &caption) override;
    void SetBackgroundPicture(std::shared_ptr<const TPicture> picture) override;
    void SetPanelColor(uint32_t colorRef) override;
    std::unique_ptr<IElementControl> CreateElementControl(TElement *element) override;
    void ShowRecordPosition(const QString &position) override;
    void ShowDataMode(const QString &modeText) override;
    void Relayout() override;
    void RefreshStacking() override;
    void ShowSelectionFrame(TElement *element, bool visible) override;
    void MoveSelectionFrame(TElement *element, const QRect &rect) override;
    QSize ScrollBoxSize() const override;
    QSize ScrollClientSize() const override;
    QPoint ScrollPositions() const override;
    void SetScrollPositions(QPoint positions) override;
    void SetPanelSize(QSize size) override;
    void SetPanelOffset(QPoint offset) override;
    QRect PanelGeometry() const override;
    int VerBarWidth() const override;
    void ShowHorRuler(const TRulerPlacement &placement, const TRulerScale &scale) override;
    void ShowVerRuler(const TRulerPlacement &placement, const TRulerScale &scale) override;
    void MoveRulerMarkers(int x, int y) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The element side of a selection frame: where the frame was when the mouse went down on it, and
    // the timer that scrolls the view while the frame is dragged out of it.
    struct TFrameBinding {
        QPointer<TRectBox> frame;
        std::unique_ptr<QTimer> scrollTimer;
        TFrameStart start;
        // The lines the frame snaps to during this drag (taken when the mouse goes down).
        TSnapLines lines;
    };
    // The view's zoom for the panel's controls; they may be made before the view is.
    std::function<int()> ViewZoom();
    void FrameMouseDown(TElement *element);
    void FrameMoved(TElement *element);
    void FrameMouseUp(TElement *element);
    void ScrollTimerTick(TElement *element);
    // Thin lines over the design where a dragged frame snapped; none hides them.
    void ShowGuides(const TSnapLines &guides);
    void ClearFrames();
    void BuildMenus();
    void KeepNavigationRowWhole();

    TMainForm *mainForm_;
    std::unique_ptr<TPatternView> view_;
    std::map<TElement *, TFrameBinding> frames_;
    std::unique_ptr<TEditStep> dragStep_;
    std::vector<QFrame *> guides_;
    TSnapSettings snap_;
    QLabel *recordLabel_ = nullptr;
    TElidedLabel *modeLabel_ = nullptr;
    bool shown_ = false;
    bool inLayout_ = false;
    bool layoutPending_ = false;

    // The components, by the names of the window's layout.
    QFrame *HorBar = nullptr;
    QFrame *Panel1 = nullptr;
    TRuler *HorRuler = nullptr;
    QFrame *VerBar = nullptr;
    TRuler *VerRuler = nullptr;
    QFrame *Panel2 = nullptr;
    QToolBar *tbxNavigateTools = nullptr;
    QStatusBar *StatusBar = nullptr;
    TScrollBox *sbEditor = nullptr;
    QWidget *PatternPanel = nullptr;
    TBackgroundImage *BackgroundImage = nullptr;
    // The grid over the background, under the elements (shown when the user asks for it).
    QWidget *GridOverlay = nullptr;
    QMenu *mEdit = nullptr;
    QMenu *mData = nullptr;
    QMenu *PattPopupMenu = nullptr;
};
