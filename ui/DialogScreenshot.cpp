/*
 * Drives the user interface by timers to capture one dialog as a picture file, then ends the
 * program. Given "new-pattern" or "templates", it triggers the new business card command a moment
 * after the main loop starts. It also schedules a nested timer that runs inside the modal dialog's
 * own loop. That timer finds the new-design dialog and selects the gold-corner card type. It then
 * either grabs that dialog, or presses OK and grabs the templates step that follows. The exit code
 * is 0 after a picture is saved and 1 when an expected window is not shown.
 */
#include "ui/DialogScreenshot.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "settings/AppPaths.h"
#include "ui/MainForm.h"
#include "ui/NewFileForm.h"
#include "ui/PatternOptionsFrame.h"
#include "ui/TemplatesForm.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The program's one visible window of a kind, or null.
template <class W> W *Shown() {
    // The first visible top-level window that casts to W wins; hidden ones of the same kind are
    // passed over.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<W *>(w); window && window->isVisible()) return window;
    return nullptr;
}

// Writes the picture a moment later, once the window has painted, and ends the program (which
// closes the dialogs the program is waiting in).
void GrabLater(QWidget *window, const QString &file) {
    // The 700 ms delay gives the window time to paint. Parenting the timer to `window` drops the
    // capture if the window is destroyed first.
    QTimer::singleShot(700, window, [window, file] {
        window->grab().save(file);
        QApplication::exit(0);
    });
}

void ChooseCard(TNewFileForm &dialog) {
    QTreeWidget *tree = dialog.PatternOptionsFrame->TreeView;
    // Every item is visited, so if several carry the type the last one stays current; with none,
    // the selection is left unchanged.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const TPatternType *type = TPatternOptionsFrame::PatternTypeOf(*it);
        if (type && type->Name == QLatin1String("ptCardGoldCorner")) tree->setCurrentItem(*it);
    }
}

void ShowTemplates(TTemplatesForm &dialog, const QString &file) {
    // The environment variable, when set and not empty, overrides the dialog's own start folder.
    QString folder = qEnvironmentVariable("TESSARA_TEMPLATES_FOLDER");
    if (folder.isEmpty()) folder = dialog.StartFolder();
    dialog.rbTemplate->click();
    dialog.SetTemplatesFolder(folder);
    // The first row is chosen only after the folder has filled the list; on an empty list nothing
    // is selected.
    dialog.lbTemplates->setCurrentRow(0);
    GrabLater(&dialog, file);
}

}  // namespace

bool GrabDialogScreenshot(TMainForm &form, const QString &dialog, const QString &file) {
    const bool templates = dialog == QLatin1String("templates");
    // Any other dialog name returns false with nothing scheduled.
    if (!templates && dialog != QLatin1String("new-pattern")) return false;
    // The inner timer is started before the command is triggered. The command opens a modal dialog
    // whose loop blocks the trigger call, so only a timer armed beforehand can act on that dialog.
    QTimer::singleShot(500, &form, [&form, templates, file] {
        // Once the new-design dialog shows: a card, then its picture or the templates step.
        QTimer::singleShot(500, &form, [templates, file] {
            TNewFileForm *chooser = Shown<TNewFileForm>();
            // Returning the void exit call ends the lambda with code 1 when no new-design dialog
            // is visible.
            if (!chooser) return QApplication::exit(1);
            ChooseCard(*chooser);
            if (!templates) return GrabLater(chooser, file);
            // Armed before OK is clicked, for the same reason: the click may open the templates
            // step in a loop of its own.
            QTimer::singleShot(500, chooser, [file] {
                if (TTemplatesForm *step = Shown<TTemplatesForm>())
                    ShowTemplates(*step, file);
                else
                    QApplication::exit(1);
            });
            chooser->bOK->click();
        });
        // Actions are brought up to date first, so the command is triggered from its current
        // enabled state.
        form.UpdateActions();
        form.Action(QStringLiteral("actNewBusinessCard"))->trigger();
    });
    // True means a capture is under way; its outcome arrives only as the program's exit code.
    return true;
}
