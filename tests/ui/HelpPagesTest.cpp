// The program's own help: the links of the windows open shipped pages, and the pages link only to
// pages that are shipped.

#include "UiFixture.h"
#include "ui/common/HelpPages.h"
#include "ui/design/TemplatesForm.h"
#include "ui/main/AboutForm.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>

namespace {

class HelpLinks : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        HelpPages::SetOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override {
        HelpPages::SetOpener(nullptr);
        UiFixture::TearDown();
    }
    // The addresses a page's text points to.
    static QStringList Targets(const QString &html) {
        static const QRegularExpression link(R"re((?:href|src)\s*=\s*"([^"]*)")re");
        QStringList targets;
        for (auto it = link.globalMatch(html); it.hasNext();) targets << it.next().captured(1);
        return targets;
    }
    // Follows a link label as a click on its link does.
    static void Follow(QLabel *label) {
        ASSERT_TRUE(label);
        const QStringList targets = Targets(label->text());
        ASSERT_EQ(targets.size(), 1) << label->text().toStdString();
        emit label->linkActivated(targets.front());
    }
    QList<QUrl> opened;
};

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

TEST_F(HelpLinks, AMissingPageIsReportedAndNotOpened) {
    EXPECT_FALSE(HelpPages::Open("no-such-page.html"));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("no-such-page.html"));
}

TEST_F(HelpLinks, EveryLinkOfTheShippedPagesLeadsToAShippedFile) {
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
