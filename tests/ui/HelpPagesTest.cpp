// The program's own help: the links of the windows, the Help menu and F1 open shipped pages in the
// program's help window, and the pages link only to pages that are shipped.

#include "Child.h"
#include "UiFixture.h"
#include "ui/common/HelpPages.h"
#include "ui/design/NewFileForm.h"
#include "ui/design/TemplatesForm.h"
#include "ui/main/AboutForm.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

namespace {

// Fixture that swaps the help opener for one that records each URL and the widget it came from and
// returns true. Tests therefore check which page would open without showing any window.
class HelpLinks : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        HelpPages::SetOpener([this](const QUrl &url, QWidget *from) {
            opened << url;
            openedFrom << from;
            return true;
        });
    }
    void TearDown() override {
        // Clearing the opener in TearDown keeps the recording lambda, which captures this, from
        // outliving the fixture.
        HelpPages::SetOpener(nullptr);
        UiFixture::TearDown();
    }
    // The addresses a page's text points to.
    static QStringList Targets(const QString &html) {
        // Matches double-quoted href or src values, with spaces allowed around "=": href =
        // "a.html#top" gives "a.html#top". Single-quoted or unquoted values are not found.
        static const QRegularExpression link(R"re((?:href|src)\s*=\s*"([^"]*)")re");
        QStringList targets;
        for (auto it = link.globalMatch(html); it.hasNext();) targets << it.next().captured(1);
        return targets;
    }
    // Follows a link label as a click on its link does.
    static void Follow(QLabel *label) {
        // The label must hold exactly one link. Emitting linkActivated with it runs the label's
        // handler as a click on that link would.
        ASSERT_TRUE(label);
        const QStringList targets = Targets(label->text());
        ASSERT_EQ(targets.size(), 1) << label->text().toStdString();
        emit label->linkActivated(targets.front());
    }
    QList<QUrl> opened;
    QList<QWidget *> openedFrom;
};

// Each label's link is the local file under the application's Help folder, that file exists, and
// the label shows its translated caption HTML-escaped, as it sits in the rich text.
TEST_F(HelpLinks, TheWindowsLinksOpenShippedPages) {
    TTemplatesForm templates(SizeType("ptBusinessCards"), nullptr, form.get());
    TAboutForm about(form.get());
    struct Case {
        QWidget *window;
        const char *label, *captionKey, *page;
    } cases[] = {
        {&templates, "lnTQpl", "rsTemplatesHelp", "templates.html"},
        {&templates, "lnTQcz", "rsHelpIndex", "index.html"},
        {&about, "HelpIndexLink", "rsHelpIndex", "index.html"},
        {&about, "NewPatternHelpLink", "rsNewPatternHelp", "new-pattern.html"},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so a size of 1 means this label alone opened exactly one page.
        opened.clear();
        auto *label = c.window->findChild<QLabel *>(c.label);
        Follow(label);
        ASSERT_EQ(opened.size(), 1) << c.label;
        EXPECT_EQ(opened.front(), QUrl::fromLocalFile(ApplicationFolder() + "Help/" + c.page)) << c.label;
        EXPECT_TRUE(QFileInfo(opened.front().toLocalFile()).isFile()) << c.label;
        EXPECT_TRUE(label->text().contains(LangString(c.captionKey).toHtmlEscaped())) << c.label;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// F1 opens the page of the window that holds the pressed widget: a key in the templates list still
// opens the templates page from the dialog, and About, which has no page of its own, gets
// index.html.
TEST_F(HelpLinks, F1OpensTheHelpOfTheWindowInFront) {
    form->show();
    TNewFileForm newFile(QString(), form.get());
    TTemplatesForm templates(SizeType("ptBusinessCards"), nullptr, form.get());
    TAboutForm about(form.get());
    newFile.show();
    templates.show();
    about.show();
    struct Case {
        const char *name;
        QWidget *target;  // where the key is pressed
        QWidget *window;
        const char *page;
    } cases[] = {
        {"the main window", form.get(), form.get(), "index.html"},
        {"the new-design dialog", &newFile, &newFile, "new-pattern.html"},
        {"the templates dialog's list", Child<QListWidget>(&templates, "lbTemplates"), &templates, "templates.html"},
        {"a window without a page of its own", &about, &about, "index.html"},
    };
    for (const Case &c : cases) {
        opened.clear();
        openedFrom.clear();
        QTest::keyClick(c.target, Qt::Key_F1);
        ASSERT_EQ(opened.size(), 1) << c.name;
        EXPECT_EQ(opened.front(), HelpPages::PageUrl(c.page)) << c.name;
        EXPECT_EQ(openedFrom.front(), c.window) << c.name;
    }
    // F1 with a modifier is left to the window.
    opened.clear();
    QTest::keyClick(&newFile, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HelpLinks, TheHelpMenuListsTheShippedPages) {
    form->show();
    auto *menu = Child<QMenu>(form.get(), "mHelp");
    QStringList captions;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator()) captions << action->text();
    EXPECT_EQ(captions, QStringList({LangString("rsHelpIndex"), LangString("rsNewPatternHelp"),
                                     LangString("rsTemplatesHelp"), LangString("rsBarcodeHelp"),
                                     LangString("rsDataSourceHelp"), LangString("rsAbout") + " ..."}));
    // Every entry of Pages triggers its action by name and must open an existing file.
    for (const HelpPages::TPage &page : HelpPages::Pages()) {
        opened.clear();
        Child<QAction>(form.get(), page.actionName)->trigger();
        ASSERT_EQ(opened.size(), 1) << page.file;
        EXPECT_EQ(opened.front(), HelpPages::PageUrl(page.file));
        EXPECT_TRUE(QFileInfo(opened.front().toLocalFile()).isFile()) << page.file;
    }
}

// Without a browser on the machine the help still shows: in the program's own window, which follows
// the pages' links and goes back and forth between them.
TEST_F(HelpLinks, PagesOpenInTheProgramsHelpWindow) {
    // With no opener set, Open shows the program's own help window instead of recording the URL.
    HelpPages::SetOpener(nullptr);
    form->show();
    ASSERT_TRUE(HelpPages::Open("templates.html", form.get()));
    QWidget *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpForm" && w->isVisible()) window = w;
    ASSERT_TRUE(window);
    auto *browser = Child<QTextBrowser>(window, "tbHelp");
    EXPECT_EQ(browser->source(), HelpPages::PageUrl("templates.html"));
    EXPECT_EQ(window->windowTitle(), "How to use templates");
    EXPECT_TRUE(browser->toPlainText().contains("Starting from a template"));
    // The first page shown has no history, so Back starts disabled.
    EXPECT_FALSE(Child<QPushButton>(window, "bBack")->isEnabled());

    // The same window shows the next page, and Back returns.
    ASSERT_TRUE(HelpPages::Open("new-pattern.html", form.get()));
    EXPECT_EQ(browser->source(), HelpPages::PageUrl("new-pattern.html"));
    ASSERT_TRUE(Child<QPushButton>(window, "bBack")->isEnabled());
    Child<QPushButton>(window, "bBack")->click();
    EXPECT_EQ(browser->source(), HelpPages::PageUrl("templates.html"));
    Child<QPushButton>(window, "bContents")->click();
    EXPECT_EQ(browser->source(), HelpPages::PageUrl("index.html"));
    EXPECT_EQ(window->windowTitle(), "Paper Tessara help");
    EXPECT_EQ(Child<QPushButton>(window, "bForward")->text(), LangString("rsHelpForward"));
    Child<QPushButton>(window, "bClose")->click();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HelpLinks, AMissingPageIsReportedAndNotOpened) {
    // An unknown page returns false, never reaches the opener, and shows one box naming the file.
    EXPECT_FALSE(HelpPages::Open("no-such-page.html"));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("no-such-page.html"));
}

TEST_F(HelpLinks, EveryLinkOfTheShippedPagesLeadsToAShippedFile) {
    // Reads the pages from the source tree's data/Help folder rather than the installed copy.
    const QDir help(TestSupport::SourceDir() + "/data/Help");
    const QStringList pages = help.entryList({"*.html"}, QDir::Files);
    ASSERT_TRUE(pages.contains("index.html"));
    for (const QString &page : pages) {
        const QString html = QString::fromUtf8(TestSupport::ReadFile(help.filePath(page)));
        EXPECT_TRUE(html.contains("<title>")) << page.toStdString();
        for (const QString &target : Targets(html)) {
            // Only the help's own files: the help works without a network.
            EXPECT_FALSE(target.contains(':')) << page.toStdString() << " -> " << target.toStdString();
            // An anchor of the page itself needs no file.
            const QString file = target.section('#', 0, 0);
            EXPECT_TRUE(file.isEmpty() || QFileInfo(help.filePath(file)).isFile())
                << page.toStdString() << " -> " << target.toStdString();
        }
    }
}

}  // namespace
