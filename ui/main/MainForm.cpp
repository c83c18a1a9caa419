/*
 * The program's main window: a frame of design editor windows with the menus, toolbars and
 * three-panel status bar that act on the one in front. Every command is a row of kActions made
 * into a QAction whose trigger looks up, by the command's name, a function that this file or
 * another part registered through Connect or SetCommand. Run wraps each such call as one history
 * step of the active pattern and turns a thrown std::exception into an error box. UpdateActions
 * recomputes enabled and checked states whenever the event loop goes idle. RefreshMainWindow
 * pushes the selection, zoom, element list and value into the controls after the pattern or view
 * signals a change; it does nothing until FormShow has run on the first show.
 */
#include "ui/main/MainForm.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/PatternHistory.h"
#include "patterns/PatternView.h"
#include "patterns/Patterns.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "settings/SnapSettings.h"
#include "settings/UserSettings.h"
#include "ui/common/ColorGlyphs.h"
#include "ui/common/HelpPages.h"
#include "ui/common/ToolForms.h"
#include "ui/data/DataSourceCommands.h"
#include "ui/data/ToolDialogs.h"
#include "ui/design/PatternDialogs.h"
#include "ui/editor/EditorForm.h"
#include "ui/elements/ElementForms.h"
#include "ui/elements/ElementPropertiesForm.h"
#include "ui/main/AboutForm.h"
#include "ui/main/ElementCommands.h"
#include "ui/main/ProductToolbar.h"
#include "ui/print/PrintForm.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <stdexcept>

// The pictures of the windows live in the program's resources, which a static library must ask for.
static void InitUiResources() { Q_INIT_RESOURCE(tessara); }

namespace {

// The window MainForm() hands out: set at the start of construction, cleared by the destructor
// only while it still points to that window.
TMainForm *theMainForm = nullptr;

// A command of the main window: its caption (a language key and what follows it), its hint key, its
// shortcut and its picture. An empty caption key leaves the caption as it is made.
struct TActionDef {
    // The command's constant; its Name() is the key of both the action table and the command
    // table.
    TCommandId id;
    // Empty leaves the action's text as the command's name, which StepName takes as the mark of a
    // command without a caption.
    const char *captionKey;
    // Appended to the translated caption, as in " ...".
    const char *captionSuffix;
    // Empty gives the action no tooltip and no status hint.
    const char *hintKey;
    // Empty gives no shortcut; several commands get more keys after the table is built.
    const char *shortcut;
    // The base name of an SVG in the program's resources; empty gives no picture.
    const char *icon;
    // Checkable commands hold on/off state that UpdateActions sets from the settings or the
    // pattern.
    bool checkable = false;
};

// CreateActions makes one QAction for each row and SetCaptions translates them; Action() throws
// for a command constant with no row here. The order of rows does not decide the order of menus or
// toolbars, which list their commands separately.
const TActionDef kActions[] = {
    // File and program commands.
    {Cmd::NewFile, "rsNewFile", " ...", "rsNewFile", "Ctrl+N", "new"},
    {Cmd::NewSheet, "rsNewSheet", "", "rsNewSheet", "", ""},
    {Cmd::NewDiplom, "rsNewDiplom", "", "rsNewDiplom", "", ""},
    {Cmd::NewCardBoardA4, "rsNewCardboardA4", "", "rsNewCardboardA4", "", ""},
    {Cmd::NewBusinessCard, "rsNewBusinessCard", "", "rsNewBusinessCard", "", ""},
    {Cmd::NewCertificate, "rsNewCertificate", "", "rsNewCertificate", "", ""},
    {Cmd::NewWhiteLabel, "rsNewWhiteLabel", "", "rsNewWhiteLabel", "", ""},
    {Cmd::NewColorLabel, "rsNewColorLabel", "", "rsNewColorLabel", "", ""},
    {Cmd::NewCDLabel, "rsNewCDLabel", "", "rsNewCDLabel", "", ""},
    {Cmd::NewOther, "rsNewOther", "", "rsNewOther", "", ""},
    {Cmd::NewLabelSheets, "rsNewLabelSheets", "", "rsNewLabelSheets", "", ""},
    {Cmd::OpenFile, "rsOpenFile", " ...", "rsOpenFile", "Ctrl+O", "open"},
    {Cmd::SaveFile, "rsSaveFile", "", "rsSaveFile", "Ctrl+S", "save"},
    {Cmd::SaveFileAs, "rsSaveFileaAs", " ...", "rsSaveFileaAs", "Ctrl+Shift+S", ""},
    {Cmd::Print, "rsPrint", "...", "rsPatternPrint", "Ctrl+P", "print"},
    {Cmd::PagePreview, "rsPagePreview", "", "rsPagePreview", "Ctrl+Shift+P", ""},
    {Cmd::MultiPrint, "rsPackPrint", "...", "rsPackPrint", "", ""},
    {Cmd::CloseFile, "rsCloseFile", "", "rsCloseFile", "", ""},
    {Cmd::CloseAllFiles, "rsCloseAllFiles", "", "rsCloseAllFiles", "", ""},
    {Cmd::CloseApp, "rsCloseApp", "", "rsCloseApp", "", ""},
    {Cmd::Options, "rsOptions", "", "rsOptions", "", ""},
    {Cmd::Import, "rsImport", "", "", "", ""},
    {Cmd::PatternOptions, "rsPatternOptions", " ...", "rsPatternOptions", "", ""},
    {Cmd::WindowCascade, "rsCascade", "", "rsCascade", "", ""},
    {Cmd::WindowTileHorizontal, "rsTileHorizontal", "", "rsTileHorizontal", "", ""},
    {Cmd::WindowTileVertical, "rsTileVertical", "", "rsTileVertical", "", ""},
    {Cmd::About, "rsAbout", " ...", "", "", ""},
    // Zoom.
    {Cmd::ZoomIn, "rsZoomIn", "", "rsZoomIn", "", "zoom-in"},
    {Cmd::ZoomOut, "rsZoomOut", "", "rsZoomOut", "", "zoom-out"},
    {Cmd::SnapToElements, "rsSnapToElements", "", "rsSnapToElements", "", "", true},
    {Cmd::ShowGrid, "rsShowGrid", "", "rsShowGrid", "", "", true},
    {Cmd::SnapToGrid, "rsSnapToGrid", "", "rsSnapToGrid", "", "", true},
    {Cmd::GridStep, "rsGridStep", "", "rsGridStepPrompt", "", ""},
    // Data.
    {Cmd::DataModeSingle, "rsDataModeSingle", "", "rsDataModeSingle", "", "", true},
    {Cmd::DataModeMultiple, "rsDataModeMultiple", "", "rsDataModeMultiple", "", "", true},
    {Cmd::DataModeDb, "rsDataModeDb", "", "rsDataModeDb", "", "", true},
    {Cmd::FirstData, "rsFirstData", "", "rsFirstData", "", "first"},
    {Cmd::PriorData, "rsPriorData", "", "rsPriorData", "", "prior"},
    {Cmd::NextData, "rsNextData", "", "rsNextData", "", "next"},
    {Cmd::LastData, "rsLastData", "", "rsLastData", "", "last"},
    {Cmd::InsertData, "rsInsertData", "", "rsInsertData", "", "insert-record"},
    {Cmd::DeleteData, "rsDeleteData", "", "rsDeleteData", "", "delete-record"},
    {Cmd::DataSource, "rsDataSource", " ...", "rsDataSource", "", ""},
    // Elements.
    {Cmd::CenterInsertText, "rsInsertTextElement", "", "rsInsertTextElement", "Ctrl+T", "insert-text"},
    {Cmd::CenterInsertGraph, "rsInsertGraphElement", "", "rsInsertGraphElement", "Ctrl+G", "insert-picture"},
    {Cmd::InsertText, "rsInsertTextElement", "", "rsInsertTextElement", "", "insert-text"},
    {Cmd::InsertGraph, "rsInsertGraphElement", "", "rsInsertGraphElement", "", "insert-picture"},
    {Cmd::CenterInsertBarcode, "rsInsertBarcodeElement", "", "rsInsertBarcodeElement", "", "insert-barcode"},
    {Cmd::InsertBarcode, "rsInsertBarcodeElement", "", "rsInsertBarcodeElement", "", "insert-barcode"},
    {Cmd::Undo, "rsUndo", "", "rsUndo", "Ctrl+Z", "undo"},
    {Cmd::Redo, "rsRedo", "", "rsRedo", "Ctrl+Shift+Z", "redo"},
    {Cmd::EditDelete, "rsDelete", "", "rsDelete", "Ctrl+Del", "delete"},
    {Cmd::BringToFront, "rsBringToFront", "", "rsBringToFront", "", "to-front"},
    {Cmd::SendToBack, "rsSendToBack", "", "rsSendToBack", "", "to-back"},
    {Cmd::NextElement, "", "", "", "Ctrl+Down", ""},
    {Cmd::PriorElement, "", "", "", "Ctrl+Up", ""},
    {Cmd::ElementProperties, "rsElementProperties", " ...", "", "Ctrl+Return", ""},
    {Cmd::CenterOnDesignH, "rsCenterOnDesignH", "", "rsCenterOnDesignH", "", ""},
    {Cmd::CenterOnDesignV, "rsCenterOnDesignV", "", "rsCenterOnDesignV", "", ""},
    // The arrow keys: 1 mm, with Alt 0.1 mm; with Shift the size.
    {Cmd::NudgeLeft, "", "", "", "Left", ""},
    {Cmd::NudgeRight, "", "", "", "Right", ""},
    {Cmd::NudgeUp, "", "", "", "Up", ""},
    {Cmd::NudgeDown, "", "", "", "Down", ""},
    {Cmd::NudgeLeftFine, "", "", "", "Alt+Left", ""},
    {Cmd::NudgeRightFine, "", "", "", "Alt+Right", ""},
    {Cmd::NudgeUpFine, "", "", "", "Alt+Up", ""},
    {Cmd::NudgeDownFine, "", "", "", "Alt+Down", ""},
    {Cmd::Narrow, "", "", "", "Shift+Left", ""},
    {Cmd::Widen, "", "", "", "Shift+Right", ""},
    {Cmd::Shorten, "", "", "", "Shift+Up", ""},
    {Cmd::Lengthen, "", "", "", "Shift+Down", ""},
    {Cmd::ChangeTemplate, "rsChangeTemplate", "", "rsChangeTemplate", "", "template"},
    // Text format: only hints come from the language.
    {Cmd::TextFrmBold, "", "", "rsBold", "", "bold", true},
    {Cmd::TextFrmItalic, "", "", "rsItalic", "", "italic", true},
    {Cmd::TextFrmUnderline, "", "", "rsUnderline", "", "underline", true},
    {Cmd::TextFrmLeft, "", "", "rsLeft", "", "align-left", true},
    {Cmd::TextFrmHorCenter, "", "", "rsCentered", "", "align-center", true},
    {Cmd::TextFrmRight, "", "", "rsRight", "", "align-right", true},
    {Cmd::TextFrmTop, "", "", "rsVTop", "", "align-top", true},
    {Cmd::TextFrmVertCenter, "", "", "rsVCenter", "", "align-middle", true},
    {Cmd::TextFrmBottom, "", "", "rsVDown", "", "align-bottom", true},
    {Cmd::TextColor, "", "", "rsTextColor", "", "", false},
    {Cmd::TextBColor, "", "", "rsTextBColor", "", "", false},
};

// An empty name gives a null icon; otherwise "zoom-in" becomes ":/icons/zoom-in.svg", and a
// missing resource also gives a null icon rather than an empty picture.
QIcon Icon(const char *name) {
    if (!*name) return {};
    const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

// Keys typed into a box of the toolbars (a font, a size, a zoom, an element's value) belong to the
// box: the arrow keys, Delete and Backspace, with any modifier, move, size or delete the selected
// element only when the design has the focus.
class TBoxKeys : public QObject {
public:
    using QObject::QObject;

protected:
    // Qt sends ShortcutOverride before matching shortcuts. Accepting it marks the key as wanted as
    // an ordinary keystroke, so a box keeps Left or Delete instead of those keys firing a nudge or
    // the delete command. Only the key is compared, so Shift+Left or Ctrl+Delete are kept as well.
    // Returning true ends the filtering of that event.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Delete:
            case Qt::Key_Backspace: event->accept(); return true;
            default: break;
            }
        }
        // Every other event and key passes on unchanged.
        return QObject::eventFilter(watched, event);
    }
};

