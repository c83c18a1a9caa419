#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>

// Small helpers shared by the test programs.
namespace TestSupport {

// The folder with the real outside data files (dBase, Paradox, Access) that the readers are
// tested against.
QString TestDataDir();
// The project's source folder (for the shipped data under data/).
QString SourceDir();

QByteArray ReadFile(const QString &fileName);
void WriteFile(const QString &fileName, const QByteArray &content);

// Whether `moved` is `plain` moved by `by` pixels wherever both have the pixel (pictures of one
// size and format): what a whole-pixel shift of everything drawn gives.
bool IsMovedBy(const QImage &plain, const QImage &moved, QPoint by);

// Whether poppler's pdftoppm is there to read PDF files back as pixels.
bool HasPdfToPpm();
// A page of a PDF file as a printer of `dpi` dots an inch would print it, in grey, through
// pdftoppm (written to `base`.png); a null image when it cannot be made.
QImage RenderPdfPage(const QString &pdf, int dpi, const QString &base, int page = 1);

}  // namespace TestSupport

#include "platform/MessageBoxes.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace TestSupport {

// Message boxes that record what was shown and answer from a queue (the default button of the
// box when the queue is empty). Installed for the lifetime of the object.
class RecordingMessageBoxes : public IMessageBoxes {
public:
    struct Shown {
        TMsgDlgType type;
        QString text;
        TMsgDlgButtons buttons;
    };
    RecordingMessageBoxes() { SetMessageBoxes(this); }
    ~RecordingMessageBoxes() override { SetMessageBoxes(nullptr); }
    TModalResult Show(TMsgDlgType type, const QString &text, TMsgDlgButtons buttons) override {
        shown.push_back({type, text, buttons});
        if (!answers.empty()) {
            TModalResult r = answers.front();
            answers.pop_front();
            return r;
        }
        TMsgDlgBtn b = DefaultButton(buttons);
        return ResultOfButton(b ? b : EscapeButton(buttons));
    }
    QStringList Texts() const {
        QStringList t;
        for (const Shown &s : shown) t << s.text;
        return t;
    }
    std::vector<Shown> shown;
    std::deque<TModalResult> answers;
};

}  // namespace TestSupport
