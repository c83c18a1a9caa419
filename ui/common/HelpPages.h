#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QLabel;
class QWidget;

// The program's own help: HTML pages shipped in the application folder's Help folder and opened in
// the desktop's browser, so that every link of the windows leads to a page that is there.
namespace HelpPages {

// The shipped pages the windows link to.
inline const char *const kIndex = "index.html";
inline const char *const kNewPattern = "new-pattern.html";
inline const char *const kTemplates = "templates.html";

// The local file address of a shipped page.
QUrl PageUrl(const QString &page);
// Opens a page in the browser. A page that is missing is reported in a box instead; false then, or
// when the desktop did not open it.
bool Open(const QString &page);
// Who opens an address: the desktop's services unless a test puts its own; none restores them.
void SetOpener(std::function<bool(const QUrl &)> opener);

// A label showing a link with the language's caption for it, which opens the page when clicked.
QLabel *Link(QWidget *parent, const char *objectName, const char *captionKey, const char *page);

}  // namespace HelpPages
