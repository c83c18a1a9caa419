// The start-up around the message loop, and the windows that keep their placement.

#include "UiFixture.h"
#include "ui/common/MDIChild.h"
#include "ui/common/ToolForms.h"
#include "ui/main/Startup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

// These tests run with the fixture's application folder, which UseTempAppFolder can swap for an
// empty temporary one.
class Startup : public AppFolderFixture {};

// Without a language file, the run returns 1 and the first message recorded starts with the
// missing-file text. No main form is left.
TEST_F(Startup, AMissingLanguageFileEndsTheProgramOnceTheLoopRuns) {
    UseTempAppFolder();  // no System/Lang here
    TStartupOptions options;
    // No splash wait and no on-screen dialogs, so the run does not block. The message is read from
    // boxes.shown instead.
    options.splashMilliseconds = 0;
    options.onScreenDialogs = false;
    // Should the loop not end by itself, this ends it and the result tells.
    QTimer::singleShot(5000, qApp, [] { QApplication::exit(99); });
    // If the timer has to stop the loop, the result is 99 and this comparison fails instead of the
    // test hanging.
    EXPECT_EQ(RunDesigner(options), 1);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Can not find file :"));
    EXPECT_EQ(MainForm(), nullptr);
}

// An unset or non-numeric value gives 4000 ms, while "0" is taken as it is. The variable is unset
// again at the end, so later tests see the default.
TEST_F(Startup, SplashWaitFromTheEnvironment) {
    qunsetenv("TESSARA_SPLASH_MS");
    EXPECT_EQ(SplashMillisecondsFromEnvironment(), 4000);
    qputenv("TESSARA_SPLASH_MS", "0");
    EXPECT_EQ(SplashMillisecondsFromEnvironment(), 0);
    qputenv("TESSARA_SPLASH_MS", "soon");
    EXPECT_EQ(SplashMillisecondsFromEnvironment(), 4000);
    qunsetenv("TESSARA_SPLASH_MS");
}

namespace {
// A tool form with a fixed starting size of 300 × 200.
class TSampleToolForm : public TToolForm {
public:
    TSampleToolForm() { resize(300, 200); }
};
}  // namespace

// The first form lives in its own scope, so it is destroyed before the second is built. The second
// must open at the first one's place and size.
TEST_F(Startup, ToolWindowsKeepTheirPlacement) {
    QRect left;
    {
        TSampleToolForm form;
        EXPECT_TRUE(form.windowFlags() & Qt::Tool);
        form.show();
        form.setGeometry(120, 140, 300, 200);
        left = form.geometry();
        form.hide();
    }
    TSampleToolForm again;
    again.show();
    // Where it was left, give or take what the window system adds for the frame.
    EXPECT_NEAR(again.geometry().x(), left.x(), 4);
    EXPECT_NEAR(again.geometry().y(), left.y(), 4);
    EXPECT_EQ(again.size(), left.size());
    // The size is kept as it was.
    EXPECT_EQ(again.minimumSize(), again.maximumSize());
    again.hide();

    // A window that switches the memory off starts where it is put.
    TSampleToolForm free;
    // With both placement memory and the fixed size switched off, the form keeps the position it
    // was moved to and stays resizable.
    free.SetPlacementRemembered(false);
    free.SetSizeKept(false);
    free.move(10, 20);
    free.show();
    EXPECT_EQ(free.pos(), QPoint(10, 20));
    EXPECT_NE(free.minimumSize(), free.maximumSize());
}

// Each kept rectangle is written with FormPlacement::Save under the form's section. A new form
// must then show wholly inside the primary screen's available area, at the same size.
TEST_F(Startup, AKeptPlacementOffTheScreensIsPutBackOnOne) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char *name;
        QRect kept;
    } cases[] = {
        {"above the screen", QRect(area.left() + 100, area.top() - 20, 300, 200)},
        {"left of the screen", QRect(area.left() - 250, area.top() + 50, 300, 200)},
        {"off every screen", QRect(area.right() + 500, area.bottom() + 500, 300, 200)},
        {"hanging off the bottom right", QRect(area.right() - 100, area.bottom() - 50, 300, 200)},
    };
    for (const Case &c : cases) {
        {
            TSampleToolForm form;
            form.setGeometry(c.kept);
            FormPlacement::Save(form, form.PlacementSection());
        }
        TSampleToolForm again;
        again.show();
        EXPECT_TRUE(area.contains(again.frameGeometry())) << c.name;
        EXPECT_EQ(again.size(), c.kept.size()) << c.name;
        again.hide();
    }
}

// OnScreen moves a frame whole onto the screen it overlaps most, and shrinks it to that screen
// only when it is larger. For "mostly on the second", the overlap with the left screen is 50 × 200
// = 10000 and with the right one 250 × 150 = 37500, so the frame goes right: x 950 → 1000, and y
// 450 → 400 to end at 600. "Off every screen" goes onto the left screen, with x pushed to 1000 −
// 300 = 700 and y to 0.
TEST(FormPlacement, AFrameIsMovedWholeOntoTheScreenItOverlapsMost) {
    const QRect left(0, 0, 1000, 700), right(1000, 0, 800, 600);
    struct Case {
        const char *name;
        QRect frame, expected;
    } cases[] = {
        {"on the screen", QRect(100, 100, 300, 200), QRect(100, 100, 300, 200)},
        {"on the second screen", QRect(1200, 50, 300, 200), QRect(1200, 50, 300, 200)},
        {"title bar above", QRect(100, -20, 300, 200), QRect(100, 0, 300, 200)},
        {"mostly on the second", QRect(950, 450, 300, 200), QRect(1000, 400, 300, 200)},
        {"off every screen", QRect(5000, -900, 300, 200), QRect(700, 0, 300, 200)},
        {"larger than its screen", QRect(1100, -10, 900, 700), QRect(1000, 0, 800, 600)},
    };
    for (const Case &c : cases) EXPECT_EQ(FormPlacement::OnScreen(c.frame, {left, right}), c.expected) << c.name;
    // With no screens, the frame is returned unchanged.
    EXPECT_EQ(FormPlacement::OnScreen(QRect(-50, -50, 10, 10), {}), QRect(-50, -50, 10, 10));
}
