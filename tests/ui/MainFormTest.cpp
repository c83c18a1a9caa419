// The main window with real widgets: start-up files, drops, closing one, all and the program with
// its questions, the commands' states, menus, the status bar and the zoom box.

#include "Child.h"
#include "UiFixture.h"
#include "patterns/PatternView.h"
#include "ui/editor/ScrollBox.h"
#include "ui/main/AboutForm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

QStringList VisibleMenus(QMenuBar *bar) {
    QStringList titles;
    for (QAction *a : bar->actions())
        if (a->isVisible() && a->menu()) titles << a->menu()->objectName();
    return titles;
}

void Drop(QWidget *target, const QStringList &files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &f : files) urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    // As from the shell: the drag enters the window, then drops.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

}  // namespace

class MainForm : public UiFixture {};

TEST_F(MainForm, StartedWithTwoFilesShowsTwoEditorsTheSecondActive) {
    const QString a = WriteDesign("first.tqp"), b = WriteDesign("second.tqp", 50, 90, 2);
    form->SetStartupFiles({a, b});
    form->show();
    ASSERT_TRUE(form->Shown());
    ASSERT_EQ(form->EditorWindows().size(), 2);
    EXPECT_EQ(PatternOf(Editor(0))->FileName(), a);
    EXPECT_EQ(PatternOf(Editor(1))->FileName(), b);
    EXPECT_EQ(form->ActiveEditor(), Editor(1));
    EXPECT_EQ(form->ActivePattern(), PatternOf(Editor(1)));
    EXPECT_EQ(form->ActivePattern()->Elements().size(), 2u);
    EXPECT_EQ(form->windowTitle(), "Paper Tessara");
    EXPECT_TRUE(Editor(1)->windowTitle().startsWith(LangString("rsPattern") + " [ "));
    EXPECT_TRUE(Editor(1)->windowTitle().contains("second.tqp"));
    EXPECT_TRUE(form->acceptDrops());
    // Each editor lays its pattern out to fit its own window.
    for (TEditorForm *editor : form->EditorWindows()) {
        TPattern *p = PatternOf(editor);
        EXPECT_TRUE(editor->View()->FitToWindow());
        EXPECT_EQ(editor->View()->Zoom(),
                  FitZoom(p->GetWidth(), p->GetHeight(), Child<TScrollBox>(editor, "sbEditor")->size()));
        EXPECT_EQ(Child<QWidget>(editor, "PatternPanel")->size(),
                  PanelSize(p->GetWidth(), p->GetHeight(), editor->View()->Zoom()));
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("\n").toStdString();
}

TEST_F(MainForm, ArgumentsOfAnyExtensionAndRepeatsAreOpened) {
    const QString a = WriteDesign("design.tqp");
    QFile::copy(a, Path("design.txt"));
    form->SetStartupFiles({a, Path("design.txt"), a});
    form->show();
    ASSERT_EQ(form->EditorWindows().size(), 3);
    EXPECT_EQ(PatternOf(Editor(1))->FileName(), Path("design.txt"));
    EXPECT_EQ(PatternOf(Editor(1))->Elements().size(), 1u);
    EXPECT_EQ(PatternOf(Editor(2))->FileName(), a);
}

TEST_F(MainForm, AnUnreadableFileIsReportedAndTheNextOneStillOpens) {
    TestSupport::WriteFile(Path("broken.tqp"),
                           "[Pattern options]\r\nWidth=90\r\n[PatternElement_X]\r\nClassType=TSomethingElse\r\n");
    const QString good = WriteDesign("good.tqp");
    const int before = OpenPatterns().Count();
    form->SetStartupFiles({Path("broken.tqp"), good});
    form->show();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
    ASSERT_EQ(form->EditorWindows().size(), 1);
    EXPECT_EQ(PatternOf(Editor(0))->FileName(), good);
    // No pattern is left open without a window.
    EXPECT_EQ(OpenPatterns().Count(), before + 1);
}

TEST_F(MainForm, DroppedPatternFileOfAnyCaseOpensAPictureDoesNothing) {
    const QString design = WriteDesign("x.tqp");
    QFile::rename(design, Path("x.TqP"));
    form->show();
    Drop(form.get(), {Path("x.TqP")});
    ASSERT_EQ(form->EditorWindows().size(), 1);
    EXPECT_EQ(PatternOf(Editor(0))->FileName(), Path("x.TqP"));
    TestSupport::WriteFile(Path("photo.png"), "not looked at");
    Drop(form.get(), {Path("photo.png")});
    EXPECT_EQ(form->EditorWindows().size(), 1);
    // Several files in one drop: each pattern file alone, the others passed over.
    const QString b = WriteDesign("b.tqp"), c = WriteDesign("c.tqp");
    Drop(form.get(), {b, Path("photo.png"), c});
    ASSERT_EQ(form->EditorWindows().size(), 3);
    EXPECT_EQ(form->ActivePattern()->FileName(), c);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainForm, ExitWithTwoChangedPatternsAsksTheLastFirst) {
    struct Case {
        std::vector<TModalResult> answers;
        int asked;
        int left;
        bool closes;
    } cases[] = {
        {{TModalResult::mrCancel}, 1, 2, false},                      // stops at once, both stay
        {{TModalResult::mrNo, TModalResult::mrCancel}, 2, 1, false},  // the first closes, the second stays
        {{TModalResult::mrYes, TModalResult::mrNo}, 2, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked * 10 + c.left);
        const QString a = WriteDesign("a.tqp"), b = WriteDesign("b.tqp");
        auto window = std::make_unique<TMainForm>();
        window->SetStartupFiles({a, b});
        window->show();
        ASSERT_EQ(window->EditorWindows().size(), 2);
        for (TEditorForm *editor : window->EditorWindows()) PatternOf(editor)->SetChanged(true);
        QMdiArea *area = window->MdiArea();
        area->setActiveSubWindow(window->EditorWindows().first());  // the first is in front now
        boxes.shown.clear();
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        // Whichever window is asked is in front when its question shows.
        std::vector<QString> frontWhenAsked;
        struct Watch : IMessageBoxes {
            TestSupport::RecordingMessageBoxes *inner;
            TMainForm *window;
            std::vector<QString> *front;
            TModalResult Show(TMsgDlgType t, const QString &text, TMsgDlgButtons b) override {
                front->push_back(window->ActivePattern() ? QFileInfo(window->ActivePattern()->FileName()).fileName()
                                                         : QString());
                return inner->Show(t, text, b);
            }
        } watch;
        watch.inner = &boxes;
        watch.window = window.get();
        watch.front = &frontWhenAsked;
        SetMessageBoxes(&watch);
        const bool closed = window->close();
        SetMessageBoxes(&boxes);
        EXPECT_EQ(closed, c.closes);
        ASSERT_EQ(static_cast<int>(boxes.shown.size()), c.asked);
        // The last window made is asked first, brought to the front before its question.
        EXPECT_TRUE(boxes.shown[0].text.contains("b.tqp"));
        EXPECT_EQ(frontWhenAsked[0], "b.tqp");
        if (c.asked > 1) {
            EXPECT_TRUE(boxes.shown[1].text.contains("a.tqp"));
            EXPECT_EQ(frontWhenAsked[1], "a.tqp");
        }
        EXPECT_EQ(boxes.shown[0].buttons, mbYes | mbNo | mbCancel);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->EditorWindows().size(), c.left);
        EXPECT_EQ(OpenPatterns().Count(), c.left);
        window.reset();
        while (OpenPatterns().Count() > 0) OpenPatterns().ClosePattern(OpenPatterns().Items().back());
    }
}

