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
#include "ui/common/ToolForms.h"
#include "ui/data/DataSourceCommands.h"
#include "ui/data/ToolDialogs.h"
#include "ui/design/PatternDialogs.h"
#include "ui/editor/EditorForm.h"
#include "ui/elements/ElementForms.h"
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

TMainForm *theMainForm = nullptr;

// A command of the main window: its caption (a language key and what follows it), its hint key, its
// shortcut and its picture. An empty caption key leaves the caption as it is made.
struct TActionDef {
    const char *name;
    const char *captionKey;
    const char *captionSuffix;
    const char *hintKey;
    const char *shortcut;
    const char *icon;
    bool checkable = false;
};

const TActionDef kActions[] = {
    // File and program commands.
    {"actNewFile", "rsNewFile", " ...", "rsNewFile", "Ctrl+N", "new"},
    {"actNewSheet", "rsNewSheet", "", "rsNewSheet", "", ""},
    {"actNewDiplom", "rsNewDiplom", "", "rsNewDiplom", "", ""},
    {"actNewCardBoardA4", "rsNewCardboardA4", "", "rsNewCardboardA4", "", ""},
    {"actNewBusinessCard", "rsNewBusinessCard", "", "rsNewBusinessCard", "", ""},
    {"actNewCertificate", "rsNewCertificate", "", "rsNewCertificate", "", ""},
    {"actNewWhiteLabel", "rsNewWhiteLabel", "", "rsNewWhiteLabel", "", ""},
    {"actNewColorLabel", "rsNewColorLabel", "", "rsNewColorLabel", "", ""},
    {"actNewCDLabel", "rsNewCDLabel", "", "rsNewCDLabel", "", ""},
    {"actNewOther", "rsNewOther", "", "rsNewOther", "", ""},
    {"actOpenFile", "rsOpenFile", " ...", "rsOpenFile", "Ctrl+O", "open"},
    {"actSaveFile", "rsSaveFile", "", "rsSaveFile", "Ctrl+S", "save"},
    {"actSaveFileAs", "rsSaveFileaAs", " ...", "rsSaveFileaAs", "Ctrl+Shift+S", ""},
    {"actPrint", "rsPrint", "...", "rsPatternPrint", "Ctrl+P", "print"},
    {"actPagePreview", "rsPagePreview", "", "rsPagePreview", "Ctrl+Shift+P", ""},
    {"actMultiPrint", "rsPackPrint", "...", "rsPackPrint", "", ""},
    {"actCloseFile", "rsCloseFile", "", "rsCloseFile", "", ""},
    {"actCloseAllFiles", "rsCloseAllFiles", "", "rsCloseAllFiles", "", ""},
    {"actCloseApp", "rsCloseApp", "", "rsCloseApp", "", ""},
    {"actOptions", "rsOptions", "", "rsOptions", "", ""},
    {"mImport", "rsImport", "", "", "", ""},
    {"actPatternOptions", "rsPatternOptions", " ...", "rsPatternOptions", "", ""},
    {"actWindowCascade", "rsCascade", "", "rsCascade", "", ""},
    {"actWindowTileHorizontal", "rsTileHorizontal", "", "rsTileHorizontal", "", ""},
    {"actWindowTileVertical", "rsTileVertical", "", "rsTileVertical", "", ""},
    {"actAbout", "rsAbout", " ...", "", "", ""},
    // Zoom.
    {"actZoomIn", "rsZoomIn", "", "rsZoomIn", "", "zoom-in"},
    {"actZoomOut", "rsZoomOut", "", "rsZoomOut", "", "zoom-out"},
    {"actSnapToElements", "rsSnapToElements", "", "rsSnapToElements", "", "", true},
    {"actShowGrid", "rsShowGrid", "", "rsShowGrid", "", "", true},
    {"actSnapToGrid", "rsSnapToGrid", "", "rsSnapToGrid", "", "", true},
    {"actGridStep", "rsGridStep", "", "rsGridStepPrompt", "", ""},
    // Data.
    {"actDataModeSingle", "rsDataModeSingle", "", "rsDataModeSingle", "", "", true},
    {"actDataModeMultiple", "rsDataModeMultiple", "", "rsDataModeMultiple", "", "", true},
    {"actDataModeDb", "rsDataModeDb", "", "rsDataModeDb", "", "", true},
    {"actFirstData", "rsFirstData", "", "rsFirstData", "", "first"},
    {"actPriorData", "rsPriorData", "", "rsPriorData", "", "prior"},
    {"actNextData", "rsNextData", "", "rsNextData", "", "next"},
    {"actLastData", "rsLastData", "", "rsLastData", "", "last"},
    {"actInsertData", "rsInsertData", "", "rsInsertData", "", "insert-record"},
    {"actDeleteData", "rsDeleteData", "", "rsDeleteData", "", "delete-record"},
    {"actDataSource", "rsDataSource", " ...", "rsDataSource", "", ""},
    // Elements.
    {"actCenterInsertText", "rsInsertTextElement", "", "rsInsertTextElement", "Ctrl+T", "insert-text"},
    {"actCenterInsertGraph", "rsInsertGraphElement", "", "rsInsertGraphElement", "Ctrl+G", "insert-picture"},
    {"actInsertText", "rsInsertTextElement", "", "rsInsertTextElement", "", "insert-text"},
    {"actInsertGraph", "rsInsertGraphElement", "", "rsInsertGraphElement", "", "insert-picture"},
    {"actUndo", "rsUndo", "", "rsUndo", "Ctrl+Z", "undo"},
    {"actRedo", "rsRedo", "", "rsRedo", "Ctrl+Shift+Z", "redo"},
    {"actEditDelete", "rsDelete", "", "rsDelete", "Ctrl+Del", "delete"},
    {"actBringToFront", "rsBringToFront", "", "rsBringToFront", "", "to-front"},
    {"actSendToBack", "rsSendToBack", "", "rsSendToBack", "", "to-back"},
    {"actNextElement", "", "", "", "Ctrl+Down", ""},
    {"actPriorElement", "", "", "", "Ctrl+Up", ""},
    {"actElementProperties", "rsElementProperties", " ...", "", "Ctrl+Return", ""},
    {"actCenterOnDesignH", "rsCenterOnDesignH", "", "rsCenterOnDesignH", "", ""},
    {"actCenterOnDesignV", "rsCenterOnDesignV", "", "rsCenterOnDesignV", "", ""},
    // The arrow keys: 1 mm, with Alt 0.1 mm; with Shift the size.
    {"actNudgeLeft", "", "", "", "Left", ""},
    {"actNudgeRight", "", "", "", "Right", ""},
    {"actNudgeUp", "", "", "", "Up", ""},
    {"actNudgeDown", "", "", "", "Down", ""},
    {"actNudgeLeftFine", "", "", "", "Alt+Left", ""},
    {"actNudgeRightFine", "", "", "", "Alt+Right", ""},
    {"actNudgeUpFine", "", "", "", "Alt+Up", ""},
    {"actNudgeDownFine", "", "", "", "Alt+Down", ""},
    {"actNarrow", "", "", "", "Shift+Left", ""},
    {"actWiden", "", "", "", "Shift+Right", ""},
    {"actShorten", "", "", "", "Shift+Up", ""},
    {"actLengthen", "", "", "", "Shift+Down", ""},
    {"actChangeTemplate", "rsChangeTemplate", "", "rsChangeTemplate", "", "template"},
    // Text format: only hints come from the language.
    {"actTextFrmBold", "", "", "rsBold", "", "bold", true},
    {"actTextFrmItalic", "", "", "rsItalic", "", "italic", true},
    {"actTextFrmUnderline", "", "", "rsUnderline", "", "underline", true},
    {"actTextFrmLeft", "", "", "rsLeft", "", "align-left", true},
    {"actTextFrmHorCenter", "", "", "rsCentered", "", "align-center", true},
    {"actTextFrmRight", "", "", "rsRight", "", "align-right", true},
    {"actTextFrmTop", "", "", "rsVTop", "", "align-top", true},
    {"actTextFrmVertCenter", "", "", "rsVCenter", "", "align-middle", true},
    {"actTextFrmBottom", "", "", "rsVDown", "", "align-bottom", true},
    {"actTextColor", "", "", "rsTextColor", "", "", false},
    {"actTextBColor", "", "", "rsTextBColor", "", "", false},
};

