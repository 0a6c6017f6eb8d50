#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

// The bytes as upper-case hex digits, two a byte, so that a failed comparison shows them.
inline std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The bytes of a file of these lines, each ended with CR LF.
inline std::string fileOf(const std::vector<std::string> &lines)
{
    std::string s;
    for (const auto &l : lines)
        s += l + "\r\n";
    return s;
}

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
