/*
 * Builds the modal about box: a logo beside a bold title line and a rights notice, a sunken rule,
 * two links that open in the desktop's browser, and an OK button that accepts the dialog. The
 * title line joins the application title, the lower-cased language word for "version" and the
 * build's file version. The box opens at its default place each time, because it asks TModalForm
 * not to remember its placement.
 */
#include "ui/AboutForm.h"

#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#ifndef TESSARA_FILE_VERSION
// Used only when the build defines no file version of its own.
#define TESSARA_FILE_VERSION "0.0.0.0"
#endif

namespace {

const char *const kMakerSite = "https://papertessara.example.org";
const char *const kDistributorSite = "https://paper-products.example.com";

// The address is both the link target and the shown text (%1 twice). Because external links are
// not opened by the label itself, linkActivated is handled here. Mouse and keyboard can both
// activate the link.
QLabel *Link(QWidget *parent, const char *address) {
    auto *label = new QLabel(parent);
    label->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(address)));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The shell opens the address.
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    // The label is owned by `parent` through Qt's parent chain.
    return label;
}

}  // namespace

// QStringLiteral needs a literal, which the macro expands to when the code is compiled.
QString TAboutForm::FileVersion() { return QStringLiteral(TESSARA_FILE_VERSION); }

QString TAboutForm::TitleLine() {
    return ApplicationTitle() + QLatin1Char(' ') + LangString(QStringLiteral("rsVersion")).toLower() +
           QLatin1Char(' ') + FileVersion();
}

TAboutForm::TAboutForm(QWidget *parent) : TModalForm(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    SetPlacementRemembered(false);
    // Only the title and close hints are set, so the box has no minimize or maximize buttons; the
    // fixed-size hint takes away the resize border on Windows.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(LangString(QStringLiteral("rsAbout")));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Logo"));
    // The icon comes from the resource file and is rendered at 48 x 48.
    logo->setPixmap(QIcon(QStringLiteral(":/tessara.svg")).pixmap(48, 48));
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(logo);
    auto *texts = new QVBoxLayout;
    title_ = new QLabel(TitleLine(), this);
    title_->setObjectName(QStringLiteral("TitleLine"));
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    bold.setPointSize(10);
    title_->setFont(bold);
    title_->setAlignment(Qt::AlignCenter);
    texts->addWidget(title_);
    auto *rights = new QLabel(QStringLiteral("Copyright \u00A9 the Paper Tessara developers. All rights reserved."),
                              this);
    rights->setObjectName(QStringLiteral("Rights"));
    rights->setAlignment(Qt::AlignCenter);
    rights->setWordWrap(true);
    texts->addWidget(rights);
    // Stretch 1 gives all width beyond the logo to the column of texts, so the title and notice
    // centre in the remaining space.
    top->addLayout(texts, 1);
    layout->addLayout(top);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addWidget(Link(this, kMakerSite));
    layout->addWidget(Link(this, kDistributorSite));
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    // As default and auto-default, OK is pressed by Enter wherever the focus sits in the box.
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Esc closes the dialog as the same button does.
    resize(386, 154);
}