TEST_F(MainForm, CloseAllWithOneRefusalClosesTheOthers) {
    form->SetStartupFiles({WriteDesign("a.tqp"), WriteDesign("b.tqp"), WriteDesign("c.tqp")});
    form->show();
    for (TEditorForm *editor : form->EditorWindows()) PatternOf(editor)->SetChanged(true);
    boxes.answers = {TModalResult::mrNo, TModalResult::mrCancel, TModalResult::mrNo};
    form->Action(Cmd::CloseAllFiles)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_TRUE(boxes.shown[0].text.contains("c.tqp"));
    EXPECT_TRUE(boxes.shown[1].text.contains("b.tqp"));
    EXPECT_TRUE(boxes.shown[2].text.contains("a.tqp"));
    ASSERT_EQ(form->EditorWindows().size(), 1);
    EXPECT_EQ(QFileInfo(PatternOf(Editor(0))->FileName()).fileName(), "b.tqp");
}

TEST_F(MainForm, CloseFileClosesTheActiveWindowAndAYesSaves) {
    const QString a = WriteDesign("a.tqp");
    form->SetStartupFiles({a});
    form->show();
    TPattern *p = form->ActivePattern();
    p->SetWidth(45);
    form->UpdateActions();
    EXPECT_EQ(form->StatusText(2), "M");
    boxes.answers = {TModalResult::mrYes};
    form->Action(Cmd::CloseFile)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form->EditorWindows().isEmpty());
    form->UpdateActions();
    EXPECT_EQ(form->StatusText(2), "");
    EXPECT_TRUE(TestSupport::ReadFile(a).contains("Width=45"));
}

