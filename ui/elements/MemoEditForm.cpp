/*
 * A modal multi-line editor for element text that keeps CR LF breaks outside and LF breaks inside
 * the box. SetText turns incoming breaks into LF, Text turns them back into CR LF. EditTextDialog
 * runs one window on the stack and writes the result only when OK closes it.
 */
#include "ui/elements/MemoEditForm.h"

#include "ui/common/Captions.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {
const QRegularExpression &AnyLineBreak() {
    // CR LF is tried first so it counts as one break, not two: ToLf turns "a\r\nb" into "a\nb",
    // not "a\n\nb".
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return breaks;
}
}  // namespace

QString LineBreaks::ToCrLf(const QString &text) {
    QString result = text;
    // Mixed breaks come out alike: "a\nb\rc" gives "a\r\nb\r\nc".
    return result.replace(AnyLineBreak(), QStringLiteral("\r\n"));
}

QString LineBreaks::ToLf(const QString &text) {
    QString result = text;
    return result.replace(AnyLineBreak(), QStringLiteral("\n"));
}

TMemoEditForm::TMemoEditForm(QWidget *parent) : TToolForm(parent) {
    setObjectName(QStringLiteral("MemoEditForm"));
    SetPlacementRemembered(false);
    SetSizeKept(false);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    // Long lines of a label or a diploma stay one line, as they print.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo, 1);
    // The window opens ready for typing.
    Memo->setFocus();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bOK = new QPushButton(this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    // Enter in the box starts a new line; OK is pressed with the mouse or the keyboard focus.
    bOK->setAutoDefault(false);
    bCancel = new QPushButton(this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setAutoDefault(false);
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    ApplyCaptions(this, {{"", "rsEditText"}, {"bOK", "rsOK"}, {"bCancel", "rsCancel"}});
    resize(400, 240);
}

// Converted to LF before it enters the box, so the editor holds one kind of break.
void TMemoEditForm::SetText(const QString &text) { Memo->setPlainText(LineBreaks::ToLf(text)); }

QString TMemoEditForm::Text() const { return LineBreaks::ToCrLf(Memo->toPlainText()); }

bool EditTextDialog(QString &text, QWidget *parent) {
    TMemoEditForm form(parent);
    form.SetText(text);
    // Cancel, Esc or the close box leave the caller's text unchanged.
    if (form.exec() != QDialog::Accepted) return false;
    text = form.Text();
    return true;
}
