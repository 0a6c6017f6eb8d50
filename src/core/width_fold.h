#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Half-width and full-width forms of one character taken as one, for the find commands that
// are asked to: a text is folded to one form, character by character (by the walk of
// core/characters.h), and folded texts are compared byte for byte.
// - A half-width katakana (0xA1 .. 0xDF) becomes its full-width katakana or punctuation;
//   followed by a half-width voiced or semi-voiced mark (ﾞ 0xDE, ﾟ 0xDF) it becomes the
//   voiced full-width katakana when CP932 holds one (ﾊﾞ → バ, ﾊﾟ → パ, ｳﾞ → ヴ), else the mark
//   folds on its own (ﾜﾞ → ワ゛).
// - A full-width letter, digit, sign or the ideographic space becomes its ASCII byte
//   (Ａ → A, １ → 1, ！ → !, 　 → blank); letter case still counts (ａ is not A).
// - Every other byte stays as it is.
// The folded text never holds a byte the line did not have a character for. Its characters,
// walked from its start, are the folded characters one for one, except after a byte that is
// no character: a lead byte standing alone stays as it is, and the folded form of the
// character after it may begin with a byte it pairs with (83 before ﾛ folds to 83 83 8D,
// where the walk would see ャ). There the folded characters are told by their origins.

// text folded, appended to out. With origins, one entry for each byte appended: the offset in
// text where the character that byte belongs to starts; and a last entry, text.size(). False
// when the walk of the bytes appended would join a lone lead byte to the folded character
// after it.
bool foldWidth(std::string_view text, std::string &out,
               std::vector<std::uint16_t> *origins = nullptr);
std::string foldedWidth(std::string_view text);

// Whether a text has a byte that folding might change: without one (plain ASCII) the folded
// text is the text itself.
bool mayFoldWidth(std::string_view text);
