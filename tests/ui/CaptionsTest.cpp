// The captions tables of the windows: each kind of object shows its language text where the user
// sees it, with a suffix as given, and a table naming an object the window lacks is refused.

#include "PatternFixture.h"
#include "ui/common/Captions.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <stdexcept>

// Each test builds a bare window, names children on it and applies a captions table to it by those
// names.
class Captions : public PatternFixture {
protected:
    // An object of the window, named.
    template <class W> W *Add(const char *name) {
        // Parenting to `window` lets the captions table find the object by name and deletes it
        // with the fixture, so tests keep the raw pointer without freeing it.
        auto *object = new W(&window);
        object->setObjectName(QLatin1String(name));
        return object;
    }
    QWidget window;
};

TEST_F(Captions, EachKindShowsItsTextWhereTheUserSeesIt) {
    auto *label = Add<QLabel>("lLabel");
    auto *button = Add<QPushButton>("bButton");
    auto *check = Add<QCheckBox>("cbCheck");
    auto *group = Add<QGroupBox>("gbGroup");
    auto *menu = Add<QMenu>("mMenu");
    auto *action = Add<QAction>("actAction");
    auto *tool = Add<QToolButton>("tbTool");
    auto *tabs = Add<QTabWidget>("Tabs");
    // The two pages have no parent until `addTab` reparents them into the tab widget, which puts
    // them under `window` where their names can be found.
    auto *first = new QWidget, *second = new QWidget;
    first->setObjectName(QStringLiteral("tsFirst"));
    second->setObjectName(QStringLiteral("tsSecond"));
    tabs->addTab(first, QString());
    tabs->addTab(second, QString());
    // An empty name stands for the window itself, as its title shows. "actAction" is listed twice,
    // once for its text and once for its hint. A tool button given only a hint keeps an empty
    // text, and the unlisted first page keeps an empty tab text.
    ApplyCaptions(&window, {
                               {"", "rsOptions"},
                               {"lLabel", "rsName"},
                               {"bButton", "rsAdd", TCaption::Text, " ..."},
                               {"cbCheck", "rsMirror"},
                               {"gbGroup", "rsPositionAndSize"},
                               {"mMenu", "rsEdit"},
                               {"actAction", "rsPrint"},
                               {"actAction", "rsPrintPreview", TCaption::Hint},
                               {"tbTool", "rsZoomIn", TCaption::Hint},
                               {"tsSecond", "rsData"},
                           });
    // The array is filled after `ApplyCaptions` returns, so each `shown` holds what the widget
    // displays afterwards.
    struct Case {
        QString shown;
        QString expected;
    } cases[] = {
        {window.windowTitle(), LangString("rsOptions")},
        {label->text(), LangString("rsName")},
        {button->text(), LangString("rsAdd") + " ..."},
        {check->text(), LangString("rsMirror")},
        {group->title(), LangString("rsPositionAndSize")},
        {menu->title(), LangString("rsEdit")},
        {action->text(), LangString("rsPrint")},
        {action->toolTip(), LangString("rsPrintPreview")},
        {tool->toolTip(), LangString("rsZoomIn")},
        {tool->text(), ""},
        {tabs->tabText(0), ""},
        {tabs->tabText(1), LangString("rsData")},
    };
    for (const Case &c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST_F(Captions, ATableNamingWhatTheWindowLacksIsRefused) {
    Add<QLabel>("lLabel");
    Add<QWidget>("Plain");
    // Each table sits in its own lambda so that both are applied separately and each must throw on
    // its own.
    const std::function<void()> tables[] = {
        [this] {
            ApplyCaptions(&window, {{"lMissing", "rsName"}});
        },
        // A plain widget has no caption of its own, only a hint.
        [this] {
            ApplyCaptions(&window, {{"Plain", "rsName"}});
        },
    };
    for (const auto &apply : tables) EXPECT_THROW(apply(), std::logic_error);
    // The same plain widget is accepted once the entry asks for its hint, so it is the kind of
    // caption that gets refused, not the name.
    EXPECT_NO_THROW(ApplyCaptions(&window, {{"Plain", "rsName", TCaption::Hint}}));
}
