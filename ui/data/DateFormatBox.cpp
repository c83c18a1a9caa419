#include "ui/data/DateFormatBox.h"

#include "settings/LanguageStrings.h"

#include <QLineEdit>

TDateFormatBox::TDateFormatBox(const QString &format, QWidget *parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("dbDateFormat"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The named forms show in the interface language; patterns are what a file holds.
    addItem(QString(), QString());
    addItem(LangString(QStringLiteral("rsDateShort")), QStringLiteral("short"));
    addItem(LangString(QStringLiteral("rsDateLong")), QStringLiteral("long"));
    for (const char *pattern : {"d MMMM yyyy", "dd.MM.yyyy", "MMMM yyyy", "yyyy-MM-dd"})
        addItem(QLatin1String(pattern), QLatin1String(pattern));
    const int known = findData(format);
    if (known >= 0)
        setCurrentIndex(known);
    else
        setEditText(format);
    connect(this, &QComboBox::currentTextChanged, this, [this] { emit FormatChanged(Format()); });
}

QString TDateFormatBox::Format() const {
    const QString shown = currentText();
    // A named form's caption stands for its name; anything typed is a pattern.
    const int item = findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return item >= 0 ? itemData(item).toString() : shown.trimmed();
}
