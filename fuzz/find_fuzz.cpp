// Find over any lines and any text, against the rule said plainly: a line holds the text
// where its bytes are the text's, starting at a character of the line and ending at one (or
// at the line's end), the characters walked from the line's start. The first byte chooses the
// text's length, the second the line the search starts from; then the text, then the lines,
// each ended by a CR. The search backwards and the list of every hit are held to the same
// rule. With half-width and full-width forms taken as one, a line holds the text where its
// characters, each folded on its own (a half-width katakana with the mark that voices it as
// one), are the text's folded characters one for one; the bytes a match names are such
// characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/characters.h"
#include "core/find.h"
#include "core/width_fold.h"
#include "fuzz_check.h"

namespace {

bool plainlyHolds(std::string_view line, std::string_view text)
{
    const CharacterRule &rule = CharacterRule::cp932();
    std::vector<bool> starts(line.size() + 1, false);
    for (std::size_t i = 0; i < line.size(); i += rule.length(line, i))
        starts[i] = true;
    starts[line.size()] = true;
    for (std::size_t s = 0; s + text.size() <= line.size(); ++s) {
        if (starts[s] && starts[s + text.size()] && line.substr(s, text.size()) == text)
            return true;
    }
    return false;
}

int plainFind(const std::vector<std::string> &lines, int from, std::string_view text)
{
    if (text.empty())
        return -1;
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines.size()); ++i) {
        if (plainlyHolds(lines[static_cast<std::size_t>(i)], text))
            return i;
    }
    return -1;
}

// A character of a text as folding compares it: how many bytes of the text it takes, and what
// it folds to.
struct FoldedCharacter {
    std::size_t bytes;
    std::string folded;
    bool operator==(const FoldedCharacter &o) const { return folded == o.folded; }
};

// The folded characters of a text: each character of the walk folded on its own, a
// half-width katakana and the ﾞ or ﾟ after it together when the two fold into one character.
std::vector<FoldedCharacter> foldedCharacters(std::string_view text)
{
    const CharacterRule &rule = CharacterRule::cp932();
    std::vector<FoldedCharacter> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = rule.length(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xA1 && c <= 0xDF && i + 1 < text.size()
            && (text[i + 1] == '\xDE' || text[i + 1] == '\xDF')
            && foldedWidth(text.substr(i, 2)).size() == 2)
            n = 2;
        out.push_back({n, foldedWidth(text.substr(i, n))});
        i += n;
    }
    return out;
}

// The bytes of the line that the first run of the text's folded characters takes.
std::optional<LineMatch> foldedMatch(std::string_view line, std::string_view text)
{
    const std::vector<FoldedCharacter> l = foldedCharacters(line);
    const std::vector<FoldedCharacter> t = foldedCharacters(text);
    if (t.empty())
        return std::nullopt;
    std::size_t begin = 0;
    for (std::size_t s = 0; s + t.size() <= l.size(); begin += l[s].bytes, ++s) {
        if (std::equal(t.begin(), t.end(), l.begin() + static_cast<long>(s))) {
            std::size_t length = 0;
            for (std::size_t k = s; k < s + t.size(); ++k)
                length += l[k].bytes;
            return LineMatch{begin, length};
        }
    }
    return std::nullopt;
}

int plainFindBackward(const std::vector<std::string> &lines, int from, std::string_view text)
{
    if (text.empty())
        return -1;
    const int last = static_cast<int>(lines.size()) - 1;
    for (int i = from > last ? last : from; i >= 0; --i) {
        if (plainlyHolds(lines[static_cast<std::size_t>(i)], text))
            return i;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t textSize = data[0] % 9; // the empty text too
    const int fromChoice = data[1];
    const std::string_view rest(reinterpret_cast<const char *>(data + 2), size - 2);
    if (rest.size() < textSize)
        return 0;
    const std::string_view text = rest.substr(0, textSize);
    std::vector<std::string> lines;
    std::string_view body = rest.substr(textSize);
    while (!body.empty()) {
        const std::size_t cr = body.find('\r');
        lines.emplace_back(body.substr(0, cr));
        body = cr == std::string_view::npos ? std::string_view() : body.substr(cr + 1);
    }
    const int from = fromChoice % (static_cast<int>(lines.size()) + 2) - 1;

    const TextLines document(lines);
    FUZZ_CHECK(findLine(document, from, text) == plainFind(lines, from, text));
    FUZZ_CHECK(findLineBackward(document, from, text) == plainFindBackward(lines, from, text));

    std::vector<int> every;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (!text.empty() && plainlyHolds(lines[static_cast<std::size_t>(i)], text))
            every.push_back(i);
    FUZZ_CHECK(findAllLines(document, text) == every);

    const FindRule fold{true};
    std::vector<int> foldedEvery;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string &line = lines[static_cast<std::size_t>(i)];
        const std::optional<LineMatch> want = foldedMatch(line, text);
        const std::optional<LineMatch> m = matchInLine(line, text, fold);
        FUZZ_CHECK(m.has_value() == want.has_value());
        if (!want)
            continue;
        FUZZ_CHECK(m->begin == want->begin && m->length == want->length);
        foldedEvery.push_back(i);
    }
    FUZZ_CHECK(findAllLines(document, text, fold) == foldedEvery);
    const auto down = std::lower_bound(foldedEvery.begin(), foldedEvery.end(), from);
    FUZZ_CHECK(findLine(document, from, text, fold) == (down == foldedEvery.end() ? -1 : *down));
    const auto up = std::upper_bound(foldedEvery.begin(), foldedEvery.end(), from);
    FUZZ_CHECK(findLineBackward(document, from, text, fold)
               == (up == foldedEvery.begin() ? -1 : *(up - 1)));
    return 0;
}
