#include "core/characters.h"

#include <cerrno>

#include <iconv.h>

namespace {

// 1: the bytes are one character; 0: they are not; -1: they begin one that needs more.
int oneCharacter(iconv_t cd, const char *in, std::size_t n)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *ip = const_cast<char *>(in);
    std::size_t il = n;
    char buf[8];
    char *op = buf;
    std::size_t ol = sizeof buf;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1))
        return errno == EINVAL ? -1 : 0;
    // One UTF-16 unit for all the bytes.
    return il == 0 && sizeof buf - ol == 2 ? 1 : 0;
}

} // namespace

const CharacterRule &CharacterRule::cp932()
{
    static const CharacterRule rule;
    return rule;
}

CharacterRule::CharacterRule()
{
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    // Without the system's table no byte pairs with another, as the codec then reads them.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        m_lead[static_cast<std::size_t>(b)] = oneCharacter(cd, &c, 1) < 0;
    }
    for (int lead = 0; lead < 256; ++lead) {
        if (!m_lead[static_cast<std::size_t>(lead)])
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            if (oneCharacter(cd, pair, 2) == 1) {
                m_pairs[static_cast<std::size_t>(lead)][static_cast<std::size_t>(trail >> 6)] |=
                    1ull << (trail & 63);
                m_trail[static_cast<std::size_t>(trail)] = true;
            }
        }
    }
    iconv_close(cd);
}