QIcon Icon(const char *name) {
    if (!*name) return {};
    const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

QLabel *StatusPanel(QWidget *parent, int width) {
    auto *label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (width > 0) label->setFixedWidth(width);
    return label;
}

}  // namespace

TMainForm *MainForm() { return theMainForm; }

const std::vector<std::pair<QString, QString>> &TMainForm::NewPatternCommands() {
    static const std::vector<std::pair<QString, QString>> commands = {
        {QStringLiteral("actNewFile"), QString()},
        {QStringLiteral("actNewSheet"), QStringLiteral("ptA4")},
        {QStringLiteral("actNewDiplom"), QStringLiteral("ptDiplomas")},
        {QStringLiteral("actNewCardBoardA4"), QStringLiteral("ptCardboardA4")},
        {QStringLiteral("actNewBusinessCard"), QStringLiteral("ptBusinessCards")},
        {QStringLiteral("actNewCertificate"), QStringLiteral("ptCertificates")},
        {QStringLiteral("actNewWhiteLabel"), QStringLiteral("ptWhiteLabels")},
        {QStringLiteral("actNewColorLabel"), QStringLiteral("ptLabels\\ptColoured")},
        {QStringLiteral("actNewCDLabel"), QStringLiteral("ptCDLabels")},
        {QStringLiteral("actNewOther"), QStringLiteral("ptOther")},
    };
    return commands;
}

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    InitUiResources();
    LoadStartupSettings();
    snap_ = StoredSnapSettings();
    theMainForm = this;
    SetMainWindowHooks(this);

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *) {
        MergeMenus();
        RefreshMainWindow(true);
    });

    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateStatusBar();
    elementCommands_ = new TElementCommands(*this, {fontList_, fontSizeList_, elementValue_, elementValueButton_});
    elementCommands_->Connect();
    productToolbar_ = new TProductToolbar(*this, patternTypeList_, patternList_);
    ConnectElementWindows();
    ConnectPatternDialogs(*this);
    ConnectPrintDialogs(*this);
    ConnectDataSourceDialog(*this);
    ConnectToolDialogs(*this);

    // The commands' states are worked out whenever the program has nothing else to do.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TMainForm::UpdateActions);
}

