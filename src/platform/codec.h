#pragma once

#include <cstddef>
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
// The text for other programs (the clipboard): bytes that are no CP932 character (those
// decode shows as U+F700 + byte) are left out, and counted in dropped.
QString decodeDroppingInvalid(std::string_view bytes, std::size_t &dropped);
// The same into out, which has room for bytes.size() units: the number of units written.
// dropped is added to, so that the parts of one text may be decoded apart (on threads of
// their own) when each part begins at a character.
std::size_t decodeDroppingInvalidInto(std::string_view bytes, char16_t *out, std::size_t &dropped);
// The text as CP932 gives it back: the JIS forms that input methods type for characters
// CP932 holds at one code (U+301C wave dash, U+2212 minus, U+2016, U+2014, U+00A2, U+00A3,
// U+00AC) become the form that code decodes to (U+FF5E, U+FF0D, U+2225, U+2015, U+FFE0,
// U+FFE1, U+FFE2). Everything else stays.
QString storedForm(const QString &text);
// True when the bytes decode to exactly the text.
bool readsBackAs(std::string_view bytes, const QString &text);
// The text's stored form in CP932. False when CP932 cannot hold a character, or when the
// bytes would read back as other text; out is then unspecified. On true,
// readsBackAs(out, storedForm(text)) holds.
bool encode(const QString &text, std::string &out);
// The same for an edit of originalText, which originalBytes show: the bytes in front of and
// behind the changed part are kept as they were (a twin such as ED40 stays ED40), only the
// changed part is encoded. The same guarantee as encode.
bool encodeEdit(std::string_view originalBytes, const QString &originalText, const QString &text,
                std::string &out);
bool canEncode(const QString &text);
// Number of CP932 bytes the text takes, or -1 when it cannot be encoded.
int byteLength(const QString &text);

} // namespace cp932

// A path as the operating system's bytes, shown in a widget or a message.
QString displayPath(const std::string &path);
std::string pathFromQString(const QString &path);
