#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Where CP932 characters begin in a document text. A character is a lead byte followed by a
// byte it pairs with (a character CP932 defines), or else one byte alone: a lone lead byte, a
// byte without a pair and an invalid byte each stand for themselves. This is the walk the
// codec makes when it shows the text, so a position counts as a character's start exactly
// where the user sees one begin.
class CharacterRule {
public:
    // The one rule of the program, taken from the system's CP932 table on first use.
    static const CharacterRule &cp932();

    bool isLead(unsigned char b) const { return m_lead[b]; }
    // True when trail can follow some lead byte in a character.
    bool canTrail(unsigned char b) const { return m_trail[b]; }
    // True when lead followed by trail is one character.
    bool pairs(unsigned char lead, unsigned char trail) const
    {
        return m_lead[lead] && (m_pairs[lead][trail >> 6] >> (trail & 63) & 1u) != 0;
    }
    // Bytes of the character that starts at byte i (< text.size()) of text: 1 or 2.
    std::size_t length(std::string_view text, std::size_t i) const
    {
        return i + 1 < text.size()
                       && pairs(static_cast<unsigned char>(text[i]),
                                static_cast<unsigned char>(text[i + 1]))
                   ? 2
                   : 1;
    }

private:
    CharacterRule();

    std::array<bool, 256> m_lead{};
    std::array<bool, 256> m_trail{};
    std::array<std::array<unsigned long long, 4>, 256> m_pairs{};
};