TMainForm::~TMainForm() {
    setAcceptDrops(false);
    // Editor windows detach their patterns while the main window still exists.
    for (QMdiSubWindow *w : mdiArea_->subWindowList()) delete w;
    if (MainWindowHooks() == this) SetMainWindowHooks(nullptr);
    if (theMainForm == this) theMainForm = nullptr;
}

// --- commands -------------------------------------------------------------------------------------

void TMainForm::CreateActions() {
    for (const TActionDef &def : kActions) {
        auto *action = new QAction(this);
        const QString name = QLatin1String(def.name);
        action->setObjectName(name);
        action->setText(name);
        if (*def.shortcut) action->setShortcut(QKeySequence(QLatin1String(def.shortcut)));
        action->setIcon(Icon(def.icon));
        action->setCheckable(def.checkable);
        action->setEnabled(false);
        addAction(action);
        actions_[name] = action;
        connect(action, &QAction::triggered, this, [this, name, action] {
            const auto it = commands_.find(name);
            if (it != commands_.end()) Run(it->second, StepName(action));
        });
    }
    Action(QStringLiteral("actRedo"))
        ->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    Action(QStringLiteral("actTextColor"))->setIcon(ColorGlyphIcon(true, kWhite));
    Action(QStringLiteral("actTextBColor"))->setIcon(ColorGlyphIcon(false, kWhite));
    for (const char *hidden : {"actTextFrmTop", "actTextFrmVertCenter", "actTextFrmBottom"})
        Action(QLatin1String(hidden))->setVisible(false);

    auto *modes = new QActionGroup(this);
    for (const char *mode : {"actDataModeSingle", "actDataModeMultiple", "actDataModeDb"})
        modes->addAction(Action(QLatin1String(mode)));

    Connect("actUndo", [this] {
        if (TPattern *p = ActivePattern()) p->History().Undo();
    });
    Connect("actRedo", [this] {
        if (TPattern *p = ActivePattern()) p->History().Redo();
    });
    Connect("actOpenFile", [this] { OpenFile(); });
    Connect("actSaveFile", [this] {
        if (TPattern *p = ActivePattern()) p->Save();
        RefreshMainWindow(true);
    });
    Connect("actSaveFileAs", [this] {
        if (TPattern *p = ActivePattern()) p->SaveAs();
        RefreshMainWindow(true);
    });
    Connect("actCloseFile", [this] {
        if (QMdiSubWindow *w = mdiArea_->currentSubWindow()) w->close();
    });
    Connect("actCloseAllFiles", [this] { CloseAllFiles(); });
    Connect("actCloseApp", [this] { close(); });
    Connect("actWindowCascade", [this] { mdiArea_->cascadeSubWindows(); });
    Connect("actWindowTileHorizontal", [this] { TileWindows(Qt::Horizontal); });
    Connect("actWindowTileVertical", [this] { TileWindows(Qt::Vertical); });
    Connect("actAbout", [this] {
        TAboutForm about(this);
        about.exec();
    });
    Connect("actZoomIn", [this] { ZoomIn(); });
    Connect("actZoomOut", [this] { ZoomOut(); });
    const auto snapSetting = [this](bool TSnapSettings::*setting, const char *action) {
        Connect(action, [this, setting, action] {
            TSnapSettings snap = snap_;
            snap.*setting = Action(QLatin1String(action))->isChecked();
            SetSnapSettings(snap);
        });
    };
    snapSetting(&TSnapSettings::toElements, "actSnapToElements");
    snapSetting(&TSnapSettings::showGrid, "actShowGrid");
    snapSetting(&TSnapSettings::toGrid, "actSnapToGrid");
    Connect("actGridStep", [this] {
        QString title = LangString(QStringLiteral("rsGridStep"));
        if (title.endsWith(QLatin1String("..."))) title.chop(3);
        bool ok = false;
        const double step = QInputDialog::getDouble(this, title, LangString(QStringLiteral("rsGridStepPrompt")),
                                                    snap_.gridStep, TSnapSettings::kMinGridStep,
                                                    TSnapSettings::kMaxGridStep, 1, &ok);
        if (!ok) return;
        TSnapSettings snap = snap_;
        snap.gridStep = step;
        SetSnapSettings(snap);
    });
    auto dataMode = [this](TDataMode mode) {
        if (TPattern *p = ActivePattern()) p->SetDataMode(mode);
        RefreshMainWindow(true);
    };
    Connect("actDataModeSingle", [dataMode] { dataMode(dmSingle); });
    Connect("actDataModeMultiple", [dataMode] { dataMode(dmMultiple); });
    auto move = [this](void (TDataTable::*step)()) {
        if (TPattern *p = ActivePattern()) (p->CurrentDataSet().*step)();
    };
    Connect("actFirstData", [move] { move(&TDataTable::First); });
    Connect("actPriorData", [move] { move(&TDataTable::Prior); });
    Connect("actNextData", [move] { move(&TDataTable::Next); });
    Connect("actLastData", [move] { move(&TDataTable::Last); });
    Connect("actInsertData", [this] {
        if (TPattern *p = ActivePattern()) p->InsertRecord();
    });
    Connect("actDeleteData", [this] {
        if (TPattern *p = ActivePattern()) p->DeleteRecord();
    });
}

