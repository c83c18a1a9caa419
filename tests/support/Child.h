#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

// The widget (or action) named `name` under `parent`, of type W, as the user reaches it: by the
// object name the window gives it. A name that is not there, or names another kind of object, fails
// the test with a message naming it (and throws, so the test goes no further with it).
template <class W> W *Child(const QObject *parent, const char *name) {
    W *found = parent ? parent->findChild<W *>(QLatin1String(name)) : nullptr;
    if (!found) {
        const std::string message = std::string("no ") + W::staticMetaObject.className() + " named \"" + name +
                                    "\" in " + (parent ? parent->metaObject()->className() : "no window");
        ADD_FAILURE() << message;
        throw std::logic_error(message);
    }
    return found;
}
