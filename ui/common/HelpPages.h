#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

class QLabel;
class QWidget;

// The program's own help: HTML pages shipped in the application folder's Help folder, shown in a
// help window of the program (no browser needed), so that every link of the windows, each page of
// the Help menu and F1 lead to a page that is there.
namespace HelpPages {

// The shipped pages the windows link to.
inline const char *const kIndex = "index.html";
inline const char *const kNewPattern = "new-pattern.html";
inline const char *const kTemplates = "templates.html";
inline const char *const kBarcode = "barcode.html";
inline const char *const kDataSource = "data-source.html";

// A shipped page, the language key of its title and the name of its Help menu entry.
struct TPage {
    const char *file;
    const char *captionKey;
    const char *actionName;
};
// The pages the Help menu lists, in its order.
const std::vector<TPage> &Pages();

// The local file address of a shipped page.
QUrl PageUrl(const QString &page);
// Opens a page in the help window, in front of `from` (the window the user asked from; the active
// one when null). A page that is missing is reported in a box instead; false then.
bool Open(const QString &page, QWidget *from = nullptr);
// Who opens an address: the help window unless a test puts its own; none restores it.
void SetOpener(std::function<bool(const QUrl &, QWidget *)> opener);

// The page F1 opens in a window and the windows it owns; the index where none is set.
void SetPageOf(QWidget *window, const char *page);
QString PageOf(const QWidget *widget);
// Makes F1 open the page of the window it is pressed in (once for the application).
void InstallHelpKey();

// A label showing a link with the language's caption for it, which opens the page when clicked.
QLabel *Link(QWidget *parent, const char *objectName, const char *captionKey, const char *page);

}  // namespace HelpPages
