#pragma once

#include <stdexcept>
#include <string>

#include <QObject>
#include <QString>

#include "support/file_bytes.h"

// The control of that objectName inside a window (widgets, menu actions). Windows keep their
// controls private; the tests find them as a user or a screen reader would, by name. A name
// that is not there fails the test instead of crashing it.
template <class T>
T *child(const QObject &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no control named ") + name);
    return found;
}
