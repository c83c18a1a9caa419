#pragma once

#include <QString>
#include <QToolButton>

#include <functional>

class QMenu;
class TElement;

// The "Insert field" button of the element windows and its menu: the columns of the design's data
// that fields may name (not the element's own), the running number, and the date of printing in its
// forms, each shown with today's date written in it. The menu is filled as it opens, as the data
// may have changed since the window opened. The menu's actions are named as the user finds them
// ("actField_Surname", "actFieldNumber", "actFieldDateShort", "actFieldDateLong",
// "actFieldDateWords" in the submenu "mFieldDate").
class TFieldMenuButton : public QToolButton {
    Q_OBJECT
public:
    // `element`: the element the window shows when the menu opens (none: an empty menu); `insert`
    // gets the chosen field as the text is to hold it ("{Surname}", "{#}", "{@date:long}").
    TFieldMenuButton(QWidget *parent, const QString &objectName, const QString &menuName,
                     std::function<const TElement *()> element, std::function<void(const QString &field)> insert);

    QMenu *Menu() const { return menu_; }

private:
    void Fill();

    QMenu *menu_;
    std::function<const TElement *()> element_;
    std::function<void(const QString &)> insert_;
};
