#include "ui/main/DialogScreenshot.h"

#include "catalogue/LabelTemplates.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "patterns/PatternView.h"
#include "settings/AppPaths.h"
#include "ui/data/DataSourceForm.h"
#include "ui/design/NewFileForm.h"
#include "ui/design/PatternOptionsFrame.h"
#include "ui/design/TemplatesForm.h"
#include "ui/editor/EditorForm.h"
#include "ui/elements/ElementForms.h"
#include "ui/elements/ElementPropertiesForm.h"
#include "ui/main/MainForm.h"
#include "ui/print/CalibrationForm.h"
#include "ui/print/PrintForm.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// The program's one visible window of a kind, or null.
template <class W> W *Shown() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<W *>(w); window && window->isVisible()) return window;
    return nullptr;
}

// A control of a window, reached as a user reaches it: by its name.
template <class W> W *Control(QWidget *window, const char *name) {
    W *control = window->findChild<W *>(QLatin1String(name));
    if (!control) qFatal("no control named %s", name);
    return control;
}

// Writes the picture a moment later, once the window has painted, and ends the program (which
// closes the dialogs the program is waiting in).
void GrabLater(QWidget *window, const QString &file) {
    QTimer::singleShot(700, window, [window, file] {
        window->grab().save(file);
        QApplication::exit(0);
    });
}

// The whole screen a moment later, once the windows have painted; the program ends after.
void GrabScreenLater(TMainForm &form, const QString &file) {
    QTimer::singleShot(1000, &form, [file] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        QApplication::exit(0);
    });
}

// The element's property window, opened as the user opens it, or null.
TElementPropertiesForm *OpenPropertiesOf(TMainForm &form, TElement *element) {
    form.ActiveView()->SelectElement(element);
    ElementForms::ShowProperties(element, form.FontSizeEntries(), &form);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<TElementPropertiesForm *>(w); f && f->isVisible() && f->Element() == element)
            return f;
    return nullptr;
}

// The label makers' sheets: a search typed, then the product of one part number chosen among those
// it found.
void SearchLabelSheets(TNewFileForm &dialog, const QString &typed, const QString &part) {
    Control<QLineEdit>(&dialog, "eSearch")->setText(typed);
    auto *tree = Control<QTreeWidget>(&dialog, "TreeView");
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const TLabelProduct *product = TPatternOptionsFrame::LabelProductOf(*it);
        if (product && !(*it)->isHidden() &&
            (product->Part == part || product->Equivalents.contains(part, Qt::CaseInsensitive))) {
            tree->setCurrentItem(*it);
            tree->scrollToItem(*it);
            return;
        }
    }
}

void ChooseCard(TNewFileForm &dialog) {
    auto *tree = Control<QTreeWidget>(&dialog, "TreeView");
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const TPatternType *type = TPatternOptionsFrame::PatternTypeOf(*it);
        if (type && type->Name == QLatin1String("ptCardGoldCorner")) tree->setCurrentItem(*it);
    }
}

void ShowTemplates(TTemplatesForm &dialog, const QString &file) {
    QString folder = qEnvironmentVariable("TESSARA_TEMPLATES_FOLDER");
    if (folder.isEmpty()) folder = dialog.StartFolder();
    Control<QRadioButton>(&dialog, "rbTemplate")->click();
    dialog.SetTemplatesFolder(folder);
    Control<QListWidget>(&dialog, "lbTemplates")->setCurrentRow(0);
    GrabLater(&dialog, file);
}

// Both element windows over the active design: its largest text and its first picture each in its
// window, on either side of the design; the picture is of the whole
// screen, as the windows are windows of their own.
void ShowElementWindows(TMainForm &form, const QString &file) {
    TPattern *p = form.ActivePattern();
    if (!p) return QApplication::exit(1);
    TElement *text = nullptr, *picture = nullptr;
    for (TElement *e : p->Elements()) {
        // The most telling text: the largest.
        if (auto *t = dynamic_cast<TTextElement *>(e);
            t && (!text || t->FontSize() > static_cast<TTextElement *>(text)->FontSize()))
            text = e;
        if (!picture && dynamic_cast<TGraphElement *>(e)) picture = e;
    }
    if (!text || !picture) return QApplication::exit(1);
    // The design fills the frame, as the user sees it when the windows open over it.
    form.UpdateActions();
    form.Action(Cmd::WindowTileVertical)->trigger();
    const QRect frame = form.frameGeometry();
    for (TElement *e : {picture, text}) {
        TElementPropertiesForm *window = OpenPropertiesOf(form, e);
        if (!window) return QApplication::exit(1);
        // The picture's window at the right, the text's at the bottom left, the design between them.
        const QSize size = window->frameGeometry().size();
        window->move(e == picture ? QPoint(frame.right() - size.width() - 20, frame.top() + 180)
                                  : QPoint(frame.left() + 30, frame.bottom() - size.height() - 60));
    }
    GrabScreenLater(form, file);
}