void TMainForm::ConnectElementWindows() {
    TElementCommands::TWindows windows;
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
    windows.chooseColor = [this](const QColor &initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    // The text window's colour buttons ask the same way as the toolbar's.
    ElementForms::SetColorChooser(windows.chooseColor);
    elementCommands_->SetWindows(windows);
    SetCommand(QStringLiteral("actElementProperties"), [this] { elementCommands_->ShowProperties(); });
}

QStringList TMainForm::FontSizeEntries() const {
    QStringList entries;
    for (int i = 0; i < fontSizeList_->count(); ++i) entries << fontSizeList_->itemText(i);
    return entries;
}

void TMainForm::Connect(const char *name, std::function<void()> command) {
    commands_[QLatin1String(name)] = std::move(command);
}

void TMainForm::SetCommand(const QString &name, std::function<void()> run) {
    if (run)
        commands_[name] = std::move(run);
    else
        commands_.erase(name);
}

bool TMainForm::CommandAvailable(const QString &name) const { return commands_.count(name) != 0; }

QAction *TMainForm::Action(const QString &name) const {
    const auto it = actions_.find(name);
    // A misspelt command name is a programming error: say which, rather than hand out a null.
    if (it == actions_.end()) throw std::logic_error("no command named " + name.toStdString());
    return it->second;
}

void TMainForm::AddActions(QWidget *target, std::initializer_list<const char *> names) const {
    for (const char *name : names) {
        if (*name) {
            target->addAction(Action(QLatin1String(name)));
        } else {
            // A separator action serves menus and toolbars alike.
            auto *separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        }
    }
}

QString TMainForm::StepName(const QAction *action) {
    QString name = action->text();
    if (name == action->objectName()) return LangString(QStringLiteral("rsUndoMoveResize"));  // the arrow keys
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1String("..."))) name.chop(3);
    return name.trimmed();
}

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
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto menu = [this, bar](const char *name) {
        QMenu *m = bar->addMenu(QString());
        m->setObjectName(QLatin1String(name));
        return m;
    };
    const auto add = [this](QWidget *target, std::initializer_list<const char *> names) { AddActions(target, names); };
    mFile_ = menu("mFile");
    add(mFile_, {"actNewFile", "actOpenFile", "", "actSaveFile", "actSaveFileAs", "", "actPrint", "actMultiPrint", "",
                 "actCloseFile", "actCloseAllFiles", "", "actCloseApp"});
    mView_ = menu("mView");
    add(mView_, {"actZoomIn", "actZoomOut", "", "actSnapToElements", "actShowGrid", "actSnapToGrid", "actGridStep"});
    mTools_ = menu("mTools");
    mImport_ = Action(QStringLiteral("mImport"));
    add(mTools_, {"actOptions", "mImport"});
    mWindow_ = menu("mWindow");
    add(mWindow_, {"actWindowCascade", "actWindowTileHorizontal", "actWindowTileVertical"});
    connect(mWindow_, &QMenu::aboutToShow, this, &TMainForm::FillWindowMenu);
    mHelp_ = menu("mHelp");
    add(mHelp_, {"actAbout"});
}