TEST_F(MainForm, WithoutWindowsThePatternCommandsAreDisabled) {
    form->show();
    form->UpdateActions();
    for (const TCommandId name :
         {Cmd::SaveFile, Cmd::SaveFileAs, Cmd::Print, Cmd::PagePreview, Cmd::CloseFile, Cmd::CloseAllFiles,
          Cmd::WindowCascade, Cmd::WindowTileHorizontal, Cmd::WindowTileVertical, Cmd::ZoomIn, Cmd::ZoomOut,
          Cmd::FirstData, Cmd::InsertData, Cmd::PatternOptions})
        EXPECT_FALSE(form->Action(name)->isEnabled()) << name;
    for (const TCommandId name : {Cmd::OpenFile, Cmd::CloseApp, Cmd::About, Cmd::DataModeSingle, Cmd::DataModeMultiple})
        EXPECT_TRUE(form->Action(name)->isEnabled()) << name;
    EXPECT_EQ(form->StatusText(2), "");
    EXPECT_FALSE(form->ZoomBox()->isEnabled());

    form->OpenPatternFiles({WriteDesign("a.tqp")});
    form->UpdateActions();
    for (const TCommandId name :
         {Cmd::SaveFile, Cmd::SaveFileAs, Cmd::CloseFile, Cmd::CloseAllFiles, Cmd::WindowCascade})
        EXPECT_TRUE(form->Action(name)->isEnabled()) << name;
    // Printing and its preview work on the active design.
    EXPECT_TRUE(form->Action(Cmd::Print)->isEnabled());
    EXPECT_TRUE(form->Action(Cmd::PagePreview)->isEnabled());
    EXPECT_TRUE(form->ZoomBox()->isEnabled());
}

TEST_F(MainForm, CommandsOfLaterWindowsAreEnabledOnceConnected) {
    form->show();
    form->OpenPatternFiles({WriteDesign("a.tqp")});
    form->UpdateActions();
    EXPECT_TRUE(form->Action(Cmd::MultiPrint)->isEnabled());
    form->SetCommand(Cmd::PagePreview, {});
    form->SetCommand(Cmd::MultiPrint, {});
    form->UpdateActions();
    EXPECT_FALSE(form->Action(Cmd::PagePreview)->isEnabled());
    EXPECT_FALSE(form->Action(Cmd::MultiPrint)->isEnabled());
    EXPECT_TRUE(form->Action(Cmd::MultiPrint)->isVisible());
    // A command whose window is taken away again is disabled, and still shown.
    EXPECT_TRUE(form->Action(Cmd::Import)->isEnabled());
    form->SetCommand(Cmd::Import, {});
    form->UpdateActions();
    EXPECT_FALSE(form->Action(Cmd::Import)->isEnabled());
    EXPECT_TRUE(form->Action(Cmd::Import)->isVisible());
    int runs = 0;
    form->SetCommand(Cmd::PagePreview, [&runs] { ++runs; });
    form->SetCommand(Cmd::Print, [&runs] { runs += 10; });
    form->SetCommand(Cmd::PatternOptions, [&runs] { runs += 100; });
    form->UpdateActions();
    EXPECT_TRUE(form->Action(Cmd::PagePreview)->isEnabled());
    EXPECT_TRUE(form->Action(Cmd::Print)->isEnabled());
    // Every design has its options (its name, how it places its texts), not only the user-defined size.
    EXPECT_TRUE(form->Action(Cmd::PatternOptions)->isEnabled());
    form->Action(Cmd::PagePreview)->trigger();
    form->Action(Cmd::Print)->trigger();
    EXPECT_EQ(runs, 11);
    // A failing command shows its error and the program goes on.
    form->SetCommand(Cmd::Options, [] { throw EError("no options today"); });
    form->UpdateActions();
    form->Action(Cmd::Options)->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "no options today");
}

