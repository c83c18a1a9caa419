/*
 * Resolves help page names to files in the application folder's Help folder and opens them, by
 * default in one shared help window made on first use. A window is tied to its page through a
 * dynamic property, and PageOf finds that property by walking up a widget's parents. An
 * application-wide event filter turns an unmodified F1 into Open of that page. Link builds labels
 * whose anchors name a page and send their clicks through the same Open. An opener set with
 * SetOpener receives the address of every page that exists, in place of the help window.
 */
#include "ui/common/HelpPages.h"

#include "platform/MessageBoxes.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "ui/common/HelpForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace {
const char *const kPageProperty = "tessaraHelpPage";

// This is a function-local static, so it exists before its first use from anywhere. While it is
// empty, pages go to the help window.
std::function<bool(const QUrl &, QWidget *)> &Opener() {
    static std::function<bool(const QUrl &, QWidget *)> opener;
    return opener;
}

bool ShowInHelpWindow(const QUrl &url, QWidget *from) {
    // The QPointer reads null once the window has closed and deleted itself, so the next request
    // makes a fresh window.
    static QPointer<THelpForm> window;
    if (!window) window = new THelpForm;
    // A window asked from a modal dialog belongs to it: the dialog would block any other.
    QWidget *owner = from ? from->window() : nullptr;
    // A request coming from the help window itself keeps the window's current owner instead of
    // making it its own parent.
    if (owner == window) owner = window->parentWidget();
    if (window->parentWidget() != owner) {
        const bool shown = window->isVisible();
        // setParent hides a widget, so a window that was visible is shown again.
        window->setParent(owner, Qt::Window);
        if (shown) window->show();
    }
    window->Show(url);
    return true;
}

// F1 anywhere: the page of the window it is pressed in.
class THelpKey : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // F1 with any modifier, such as Shift+F1, passes through. Returning true consumes the key,
        // so the focused widget never receives it.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !widget) return false;
        HelpPages::Open(HelpPages::PageOf(widget), widget->window());
        return true;
    }
};
}  // namespace

const std::vector<HelpPages::TPage> &HelpPages::Pages() {
    static const std::vector<TPage> pages{
        {kIndex, "rsHelpIndex", "actHelpIndex"},
        {kNewPattern, "rsNewPatternHelp", "actHelpNewPattern"},
        {kTemplates, "rsTemplatesHelp", "actHelpTemplates"},
        {kBarcode, "rsBarcodeHelp", "actHelpBarcode"},
        {kDataSource, "rsDataSourceHelp", "actHelpDataSource"},
    };
    return pages;
}

QUrl HelpPages::PageUrl(const QString &page) {
    return QUrl::fromLocalFile(ApplicationFolder() + QStringLiteral("Help/") + page);
}

bool HelpPages::Open(const QString &page, QWidget *from) {
    const QUrl url = PageUrl(page);
    // This check comes before any opener is called, so an opener never receives the address of a
    // missing file.
    if (!QFileInfo::exists(url.toLocalFile())) {
        MessageDlg(LangString(QStringLiteral("rsFileNotExists")).arg(url.toLocalFile()), TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (!from) from = QApplication::activeWindow();
    return Opener() ? Opener()(url, from) : ShowInHelpWindow(url, from);
}

void HelpPages::SetOpener(std::function<bool(const QUrl &, QWidget *)> opener) { Opener() = std::move(opener); }

void HelpPages::SetPageOf(QWidget *window, const char *page) {
    window->setProperty(kPageProperty, QLatin1String(page));
}

QString HelpPages::PageOf(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (const QVariant page = w->property(kPageProperty); page.isValid()) return page.toString();
    return QLatin1String(kIndex);
}

void HelpPages::InstallHelpKey() {
    static QPointer<THelpKey> key;
    // The filter is installed once per application, and only when an application object exists.
    if (key || !qApp) return;
    key = new THelpKey(qApp);
    qApp->installEventFilter(key);
}

QLabel *HelpPages::Link(QWidget *parent, const char *objectName, const char *captionKey, const char *page) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::RichText);
    // The page name becomes the link target. Only the caption, which comes from the language file,
    // is HTML-escaped.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(QLatin1String(page), LangString(QLatin1String(captionKey)).toHtmlEscaped()));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [label](const QString &link) { Open(link, label->window()); });
    return label;
}
