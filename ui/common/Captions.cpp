/*
 * Fills window texts from the language table. Each caption's text is the language text for its key
 * plus a suffix. It goes to the window title when the object name is empty, to the tool tip for
 * Hint, and otherwise to the main text that suits the object's kind. A missing name, or a kind
 * with no such text, throws std::logic_error.
 */
#include "ui/common/Captions.h"

#include "settings/LanguageStrings.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

#include <stdexcept>

namespace {

// A page of a tab widget shows its caption on its tab. The page sits in the tab widget's stack, so
// the tab widget is two levels up; false for a widget that is no page.
bool SetTabText(QObject *object, const QString &text) {
    auto *page = qobject_cast<QWidget *>(object);
    QWidget *stack = page ? page->parentWidget() : nullptr;
    // The tab widget is two levels up because a page sits in the tab widget's internal stack.
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    // indexOf also rejects a widget that sits in the tab widget's stack without being one of its
    // pages.
    const int index = tabs ? tabs->indexOf(page) : -1;
    if (index >= 0) tabs->setTabText(index, text);
    return index >= 0;
}

// A label, button, group box, menu or action is tried first; only if none matches is the object
// treated as a tab page, and anything else throws.
void SetText(QObject *object, const QString &text) {
    if (auto *label = qobject_cast<QLabel *>(object))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(object))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(object))
        group->setTitle(text);
    else if (auto *menu = qobject_cast<QMenu *>(object))
        menu->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(object))
        action->setText(text);
    else if (!SetTabText(object, text))
        throw std::logic_error("no caption for the kind of " + object->objectName().toStdString());
}

}  // namespace

void ApplyCaptions(QWidget *root, std::initializer_list<TCaption> captions) {
    for (const TCaption &caption : captions) {
        // For example, the language text "Open" with the suffix " ..." gives "Open ...".
        const QString text = LangString(QLatin1String(caption.key)) + QLatin1String(caption.suffix);
        // An empty object name always sets the window title, whatever the part says.
        if (!*caption.object) {
            root->setWindowTitle(text);
            continue;
        }
        // The search is recursive. If several objects share the name, only one of them receives
        // the caption.
        QObject *object = root->findChild<QObject *>(QLatin1String(caption.object));
        if (!object) throw std::logic_error(std::string("no object named ") + caption.object + " for its caption");
        // The action check comes first because actions are not widgets.
        if (caption.part == TCaption::Hint) {
            if (auto *action = qobject_cast<QAction *>(object))
                action->setToolTip(text);
            else if (auto *widget = qobject_cast<QWidget *>(object))
                widget->setToolTip(text);
            else
                throw std::logic_error(std::string("no hint for the kind of ") + caption.object);
        } else {
            SetText(object, text);
        }
    }
}
