/*
 * Adds captioned OK and Cancel buttons to a dialog's row and hands both back to the caller.
 */
#include "ui/common/DialogButtons.h"

#include "settings/LanguageStrings.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

std::pair<QPushButton *, QPushButton *> AddOkCancel(QDialog *dialog, QBoxLayout *row) {
    auto *ok = new QPushButton(LangString(QStringLiteral("rsOK")), dialog);
    ok->setObjectName(QStringLiteral("bOK"));
    // As the default button, OK is pressed by Enter within the dialog.
    ok->setDefault(true);
    auto *cancel = new QPushButton(LangString(QStringLiteral("rsCancel")), dialog);
    cancel->setObjectName(QStringLiteral("bCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel};
}
