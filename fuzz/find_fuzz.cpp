// Find over any lines and any text, against the rule said plainly: a line holds the text
// where its bytes are the text's, starting at a character of the line and ending at one (or
// at the line's end), the characters walked from the line's start. The first byte chooses the
// text's length, the second the line the search starts from; then the text, then the lines,
// each ended by a CR. The search backwards and the search with half-width and full-width forms
// taken as one (the plain rule over the folded lines and text) are held to the same rule, and
// the bytes a match names fold to the text.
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

    std::vector<std::string> folded;
    for (const std::string &line : lines)
        folded.push_back(foldedWidth(line));
    const std::string foldedText = foldedWidth(text);
    const int hit = findLine(document, from, text, FindRule{true});
    FUZZ_CHECK(hit == plainFind(folded, from, foldedText));
    if (hit >= 0) {
        const std::string &line = lines[static_cast<std::size_t>(hit)];
        const std::optional<LineMatch> m = matchInLine(line, text, FindRule{true});
        FUZZ_CHECK(m && foldedWidth(std::string_view(line).substr(m->begin, m->length))
                            == foldedText);
    }
    return 0;
}