// A window's title as its title bar shows it: the "[*]" placeholder is the modified mark.
QString ShownTitle(const QWidget &window) {
    // Each "[*]" is replaced: "Label.tqp[*]" reads "Label.tqp*" when modified and "Label.tqp"
    // otherwise.
    QString title = window.windowTitle();
    return title.replace(QLatin1String("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

// A sunken panel for the status bar; a width of 0 leaves its width free, which the stretching
// third panel needs.
QLabel *StatusPanel(QWidget *parent, int width) {
    auto *label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (width > 0) label->setFixedWidth(width);
    return label;
}

}  // namespace

// Null before the window is built and after it is destroyed.
TMainForm *MainForm() { return theMainForm; }

// The new-pattern commands, each paired with a key string (empty for NewFile). Built once on first
// call; UpdateActions enables each command only while some part has registered a function for it.
const std::vector<std::pair<TCommandId, QString>> &TMainForm::NewPatternCommands() {
    static const std::vector<std::pair<TCommandId, QString>> commands = {
        {Cmd::NewFile, QString()},
        {Cmd::NewSheet, QStringLiteral("ptA4")},
        {Cmd::NewDiplom, QStringLiteral("ptDiplomas")},
        {Cmd::NewCardBoardA4, QStringLiteral("ptCardboardA4")},
        {Cmd::NewBusinessCard, QStringLiteral("ptBusinessCards")},
        {Cmd::NewCertificate, QStringLiteral("ptCertificates")},
        {Cmd::NewWhiteLabel, QStringLiteral("ptWhiteLabels")},
        {Cmd::NewColorLabel, QStringLiteral("ptLabels\\ptColoured")},
        {Cmd::NewCDLabel, QStringLiteral("ptCDLabels")},
        {Cmd::NewOther, QStringLiteral("ptOther")},
        {Cmd::NewLabelSheets, QStringLiteral("ptMakerSheets")},
    };
    return commands;
}

// The order matters. The settings are loaded before anything reads them. The actions come before
// the menus and toolbars, which look them up through Action(), and that throws for a missing one.
// The toolbars make the boxes that TElementCommands and TProductToolbar take.
// ConnectElementWindows needs elementCommands_ to exist.
TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    InitUiResources();
    LoadStartupSettings();
    snap_ = StoredSnapSettings();
    // Set before the parts below are built, so MainForm() already returns this window while they
    // are built.
    theMainForm = this;

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MDIArea"));
    // A design window larger than a small main window can still be scrolled to its record bar and
    // its close button.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    // The activated window itself is ignored: MergeMenus and RefreshMainWindow read the current
    // one, including none after the last window closes.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *) {
        MergeMenus();
        RefreshMainWindow(true);
    });

    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateStatusBar();
    // Gets the font, size and value controls, so it must follow CreateToolBars.
    elementCommands_ = new TElementCommands(*this, {fontList_, fontSizeList_, elementValue_, elementValueButton_});
    elementCommands_->Connect();
    // The product toolbar drives the two pattern boxes made by CreateToolBars.
    productToolbar_ = new TProductToolbar(*this, patternTypeList_, patternList_);
    ConnectElementWindows();
    ConnectPatternDialogs(*this);
    ConnectPrintDialogs(*this);
    ConnectDataSourceDialog(*this);
    ConnectToolDialogs(*this);
    // F1 opens the help of whichever window of the program is in front.
    HelpPages::InstallHelpKey();

    // The commands' states are worked out whenever the program has nothing else to do.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TMainForm::UpdateActions);
}

