/*
 * Checks the list of open designs: the numbers given to unnamed new designs, the margins a new
 * user-sized design starts with, and what closing an editor does for each answer the user gives.
 * Each test builds its own TPatterns list. The fixture's boxes record every message box shown and
 * hand back the queued answers. A TPatternView ties a pattern to a NullEditor, so the list has an
 * editor to close and a caption to set. The closing test puts in its own file dialogs through
 * SetFileDialogs and sets nullptr again before its last case.
 */
#include "NullEditorWindow.h"
#include "PatternFixture.h"
#include "patterns/PatternView.h"

namespace {

class OpenPatternList : public PatternFixture {
protected:
    // The bare name for unnamed design n is the language's no-name text, then n, then ".tqp"; the
    // tests join it to the fixture's folder with Path before comparing.
    QString NoName(int n) const { return LangString("rsNoName") + QString::number(n) + ".tqp"; }
};

TEST_F(OpenPatternList, NoNameNumbersAreReservedReleasedAndSkipped) {
    TPatterns list;
    TPattern *first = list.NewPattern(TPatternRecord{});
    TPattern *second = list.NewPattern(TPatternRecord{});
    EXPECT_EQ(first->FileName(), Path(NoName(1)));
    EXPECT_EQ(second->FileName(), Path(NoName(2)));
    list.ClosePattern(first);
    // Closing the first design frees number 1, so the next new design takes 1 again rather than 3.
    EXPECT_EQ(list.NewPattern(TPatternRecord{})->FileName(), Path(NoName(1)));

    // An existing file under number 3 makes NewName pass over it and hand out 4.
    TestSupport::WriteFile(Path(NoName(3)), "");
    EXPECT_EQ(list.NewName(), NoName(4));
    // Releasing 4, and a name from another folder that was never reserved here, leaves only the
    // numbers of the two open designs, listed 2 then 1.
    list.ReleaseName(Path(NoName(4)));
    list.ReleaseName("/elsewhere/Other4.tqp");
    EXPECT_EQ(list.ReservedNumbers(), QStringList({"2", "1"}));
}

TEST_F(OpenPatternList, NewUserSizedPatternGetsMargins) {
    TPatterns list;
    TPatternRecord record;
    record.SizeType = SizeType("ptUser");
    record.Width = 120;
    record.Height = 80;
    record.Orientation = orLandscape;
    TPattern *p = list.NewPattern(record);
    EXPECT_DOUBLE_EQ(p->GetWidth(), 120);
    // A user size of 120 by 80 in landscape starts with a left margin of 5, and a new design
    // counts as unchanged.
    EXPECT_DOUBLE_EQ(p->UserLeft, 5.0);
    EXPECT_FALSE(p->Changed());
    EXPECT_EQ(list.FindByFileName(p->FileName()), p);
    EXPECT_EQ(p->Owner(), &list);
}

// An editor that is nothing but an identity for the list, and its caption.
struct NullEditor : NullEditorWindow {
    void SetCaption(const QString &c) override { caption = c; }
    QString caption;
};

TEST_F(OpenPatternList, ClosingAChangedPatternAsks) {
    struct Case {
        TModalResult answer;
        bool closes;
    } cases[] = {{TModalResult::mrCancel, false}, {TModalResult::mrNo, true}, {TModalResult::mrYes, true}};
    struct Dialogs : IFileDialogs {
        QString AskSaveFileName(const TSaveFileRequest &) override { return name; }
        QString name;
    } dialogs;
    SetFileDialogs(&dialogs);
    for (const Case &c : cases) {
        dialogs.name = Path("answer.tqp");
        TPatterns list;
        NullEditor editor;
        TPattern *p = list.NewPattern(TPatternRecord{});
        // Attaching the view sets the editor's caption, which has to contain the design's file
        // name.
        const TPatternView view(*p, &editor);
        EXPECT_TRUE(editor.caption.contains(QFileInfo(p->FileName()).fileName()));
        p->SetChanged(true);
        boxes.shown.clear();
        boxes.answers = {c.answer};
        // Cancel keeps the design in the list; No and Yes close it and remove it, so Count falls
        // to 0.
        EXPECT_EQ(list.OnEditorClose(p), c.closes);
        EXPECT_EQ(list.Count(), c.closes ? 0 : 1);
        // A closed pattern's view lets go of it.
        EXPECT_EQ(view.Pattern() == nullptr, c.closes);
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The question offers Yes, No and Cancel every time.
        EXPECT_EQ(boxes.shown[0].buttons, TMsgDlgButtons(mbYes | mbNo | mbCancel));
    }
    EXPECT_TRUE(QFile::exists(Path("answer.tqp")));  // Yes saved, asking for a name first

    // Yes, then cancelling the name: the window stays open.
    {
        // An empty name from the dialog stands for a cancelled Save As, so after Yes nothing is
        // saved and OnEditorClose returns false.
        dialogs.name.clear();
        TPatterns list;
        NullEditor editor;
        TPattern *p = list.NewPattern(TPatternRecord{});
        const TPatternView view(*p, &editor);
        p->SetChanged(true);
        boxes.answers = {TModalResult::mrYes};
        EXPECT_FALSE(list.OnEditorClose(p));
    }
    SetFileDialogs(nullptr);

    TPatterns list;
    NullEditor editor;
    TPattern *unchanged = list.NewPattern(TPatternRecord{});
    const TPatternView view(*unchanged, &editor);
    boxes.shown.clear();
    // An unchanged design closes at once, without asking anything.
    EXPECT_TRUE(list.OnEditorClose(unchanged));
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