TEST_F(MainForm, RefreshBeforeTheShowChangesNothing) {
    const QString a = WriteDesign("a.tqp");
    TPattern *p = OpenPatterns().NewPattern(TPatternRecord{a});
    TEditorForm *editor = form->CreateEditor(p);
    View()->SelectElement(p->Elements().front());
    form->RefreshMainWindow(true);
    form->RefreshMainWindow(false);
    EXPECT_FALSE(form->Shown());
    EXPECT_EQ(form->StatusText(1), "");
    EXPECT_EQ(form->ZoomBox()->count(), 0);
    EXPECT_FALSE(form->ZoomBox()->isEnabled());
    EXPECT_EQ(form->Action(Cmd::SaveFile)->text(), Cmd::SaveFile.Name());  // captions come with the show
    form->show();
    EXPECT_EQ(form->ZoomBox()->count(), ZoomEntries().size());
    EXPECT_EQ(form->ZoomBox()->currentText(), "Auto");
    EXPECT_EQ(form->StatusText(1), QString("X=%1 Y=%2")
                                       .arg(RoundHalfEven(p->Elements().front()->Left()))
                                       .arg(RoundHalfEven(p->Elements().front()->Top())));
    EXPECT_EQ(form->Action(Cmd::SaveFile)->text(), LangString("rsSaveFile"));
    EXPECT_EQ(form->Action(Cmd::NewFile)->text(), LangString("rsNewFile") + " ...");
    EXPECT_EQ(form->Action(Cmd::Print)->text(), LangString("rsPrint") + "...");
    EXPECT_EQ(form->Action(Cmd::Print)->statusTip(), LangString("rsPatternPrint"));
    EXPECT_EQ(Child<QMenu>(editor, "mEdit")->title(), LangString("rsEdit"));
}

TEST_F(MainForm, EditorMenusJoinTheMenuBarWhileAnEditorIsActive) {
    form->show();
    EXPECT_EQ(VisibleMenus(form->menuBar()), QStringList({"mFile", "mView", "mTools", "mWindow", "mHelp"}));
    form->OpenPatternFiles({WriteDesign("a.tqp")});
    EXPECT_EQ(VisibleMenus(form->menuBar()),
              QStringList({"mFile", "mEdit", "mData", "mView", "mTools", "mWindow", "mHelp"}));
    EXPECT_EQ(form->menuBar()->actions()[1]->text(), LangString("rsEdit"));
    form->OpenPatternFiles({WriteDesign("b.tqp")});
    // One editor's menus at a time.
    EXPECT_EQ(VisibleMenus(form->menuBar()).count("mEdit"), 1);
    form->UpdateActions();
    form->Action(Cmd::CloseAllFiles)->trigger();
    EXPECT_TRUE(form->EditorWindows().isEmpty());
    EXPECT_EQ(VisibleMenus(form->menuBar()), QStringList({"mFile", "mView", "mTools", "mWindow", "mHelp"}));
}

TEST_F(MainForm, ShortcutsOfTheCommandTable) {
    struct Case {
        TCommandId action;
        const char *keys;
    } cases[] = {{Cmd::NewFile, "Ctrl+N"},
                 {Cmd::OpenFile, "Ctrl+O"},
                 {Cmd::SaveFile, "Ctrl+S"},
                 {Cmd::SaveFileAs, "Ctrl+Shift+S"},
                 {Cmd::Print, "Ctrl+P"},
                 {Cmd::PagePreview, "Ctrl+Shift+P"},
                 {Cmd::CenterInsertText, "Ctrl+T"},
                 {Cmd::CenterInsertGraph, "Ctrl+G"},
                 {Cmd::EditDelete, "Ctrl+Del"},
                 {Cmd::NextElement, "Ctrl+Down"},
                 {Cmd::PriorElement, "Ctrl+Up"},
                 {Cmd::ElementProperties, "Ctrl+Return"},
                 {Cmd::CloseFile, ""},
                 {Cmd::MultiPrint, ""}};
    for (const Case &c : cases) EXPECT_EQ(form->Action(c.action)->shortcut(), QKeySequence(c.keys)) << c.action;
}