void TMainForm::CreateToolBars() {
    auto toolbar = [this](const char *name, const QString &caption) {
        QToolBar *t = addToolBar(caption);
        t->setObjectName(QLatin1String(name));
        t->setIconSize(QSize(16, 16));
        return t;
    };
    const auto add = [this](QWidget *target, std::initializer_list<const char *> names) { AddActions(target, names); };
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
    add(file, {"actNewFile", "actOpenFile", "actSaveFile", "actPrint", "", "actUndo", "actRedo"});

    QToolBar *view = toolbar("tbxView", QStringLiteral("Widok"));
    cbScale_ = combo("cbScale", 50, true);
    cbScale_->setMinimumContentsLength(4);
    cbScale_->setFixedWidth(std::max(50, cbScale_->sizeHint().width()));
    view->addWidget(cbScale_);
    add(view, {"actZoomIn", "actZoomOut"});
    auto applyZoom = [this] {
        Run([this] { ApplyZoomBox(); });
        // The box shows the zoom in force, also after a zoom text that was refused.
        RefreshMainWindow(true);
    };
    connect(cbScale_, &QComboBox::activated, this, applyZoom);
    connect(cbScale_->lineEdit(), &QLineEdit::returnPressed, this, applyZoom);

    QToolBar *format = toolbar("tbxElementEdit", QStringLiteral("Właściwości"));
    fontList_ = combo("FontList", 140, false);
    fontSizeList_ = combo("FontSizeList", 40, true);
    fontSizeList_->setFixedWidth(std::max(40, fontSizeList_->sizeHint().width()));
    for (const char *size :
         {"8", "9", "10", "12", "14", "16", "18", "20", "24", "28", "34", "42", "50", "58", "64", "70"})
        fontSizeList_->addItem(QLatin1String(size));
    format->addWidget(fontList_);
    format->addWidget(fontSizeList_);
    add(format, {"", "actTextFrmBold", "actTextFrmItalic", "actTextFrmUnderline", "", "actTextFrmLeft",
                 "actTextFrmHorCenter", "actTextFrmRight", "", "actTextFrmTop", "actTextFrmVertCenter",
                 "actTextFrmBottom", "", "actTextColor", "actTextBColor", ""});

    addToolBarBreak();
    QToolBar *element = toolbar("tbxElement", QStringLiteral("Obiekt"));
    add(element, {"actCenterInsertText", "actCenterInsertGraph", ""});
    elementList_ = combo("ElementList", 140, false);
    element->addWidget(elementList_);
    connect(elementList_, &QComboBox::activated, this, [this](int index) {
        const QString name = elementList_->itemText(index);
        Run([this, name] { ElementListChosen(name); });
    });
    add(element, {"actEditDelete", "actSendToBack", "actBringToFront", ""});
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

    QToolBar *product = toolbar("tbPatternList", QStringLiteral("Wzorzec/Szablon"));
    add(product, {"actChangeTemplate"});
    patternTypeList_ = combo("PatternTypeList", 240, false);
    patternList_ = combo("PatternList", 161, false);
    product->addWidget(patternTypeList_);
    product->addWidget(patternList_);

    addToolBarBreak();
    QToolBar *products = toolbar("TBXToolbar", QStringLiteral("Chcę wkonać"));
    for (const char *name : {"actNewSheet", "actNewDiplom", "actNewCardBoardA4", "actNewBusinessCard",
                             "actNewCertificate", "actNewWhiteLabel", "actNewCDLabel", "actNewOther"}) {
        auto *button = new QToolButton;
        button->setDefaultAction(Action(QLatin1String(name)));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFixedSize(100, 30);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        products->addWidget(button);
    }
}

void TMainForm::CreateStatusBar() {
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    statusPanels_[0] = StatusPanel(bar, 150);
    statusPanels_[1] = StatusPanel(bar, 80);
    statusPanels_[2] = StatusPanel(bar, 0);
    statusPanels_[2]->setMinimumWidth(10);
    bar->addWidget(statusPanels_[0]);
    bar->addWidget(statusPanels_[1]);
    bar->addWidget(statusPanels_[2], 1);
}

