/*
 * Builds the fixed-size About dialog. It holds the logo and a bold title line, which joins the
 * application title, the language's word for version and a version fixed when the program is
 * built. Below them come the rights notice, a separating line, links to two help pages and a
 * default OK button that accepts.
 */
#include "ui/main/AboutForm.h"

#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "ui/common/HelpPages.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#ifndef TESSARA_FILE_VERSION
// Used when the build defines no TESSARA_FILE_VERSION.
#define TESSARA_FILE_VERSION "0.0.0.0"
#endif

QString TAboutForm::FileVersion() { return QStringLiteral(TESSARA_FILE_VERSION); }

QString TAboutForm::TitleLine() {
    // If rsVersion read "Version", the line would be the title, then "version", then the four
    // numbers.
    return ApplicationTitle() + QLatin1Char(' ') + LangString(QStringLiteral("rsVersion")).toLower() +
           QLatin1Char(' ') + FileVersion();
}

TAboutForm::TAboutForm(QWidget *parent) : TModalForm(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    // The dialog opens at its default place each time rather than where it last stood.
    SetPlacementRemembered(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(LangString(QStringLiteral("rsAbout")));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Logo"));
    // The logo is drawn from the bundled SVG at 48 by 48 pixels.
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
    top->addLayout(texts, 1);
    layout->addLayout(top);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    // The program's own help, shipped with it.
    layout->addWidget(HelpPages::Link(this, "HelpIndexLink", "rsHelpIndex", HelpPages::kIndex));
    layout->addWidget(HelpPages::Link(this, "NewPatternHelpLink", "rsNewPatternHelp", HelpPages::kNewPattern));
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    // Default and auto-default, so Enter presses OK.
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Esc closes the dialog as the same button does.
    resize(386, 154);
}
