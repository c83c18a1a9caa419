#pragma once

#include "ui/common/ToolForms.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;

// Line breaks of element texts: design files and the Windows version keep them as CR LF, the text
// boxes work with bare LF.
namespace LineBreaks {
// Every CR LF, lone CR or lone LF as CR LF.
QString ToCrLf(const QString &text);
// Every CR LF, lone CR or lone LF as LF.
QString ToLf(const QString &text);
}  // namespace LineBreaks

// A small editor for a multi-line text: the box fills the window, OK and Cancel below it. The
// window can be resized and its placement is not kept.
class TMemoEditForm : public TToolForm {
    Q_OBJECT
public:
    explicit TMemoEditForm(QWidget *parent = nullptr);

    void SetText(const QString &text);
    // The box's content, each line break as CR LF and nothing added at the end.
    QString Text() const;

private:
    QPlainTextEdit *Memo = nullptr;
    QPushButton *bOK = nullptr;
    QPushButton *bCancel = nullptr;
};

// Edits a text in a TMemoEditForm; on OK the text becomes the box's content. Returns whether OK
// closed the window.
bool EditTextDialog(QString &text, QWidget *parent = nullptr);
