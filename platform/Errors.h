#pragma once

#include <QString>

#include <stdexcept>

// A failure with a message for the user. Commands end with it; the command boundary shows the
// message once and the program goes on with the state reached.
class EError : public std::runtime_error {
public:
    explicit EError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &Message() const { return message_; }

private:
    QString message_;
};

// An input of the user's that cannot be read: a data table, a picture, a file that is not a design.
// A batch run reports these as unreadable input rather than as a failed print.
class EInputError : public EError {
public:
    using EError::EError;
};

// The text of any exception, for the command boundary.
inline QString ErrorMessage(const std::exception &e) {
    if (const auto *error = dynamic_cast<const EError *>(&e)) return error->Message();
    return QString::fromUtf8(e.what());
}
