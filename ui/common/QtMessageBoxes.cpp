/*
 * Shows the program's message boxes and its save dialog using the toolkit's widgets. Build makes a
 * screen-centred QMessageBox whose title, icon and button captions come from the message type and
 * the language file. It adds the requested buttons in kButtonOrder and records which modal result
 * each push button stands for. Show runs that box modally over the active window and maps the
 * clicked button back through that record, falling back to the escape button's result.
 * AskSaveFileName fills a save dialog from a request and returns the chosen path, or an empty
 * string when the user cancels.
 */
#include "ui/common/QtMessageBoxes.h"

#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// This is the order buttons appear in. A button set may hold several flags, and each button is
// added only when its flag is present.
const TMsgDlgBtn kButtonOrder[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                   mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

const char *CaptionKey(TMsgDlgBtn button) {
    switch (button) {
    case mbYes: return "rsYes";
    case mbNo: return "rsNo";
    case mbOK: return "rsOK";
    case mbCancel: return "rsCancel";
    case mbAbort: return "rsAbort";
    case mbRetry: return "rsRetry";
    case mbIgnore: return "rsIgnore";
    case mbAll: return "rsAll";
    case mbNoToAll: return "rsNoToAll";
    case mbYesToAll: return "rsYesToAll";
    case mbHelp: return "rsHelp";
    }
    // A value not covered by the cases above gets an empty key.
    return "";
}

// Each button is at least as wide as its caption and 8 pixels; the width is measured the first time
// a box shows that button and kept for the run.
int ButtonWidth(TMsgDlgBtn button, const QPushButton &pushButton) {
    static std::map<TMsgDlgBtn, int> widths;
    auto it = widths.find(button);
    if (it == widths.end())
        it = widths.emplace(button, pushButton.fontMetrics().horizontalAdvance(pushButton.text()) + 8).first;
    return it->second;
}

// The toolkit's box, centred on the screen rather than on its parent.
class TCentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override {
        QMessageBox::showEvent(event);
        if (QScreen *screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            // The box is moved by the difference of the two centres, which puts its centre on the
            // centre of the screen's free area. This happens after the base class has handled the
            // show.
            move(area.center() - rect().center());
        }
    }
};

}  // namespace

QString TQtMessageBoxes::TitleOf(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning: return LangString(QStringLiteral("rsWarning"));
    case TMsgDlgType::mtError: return LangString(QStringLiteral("rsError"));
    case TMsgDlgType::mtInformation: return LangString(QStringLiteral("rsInformation"));
    case TMsgDlgType::mtConfirmation: return LangString(QStringLiteral("rsConfirm"));
    case TMsgDlgType::mtCustom: break;
    }
    // Custom boxes take the program's title.
    return ApplicationTitle();
}

QString TQtMessageBoxes::CaptionOf(TMsgDlgBtn button) { return LangString(QLatin1String(CaptionKey(button))); }

TQtMessageBoxes::TBox TQtMessageBoxes::Build(TMsgDlgType type, const QString &text, TMsgDlgButtons buttons,
                                             QWidget *parent) {
    TBox result;
    result.box = std::make_unique<TCentredMessageBox>(parent);
    QMessageBox &box = *result.box;
    box.setWindowTitle(TitleOf(type));
    box.setText(text);
    // The text is plain, so angle brackets in a message show as typed rather than being read as
    // markup.
    box.setTextFormat(Qt::PlainText);
    switch (type) {
    case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
    case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case TMsgDlgType::mtCustom: box.setIcon(QMessageBox::NoIcon); break;
    }
    // Both are chosen once from the whole set. For example, with Yes, No and Cancel, Enter goes to
    // Yes and Esc goes to Cancel.
    const TMsgDlgBtn defaultButton = DefaultButton(buttons);
    const TMsgDlgBtn escapeButton = EscapeButton(buttons);
    for (TMsgDlgBtn b : kButtonOrder) {
        if (!(buttons & b)) continue;
        // One role for all keeps the buttons in the order above on every platform.
        QPushButton *push = box.addButton(CaptionOf(b), QMessageBox::ActionRole);
        // Each button is named after its caption key, so it can be found by name.
        push->setObjectName(QLatin1String(CaptionKey(b)));
        push->setMinimumWidth(ButtonWidth(b, *push));
        // The map is keyed by the push button's pointer, which is what clickedButton returns after
        // exec.
        result.results[push] = ResultOfButton(b);
        if (b == defaultButton) box.setDefaultButton(push);
        if (b == escapeButton) box.setEscapeButton(push);
    }
    return result;
}

TModalResult TQtMessageBoxes::Show(TMsgDlgType type, const QString &text, TMsgDlgButtons buttons) {
    TBox box = Build(type, text, buttons, QApplication::activeWindow());
    box.box->exec();
    // A close that presses none of the added buttons gives a pointer that is not in the map.
    const auto it = box.results.find(box.box->clickedButton());
    if (it != box.results.end()) return it->second;
    // Closed with the title bar: as if Esc was pressed.
    const TMsgDlgBtn escape = EscapeButton(buttons);
    // A set holding only Yes has no escape button, so it gives mrCancel.
    return escape ? ResultOfButton(escape) : TModalResult::mrCancel;
}

QString TQtFileDialogs::AskSaveFileName(const TSaveFileRequest &request) {
    // The dialog is parented to the active window, so it opens over whichever window asked.
    QFileDialog dialog(QApplication::activeWindow(), request.Title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.Filter.isEmpty()) dialog.setNameFilter(request.Filter);
    if (!request.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.DefaultSuffix);
    if (!request.InitialFolder.isEmpty()) dialog.setDirectory(request.InitialFolder);
    if (!request.FileName.isEmpty()) {
        // When an initial folder is given, only the file-name part of FileName is selected, so a
        // folder inside FileName does not replace the chosen folder.
        if (request.InitialFolder.isEmpty())
            dialog.selectFile(request.FileName);
        else
            dialog.selectFile(QFileInfo(request.FileName).fileName());
    }
    // Cancelling, or accepting with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}