QString TMainForm::StatusText(int panel) const {
    return panel >= 0 && panel < 3 ? statusPanels_[panel]->text() : QString();
}

bool TMainForm::event(QEvent *event) {
    // Hints of the command or control under the mouse go to the first panel.
    if (event->type() == QEvent::StatusTip) {
        statusPanels_[0]->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::SetCaptions() {
    for (const TActionDef &def : kActions) {
        QAction *action = Action(QLatin1String(def.name));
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
    const auto hint = [](QWidget *w, const char *key) {
        w->setToolTip(LangString(QLatin1String(key)));
        w->setStatusTip(w->toolTip());
    };
    hint(cbScale_, "rsScale");
    hint(fontList_, "rsFont");
    hint(fontSizeList_, "rsFontSize");
    hint(elementList_, "rsSelectedElement");
}

void TMainForm::MergeMenus() {
    TEditorForm *editor = ActiveEditor();
    if (editor == mergedWindow_.data() && editor) return;
    if (mergedEdit_) menuBar()->removeAction(mergedEdit_->menuAction());
    if (mergedData_) menuBar()->removeAction(mergedData_->menuAction());
    mergedWindow_ = editor;
    mergedEdit_ = editor ? editor->mEdit : nullptr;
    mergedData_ = editor ? editor->mData : nullptr;
    // The editor's Edit and Data menus go between File and the rest.
    if (mergedEdit_) menuBar()->insertMenu(mView_->menuAction(), mergedEdit_);
    if (mergedData_) menuBar()->insertMenu(mView_->menuAction(), mergedData_);
}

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
        QAction *a = mWindow_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == mdiArea_->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w) mdiArea_->setActiveSubWindow(w);
        });
        windowListActions_.push_back(a);
    }
}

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

TPattern *TMainForm::ActivePattern() const {
    TEditorForm *editor = ActiveEditor();
    return editor ? OpenPatterns().FindByEditor(editor) : nullptr;
}

TElement *TMainForm::ActiveElement() const {
    TPattern *p = ActivePattern();
    return p ? p->SelectedElement() : nullptr;
}

QList<TEditorForm *> TMainForm::EditorWindows() const {
    QList<TEditorForm *> editors;
    for (QMdiSubWindow *w : mdiArea_->subWindowList(QMdiArea::CreationOrder))
        if (auto *editor = qobject_cast<TEditorForm *>(w)) editors << editor;
    return editors;
}

int TMainForm::ZoomEntrySelected() const { return cbScale_->currentIndex(); }

