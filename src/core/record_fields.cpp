/*
 * Fills the numbered title and value tables of a record from a document's lines, and turns edited
 * fields back into one line that may be stored. Both fill functions scan a line, split it into
 * items and write into the shared DocumentState, raising recordLineRefused on failure and never
 * lowering it. For the way back, quote parity is tested before commas, the fields are then joined,
 * and the joined line is scanned again to prove it yields the same fields.
 */
#include "core/record_fields.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/characters.h"
#include "core/line_check.h"
#include "core/line_rules.h"

namespace {

constexpr std::size_t kTitleBytes = 16;
constexpr int kNumberedSlots = 32;

std::string slotNumber(int k)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d : ", k);
    return buf;
}

} // namespace

// The walk has to start at byte 0, because in cp932 a trail byte can have the value of a lead byte
// or of an ASCII character, so byte n alone tells nothing. With n = 16 and a double-byte character
// at 15, i goes from 15 to 17 and the answer is true.
bool cutsThroughCharacter(std::string_view text, std::size_t n)
{
    // The characters as the codec shows them: a walk that steps over n went through one.
    if (n == 0 || n >= text.size())
        return false;
    const CharacterRule &rule = CharacterRule::cp932();
    std::size_t i = 0;
    while (i < n)
        i += rule.length(text, i);
    return i > n;
}

bool fillTitleTable(const TextLines &lines, DocumentState &st, Messages &msgs,
                    TitleLengths *shownBytes)
{
    // Slot 0 is left alone; slot k belongs to item k, so item index j goes to j + 1.
    for (int k = 1; k <= kNumberedSlots; ++k)
        st.recordLabels[k] = slotNumber(k);
    if (lines.empty()) {
        // No header to name the items by: nothing can be shown.
        st.recordLineRefused = true;
        return false;
    }
    const std::string_view header = lines[0];
    const LineScan scan = lineCheck(header, 0, msgs);
    if (!scan.ok) {
        st.recordLineRefused = true;
        return false;
    }
    const std::vector<std::string> items = splitItems(header, scan);
    // Titles are cut by bytes; a cut through a double-byte character leaves its lead byte.
    for (std::size_t j = 0; j < items.size() && j < DocumentState::kRecordSlots; ++j)
        st.recordLabels[j + 1] += items[j].substr(0, kTitleBytes);
    if (shownBytes) {
        for (std::size_t k = 0; k < shownBytes->size(); ++k)
            (*shownBytes)[k] = st.recordLabels[k].size();
        // A lead byte left alone at the cut is stored but not counted as shown: "01 : " plus 16
        // bytes is 21, and 20 when the cut splits a character.
        for (std::size_t j = 0; j < items.size() && j < DocumentState::kRecordSlots; ++j) {
            if (cutsThroughCharacter(items[j], kTitleBytes))
                --(*shownBytes)[j + 1];
        }
    }
    return true;
}

bool fillItemTable(const TextLines &lines, DocumentState &st, int row, Messages &msgs)
{
    // Slots past the line's last item keep this number text, while an item replaces it whole,
    // unlike a title, which is appended to it.
    for (int k = 1; k <= kNumberedSlots; ++k)
        st.recordValues[k] = slotNumber(k);
    if (row < 0 || static_cast<std::size_t>(row) >= lines.size()) {
        st.recordLineRefused = true;
        return false;
    }
    const std::string_view line = lines[static_cast<std::size_t>(row)];
    const LineScan scan = lineCheck(line, row, msgs);
    if (!scan.ok) {
        st.recordLineRefused = true;
        return false;
    }
    const std::vector<std::string> items = splitItems(line, scan);
    for (std::size_t j = 0; j < items.size() && j < DocumentState::kRecordSlots; ++j)
        st.recordValues[j + 1] = items[j];
    // Reached only for an accepted line; after a refusal the count keeps its earlier value.
    st.recordFieldCount = static_cast<std::int16_t>(items.size());
    return true;
}

// Returns the item number counted from 1, so 0 is free to mean that every field has an even number
// of quotes.
int fieldWithStrayQuote(const std::vector<std::string> &fields)
{
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const auto quotes = std::count(fields[k].begin(), fields[k].end(), '"');
        if (quotes % 2 != 0)
            return static_cast<int>(k) + 1;
    }
    return 0;
}