// The barcode window on the active design's first barcode, beside the design: a picture of the
// whole screen, as for the other element windows.
void ShowBarcodeWindow(TMainForm &form, const QString &file) {
    TElement *barcode = nullptr;
    if (const TPattern *p = form.ActivePattern())
        for (TElement *e : p->Elements())
            if (!barcode && e->AsBarcode()) barcode = e;
    if (!barcode) return QApplication::exit(1);
    form.UpdateActions();
    form.Action(Cmd::WindowTileVertical)->trigger();
    TElementPropertiesForm *window = OpenPropertiesOf(form, barcode);
    if (!window) return QApplication::exit(1);
    const QRect frame = form.frameGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(frame.right() - size.width() - 10, frame.top() + 120);
    // The design fitted into the rest of the frame, at the left of the window.
    TEditorForm *editor = form.ActiveEditor();
    const QWidget *area = editor->parentWidget();
    editor->showNormal();
    editor->setGeometry(0, 0, std::max(200, area->width() - size.width() - 20), area->height());
    form.ActiveView()->SetFitToWindow(true);
    GrabScreenLater(form, file);
}

}  // namespace

bool GrabDialogScreenshot(TMainForm &form, const QString &dialog, const QString &file) {
    if (GrabPrintScreenshot(form, dialog, file)) return true;
    if (dialog == QLatin1String("data-source")) {
        QTimer::singleShot(800, &form, [&form, file] {
            // Once the window shows over the active design.
            QTimer::singleShot(500, &form, [file] {
                if (TDataSourceForm *window = Shown<TDataSourceForm>())
                    GrabLater(window, file);
                else
                    QApplication::exit(1);
            });
            form.UpdateActions();
            form.Action(Cmd::DataSource)->trigger();
        });
        return true;
    }
    if (dialog == QLatin1String("calibration")) {
        QTimer::singleShot(800, &form, [&form, file] {
            QTimer::singleShot(500, &form, [file] {
                TCalibrationForm *window = Shown<TCalibrationForm>();
                if (!window) return QApplication::exit(1);
                // A printer that feeds 1.5 mm to the right, 0.8 mm high and prints 0.3 % wide,
                // corrected: the drawing shows the corners moved.
                window->SetCalibration({-1.5, 0.8, -0.3, 0.2});
                Control<QPushButton>(window, "bPrintSheet")->setFocus();
                GrabLater(window, file);
            });
            TCalibrationForm window(&form);
            window.exec();
        });
        return true;
    }
    if (dialog == QLatin1String("element-windows")) {
        QTimer::singleShot(800, &form, [&form, file] { ShowElementWindows(form, file); });
        return true;
    }
    if (dialog == QLatin1String("barcode-window")) {
        QTimer::singleShot(800, &form, [&form, file] { ShowBarcodeWindow(form, file); });
        return true;
    }
    if (dialog == QLatin1String("label-sheets")) {
        QTimer::singleShot(500, &form, [&form, file] {
            QTimer::singleShot(500, &form, [file] {
                TNewFileForm *chooser = Shown<TNewFileForm>();
                if (!chooser) return QApplication::exit(1);
                // Wide enough for the products' whole lines.
                chooser->resize(1000, 560);
                SearchLabelSheets(*chooser, QStringLiteral("L71"), QStringLiteral("L7160"));
                GrabLater(chooser, file);
            });
            form.UpdateActions();
            form.Action(Cmd::NewLabelSheets)->trigger();
        });
        return true;
    }
    const bool templates = dialog == QLatin1String("templates");
    if (!templates && dialog != QLatin1String("new-pattern")) return false;
    QTimer::singleShot(500, &form, [&form, templates, file] {
        // Once the new-design dialog shows: a card, then its picture or the templates step.
        QTimer::singleShot(500, &form, [templates, file] {
            TNewFileForm *chooser = Shown<TNewFileForm>();
            if (!chooser) return QApplication::exit(1);
            ChooseCard(*chooser);
            if (!templates) return GrabLater(chooser, file);
            QTimer::singleShot(500, chooser, [file] {
                if (TTemplatesForm *step = Shown<TTemplatesForm>())
                    ShowTemplates(*step, file);
                else
                    QApplication::exit(1);
            });
            Control<QPushButton>(chooser, "bOK")->click();
        });
        form.UpdateActions();
        form.Action(Cmd::NewBusinessCard)->trigger();
    });
    return true;
}