// Each constant of ui/main/CommandIds.h names one command of the window and each command has its
// constant: a constant without its row in the command table throws only where it is first used, and
// two rows of one name leave one of the two actions out of every menu.
TEST_F(MainForm, EveryCommandConstantNamesOneCommandOfTheWindow) {
    const QString header = QString::fromUtf8(TestSupport::ReadFile(TestSupport::SourceDir() + "/ui/main/CommandIds.h"));
    QStringList constants;
    QRegularExpressionMatchIterator it = QRegularExpression(R"re(TCommandId \w+\{"(\w+)"\})re").globalMatch(header);
    while (it.hasNext()) constants << it.next().captured(1);
    QStringList actions;
    for (const QAction *a : form->actions()) actions << a->objectName();
    constants.sort();
    actions.sort();
    EXPECT_EQ(constants.join(' ').toStdString(), actions.join(' ').toStdString());
}

TEST_F(MainForm, DataModesInTheEditorAndTheCommands) {
    form->show();
    form->OpenPatternFiles({WriteDesign("a.tqp")});
    TEditorForm *editor = Editor(0);
    TPattern *p = form->ActivePattern();
    EXPECT_EQ(editor->StatusText(1), LangString("rsDataModeSingle"));
    EXPECT_EQ(editor->StatusText(0), "1/1");
    form->UpdateActions();
    for (const TCommandId name :
         {Cmd::FirstData, Cmd::PriorData, Cmd::NextData, Cmd::LastData, Cmd::InsertData, Cmd::DeleteData})
        EXPECT_FALSE(form->Action(name)->isEnabled()) << name;
    EXPECT_TRUE(form->Action(Cmd::DataModeSingle)->isChecked());

    form->Action(Cmd::DataModeMultiple)->trigger();
    EXPECT_EQ(p->DataMode(), dmMultiple);
    EXPECT_EQ(editor->StatusText(1), LangString("rsDataModeMultiple"));
    form->UpdateActions();
    EXPECT_TRUE(form->Action(Cmd::DataModeMultiple)->isChecked());
    for (const TCommandId name :
         {Cmd::FirstData, Cmd::PriorData, Cmd::NextData, Cmd::LastData, Cmd::InsertData, Cmd::DeleteData})
        EXPECT_TRUE(form->Action(name)->isEnabled()) << name;
    form->Action(Cmd::InsertData)->trigger();
    form->Action(Cmd::InsertData)->trigger();
    EXPECT_EQ(editor->StatusText(0), "3/3");
    form->Action(Cmd::FirstData)->trigger();
    EXPECT_EQ(editor->StatusText(0), "1/3");
    form->Action(Cmd::NextData)->trigger();
    EXPECT_EQ(editor->StatusText(0), "2/3");
    // The navigation toolbar of the editor carries the same commands.
    EXPECT_EQ(Child<QToolBar>(editor, "tbxNavigateTools")->actions().size(), 6);
    EXPECT_EQ(Child<QToolBar>(editor, "tbxNavigateTools")->actions()[0], form->Action(Cmd::FirstData));
}