// Drops are refused first, so none arrives while the window is being torn down.
TMainForm::~TMainForm() {
    setAcceptDrops(false);
    // Editor windows detach their patterns while the main window still exists.
    for (QMdiSubWindow *w : mdiArea_->subWindowList()) delete w;
    // Checked, so a newer main window's pointer is not cleared.
    if (theMainForm == this) theMainForm = nullptr;
    // The property window's link holds lambdas that capture this window; an empty link means they
    // cannot be called afterwards.
    TElementPropertiesForm::SetLink({});
}

// --- commands -------------------------------------------------------------------------------------

void TMainForm::CreateActions() {
    // Every action starts with its command's name as its text until SetCaptions translates it, and
    // starts disabled until UpdateActions enables it.
    for (const TActionDef &def : kActions) {
        auto *action = new QAction(this);
        const QString name = QLatin1String(def.id.Name());
        action->setObjectName(name);
        action->setText(name);
        if (*def.shortcut) action->setShortcut(QKeySequence(QLatin1String(def.shortcut)));
        action->setIcon(Icon(def.icon));
        action->setCheckable(def.checkable);
        action->setEnabled(false);
        // Added to the window itself, so its shortcut works even when no menu or toolbar shows it,
        // as with the nudge keys.
        addAction(action);
        actions_[name] = action;
        // The function is looked up when the action fires, not when it is made. Commands
        // registered later, or replaced or removed through SetCommand, take effect at once; with
        // no function the trigger does nothing.
        connect(action, &QAction::triggered, this, [this, name, action] {
            const auto it = commands_.find(name);
            if (it != commands_.end()) Run(it->second, StepName(action));
        });
    }
    // setShortcuts replaces the one key set from the table, so the list repeats Ctrl+Shift+Z and
    // adds Ctrl+Y.
    Action(Cmd::Redo)->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    // Delete and Backspace too, while the design has the focus (the boxes keep theirs), and the
    // keypad's Enter as well as Return.
    Action(Cmd::EditDelete)
        ->setShortcuts(
            {QKeySequence(QStringLiteral("Ctrl+Del")), QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)});
    // With Ctrl, Enter on the keypad is a different key from Return, so both are listed.
    Action(Cmd::ElementProperties)
        ->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Return")), QKeySequence(QStringLiteral("Ctrl+Enter"))});
    // The colour commands start with white pictures; EnableFormat repaints them for the selected
    // text.
    Action(Cmd::TextColor)->setIcon(ColorGlyphIcon(true, kWhite));
    Action(Cmd::TextBColor)->setIcon(ColorGlyphIcon(false, kWhite));
    // The vertical alignment commands stay in the table and on the format toolbar but are not
    // shown.
    for (const TCommandId hidden : {Cmd::TextFrmTop, Cmd::TextFrmVertCenter, Cmd::TextFrmBottom})
        Action(hidden)->setVisible(false);

    // A group is exclusive by default: checking one data mode unchecks the other two.
    auto *modes = new QActionGroup(this);
    for (const TCommandId mode : {Cmd::DataModeSingle, Cmd::DataModeMultiple, Cmd::DataModeDb})
        modes->addAction(Action(mode));

    Connect(Cmd::Undo, [this] {
        if (TPattern *p = ActivePattern()) p->History().Undo();
    });
    Connect(Cmd::Redo, [this] {
        if (TPattern *p = ActivePattern()) p->History().Redo();
    });
    Connect(Cmd::OpenFile, [this] { OpenFile(); });
    // The window is refreshed even when there was no pattern to save.
    Connect(Cmd::SaveFile, [this] {
        if (TPattern *p = ActivePattern()) p->Save();
        RefreshMainWindow(true);
    });
    Connect(Cmd::SaveFileAs, [this] {
        if (TPattern *p = ActivePattern()) p->SaveAs();
        RefreshMainWindow(true);
    });
    // The window may refuse to close.
    Connect(Cmd::CloseFile, [this] {
        if (QMdiSubWindow *w = mdiArea_->currentSubWindow()) w->close();
    });
    Connect(Cmd::CloseAllFiles, [this] { CloseAllFiles(); });
    Connect(Cmd::CloseApp, [this] { close(); });
    Connect(Cmd::WindowCascade, [this] { mdiArea_->cascadeSubWindows(); });
    Connect(Cmd::WindowTileHorizontal, [this] { TileWindows(Qt::Horizontal); });
    Connect(Cmd::WindowTileVertical, [this] { TileWindows(Qt::Vertical); });
    Connect(Cmd::About, [this] {
        TAboutForm about(this);
        about.exec();
    });
    Connect(Cmd::ZoomIn, [this] { ZoomIn(); });
    Connect(Cmd::ZoomOut, [this] { ZoomOut(); });
    // Takes a pointer to one bool member of TSnapSettings. Qt has already toggled the action when
    // it fires, so its checked state is the new value. A copy of snap_ with that one field changed
    // goes to SetSnapSettings, which stores it and passes it to every editor.
    const auto snapSetting = [this](bool TSnapSettings::*setting, TCommandId action) {
        Connect(action, [this, setting, action] {
            TSnapSettings snap = snap_;
            snap.*setting = Action(action)->isChecked();
            SetSnapSettings(snap);
        });
    };
    snapSetting(&TSnapSettings::toElements, Cmd::SnapToElements);
    snapSetting(&TSnapSettings::showGrid, Cmd::ShowGrid);
    snapSetting(&TSnapSettings::toGrid, Cmd::SnapToGrid);
    // The dialog's title is the command's caption without a trailing "...".
    Connect(Cmd::GridStep, [this] {
        QString title = LangString(QStringLiteral("rsGridStep"));
        if (title.endsWith(QLatin1String("..."))) title.chop(3);
        bool ok = false;
        // Starts at the current step, limited to the settings' range, with one decimal.
        const double step = QInputDialog::getDouble(this, title, LangString(QStringLiteral("rsGridStepPrompt")),
                                                    snap_.gridStep, TSnapSettings::kMinGridStep,
                                                    TSnapSettings::kMaxGridStep, 1, &ok);
        // Cancelling leaves the step as it was.
        if (!ok) return;
        TSnapSettings snap = snap_;
        snap.gridStep = step;
        SetSnapSettings(snap);
    });
    // Only the single and multiple modes are set here; the database mode's command comes from
    // another part, and UpdateActions enables it only when that part registered one.
    auto dataMode = [this](TDataMode mode) {
        if (TPattern *p = ActivePattern()) p->SetDataMode(mode);
        RefreshMainWindow(true);
    };
    Connect(Cmd::DataModeSingle, [dataMode] { dataMode(dmSingle); });
    Connect(Cmd::DataModeMultiple, [dataMode] { dataMode(dmMultiple); });
    // Takes a pointer to a TDataTable member function and calls it on the active pattern's current
    // data set; with no pattern nothing happens.
    auto move = [this](void (TDataTable::*step)()) {
        if (TPattern *p = ActivePattern()) (p->CurrentDataSet().*step)();
    };
    Connect(Cmd::FirstData, [move] { move(&TDataTable::First); });
    Connect(Cmd::PriorData, [move] { move(&TDataTable::Prior); });
    Connect(Cmd::NextData, [move] { move(&TDataTable::Next); });
    Connect(Cmd::LastData, [move] { move(&TDataTable::Last); });
    Connect(Cmd::InsertData, [this] {
        if (TPattern *p = ActivePattern()) p->InsertRecord();
    });
    Connect(Cmd::DeleteData, [this] {
        if (TPattern *p = ActivePattern()) p->DeleteRecord();
    });
}

