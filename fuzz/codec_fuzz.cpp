// The codec over any bytes. Decoding is local to each character (one byte, or a lead byte
// with its trail), every decoded text can be encoded, and each character encodes back to
// its own bytes, or, for the characters CP932 stores twice, to the other code of the same
// character. A text without such twins gives back exactly the bytes it came from: an item
// the user did not touch is written as it was read, and an edit the field accepts reads back
// as the text the user sees.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

#include "fuzz_check.h"
#include "platform/codec.h"

namespace {

bool isRawStandIn(QChar c)
{
    return c.unicode() >= 0xF700 && c.unicode() <= 0xF7FF;
}

// The length of the character at the front of bytes: 2 for a valid double-byte pair.
std::size_t characterLength(std::string_view bytes)
{
    if (bytes.size() < 2)
        return bytes.size();
    const QString pair = cp932::decode(bytes.substr(0, 2));
    return pair.size() == 1 && !isRawStandIn(pair[0]) ? 2 : 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const QString text = cp932::decode(bytes);

    // Untouched, the text gives back exactly its bytes.
    std::string same;
    FUZZ_CHECK(cp932::encodeEdit(bytes, text, text, same));
    FUZZ_CHECK(same == bytes);

    // Encoded afresh, it may be refused (a stray byte next to a character would join it),
    // but what is accepted reads back as the text.
    std::string whole;
    if (cp932::encode(text, whole)) {
        FUZZ_CHECK(cp932::byteLength(text) == static_cast<int>(whole.size()));
        FUZZ_CHECK(cp932::readsBackAs(whole, cp932::storedForm(text)));
    }

    QString pieces;
    std::string encodedPieces;
    bool twins = false;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = characterLength(bytes.substr(at));
        const std::string_view own = bytes.substr(at, n);
        const QString c = cp932::decode(own);
        pieces += c;
        std::string back;
        FUZZ_CHECK(cp932::encode(c, back));
        if (back != own) {
            // Only a twin may differ: the other code of the very same character.
            FUZZ_CHECK(n == 2 && back.size() == 2);
            FUZZ_CHECK(cp932::decode(back) == c);
            twins = true;
        }
        encodedPieces += back;
        at += n;
    }
    FUZZ_CHECK(pieces == text);
    if (!twins)
        FUZZ_CHECK(encodedPieces == bytes);

    // An edit: the first half of the input is what a field holds, the second half decoded is
    // what the user types into it at a place the first byte chooses. Whatever the field
    // accepts must read back as the text the user sees.
    if (!bytes.empty()) {
        const std::string_view held = bytes.substr(1, (bytes.size() - 1) / 2);
        const std::string_view typed = bytes.substr(1 + held.size());
        const QString heldText = cp932::decode(held);
        QString edited = heldText;
        const qsizetype at = static_cast<unsigned char>(bytes[0]) % (heldText.size() + 1);
        edited.insert(at, cp932::decode(typed));
        if (bytes[0] & 1)
            edited.remove(0, 1);
        std::string out;
        if (cp932::encodeEdit(held, heldText, edited, out))
            FUZZ_CHECK(cp932::readsBackAs(out, cp932::storedForm(edited)));
        if (cp932::encode(edited, out))
            FUZZ_CHECK(cp932::readsBackAs(out, cp932::storedForm(edited)));
    }
    return 0;
}