TEST_F(MainForm, ZoomBoxAndCommands) {
    form->show();
    form->OpenPatternFiles({WriteDesign("a4.tqp", 210, 297)});
    TEditorForm *editor = Editor(0);
    TPattern *p = form->ActivePattern();
    QComboBox *box = form->ZoomBox();
    EXPECT_EQ(box->currentText(), "Auto");
    const int fit = View()->Zoom();
    ASSERT_GT(fit, 10);
    ASSERT_LT(fit, 100);

    // Zoom in from "Auto": the smallest listed zoom that makes the pattern wider than now.
    form->UpdateActions();
    EXPECT_TRUE(form->Action(Cmd::ZoomOut)->isEnabled());
    form->Action(Cmd::ZoomIn)->trigger();
    const int expectedIn = ZoomEntries()
                               .at(ZoomInEntry(ZoomEntries().size() - 1, true, fit, 210,
                                               PanelSize(210, 297, fit).width()))
                               .chopped(1)
                               .toInt();
    EXPECT_EQ(View()->Zoom(), expectedIn);
    EXPECT_GT(View()->Zoom(), fit);
    EXPECT_FALSE(View()->FitToWindow());
    EXPECT_EQ(box->currentText(), QString::number(View()->Zoom()) + "%");

    box->setCurrentText("100%");
    form->ApplyZoomBox();
    EXPECT_EQ(Child<QWidget>(editor, "PatternPanel")->width(), 1050);
    box->setCurrentText("50%");
    form->ApplyZoomBox();
    EXPECT_EQ(Child<QWidget>(editor, "PatternPanel")->width(), 525);
    form->Action(Cmd::ZoomOut)->trigger();
    EXPECT_EQ(box->currentText(), "25%");
    EXPECT_EQ(View()->Zoom(), 25);

    // Typed texts lose their last character.
    box->setEditText("150");
    form->ApplyZoomBox();
    EXPECT_EQ(View()->Zoom(), 15);
    form->RefreshMainWindow(true);
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(box->currentText(), "15%");
    form->UpdateActions();
    EXPECT_TRUE(form->Action(Cmd::ZoomIn)->isEnabled());
    form->Action(Cmd::ZoomIn)->trigger();
    EXPECT_EQ(View()->Zoom(), 25);  // the nearest listed zoom above a typed one

    // A text that is no zoom is refused with a message; the zoom stays.
    box->setEditText("abc%");
    emit box->lineEdit()->returnPressed();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(View()->Zoom(), 25);
    EXPECT_EQ(box->currentText(), "25%");

    box->setCurrentText("400%");
    form->ApplyZoomBox();
    form->UpdateActions();
    EXPECT_FALSE(form->Action(Cmd::ZoomIn)->isEnabled());
    box->setCurrentText("10%");
    form->ApplyZoomBox();
    form->UpdateActions();
    EXPECT_FALSE(form->Action(Cmd::ZoomOut)->isEnabled());
    box->setCurrentText("Auto");
    form->ApplyZoomBox();
    EXPECT_TRUE(View()->FitToWindow());
    EXPECT_EQ(View()->Zoom(), fit);
}

// The zoom box shows the active design's zoom, and nothing while there is no design.
TEST_F(MainForm, TheZoomBoxIsEmptyWithoutADesign) {
    form->show();
    EXPECT_EQ(form->ZoomBox()->currentText(), "");
    form->OpenPatternFiles({WriteDesign("a.tqp")});
    EXPECT_EQ(form->ZoomBox()->currentText(), AutoZoomEntry());
    form->ZoomBox()->setEditText("37%");
    form->ApplyZoomBox();
    form->CloseAllFiles();
    EXPECT_EQ(form->ZoomBox()->currentText(), "");
}

TEST_F(MainForm, ZoomKeepsTheViewCentreInTheRealWindow) {
    form->show();
    form->OpenPatternFiles({WriteDesign("a4.tqp", 210, 297)});
    TEditorForm *editor = Editor(0);
    TPattern *p = form->ActivePattern();
    const QPointF centre = View()->GetViewCentre();
    EXPECT_NEAR(centre.x(), 105, 1);
    EXPECT_NEAR(centre.y(), 148.5, 1);
    form->ZoomBox()->setCurrentText("200%");
    form->ApplyZoomBox();
    EXPECT_EQ(Child<QWidget>(editor, "PatternPanel")->size(), QSize(2100, 2970));
    EXPECT_NEAR(View()->GetViewCentre().x(), centre.x(), 0.2);
    EXPECT_NEAR(View()->GetViewCentre().y(), centre.y(), 0.2);
    // The horizontal ruler is scrolled with the view: its first label is the first step not hidden.
    const QPoint scroll = Child<TScrollBox>(editor, "sbEditor")->ScrollPositions();
    ASSERT_GT(scroll.x(), 0);
    const TRulerScale &scale = Child<TRuler>(editor, "HorRuler")->Scale();
    EXPECT_EQ(scale.firstLabel % scale.stepMm, 0);
    EXPECT_GE(scale.firstLabel * 10, scroll.x() - 5);
}

