#include "ui/common/HelpPages.h"

#include "platform/MessageBoxes.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>

namespace {
std::function<bool(const QUrl &)> &Opener() {
    static std::function<bool(const QUrl &)> opener;
    return opener;
}
}  // namespace

QUrl HelpPages::PageUrl(const QString &page) {
    return QUrl::fromLocalFile(ApplicationFolder() + QStringLiteral("Help/") + page);
}

bool HelpPages::Open(const QString &page) {
    const QUrl url = PageUrl(page);
    if (!QFileInfo::exists(url.toLocalFile())) {
        MessageDlg(LangString(QStringLiteral("rsFileNotExists")).arg(url.toLocalFile()), TMsgDlgType::mtError, mbOK);
        return false;
    }
    return Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
}

void HelpPages::SetOpener(std::function<bool(const QUrl &)> opener) { Opener() = std::move(opener); }

QLabel *HelpPages::Link(QWidget *parent, const char *objectName, const char *captionKey, const char *page) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(QLatin1String(page), LangString(QLatin1String(captionKey)).toHtmlEscaped()));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString &link) { Open(link); });
    return label;
}
