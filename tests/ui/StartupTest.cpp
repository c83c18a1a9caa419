// The start-up around the message loop, and the windows that keep their placement.

#include "UiFixture.h"
#include "ui/common/MDIChild.h"
#include "ui/common/ToolForms.h"
#include "ui/main/Startup.h"

#include <QTimer>

class Startup : public AppFolderFixture {};

TEST_F(Startup, AMissingLanguageFileEndsTheProgramOnceTheLoopRuns) {
    UseTempAppFolder();  // no System/Lang here
    TStartupOptions options;
    options.splashMilliseconds = 0;
    options.onScreenDialogs = false;
    // Should the loop not end by itself, this ends it and the result tells.
    QTimer::singleShot(5000, qApp, [] { QApplication::exit(99); });
    EXPECT_EQ(RunDesigner(options), 1);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Can not find file :"));
    EXPECT_EQ(MainForm(), nullptr);
}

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
class TSampleToolForm : public TToolForm {
public:
    TSampleToolForm() { resize(300, 200); }
};
}  // namespace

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
    free.SetPlacementRemembered(false);
    free.SetSizeKept(false);
    free.move(10, 20);
    free.show();
    EXPECT_EQ(free.pos(), QPoint(10, 20));
    EXPECT_NE(free.minimumSize(), free.maximumSize());
}