TEST_F(MainForm, AboutShowsTheVersion) {
    TAboutForm about(form.get());
    EXPECT_EQ(about.windowTitle(), LangString("rsAbout"));
    EXPECT_EQ(about.TitleLabel()->text(),
              "Paper Tessara " + LangString("rsVersion").toLower() + " " + TAboutForm::FileVersion());
    EXPECT_TRUE(TAboutForm::FileVersion().contains(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$")));
}

// Without a window manager nothing hides a popup whose owner went: the file-name completion of the
// open dialog, kept for the next File > Open, must not stay over the design and take the next click.
TEST_F(MainForm, FileOpenLeavesNoPopupOfItsDialogOnScreen) {
    form->show();
    const QString file = WriteDesign("design.tqp");
    bool popupShown = false;
    AnswerWindow<QFileDialog>([&](QFileDialog *dialog) {
        // Every path ends by closing the dialog: a failure here must fail the test, not leave a
        // modal dialog waiting until the test runner's timeout.
        auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        if (edit && edit->completer()) {
            // The completion lists the folder's entries once the dialog's model has read it.
            for (int i = 0; i < 200 && edit->completer()->completionCount() == 0; ++i) {
                edit->completer()->setCompletionPrefix(QFileInfo(file).absolutePath() + "/des");
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            edit->completer()->complete();
            popupShown = edit->completer()->popup()->isVisible();
        } else {
            ADD_FAILURE() << "the file dialog has no file name box with completion";
        }
        // The file is typed: selectFile() leaves a focused name box alone, and whether the dialog's
        // model has read the folder by then (and selects the file for it) depends on timing.
        if (edit) edit->setText(file);
        QMetaObject::invokeMethod(dialog, "accept");
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the file dialog did not accept " << file.toStdString();
            dialog->reject();
        }
    });
    form->Action(Cmd::OpenFile)->trigger();
    EXPECT_TRUE(popupShown) << "the test did not open the completion";
    EXPECT_EQ(form->EditorWindows().size(), 1);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowType() == Qt::Popup) << w->metaObject()->className();
}

// File > Open starts in the designs folder, then where the user last went for a design, which a new
// design's save dialog starts in as well.
TEST_F(MainForm, FileOpenStartsWhereTheUserLastWentForADesign) {
    form->show();
    ASSERT_TRUE(QDir(tempDir.path()).mkpath("cards"));
    const QString file = WriteDesign("cards/card.tqp");
    RememberDesignFolder(QString());  // as on a first start
    QStringList started;
    const auto open = [&](const QString &choose) {
        AnswerWindow<QFileDialog>([&, choose](QFileDialog *dialog) {
            started << dialog->directory().absolutePath();
            if (choose.isEmpty()) return dialog->reject();
            dialog->selectFile(choose);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        form->Action(Cmd::OpenFile)->trigger();
    };
    open(file);
    open(QString());
    EXPECT_EQ(started, QStringList({QDir(tempDir.path()).absolutePath(), QDir(Path("cards")).absolutePath()}));
    EXPECT_EQ(form->EditorWindows().size(), 1);
    EXPECT_EQ(DesignSaveFolder(Path("NoName1.tqp"), false), Path("cards"));
}

// Neither the first start nor a new design leaves part of a window outside what the user sees.
TEST_F(MainForm, NewEditorWindowsFitInsideTheFrame) {
    form->resize(700, 450);
    form->show();
    for (int i = 0; i < 6; ++i) form->OpenPatternFiles({WriteDesign(QString("design%1.tqp").arg(i))});
    auto *area = form->findChild<QMdiArea *>();
    ASSERT_TRUE(area);
    for (QMdiSubWindow *w : area->subWindowList())
        EXPECT_TRUE(area->viewport()->rect().contains(w->geometry())) << w->windowTitle().toStdString();
}

// A main window too small for a design window scrolls it: its title bar with the close button and
// its record bar can always be brought into view. The status bar's position readout holds the
// farthest position on an A4 sheet.
TEST_F(MainForm, ASmallMainWindowScrollsToEveryCornerOfADesignWindow) {
    form->resize(400, 240);
    form->show();
    form->OpenPatternFiles({WriteDesign("a.tqp")});
    auto *area = form->findChild<QMdiArea *>();
    QMdiSubWindow *window = Editor(0);
    QCoreApplication::processEvents();
    ASSERT_FALSE(area->viewport()->rect().contains(window->geometry())) << "the frame is large enough";
    QScrollBar *across = area->horizontalScrollBar(), *down = area->verticalScrollBar();
    for (const bool right : {false, true}) {
        for (const bool bottom : {false, true}) {
            across->setValue(right ? across->maximum() : across->minimum());
            down->setValue(bottom ? down->maximum() : down->minimum());
            QCoreApplication::processEvents();
            const QRect r = window->geometry();
            const QPoint corner(right ? r.right() : r.left(), bottom ? r.bottom() : r.top());
            EXPECT_TRUE(area->viewport()->rect().contains(corner)) << right << bottom;
        }
    }

    auto *position = Child<QLabel>(form.get(), "StatusPosition");
    QLabel widest;
    widest.setFrameShape(position->frameShape());
    widest.setFont(position->font());
    widest.setText("X=210.5 Y=297.0");
    EXPECT_GE(position->width(), widest.sizeHint().width());
}

// Unsaved changes show as "*" after the design window's title, in its title bar and the Window menu.
TEST_F(MainForm, TheWindowMenuMarksAChangedDesign) {
    form->show();
    form->OpenPatternFiles({WriteDesign("a.tqp"), WriteDesign("b.tqp")});
    PatternOf(Editor(0))->SetChanged(true);
    form->UpdateActions();
    QMenu *windows = Child<QMenu>(form.get(), "mWindow");
    emit windows->aboutToShow();
    QStringList entries;
    for (const QAction *a : windows->actions())
        if (a->isCheckable()) entries << a->text();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].endsWith("a.tqp ]*")) << entries[0].toStdString();
    EXPECT_TRUE(entries[1].endsWith("b.tqp ]")) << entries[1].toStdString();
    EXPECT_TRUE(Editor(0)->isWindowModified());
    EXPECT_FALSE(Editor(1)->isWindowModified());
}

// A disabled command must look disabled: every toolbar button with a picture draws differently when
// its command is off, whatever colours the picture has (white pages, grey printers included).
TEST_F(MainForm, DisabledToolbarButtonsLookDisabled) {
    form->show();
    int compared = 0;
    for (auto *bar : form->findChildren<QToolBar *>()) {
        for (auto *button : bar->findChildren<QToolButton *>()) {
            QAction *action = button->defaultAction();
            if (!action || action->icon().isNull() || !button->isVisible()) continue;
            const bool was = action->isEnabled();
            action->setEnabled(true);
            const QImage on = button->grab().toImage();
            action->setEnabled(false);
            const QImage off = button->grab().toImage();
            action->setEnabled(was);
            EXPECT_NE(on, off) << action->objectName().toStdString();
            ++compared;
        }
    }
    EXPECT_GT(compared, 10);
}

// The product family buttons fit a main window 1280 pixels wide in every language, each caption
// whole.
TEST_F(MainForm, TheProductButtonsFitAWideWindowInEveryLanguage) {
    const int32_t before = CurrentLanguageId();
    for (const int32_t language : OfferedLanguageIds()) {
        form.reset();
        LoadLanguage(language);
        form = std::make_unique<TMainForm>();
        form->resize(1280, 800);
        form->show();
        auto *bar = Child<QToolBar>(form.get(), "TBXToolbar");
        bar->layout()->activate();
        bool labelSheets = false;
        for (auto *button : bar->findChildren<QToolButton *>()) {
            const QAction *action = button->defaultAction();
            if (!action || action->objectName().isEmpty()) continue;  // the toolbar's own extension button
            const std::string what = std::to_string(language) + " " + action->objectName().toStdString();
            labelSheets = labelSheets || action == form->Action(Cmd::NewLabelSheets);
            EXPECT_TRUE(button->isVisible()) << what;
            EXPECT_LE(button->mapTo(form.get(), QPoint(button->width(), 0)).x(), 1280) << what;
            EXPECT_GE(button->width(), button->sizeHint().width()) << what;
        }
        EXPECT_TRUE(labelSheets) << language;
    }
    form.reset();
    LoadLanguage(before);
    form = std::make_unique<TMainForm>();
}
