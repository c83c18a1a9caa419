#pragma once

#include <QComboBox>
#include <QString>

// The date format of a text bound to a data column (TTextElement::DateFormat): none (the value as
// the data gives it), the language's short or long form, a pattern offered or typed by the user.
class TDateFormatBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDateFormatBox(const QString &format, QWidget *parent = nullptr);
    // The format as the design keeps it: "", "short", "long" or a pattern.
    QString Format() const;

signals:
    void FormatChanged(const QString &format);
};
