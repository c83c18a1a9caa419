#pragma once

#include "settings/SnapSettings.h"
#include "ui/main/CommandIds.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class QAction;
class TElementCommands;
class TProductToolbar;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
class TEditorForm;
class TElement;
class TPattern;
class TPatternView;

// The main window: a frame of document windows, one editor window per open pattern, with the menu
// bar, the toolbars, the status bar and the program's commands. Every command that works on a
// pattern works on the pattern of the active editor window (ActivePattern) and its selected element
// (ActiveElement). The commands' enabled states are worked out whenever the program is idle.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Loads the start-up settings (language, catalogue) and makes the commands; nothing is shown yet.
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // False until the window was shown once; until then RefreshMainWindow does nothing.
    bool Shown() const { return shown_; }
    // Set by an editor window's close when it really closed.
    bool ChildClosed = false;
    // The colours last painted into the two colour pictures of the format toolbar.
    uint32_t PaintedTextColor = 65535;
    uint32_t PaintedBackColor = 65535;
    // Kept from one opening of the pack-print dialog to the next; the main window only hands it on.
    QStringList PackPrintList;

    // The files the show step opens (the program's arguments).
    void SetStartupFiles(const QStringList &files) { startupFiles_ = files; }

    TPattern *ActivePattern() const;
    // The active editor window's view of its pattern: zoom and selection.
    TPatternView *ActiveView() const;
    TElement *ActiveElement() const;
    // The entries of the font size box, which the text element window offers too.
    QStringList FontSizeEntries() const;
    TEditorForm *ActiveEditor() const;
    QList<TEditorForm *> EditorWindows() const;
    QMdiArea *MdiArea() const { return mdiArea_; }

    // Brings the toolbars, the element list, the value box and the status bar in line with the active
    // pattern; a light refresh only updates the selected element's position. The signals of every
    // open pattern and view start it.
    void RefreshMainWindow(bool full);
    // The element-value box: its text and whether it can be edited.
    void ShowElementValue(const QString &value, bool editable);

    // Opens each file in a new editor window, in order. A file that cannot be read is reported and
    // the others are still opened.
    void OpenPatternFiles(const QStringList &paths);
    // A new editor window for a pattern of the open-pattern list; it becomes the active one.
    TEditorForm *CreateEditor(TPattern *pattern);
    // Connects the window to the signals of an editor window's pattern and view.
    void Follow(TEditorForm *editor);

    // The command's action; throws std::logic_error for a command without a row in the table.
    QAction *Action(TCommandId id) const;
    // Adds the commands to a menu or toolbar in order; Cmd::Separator adds a separator.
    void AddActions(QWidget *target, std::initializer_list<TCommandId> ids) const;
    // Works out every command's enabled and checked state and the "M" indicator.
    void UpdateActions();
    // Connects a command to the window it opens, once that window exists in the program; a command
    // without one stays disabled.
    void SetCommand(TCommandId id, std::function<void()> run);
    // The new-pattern commands and the product key each offers ("" for the whole catalogue).
    static const std::vector<std::pair<TCommandId, QString>> &NewPatternCommands();

    // A status bar panel's text: 0 hints, 1 the selected element's position, 2 the "M" indicator.
    QString StatusText(int panel) const;
    QComboBox *ZoomBox() const { return cbScale_; }
    // The zoom box's text applied to the active pattern ("Auto", or a percent).
    void ApplyZoomBox();
    void ZoomIn();
    void ZoomOut();
    // Selects the zoom box's entry that `entry` (ZoomInEntry or ZoomOutEntry) gives, and applies it.
    void StepZoom(int (*entry)(int selected, bool fit, int zoom, double widthMm, int panelWidth));
    // The close rules: all document windows, the last first, each asked once; a refusal leaves it
    // open and goes on.
    void CloseAllFiles();
    // Asks the document windows one at a time, the last first; true when all closed.
    bool CloseDocumentWindows();
    // How dragged frames snap and whether the grid shows: kept for the user and given to every
    // editor window (the View menu's commands end here).
    void SetSnapSettings(const TSnapSettings &snap);
    // A document window closed: the menus and controls follow the window now in front, if any.
    void DocumentWindowClosed();

    // Runs a command: an error ends it, is shown in a box, and the program goes on. What it changes
    // in the active design is one step of the design's history, named `what`.
    void RunCommand(const std::function<void()> &command, const QString &what = {}) { Run(command, what); }
    TElementCommands &ElementCommands() const { return *elementCommands_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateStatusBar();
    void SetCaptions();
    void FormShow();
    void Run(const std::function<void()> &command, const QString &what = {});
    // The name of the history step a command makes: its caption.
    static QString StepName(const QAction *action);
    void Connect(TCommandId id, std::function<void()> command);
    // The element property windows, the text editor and the picture and colour dialogs behind the
    // element commands.
    void ConnectElementWindows();
    void MergeMenus();
    void FillWindowMenu();
    void TileWindows(Qt::Orientation orientation);
    // Moves and if need be shrinks a document window so that the frame shows all of it.
    void FitInsideFrame(QMdiSubWindow *window) const;
    void OpenFile();
    void ElementListChosen(const QString &name);
    bool CommandAvailable(TCommandId id) const;
    int ZoomEntrySelected() const;

    bool shown_ = false;
    QStringList startupFiles_;
    QMdiArea *mdiArea_ = nullptr;
    std::map<QString, QAction *> actions_;
    std::map<QString, std::function<void()>> commands_;
    QMenu *mFile_ = nullptr, *mView_ = nullptr, *mTools_ = nullptr, *mWindow_ = nullptr, *mHelp_ = nullptr;
    QAction *mImport_ = nullptr;
    std::vector<QAction *> windowListActions_;
    // The window whose menus are in the menu bar, and those menus.
    QPointer<QMdiSubWindow> mergedWindow_;
    QPointer<QMenu> mergedEdit_, mergedData_;
    QLabel *statusPanels_[3] = {};
    QComboBox *cbScale_ = nullptr;
    QComboBox *elementList_ = nullptr;
    QLineEdit *elementValue_ = nullptr;
    QToolButton *elementValueButton_ = nullptr;
    QComboBox *fontList_ = nullptr;
    QComboBox *fontSizeList_ = nullptr;
    QComboBox *patternTypeList_ = nullptr;
    QComboBox *patternList_ = nullptr;
    TElementCommands *elementCommands_ = nullptr;
    TProductToolbar *productToolbar_ = nullptr;
    // The selected element the property windows were last turned to; only compared.
    const TElement *followedElement_ = nullptr;
    QFileDialog *openDialog_ = nullptr;
    TSnapSettings snap_;
    QString pictureFolder_;
};

// The program's main window, or null when there is none.
TMainForm *MainForm();