// Links the property windows and the element commands to this window.
void TMainForm::ConnectElementWindows() {
    TElementPropertiesForm::TLink link;
    // When a property window picks an element, every editor showing that element's pattern selects
    // it. Views where it is already selected are skipped.
    link.select = [this](TElement *element) {
        for (TEditorForm *editor : EditorWindows())
            if (editor->Pattern() == element->Pattern() && !editor->View()->IsSelected(element))
                editor->View()->SelectElement(element);
    };
    // A change made in a property window refreshes the main window's controls.
    link.changed = [this] { RefreshMainWindow(true); };
    TElementPropertiesForm::SetLink(std::move(link));
    TElementCommands::TWindows windows;
    // The property window gets the size box's entries, so it offers the same font sizes as the
    // toolbar.
    windows.showProperties = [this](TElement *element) {
        ElementForms::ShowProperties(element, FontSizeEntries(), this);
    };
    windows.showInserted = [](TElement *element) { ElementForms::ShowInserted(element); };
    windows.reloadProperties = [] { ElementForms::ReloadProperties(); };
    windows.elementDeleted = [](TPattern *pattern, TElement *element) {
        ElementForms::ElementDeleted(pattern, element);
    };
    windows.editText = [this](const QString &text) { return ElementForms::EditText(text, this); };
    windows.choosePicture = [this](const QString &current) { return ElementForms::ChoosePicture(current, this); };
    // QColorDialog::getColor returns an invalid colour on cancel, which becomes nullopt.
    windows.chooseColor = [this](const QColor &initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    // The text window's colour buttons ask the same way as the toolbar's.
    ElementForms::SetColorChooser(windows.chooseColor);
    elementCommands_->SetWindows(windows);
    // Registered through SetCommand, so it replaces any function registered earlier under this
    // name.
    SetCommand(Cmd::ElementProperties, [this] { elementCommands_->ShowProperties(); });
}

// The size box's texts in order; with the list from CreateToolBars that is the 16 entries "8" to
// "70".
QStringList TMainForm::FontSizeEntries() const {
    QStringList entries;
    for (int i = 0; i < fontSizeList_->count(); ++i) entries << fontSizeList_->itemText(i);
    return entries;
}

// The key is the command's Name(), the same string as the action's object name; a second call for
// the same command replaces the first function.
void TMainForm::Connect(TCommandId id, std::function<void()> command) {
    commands_[QLatin1String(id.Name())] = std::move(command);
}

// An empty function removes the command, so its action does nothing when triggered and
// UpdateActions disables it wherever availability is checked.
void TMainForm::SetCommand(TCommandId id, std::function<void()> run) {
    if (run)
        commands_[QLatin1String(id.Name())] = std::move(run);
    else
        commands_.erase(QLatin1String(id.Name()));
}

// True when some part has registered a function under this command's name.
bool TMainForm::CommandAvailable(TCommandId id) const { return commands_.count(QLatin1String(id.Name())) != 0; }

// Returns the QAction that CreateActions made for the command.
QAction *TMainForm::Action(TCommandId id) const {
    const auto it = actions_.find(QLatin1String(id.Name()));
    // A constant without its row in the command table is a programming error: say which, rather
    // than hand out a null.
    if (it == actions_.end()) throw std::logic_error(std::string("no command named ") + id.Name());
    return it->second;
}

// Puts the listed commands on a menu or toolbar in order; each separator is a new action owned by
// the target.
void TMainForm::AddActions(QWidget *target, std::initializer_list<TCommandId> ids) const {
    for (const TCommandId id : ids) {
        if (!id.IsSeparator()) {
            target->addAction(Action(id));
        } else {
            // A separator action serves menus and toolbars alike.
            auto *separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        }
    }
}

// The history step name for a command. Every action whose row has no caption key still has its
// name as its text, the arrow-key nudges among them, and gets the move-and-resize step name. Any
// other caption loses its '&' mnemonic marks, a trailing "..." and surrounding spaces: "Open file
// ..." becomes "Open file".
QString TMainForm::StepName(const QAction *action) {
    QString name = action->text();
    if (name == action->objectName()) return LangString(QStringLiteral("rsUndoMoveResize"));  // the arrow keys
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1String("..."))) name.chop(3);
    return name.trimmed();
}

