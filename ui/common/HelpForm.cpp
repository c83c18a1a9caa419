/*
 * Builds the help window: a row of navigation buttons above a text browser that shows the shipped
 * pages and follows their links itself. The browser's history signals switch Back and Forward on
 * and off, and Contents reopens the index page. Each change of page sets the window title to that
 * page's own title. Show is the way in: it loads a page only when it differs from the one shown,
 * then brings the window forward.
 */
#include "ui/common/HelpForm.h"

#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"
#include "ui/common/HelpPages.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTextBrowser>

THelpForm::THelpForm() : TPlacedDialog(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("HelpForm"));
    // The window is freed when closed. HelpPages keeps it through a QPointer, which then reads
    // null, so the next request makes a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    bBack = button("bBack");
    bForward = button("bForward");
    bContents = button("bContents");
    buttons->addStretch(1);
    bClose = button("bClose");
    layout->addLayout(buttons);
    tbHelp = new QTextBrowser(this);
    tbHelp->setObjectName(QStringLiteral("tbHelp"));
    // Only the shipped pages, which link among themselves.
    tbHelp->setOpenExternalLinks(false);
    layout->addWidget(tbHelp, 1);
    ApplyCaptions(this, {
                            {"", "rsHelp"},
                            {"bBack", "rsHelpBack"},
                            {"bForward", "rsHelpForward"},
                            {"bContents", "rsHelpIndex"},
                            {"bClose", "rsClose"},
                        });
    // Both start disabled. Only the browser's backwardAvailable and forwardAvailable signals
    // switch them on, once there is history to walk.
    bBack->setEnabled(false);
    bForward->setEnabled(false);
    connect(tbHelp, &QTextBrowser::backwardAvailable, bBack, &QWidget::setEnabled);
    connect(tbHelp, &QTextBrowser::forwardAvailable, bForward, &QWidget::setEnabled);
    connect(bBack, &QPushButton::clicked, tbHelp, &QTextBrowser::backward);
    connect(bForward, &QPushButton::clicked, tbHelp, &QTextBrowser::forward);
    connect(bContents, &QPushButton::clicked, this, [this] { Show(HelpPages::PageUrl(HelpPages::kIndex)); });
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    // The title bar names the page shown.
    connect(tbHelp, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = tbHelp->documentTitle();
        // A page without a title of its own falls back to the generic help caption.
        setWindowTitle(title.isEmpty() ? LangString(QStringLiteral("rsHelp")) : title);
    });
    resize(720, 560);
}

void THelpForm::Show(const QUrl &page) {
    // An unchanged address is not set again, so the page already shown stays as it is.
    if (tbHelp->source() != page) tbHelp->setSource(page);
    // Showing, raising and activating together bring an existing window to the front and give it
    // focus, even when it was hidden or covered.
    show();
    raise();
    activateWindow();
}