// A doubled quote flips the state twice and so changes nothing: in "a"",b" the comma still counts
// as quoted.
bool holdsBareComma(std::string_view field)
{
    bool quoted = false;
    for (const char c : field) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            return true;
    }
    return false;
}

// Inner quotes are doubled, so a,"b" becomes "a,""b""".
std::string enclosedInQuotes(std::string_view field)
{
    std::string out;
    out.reserve(field.size() + 2);
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Fields go in as they are; a bare comma would split one, so it must be settled beforehand.
std::string joinFields(const std::vector<std::string> &fields)
{
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k)
            line += ',';
        line += fields[k];
    }
    return line;
}

// The fields a,b and c join to a,b,c, which scans as three items against two fields and fails. The
// count is compared first, which keeps the index below within fields.
bool splitsBackInto(std::string_view line, const std::vector<std::string> &fields)
{
    const LineBounds bounds = scanLine(line);
    if (!bounds.ok() || static_cast<std::size_t>(bounds.items()) != fields.size())
        return false;
    for (int k = 0; k < bounds.items(); ++k) {
        if (bounds.item(line, k) != fields[static_cast<std::size_t>(k)])
            return false;
    }
    return true;
}

// Must run before fieldCommasSettled: enclosing turns n quotes into 2n + 2, always even, which
// would hide an odd count.
bool fieldQuotesPaired(std::string_view field, int itemNo, Messages &msgs)
{
    if (std::count(field.begin(), field.end(), '"') % 2 == 0)
        return true;
    msgs.show(MsgKind::Warning,
              "   " + std::to_string(itemNo) + " 項目の二重引用符（\"）の数が奇数です。" + kLfCr
                  + "   " + "このままでは項目が区切れないため，保存できません。           ",
              MsgButtons::Abort);
    return false;
}

// On any answer but Yes the field stays unchanged and the result is false.
bool fieldCommasSettled(std::string &field, int itemNo, Messages &msgs)
{
    if (!holdsBareComma(field))
        return true;
    if (msgs.show(MsgKind::Information,
                  "    " + std::to_string(itemNo) + " 項目にカンマ（,）があります。" + kLfCr
                      + "    項目を二重引用符（\"）で囲んで保存しますか。           ",
                  MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return false;
    field = enclosedInQuotes(field);
    return true;
}

bool lineHoldsFields(std::string_view line, const std::vector<std::string> &fields, int row,
                     Messages &msgs, LineEnd lineEnd)
{
    if (line.size() > kMaxLineBytes) {
        msgs.show(MsgKind::Warning, kLineTooLong, MsgButtons::Abort);
        return false;
    }
    if (!splitsBackInto(line, fields)) {
        // The rules before the join leave nothing that gets here; still, a line is never
        // written unless it reads back as the fields shown.
        msgs.show(MsgKind::Warning,
                  "   " + std::to_string(row)
                      + " 行目は項目が正しく区切れないため，保存できません。           ",
                  MsgButtons::Abort);
        return false;
    }
    // Nothing is written that the next load of the file would refuse.
    return lineAccepted(line, row, msgs, lineEnd);
}

// The items are copies and outlive line; a line the scan refuses gives an empty list.
std::vector<std::string> lineItems(std::string_view line)
{
    const LineBounds bounds = scanLine(line);
    std::vector<std::string> items;
    if (!bounds.ok())
        return items;
    items.reserve(static_cast<std::size_t>(bounds.items()));
    for (int k = 0; k < bounds.items(); ++k)
        items.emplace_back(bounds.item(line, k));
    return items;
}

// The bytes go in unchecked, so a bare comma in them would shift the later items. A refused line
// or an item number out of range returns the line unchanged.
std::string withItemReplaced(std::string_view line, int itemNo, std::string_view bytes)
{
    const LineBounds bounds = scanLine(line);
    if (!bounds.ok() || itemNo < 1 || itemNo > bounds.items())
        return std::string(line);
    const std::string_view old = bounds.item(line, itemNo - 1);
    // The item is a view into line, so the pointer difference is its offset: for item 2 of a,bb,c
    // it is 2, and the tail resumes at 4.
    const std::size_t begin = static_cast<std::size_t>(old.data() - line.data());
    std::string out;
    out.reserve(line.size() - old.size() + bytes.size());
    out.append(line.substr(0, begin));
    out.append(bytes);
    out.append(line.substr(begin + old.size()));
    return out;
}