// The step is made with the active pattern, possibly null, before the command runs. It lives until
// Run returns, whether the command finished or threw. Only exceptions derived from std::exception
// are caught and shown; others pass on to the caller.
void TMainForm::Run(const std::function<void()> &command, const QString &what) {
    // Whatever the command changes in the active design is one step of its history.
    const TEditStep step(ActivePattern(), what);
    try {
        command();
    } catch (const std::exception &e) {
        MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

// --- menus, toolbars, status bar ------------------------------------------------------------------

void TMainForm::CreateMenus() {
    // The menus are made with empty titles; SetCaptions gives them their translated titles.
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto menu = [this, bar](const char *name) {
        QMenu *m = bar->addMenu(QString());
        m->setObjectName(QLatin1String(name));
        return m;
    };
    const auto add = [this](QWidget *target, std::initializer_list<TCommandId> ids) { AddActions(target, ids); };
    mFile_ = menu("mFile");
    add(mFile_,
        {Cmd::NewFile, Cmd::OpenFile, Cmd::Separator, Cmd::SaveFile, Cmd::SaveFileAs, Cmd::Separator, Cmd::Print,
         Cmd::MultiPrint, Cmd::Separator, Cmd::CloseFile, Cmd::CloseAllFiles, Cmd::Separator, Cmd::CloseApp});
    mView_ = menu("mView");
    add(mView_, {Cmd::ZoomIn, Cmd::ZoomOut, Cmd::Separator, Cmd::SnapToElements, Cmd::ShowGrid, Cmd::SnapToGrid,
                 Cmd::GridStep});
    mTools_ = menu("mTools");
    // The Import action is also kept as a member.
    mImport_ = Action(Cmd::Import);
    add(mTools_, {Cmd::Options, Cmd::Import});
    mWindow_ = menu("mWindow");
    add(mWindow_, {Cmd::WindowCascade, Cmd::WindowTileHorizontal, Cmd::WindowTileVertical});
    // The window list is rebuilt each time the menu opens.
    connect(mWindow_, &QMenu::aboutToShow, this, &TMainForm::FillWindowMenu);
    mHelp_ = menu("mHelp");
    // One entry per help page. Its caption is translated here, not in SetCaptions, and it opens
    // that page's file.
    for (const HelpPages::TPage &page : HelpPages::Pages()) {
        QAction *action = mHelp_->addAction(LangString(QLatin1String(page.captionKey)));
        action->setObjectName(QLatin1String(page.actionName));
        connect(action, &QAction::triggered, this,
                [this, file = page.file] { HelpPages::Open(QLatin1String(file), this); });
    }
    mHelp_->addSeparator();
    add(mHelp_, {Cmd::About});
}

// One key filter serves every toolbar; each toolbar uses 16-pixel pictures.
void TMainForm::CreateToolBars() {
    auto *boxKeys = new TBoxKeys(this);
    auto toolbar = [this, boxKeys](const char *name, const QString &caption) {
        QToolBar *t = addToolBar(caption);
        t->setObjectName(QLatin1String(name));
        t->setIconSize(QSize(16, 16));
        t->installEventFilter(boxKeys);
        return t;
    };
    const auto add = [this](QWidget *target, std::initializer_list<TCommandId> ids) { AddActions(target, ids); };
    // An editable box does not add what is typed to its list (NoInsert). Every box starts disabled
    // until a refresh enables it.
    auto combo = [](const char *name, int width, bool editable) {
        auto *box = new QComboBox;
        box->setObjectName(QLatin1String(name));
        box->setEditable(editable);
        if (editable) box->setInsertPolicy(QComboBox::NoInsert);
        box->setFixedWidth(width);
        box->setEnabled(false);
        return box;
    };

    QToolBar *file = toolbar("TBXToolbarPlik", QStringLiteral("Plik"));
    add(file, {Cmd::NewFile, Cmd::OpenFile, Cmd::SaveFile, Cmd::Print, Cmd::Separator, Cmd::Undo, Cmd::Redo});

    QToolBar *view = toolbar("tbxView", QStringLiteral("Widok"));
    cbScale_ = combo("cbScale", 50, true);
    cbScale_->setMinimumContentsLength(4);
    // At least 50 pixels, wider if four characters need more.
    cbScale_->setFixedWidth(std::max(50, cbScale_->sizeHint().width()));
    view->addWidget(cbScale_);
    add(view, {Cmd::ZoomIn, Cmd::ZoomOut});
    // Run shows a refused zoom text as an error. The refresh that follows puts the zoom in force
    // back into the box.
    auto applyZoom = [this] {
        Run([this] { ApplyZoomBox(); });
        // The box shows the zoom in force, also after a zoom text that was refused.
        RefreshMainWindow(true);
    };
    // Picking from the list or pressing Return after typing both apply the box.
    connect(cbScale_, &QComboBox::activated, this, applyZoom);
    connect(cbScale_->lineEdit(), &QLineEdit::returnPressed, this, applyZoom);

    QToolBar *format = toolbar("tbxElementEdit", QStringLiteral("Właściwości"));
    fontList_ = combo("FontList", 140, false);
    fontSizeList_ = combo("FontSizeList", 40, true);
    // At least 40 pixels, wider if the box's own size hint needs more.
    fontSizeList_->setFixedWidth(std::max(40, fontSizeList_->sizeHint().width()));
    // The offered sizes; FontSizeEntries hands the same list to the property windows.
    for (const char *size :
         {"8", "9", "10", "12", "14", "16", "18", "20", "24", "28", "34", "42", "50", "58", "64", "70"})
        fontSizeList_->addItem(QLatin1String(size));
    format->addWidget(fontList_);
    format->addWidget(fontSizeList_);
    add(format,
        {Cmd::Separator, Cmd::TextFrmBold, Cmd::TextFrmItalic, Cmd::TextFrmUnderline, Cmd::Separator, Cmd::TextFrmLeft,
         Cmd::TextFrmHorCenter, Cmd::TextFrmRight, Cmd::Separator, Cmd::TextFrmTop, Cmd::TextFrmVertCenter,
         Cmd::TextFrmBottom, Cmd::Separator, Cmd::TextColor, Cmd::TextBColor, Cmd::Separator});

    // The toolbars after this start a new row.
    addToolBarBreak();
    QToolBar *element = toolbar("tbxElement", QStringLiteral("Obiekt"));
    add(element, {Cmd::CenterInsertText, Cmd::CenterInsertGraph, Cmd::CenterInsertBarcode, Cmd::Separator});
    elementList_ = combo("ElementList", 140, false);
    element->addWidget(elementList_);
    // The name is taken before Run; an unknown name makes ElementListChosen throw, and Run shows
    // the message.
    connect(elementList_, &QComboBox::activated, this, [this](int index) {
        const QString name = elementList_->itemText(index);
        Run([this, name] { ElementListChosen(name); });
    });
    add(element, {Cmd::EditDelete, Cmd::SendToBack, Cmd::BringToFront, Cmd::Separator});
    // The value box and its button start disabled; TElementCommands wires them, and
    // ShowElementValue enables the box while an element is selected.
    elementValue_ = new QLineEdit;
    elementValue_->setObjectName(QStringLiteral("ElementValue"));
    elementValue_->setFixedWidth(150);
    elementValue_->setEnabled(false);
    element->addWidget(elementValue_);
    elementValueButton_ = new QToolButton;
    elementValueButton_->setObjectName(QStringLiteral("ElementValueButton"));
    elementValueButton_->setText(QStringLiteral("..."));
    elementValueButton_->setEnabled(false);
    element->addWidget(elementValueButton_);

    // Its two boxes are handed to TProductToolbar in the constructor.
    QToolBar *product = toolbar("tbPatternList", QStringLiteral("Wzorzec/Szablon"));
    add(product, {Cmd::ChangeTemplate});
    patternTypeList_ = combo("PatternTypeList", 240, false);
    patternList_ = combo("PatternList", 161, false);
    product->addWidget(patternTypeList_);
    product->addWidget(patternList_);

    addToolBarBreak();
    QToolBar *products = toolbar("TBXToolbar", QStringLiteral("Chcę wkonać"));
    // Each button shows its command's caption as text only. Through its default action it follows
    // the command's enabled state and triggers it. NewFile and NewColorLabel have no button here.
    for (const TCommandId id :
         {Cmd::NewSheet, Cmd::NewDiplom, Cmd::NewCardBoardA4, Cmd::NewBusinessCard, Cmd::NewCertificate,
          Cmd::NewWhiteLabel, Cmd::NewCDLabel, Cmd::NewOther, Cmd::NewLabelSheets}) {
        auto *button = new QToolButton;
        button->setDefaultAction(Action(id));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // At least as wide as the others; wider when its caption needs it in the user's language.
        button->setMinimumSize(100, 30);
        button->setMaximumHeight(30);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        products->addWidget(button);
    }
}

// Three panels: the first holds hints, the second the selected element's position, and the third
// stretches and holds the unsaved mark.
void TMainForm::CreateStatusBar() {
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    statusPanels_[0] = StatusPanel(bar, 150);
    statusPanels_[1] = StatusPanel(bar, 80);
    statusPanels_[1]->setObjectName(QStringLiteral("StatusPosition"));
    // Wide enough for the farthest position on an A4 sheet, to a tenth of a millimetre.
    statusPanels_[1]->setText(QStringLiteral("X=210.5 Y=297.0"));
    statusPanels_[1]->setFixedWidth(std::max(80, statusPanels_[1]->sizeHint().width()));
    statusPanels_[1]->clear();
    statusPanels_[2] = StatusPanel(bar, 0);
    statusPanels_[2]->setMinimumWidth(10);
    bar->addWidget(statusPanels_[0]);
    bar->addWidget(statusPanels_[1]);
    bar->addWidget(statusPanels_[2], 1);
}

// An index outside 0 to 2 gives an empty string.
QString TMainForm::StatusText(int panel) const {
    return panel >= 0 && panel < 3 ? statusPanels_[panel]->text() : QString();
}

// Status hints come to the main window as events. Handling them here puts each one in the first
// panel and keeps QMainWindow from showing it as the status bar's temporary message.
bool TMainForm::event(QEvent *event) {
    // Hints of the command or control under the mouse go to the first panel.
    if (event->type() == QEvent::StatusTip) {
        statusPanels_[0]->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// Translates every caption and hint from the language strings. A row without a caption key keeps
// its current text; one without a hint key keeps no tooltip. The hint serves as both tooltip and
// status hint.
void TMainForm::SetCaptions() {
    for (const TActionDef &def : kActions) {
        QAction *action = Action(def.id);
        if (*def.captionKey)
            action->setText(LangString(QLatin1String(def.captionKey)) + QLatin1String(def.captionSuffix));
        if (*def.hintKey) {
            const QString hint = LangString(QLatin1String(def.hintKey));
            action->setToolTip(hint);
            action->setStatusTip(hint);
        }
    }
    mFile_->setTitle(LangString(QStringLiteral("rsFile")));
    mView_->setTitle(LangString(QStringLiteral("rsView")));
    mTools_->setTitle(LangString(QStringLiteral("rsTools")));
    mWindow_->setTitle(LangString(QStringLiteral("rsWindow")));
    mHelp_->setTitle(LangString(QStringLiteral("rsHelp")));
    // The boxes get hints too, so hovering them also fills the first status panel.
    const auto hint = [](QWidget *w, const char *key) {
        w->setToolTip(LangString(QLatin1String(key)));
        w->setStatusTip(w->toolTip());
    };
    hint(cbScale_, "rsScale");
    hint(fontList_, "rsFont");
    hint(fontSizeList_, "rsFontSize");
    hint(elementList_, "rsSelectedElement");
}

// Shows the Edit and Data menus of the active editor in the menu bar. It returns early only when
// the same editor is still in front; with no editor it always removes the merged menus.
// mergedWindow_ reads as null once its editor is destroyed. Either menu of the pair may be null.
void TMainForm::MergeMenus() {
    TEditorForm *editor = ActiveEditor();
    if (editor == mergedWindow_.data() && editor) return;
    if (mergedEdit_) menuBar()->removeAction(mergedEdit_->menuAction());
    if (mergedData_) menuBar()->removeAction(mergedData_->menuAction());
    mergedWindow_ = editor;
    const auto menus = editor ? editor->MenuBarMenus() : std::pair<QMenu *, QMenu *>();
    mergedEdit_ = menus.first;
    mergedData_ = menus.second;
    // The editor's Edit and Data menus go between File and the rest.
    if (mergedEdit_) menuBar()->insertMenu(mView_->menuAction(), mergedEdit_);
    if (mergedData_) menuBar()->insertMenu(mView_->menuAction(), mergedData_);
}

// Rebuilds the numbered window list at the end of the Window menu. The old entries, the separator
// among them, are removed and freed with deleteLater, since the menu may still be handling one.
// Without windows no separator is added.
void TMainForm::FillWindowMenu() {
    for (QAction *a : windowListActions_) {
        mWindow_->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow *> windows = mdiArea_->subWindowList();
    if (windows.isEmpty()) return;
    windowListActions_.push_back(mWindow_->addSeparator());
    int n = 0;
    for (QMdiSubWindow *w : windows) {
        // Numbered from 1 with '&', so the digit is the entry's mnemonic, as in "&1 Label.tqp*".
        QAction *a = mWindow_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(ShownTitle(*w)));
        a->setCheckable(true);
        a->setChecked(w == mdiArea_->currentSubWindow());
        // The window is held weakly, so choosing an entry for a window closed since then does
        // nothing.
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w) mdiArea_->setActiveSubWindow(w);
        });
        windowListActions_.push_back(a);
    }
}

// Only visible, unminimised windows take part, in creation order, and each is restored from
// maximised first. Example: 4 windows in a 900-pixel-high frame, horizontal, get 225 pixels each
// at tops 0, 225, 450 and 675. Integer division can leave a few pixels unused: 1000 / 3 is 333.
void TMainForm::TileWindows(Qt::Orientation orientation) {
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *w : mdiArea_->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized()) windows << w;
    if (windows.isEmpty()) return;
    const QRect area = mdiArea_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            // One above the other, each as wide as the frame.
            const int h = area.height() / n;
            windows[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            windows[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

// --- the active pattern -------------------------------------------------------------------------

TEditorForm *TMainForm::ActiveEditor() const { return qobject_cast<TEditorForm *>(mdiArea_->currentSubWindow()); }

// Null with no editor in front; a sub-window that is not an editor also gives null, through
// ActiveEditor's cast.
TPattern *TMainForm::ActivePattern() const {
    TEditorForm *editor = ActiveEditor();
    return editor ? editor->Pattern() : nullptr;
}

// Null also while the editor has no pattern attached, so a view is only handed out with its
// pattern.
TPatternView *TMainForm::ActiveView() const {
    TEditorForm *editor = ActiveEditor();
    return editor && editor->Pattern() ? editor->View() : nullptr;
}

// Null without a view or without a selection.
TElement *TMainForm::ActiveElement() const {
    TPatternView *view = ActiveView();
    return view ? view->SelectedElement() : nullptr;
}

// Creation order; sub-windows that are not editors are skipped.
QList<TEditorForm *> TMainForm::EditorWindows() const {
    QList<TEditorForm *> editors;
    for (QMdiSubWindow *w : mdiArea_->subWindowList(QMdiArea::CreationOrder))
        if (auto *editor = qobject_cast<TEditorForm *>(w)) editors << editor;
    return editors;
}

// -1 while the box shows a text that is none of its entries.
int TMainForm::ZoomEntrySelected() const { return cbScale_->currentIndex(); }

// Nothing happens before the first show, or while the active pattern has view updates switched
// off. The property window and the position panel are updated on every call. The zoom box, element
// list, value box, format controls and product toolbar are updated only when full is set.
void TMainForm::RefreshMainWindow(bool full) {
    if (!shown_) return;
    TPattern *p = ActivePattern();
    if (p && !p->ViewUpdatesEnabled) return;
    TPatternView *view = ActiveView();
    TElement *e = ActiveElement();
    // The open property window follows the selection, and a moved element's fields follow it.
    if (e != followedElement_) {
        followedElement_ = e;
        if (e) ElementForms::ShowSelected(e);
    } else if (e) {
        ElementForms::ElementMoved(e);
    }
    // Empty without a selection.
    statusPanels_[1]->setText(e ? QStringLiteral("X=%1 Y=%2").arg(RoundHalfEven(e->Left())).arg(RoundHalfEven(e->Top()))
                                : QString());
    if (!full) return;

    cbScale_->setEnabled(p != nullptr);
    if (!p) {
        // Without a design there is no zoom to show.
        cbScale_->setCurrentIndex(-1);
        cbScale_->setEditText(QString());
    } else if (view->FitToWindow()) {
        cbScale_->setCurrentIndex(cbScale_->count() - 1);
    } else {
        const int index = ZoomEntryIndex(view->Zoom());
        cbScale_->setCurrentIndex(index);
        // A zoom with no entry, such as 137, is shown as the text "137%".
        if (index < 0) cbScale_->setEditText(QString::number(view->Zoom()) + QLatin1Char('%'));
    }
    // The text format controls, the value box's editing and the product lists follow with their
    // commands; the element list shows the elements and the selected one.
    elementList_->clear();
    elementList_->setEnabled(p != nullptr);
    if (p) {
        for (const TElement *element : p->Elements()) elementList_->addItem(element->Name());
        elementList_->setCurrentIndex(e ? elementList_->findText(e->Name()) : -1);
    }
    if (e)
        ShowElementValue(e->ValueText(), e->ValueEditable());
    else
        ShowElementValue(QString(), false);
    // The format controls follow the selected text element.
    elementCommands_->UpdateFormat();
    productToolbar_->Update();
}

// The text is set only when it differs, with signals blocked, so the box does not apply it back to
// the element and the cursor of someone typing is left where it is.
void TMainForm::ShowElementValue(const QString &value, bool editable) {
    if (elementValue_->text() != value) {
        // Showing the element's value is no edit of it (the box applies what the user types); the
        // same value again would move the cursor of a user typing there.
        const QSignalBlocker quiet(elementValue_);
        elementValue_->setText(value);
    }
    // Read-only for an element whose value can't be typed, but still enabled while any element is
    // selected.
    elementValue_->setReadOnly(!editable);
    // A picture's file name can be read and copied; only a text's value can be typed.
    elementValue_->setEnabled(ActiveElement() != nullptr);
}

// Selects the pattern's element with this name. With no active pattern nothing happens; an unknown
// name throws EError, which Run shows.
void TMainForm::ElementListChosen(const QString &name) {
    TPattern *p = ActivePattern();
    if (!p) return;
    TElement *element = p->FindElement(name);
    if (!element) throw EError(QStringLiteral("Brak elementu o nazwie ") + name);
    ActiveView()->SelectElement(element);
}

// Runs on every idle pass. set() changes an action only when its state differs, so repeated passes
// emit no signals and cause no repaints.
void TMainForm::UpdateActions() {
    TPattern *p = ActivePattern();
    const TPatternView *view = ActiveView();
    TElement *e = ActiveElement();
    const bool documents = !mdiArea_->subWindowList().isEmpty();
    const auto set = [this](TCommandId id, bool enabled) {
        QAction *a = Action(id);
        if (a->isEnabled() != enabled) a->setEnabled(enabled);
    };
    // A command that opens a window of another part of the program waits for that window.
    const auto opens = [this](TCommandId id) { return CommandAvailable(id); };

    // Each new-pattern command is enabled exactly while a function is registered for it.
    for (const auto &[id, key] : NewPatternCommands()) {
        QAction *a = Action(id);
        const bool enabled = CommandAvailable(id);
        if (a->isEnabled() != enabled) a->setEnabled(enabled);
    }
    // Enables Undo or Redo and names the step. With a step available, the "what" string gets the
    // step's name for its %1; otherwise the plain caption is used. Text and tooltip are rewritten
    // only when the text changes.
    const auto step = [this, &set](TCommandId id, bool can, const char *key, const char *whatKey, const QString &what) {
        set(id, can);
        QAction *a = Action(id);
        const QString text = can ? LangString(QLatin1String(whatKey)).arg(what) : LangString(QLatin1String(key));
        if (a->text() != text) {
            a->setText(text);
            a->setToolTip(text);  // the toolbar button names the step too
        }
    };
    step(Cmd::Undo, p && p->History().CanUndo(), "rsUndo", "rsUndoWhat", p ? p->History().UndoText() : QString());
    step(Cmd::Redo, p && p->History().CanRedo(), "rsRedo", "rsRedoWhat", p ? p->History().RedoText() : QString());
    set(Cmd::OpenFile, true);
    // Always enabled, and checked as the stored snap settings say.
    const auto check = [this, &set](TCommandId id, bool checked) {
        set(id, true);
        QAction *a = Action(id);
        if (a->isChecked() != checked) a->setChecked(checked);
    };
    check(Cmd::SnapToElements, snap_.toElements);
    check(Cmd::ShowGrid, snap_.showGrid);
    check(Cmd::SnapToGrid, snap_.toGrid);
    set(Cmd::GridStep, true);
    set(Cmd::SaveFile, p);
    set(Cmd::SaveFileAs, p);
    set(Cmd::Print, p && opens(Cmd::Print));
    set(Cmd::PagePreview, p && opens(Cmd::PagePreview));
    set(Cmd::MultiPrint, opens(Cmd::MultiPrint));
    set(Cmd::CloseFile, documents);
    set(Cmd::CloseAllFiles, documents);
    set(Cmd::CloseApp, true);
    set(Cmd::Options, opens(Cmd::Options));
    set(Cmd::Import, opens(Cmd::Import));
    // Every design, not only one of the user's own size: its name and how it places its texts are
    // there too.
    set(Cmd::PatternOptions, p && opens(Cmd::PatternOptions));
    set(Cmd::WindowCascade, documents);
    set(Cmd::WindowTileHorizontal, documents);
    set(Cmd::WindowTileVertical, documents);
    set(Cmd::About, true);

    // The zoom steps depend on both the selected entry and the view's zoom.
    const int selected = ZoomEntrySelected();
    set(Cmd::ZoomIn, view && CanZoomIn(selected, view->Zoom()));
    set(Cmd::ZoomOut, view && CanZoomOut(selected, view->Zoom()));

    // -1 without a pattern, so none of the three modes shows as checked.
    const int mode = p ? p->DataMode() : -1;
    set(Cmd::DataModeSingle, true);
    set(Cmd::DataModeMultiple, true);
    // Database mode opens the data-source window at once.
    set(Cmd::DataModeDb, opens(Cmd::DataModeDb));
    Action(Cmd::DataModeSingle)->setChecked(mode == dmSingle);
    Action(Cmd::DataModeMultiple)->setChecked(mode == dmMultiple);
    Action(Cmd::DataModeDb)->setChecked(mode == dmDatabase);
    // The record steps work in the multiple and database modes; inserting and deleting records
    // only in the multiple mode.
    const bool browse = p && mode != dmSingle;
    for (const TCommandId id : {Cmd::FirstData, Cmd::PriorData, Cmd::NextData, Cmd::LastData}) set(id, browse);
    set(Cmd::InsertData, p && mode == dmMultiple);
    set(Cmd::DeleteData, p && mode == dmMultiple);
    set(Cmd::DataSource, p && mode == dmDatabase && opens(Cmd::DataSource));

    // These need a pattern and a registered function, not a selection.
    for (const TCommandId id :
         {Cmd::CenterInsertText, Cmd::CenterInsertGraph, Cmd::CenterInsertBarcode, Cmd::InsertText, Cmd::InsertGraph,
          Cmd::InsertBarcode, Cmd::NextElement, Cmd::PriorElement})
        set(id, p && opens(id));
    set(Cmd::EditDelete, e && opens(Cmd::EditDelete));
    set(Cmd::BringToFront, p && e && opens(Cmd::BringToFront));
    set(Cmd::SendToBack, p && e && opens(Cmd::SendToBack));
    set(Cmd::ElementProperties, e && opens(Cmd::ElementProperties));
    // Moving, sizing and centring need a selected element.
    for (const TCommandId id : TElementCommands::kSelectionCommands) set(id, e && opens(id));
    set(Cmd::ChangeTemplate,
        p && p->SizeType() && !p->SizeType()->TemplatesDir.isEmpty() && opens(Cmd::ChangeTemplate));
    // The format commands and boxes are enabled for the selection, and the colour pictures drawn.
    elementCommands_->EnableFormat();

    // Merges menus whenever the active editor differs from the one whose menus are in the bar.
    if (ActiveEditor() != mergedWindow_.data()) MergeMenus();
    // The third panel shows "M" while the active pattern has unsaved changes.
    const QString changed = p && p->Changed() ? QStringLiteral("M") : QString();
    if (statusPanels_[2]->text() != changed) statusPanels_[2]->setText(changed);
    // Every design window's title marks its own unsaved changes ("*").
    for (TEditorForm *editor : EditorWindows()) {
        // The title's "[*]" shows as "*" while its pattern is changed; an editor without a pattern
        // counts as unmodified.
        const bool modified = editor->Pattern() && editor->Pattern()->Changed();
        if (editor->isWindowModified() != modified) editor->setWindowModified(modified);
    }
}

// --- zoom ---------------------------------------------------------------------------------------

void TMainForm::ApplyZoomBox() {
    // The box's fit-to-window text switches the view to fit; any other text goes through
    // ParseZoomText to SetZoom. Without a view nothing changes.
    TPatternView *view = ActiveView();
    if (!view) return;
    const QString text = cbScale_->currentText();
    if (text == AutoZoomEntry())
        view->SetFitToWindow(true);
    else
        view->SetZoom(ParseZoomText(text));
}

void TMainForm::ZoomIn() { StepZoom(ZoomInEntry); }

void TMainForm::ZoomOut() { StepZoom(ZoomOutEntry); }

// The entry function picks the box entry to move to from the selected entry, the fit state, the
// current zoom, the pattern's width and the editor's panel width in pixels. A negative result
// means there is no step, and nothing changes.
void TMainForm::StepZoom(int (*entry)(int selected, bool fit, int zoom, double widthMm, int panelWidth)) {
    const TPatternView *view = ActiveView();
    TEditorForm *editor = ActiveEditor();
    if (!view || !editor) return;
    const int index = entry(ZoomEntrySelected(), view->FitToWindow(), view->Zoom(), view->Pattern()->GetWidth(),
                            editor->PanelGeometry().width());
    if (index < 0) return;
    // The step goes through the box, so the box and the view agree.
    cbScale_->setCurrentIndex(index);
    ApplyZoomBox();
}

// --- opening and closing --------------------------------------------------------------------------

void TMainForm::OpenFile() {
    // Where the user last went for a design, as the save dialog does.
    openDialog_->setDirectory(DesignSaveFolder(QString(), false));
    // Cancelling, or accepting with no file, opens nothing.
    if (openDialog_->exec() != QDialog::Accepted || openDialog_->selectedFiles().isEmpty()) return;
    // The folder of the first chosen file is remembered for the next open or save.
    RememberDesignFolder(QFileInfo(openDialog_->selectedFiles().first()).absolutePath());
    OpenPatternFiles(openDialog_->selectedFiles());
}

// Each file is opened on its own, so one that fails shows its error and the rest still open.
void TMainForm::OpenPatternFiles(const QStringList &paths) {
    for (const QString &path : paths) {
        TPatternRecord record;
        record.FileName = path;
        TPatterns &list = OpenPatterns();
        // The count before the call tells whether the list took the pattern before failing.
        const int before = list.Count();
        TPattern *pattern = nullptr;
        try {
            pattern = list.NewPattern(record);
        } catch (const std::exception &e) {
            // The list took the pattern before its file failed to load: it goes, so that no pattern
            // stays open without a window.
            if (list.Count() > before) list.ClosePattern(list.Items().back());
            // The error is shown and the next file is tried.
            MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
            continue;
        }
        // Errors while building the window are shown the same way as a command's.
        Run([this, pattern] { CreateEditor(pattern); });
    }
}

// Stores the settings, saves them, and passes them to every editor window.
void TMainForm::SetSnapSettings(const TSnapSettings &snap) {
    snap_ = snap;
    SaveSnapSettings(snap_);
    for (TEditorForm *editor : EditorWindows()) editor->SetSnapSettings(snap_);
}

// Connects the pattern's and the view's change signals to a full refresh.
void TMainForm::Follow(TEditorForm *editor) {
    // What the element list, the toolbars and the property windows show follows the pattern's list of
    // elements, an undo and the view's selection and zoom, whichever window they came from.
    const TPatternNotifier *n = &editor->Pattern()->Notifier();
    const auto refresh = [this] { RefreshMainWindow(true); };
    connect(n, &TPatternNotifier::ElementInserted, this, refresh);
    connect(n, &TPatternNotifier::ElementRemoved, this, refresh);
    connect(n, &TPatternNotifier::OrderChanged, this, refresh);
    // An undo brings deleted elements back; the property windows learn which, then the controls
    // refresh.
    connect(n, &TPatternNotifier::Restored, this, [this, pattern = editor->Pattern()](const auto &deleted) {
        ElementForms::DesignRestored(pattern, deleted);
        RefreshMainWindow(true);
    });
    // When the pattern closes, all of its notifier's connections to this window go, so none fires
    // for a pattern that is gone.
    connect(n, &TPatternNotifier::Closing, this, [this, n] { disconnect(n, nullptr, this, nullptr); });
    // These connections end with the view, as QObject connections do when either end is destroyed.
    connect(editor->View(), &TPatternView::SelectionChanged, this, refresh);
    connect(editor->View(), &TPatternView::ZoomChanged, this, refresh);
}

// The editor gets the snap settings, and is shown before it is fitted, so its geometry is real.
// The pattern is attached only after the layouts have sized the window. Follow comes after Attach
// because it reads the editor's pattern. The editor is then activated and its menus merged.
TEditorForm *TMainForm::CreateEditor(TPattern *pattern) {
    auto *editor = new TEditorForm(this);
    editor->SetSnapSettings(snap_);
    mdiArea_->addSubWindow(editor);
    editor->show();
    FitInsideFrame(editor);
    // The window's parts get their sizes now: the pattern fits itself into them.
    if (editor->layout()) editor->layout()->activate();
    if (QWidget *content = editor->widget(); content && content->layout()) content->layout()->activate();
    editor->Attach(pattern);
    Follow(editor);
    mdiArea_->setActiveSubWindow(editor);
    MergeMenus();
    RefreshMainWindow(true);
    return editor;
}

// Shrinks the window to the frame, but never below its minimum size hint, then moves it inside.
// Example: a frame 800×600 and a window 900×500 at (100, 50): the size becomes 800×500, the right
// edge 899 passes 799, so the window moves to (0, 50). An empty frame or a maximised window is
// left alone.
void TMainForm::FitInsideFrame(QMdiSubWindow *window) const {
    const QRect area = mdiArea_->viewport()->rect();
    if (area.isEmpty() || window->isMaximized()) return;
    QRect r = window->geometry();
    // Smaller where the frame is smaller, but never below what the window needs.
    r.setSize(r.size().boundedTo(area.size()).expandedTo(window->minimumSizeHint()));
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < 0) r.moveLeft(0);
    if (r.top() < 0) r.moveTop(0);
    window->setGeometry(r);
}

// Called when a design window closes: menus and controls follow the window now in front.
void TMainForm::DocumentWindowClosed() {
    MergeMenus();
    RefreshMainWindow(true);
}

// Closes the newest window first. Each is activated first, so whatever it asks concerns the window
// in view. A window counts as closed when close() returns true or when ChildClosed was set while
// closing. The first that is neither stops the loop and returns false, leaving it and the older
// windows open. A window destroyed by an earlier close is skipped.
bool TMainForm::CloseDocumentWindows() {
    const QList<QMdiSubWindow *> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QPointer<QMdiSubWindow> window = *it;
        if (!window) continue;
        mdiArea_->setActiveSubWindow(window);
        ChildClosed = false;
        const bool closed = window->close();
        if (!ChildClosed && !closed) return false;
    }
    return true;
}

// The same newest-first order, but a window that refuses is passed over and the rest still close.
void TMainForm::CloseAllFiles() {
    const QList<QMdiSubWindow *> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QPointer<QMdiSubWindow> window = *it;
        if (!window) continue;
        mdiArea_->setActiveSubWindow(window);
        window->close();
    }
}

