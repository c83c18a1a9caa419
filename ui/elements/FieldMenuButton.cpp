/*
 * A tool button whose click opens a menu of fields, rebuilt on every opening from the element the
 * window shows. It lists its pattern's data columns except the element's own name, the running
 * number, and a submenu of date forms labelled with today's date. Choosing an action hands the
 * field's text to the insert callback.
 */
#include "ui/elements/FieldMenuButton.h"

#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/TextFields.h"
#include "settings/LanguageStrings.h"

#include <QMenu>

TFieldMenuButton::TFieldMenuButton(QWidget *parent, const QString &objectName, const QString &menuName,
                                   std::function<const TElement *()> element,
                                   std::function<void(const QString &field)> insert)
    : QToolButton(parent), element_(std::move(element)), insert_(std::move(insert)) {
    setObjectName(objectName);
    setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(this);
    menu_->setObjectName(menuName);
    setMenu(menu_);
    connect(menu_, &QMenu::aboutToShow, this, &TFieldMenuButton::Fill);
}

void TFieldMenuButton::Fill() {
    // Clearing drops the previous opening's actions along with their connections.
    menu_->clear();
    const TElement *e = element_ ? element_() : nullptr;
    if (!e) return;
    TPattern *pattern = e->Pattern();
    for (const QString &column : pattern->FieldColumns()) {
        // A column named like the element itself is skipped.
        if (column == e->Name()) continue;
        QAction *action = menu_->addAction(column);
        action->setObjectName(QStringLiteral("actField_") + column);
        // The column is captured by value, since the loop variable ends with the iteration.
        connect(action, &QAction::triggered, this, [this, column] { insert_(TTextFields::ColumnField(column)); });
    }
    menu_->addSeparator();
    QAction *number = menu_->addAction(LangString(QStringLiteral("rsFieldNumber")));
    number->setObjectName(QStringLiteral("actFieldNumber"));
    connect(number, &QAction::triggered, this, [this] { insert_(TTextFields::NumberField()); });
    QMenu *dates = menu_->addMenu(LangString(QStringLiteral("rsFieldDate")));
    dates->setObjectName(QStringLiteral("mFieldDate"));
    // Each form with today's date written in it, in the language the fields print in.
    const TTextFields::TValues values = pattern->FieldValues();
    const struct {
        const char *name, *key, *format;
    } forms[] = {
        {"actFieldDateShort", "fsFieldDateShort", ""},
        {"actFieldDateLong", "fsFieldDateLong", "long"},
        {"actFieldDateWords", "fsFieldDateWords", "d MMMM yyyy"},
    };
    for (const auto &form : forms) {
        // Each form's format goes both into its label, through FormatFieldDate with the pattern's
        // date and locale, and into the field that is inserted.
        const QString format = QLatin1String(form.format);
        QAction *date = dates->addAction(
            LangString(QLatin1String(form.key)).arg(FormatFieldDate(values.date, format, values.locale)));
        date->setObjectName(QLatin1String(form.name));
        connect(date, &QAction::triggered, this, [this, format] { insert_(TTextFields::DateField(format)); });
    }
}