void TMainForm::RefreshMainWindow(bool full) {
    if (!shown_) return;
    TPattern *p = ActivePattern();
    if (p && !p->ViewUpdatesEnabled) return;
    TElement *e = p ? p->SelectedElement() : nullptr;
    // The open property window follows the selection, and a moved element's fields follow it.
    if (e != followedElement_) {
        followedElement_ = e;
        if (e) ElementForms::ShowSelected(e);
    } else if (e) {
        ElementForms::ElementMoved(e);
    }
    statusPanels_[1]->setText(e ? QStringLiteral("X=%1 Y=%2").arg(RoundHalfEven(e->Left())).arg(RoundHalfEven(e->Top()))
                                : QString());
    if (!full) return;

    cbScale_->setEnabled(p != nullptr);
    if (p) {
        if (p->FitToWindow) {
            cbScale_->setCurrentIndex(cbScale_->count() - 1);
        } else {
            const int index = ZoomEntryIndex(p->Zoom);
            cbScale_->setCurrentIndex(index);
            if (index < 0) cbScale_->setEditText(QString::number(p->Zoom) + QLatin1Char('%'));
        }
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
        e->ShowValue();
    else
        ShowElementValue(QString(), false);
    elementCommands_->UpdateFormat();
    productToolbar_->Update();
}

void TMainForm::ShowElementValue(const QString &value, bool editable) {
    elementValue_->setText(value);
    elementValue_->setReadOnly(!editable);
    // A picture's file name can be read and copied; only a text's value can be typed.
    elementValue_->setEnabled(ActiveElement() != nullptr);
}

void TMainForm::DesignRestored(TPattern *pattern, const std::vector<const TElement *> &deleted) {
    ElementForms::DesignRestored(pattern, deleted);
    RefreshMainWindow(true);
}

void TMainForm::ElementListChosen(const QString &name) {
    TPattern *p = ActivePattern();
    if (!p) return;
    TElement *element = p->FindElement(name);
    if (!element) throw EError(QStringLiteral("Brak elementu o nazwie ") + name);
    p->SelectElement(element);
}

void TMainForm::UpdateActions() {
    TPattern *p = ActivePattern();
    TElement *e = p ? p->SelectedElement() : nullptr;
    const bool documents = !mdiArea_->subWindowList().isEmpty();
    const auto set = [this](const char *name, bool enabled) {
        QAction *a = Action(QLatin1String(name));
        if (a->isEnabled() != enabled) a->setEnabled(enabled);
    };
    // A command that opens a window of another part of the program waits for that window.
    const auto opens = [this](const char *name) { return CommandAvailable(QLatin1String(name)); };

    for (const auto &[name, key] : NewPatternCommands()) {
        QAction *a = Action(name);
        const bool enabled = CommandAvailable(name);
        if (a->isEnabled() != enabled) a->setEnabled(enabled);
    }
    const auto step = [this, &set](const char *name, bool can, const char *key, const char *whatKey,
                                   const QString &what) {
        set(name, can);
        QAction *a = Action(QLatin1String(name));
        const QString text = can ? LangString(QLatin1String(whatKey)).arg(what) : LangString(QLatin1String(key));
        if (a->text() != text) {
            a->setText(text);
            a->setToolTip(text);  // the toolbar button names the step too
        }
    };
    step("actUndo", p && p->History().CanUndo(), "rsUndo", "rsUndoWhat", p ? p->History().UndoText() : QString());
    step("actRedo", p && p->History().CanRedo(), "rsRedo", "rsRedoWhat", p ? p->History().RedoText() : QString());
    set("actOpenFile", true);
    const auto check = [this, &set](const char *name, bool checked) {
        set(name, true);
        QAction *a = Action(QLatin1String(name));
        if (a->isChecked() != checked) a->setChecked(checked);
    };
    check("actSnapToElements", snap_.toElements);
    check("actShowGrid", snap_.showGrid);
    check("actSnapToGrid", snap_.toGrid);
    set("actGridStep", true);
    set("actSaveFile", p);
    set("actSaveFileAs", p);
    set("actPrint", p && opens("actPrint"));
    set("actPagePreview", p && opens("actPagePreview"));
    set("actMultiPrint", opens("actMultiPrint"));
    set("actCloseFile", documents);
    set("actCloseAllFiles", documents);
    set("actCloseApp", true);
    set("actOptions", opens("actOptions"));
    set("mImport", opens("mImport"));
    // Every design, not only one of the user's own size: its name and how it places its texts are
    // there too.
    set("actPatternOptions", p && opens("actPatternOptions"));
    set("actWindowCascade", documents);
    set("actWindowTileHorizontal", documents);
    set("actWindowTileVertical", documents);
    set("actAbout", true);

    const int selected = ZoomEntrySelected();
    set("actZoomIn", p && CanZoomIn(selected, p->Zoom));
    set("actZoomOut", p && CanZoomOut(selected, p->Zoom));

    const int mode = p ? p->DataMode() : -1;
    set("actDataModeSingle", true);
    set("actDataModeMultiple", true);
    // Database mode opens the data-source window at once.
    set("actDataModeDb", opens("actDataModeDb"));
    Action(QStringLiteral("actDataModeSingle"))->setChecked(mode == dmSingle);
    Action(QStringLiteral("actDataModeMultiple"))->setChecked(mode == dmMultiple);
    Action(QStringLiteral("actDataModeDb"))->setChecked(mode == dmDatabase);
    const bool browse = p && mode != dmSingle;
    for (const char *name : {"actFirstData", "actPriorData", "actNextData", "actLastData"}) set(name, browse);
    set("actInsertData", p && mode == dmMultiple);
    set("actDeleteData", p && mode == dmMultiple);
    set("actDataSource", p && mode == dmDatabase && opens("actDataSource"));

    for (const char *name : {"actCenterInsertText", "actCenterInsertGraph", "actInsertText", "actInsertGraph",
                             "actNextElement", "actPriorElement"})
        set(name, p && opens(name));
    set("actEditDelete", e && opens("actEditDelete"));
    set("actBringToFront", p && e && opens("actBringToFront"));
    set("actSendToBack", p && e && opens("actSendToBack"));
    set("actElementProperties", e && opens("actElementProperties"));
    for (const char *name : TElementCommands::kSelectionCommands) set(name, e && opens(name));
    set("actChangeTemplate",
        p && p->SizeType() && !p->SizeType()->TemplatesDir.isEmpty() && opens("actChangeTemplate"));
    elementCommands_->EnableFormat();

    if (ActiveEditor() != mergedWindow_.data()) MergeMenus();
    const QString changed = p && p->Changed() ? QStringLiteral("M") : QString();
    if (statusPanels_[2]->text() != changed) statusPanels_[2]->setText(changed);
}

// --- zoom ---------------------------------------------------------------------------------------

void TMainForm::ApplyZoomBox() {
    TPattern *p = ActivePattern();
    if (!p) return;
    const QString text = cbScale_->currentText();
    if (text == AutoZoomEntry())
        p->SetFitToWindow(true);
    else
        p->SetZoom(ParseZoomText(text));
}

void TMainForm::ZoomIn() {
    TPattern *p = ActivePattern();
    TEditorForm *editor = ActiveEditor();
    if (!p || !editor) return;
    const int index = ZoomInEntry(ZoomEntrySelected(), p->FitToWindow, p->Zoom, p->GetWidth(),
                                  editor->PatternPanel->width());
    if (index < 0) return;
    cbScale_->setCurrentIndex(index);
    ApplyZoomBox();
}

void TMainForm::ZoomOut() {
    TPattern *p = ActivePattern();
    TEditorForm *editor = ActiveEditor();
    if (!p || !editor) return;
    const int index = ZoomOutEntry(ZoomEntrySelected(), p->FitToWindow, p->Zoom, p->GetWidth(),
                                   editor->PatternPanel->width());
    if (index < 0) return;
    cbScale_->setCurrentIndex(index);
    ApplyZoomBox();
}

// --- opening and closing --------------------------------------------------------------------------

void TMainForm::OpenFile() {
    openDialog_->setDirectory(GetPatternsFolder());
    if (openDialog_->exec() != QDialog::Accepted) return;
    OpenPatternFiles(openDialog_->selectedFiles());
}

void TMainForm::OpenPatternFiles(const QStringList &paths) {
    for (const QString &path : paths) {
        TPatternRecord record;
        record.FileName = path;
        TPatterns &list = OpenPatterns();
        const int before = list.Count();
        TPattern *pattern = nullptr;
        try {
            pattern = list.NewPattern(record);
        } catch (const std::exception &e) {
            // The list took the pattern before its file failed to load: it goes, so that no pattern
            // stays open without a window.
            if (list.Count() > before) list.ClosePattern(list.Items().back());
            MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
            continue;
        }
        Run([this, pattern] { CreateEditor(pattern); });
    }
}

void TMainForm::SetSnapSettings(const TSnapSettings &snap) {
    snap_ = snap;
    SaveSnapSettings(snap_);
    for (TEditorForm *editor : EditorWindows()) editor->SetSnapSettings(snap_);
}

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
    mdiArea_->setActiveSubWindow(editor);
    MergeMenus();
    RefreshMainWindow(true);
    return editor;
}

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