// The program stays open if any design window refused to close. The window's placement is saved
// only when it really closes.
void TMainForm::closeEvent(QCloseEvent *event) {
    if (!CloseDocumentWindows()) {
        event->ignore();
        return;
    }
    FormPlacement::Save(*this, QStringLiteral("TMainForm"));
    event->accept();
}

// Any drag carrying URLs is accepted; the files are sorted out on drop.
void TMainForm::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Only local files ending in .tqp open, in any letter case ("a.TQP", "b.tqp"), each on its own.
// The drop is accepted even when none of them was a pattern.
void TMainForm::dropEvent(QDropEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        if (!url.isLocalFile()) continue;
        const QString file = url.toLocalFile();
        // Pattern files in any letter case; anything else is passed over without a word.
        if (QFileInfo(file).suffix().toUpper() == QLatin1String("TQP")) OpenPatternFiles({file});
    }
    event->acceptProposedAction();
}

// --- show ---------------------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent *event) {
    // FormShow runs on the first show only; later shows, after minimising for example, skip it.
    QMainWindow::showEvent(event);
    if (!shown_) FormShow();
}

// The one-time setup on first show. shown_ is set before RefreshMainWindow, which does nothing
// until it is true. Captions are translated after the first refresh. The startup files open once
// the window can show them. Drops are accepted only from here on. UpdateActions runs once, so the
// commands are right before the first idle pass.
void TMainForm::FormShow() {
    elementCommands_->FillFontList();
    // The box shows a font once a text element is selected.
    fontList_->setCurrentIndex(-1);
    fontSizeList_->setCurrentIndex(-1);
    shown_ = true;
    setWindowTitle(ApplicationTitle());
    // Made once and reused, so the dialog keeps its state between openings.
    openDialog_ = new QFileDialog(this);
    openDialog_->setObjectName(QStringLiteral("OpenDialog"));
    openDialog_->setNameFilter(PatternFilesFilter());
    openDialog_->setFileMode(QFileDialog::ExistingFiles);
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog is kept for the next time; its completion popup must not outlive its showing.
    connect(openDialog_, &QDialog::finished, this, [this] { HidePopupsOf(openDialog_); });
    pictureFolder_ = ApplicationFolder() + QStringLiteral("Graphics");
    cbScale_->clear();
    // The zoom entries are filled now; RefreshMainWindow then selects the one in force.
    cbScale_->addItems(ZoomEntries());
    RefreshMainWindow(true);
    SetCaptions();
    PaintedTextColor = PaintedBackColor = 65535;
    if (!startupFiles_.isEmpty()) OpenPatternFiles(startupFiles_);
    setAcceptDrops(true);
    UpdateActions();
}
