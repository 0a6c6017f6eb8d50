#pragma once

#include <string>
#include <string_view>

#include <QString>

// CP932 bytes to text for a widget, and back, through glibc's "CP932" tables.
// Decoding never fails: a byte that is not valid CP932 shows as a private-use character
// (U+F700 + byte) that encodes back to the same byte, so a whole text survives a round trip
// even when it holds such bytes. Characters CP932 stores twice (ED40 and FA5C both give
// U+7E8A) cannot come back as both: widgets keep the original bytes of what the user did not
// touch and re-encode only what was edited.
namespace cp932 {

QString decode(std::string_view bytes);
// False when the text holds a character CP932 cannot hold; out is then unspecified.
bool encode(const QString &text, std::string &out);
bool canEncode(const QString &text);
// Number of CP932 bytes the text takes, or -1 when it cannot be encoded.
int byteLength(const QString &text);

} // namespace cp932

// A path as the operating system's bytes, shown in a widget or a message.
QString displayPath(const std::string &path);
std::string pathFromQString(const QString &path);