void TMainForm::DocumentWindowClosed() {
    MergeMenus();
    RefreshMainWindow(true);
}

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

void TMainForm::CloseAllFiles() {
    const QList<QMdiSubWindow *> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QPointer<QMdiSubWindow> window = *it;
        if (!window) continue;
        mdiArea_->setActiveSubWindow(window);
        window->close();
    }
}

void TMainForm::closeEvent(QCloseEvent *event) {
    if (!CloseDocumentWindows()) {
        event->ignore();
        return;
    }
    FormPlacement::Save(*this, QStringLiteral("TMainForm"));
    event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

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
    QMainWindow::showEvent(event);
    if (!shown_) FormShow();
}

void TMainForm::FormShow() {
    elementCommands_->FillFontList();
    // The box shows a font once a text element is selected.
    fontList_->setCurrentIndex(-1);
    fontSizeList_->setCurrentIndex(-1);
    shown_ = true;
    setWindowTitle(ApplicationTitle());
    openDialog_ = new QFileDialog(this);
    openDialog_->setObjectName(QStringLiteral("OpenDialog"));
    // The filter is the same in every language.
    openDialog_->setNameFilter(QStringLiteral("Pliki wzorców (*.tqp)"));
    openDialog_->setFileMode(QFileDialog::ExistingFiles);
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog is kept for the next time; its completion popup must not outlive its showing.
    connect(openDialog_, &QDialog::finished, this, [this] { HidePopupsOf(openDialog_); });
    pictureFolder_ = ApplicationFolder() + QStringLiteral("Graphics");
    cbScale_->clear();
    cbScale_->addItems(ZoomEntries());
    RefreshMainWindow(true);
    SetCaptions();
    PaintedTextColor = PaintedBackColor = 65535;
    if (!startupFiles_.isEmpty()) OpenPatternFiles(startupFiles_);
    setAcceptDrops(true);
    UpdateActions();
}
