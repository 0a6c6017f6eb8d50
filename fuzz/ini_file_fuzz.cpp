// The settings file model over any file. Its last bytes also choose a few keys to set (as
// the program sets its own keys at the end); afterwards every line the program did not write
// must be there byte for byte and in order, the keys set read back as set, and the keys not
// set read as before.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ini_file.h"
#include "fuzz_check.h"

namespace {

const char *const kSections[] = {"FormMain", "formmain", "GridSet", "A", "New", "ResumeColumNum"};
const char *const kKeys[] = {"Left", "left", "k", "Mem", "x", "1"};
const char *const kValues[] = {"1", "", "-32768", "a=b", " v ", "bad\rvalue", "\x82\xa0"};

template <typename T, std::size_t N>
constexpr std::size_t count(T (&)[N])
{
    return N;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = lower(c);
    return out;
}

// The file cut after each line end (CR LF, LF, or a CR alone); the last piece may have none.
std::vector<std::string> pieces(std::string_view bytes)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t brk = bytes.find_first_of("\r\n", pos);
        std::size_t end = brk == std::string_view::npos ? bytes.size() : brk + 1;
        if (brk != std::string_view::npos && bytes[brk] == '\r' && end < bytes.size()
            && bytes[end] == '\n')
            ++end;
        out.emplace_back(bytes.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

std::string_view withoutEnd(std::string_view s)
{
    if (!s.empty() && s.back() == '\n')
        s.remove_suffix(1);
    if (!s.empty() && s.back() == '\r')
        s.remove_suffix(1);
    return s;
}

bool endsLine(char c)
{
    return c == '\n' || c == '\r';
}

struct Op {
    std::string section, key, value;
};

// Up to seven keys to set, three bytes each from the end of the input.
std::vector<Op> opsOf(const std::uint8_t *data, std::size_t size)
{
    std::vector<Op> ops;
    const std::size_t wanted = size > 0 ? data[size - 1] % 8 : 0;
    for (std::size_t k = 0; k < wanted && 1 + 3 * (k + 1) <= size; ++k) {
        const std::uint8_t *o = data + size - 1 - 3 * (k + 1);
        ops.push_back({kSections[o[0] % count(kSections)], kKeys[o[1] % count(kKeys)],
                       kValues[o[2] % count(kValues)]});
    }
    return ops;
}

using SetKeys = std::map<std::pair<std::string, std::string>, std::string>; // folded names -> value

// Sets each key: a value with a line end is refused and changes nothing.
SetKeys applyOps(IniFile &ini, const std::vector<Op> &ops)
{
    SetKeys set;
    for (const Op &op : ops) {
        const std::string was = ini.serialize();
        const bool ok = ini.setValue(op.section, op.key, op.value);
        FUZZ_CHECK(ok == (op.value.find_first_of("\r\n") == std::string::npos));
        if (!ok) {
            FUZZ_CHECK(ini.serialize() == was);
            continue;
        }
        set[{folded(op.section), folded(op.key)}] = op.value;
    }
    return set;
}

// The keys set read back as set; the others as before the keys were set.
void checkValues(const IniFile &again, const IniFile &before, const SetKeys &set)
{
    for (const auto &[names, value] : set)
        FUZZ_CHECK(again.value(names.first, names.second) == value);
    for (const char *s : kSections)
        for (const char *k : kKeys)
            if (!set.count({folded(s), folded(k)}))
                FUZZ_CHECK(again.value(s, k) == before.value(s, k));
}

// A line the program wrote: a section or key line of one of the keys set, with its line end.
// A key the program added may have had its value set again by a later key of the same name
// in another letter case.
bool programLine(std::string_view piece, const std::vector<Op> &ops)
{
    const std::string_view text = withoutEnd(piece);
    if (text.size() == piece.size())
        return false;
    for (const Op &op : ops) {
        if (text == "[" + op.section + "]")
            return true;
        for (const Op &later : ops)
            if (text == op.key + "=" + later.value)
                return true;
    }
    return false;
}

// A key line whose value was set: everything up to its "=" and its line end kept.
bool valueReplaced(std::string_view old, std::string_view now, const std::vector<Op> &ops)
{
    const std::size_t eq = old.find('=');
    if (eq == std::string_view::npos || now.substr(0, eq + 1) != old.substr(0, eq + 1))
        return false;
    const std::string_view oldText = withoutEnd(old), nowText = withoutEnd(now);
    if (old.substr(oldText.size()) != now.substr(nowText.size()) && oldText.size() != old.size())
        return false;
    const std::string_view value = nowText.substr(eq + 1);
    for (const Op &op : ops)
        if (value == op.value)
            return true;
    return false;
}

// Every line of the old file is in the new one, in order and byte for byte; what lies
// between is what the program wrote. A last line without a line end may have gained one.
void checkLinesKept(std::string_view bytes, const std::string &out, const std::vector<Op> &ops)
{
    const std::vector<std::string> oldLines = pieces(bytes), newLines = pieces(out);
    std::size_t j = 0;
    for (std::size_t i = 0; i < oldLines.size(); ++i) {
        const std::string &o = oldLines[i];
        for (;;) {
            FUZZ_CHECK(j < newLines.size());
            const std::string &p = newLines[j++];
            const bool last = i + 1 == oldLines.size() && !endsLine(o.back());
            const std::string gained = last && p.compare(0, o.size(), o) == 0 ? p.substr(o.size())
                                                                              : "";
            if (p == o || gained == "\n" || gained == "\r\n" || gained == "\r")
                break;
            if (valueReplaced(o, p, ops))
                break;
            FUZZ_CHECK(programLine(p, ops));
        }
    }
    for (; j < newLines.size(); ++j)
        FUZZ_CHECK(programLine(newLines[j], ops));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    IniFile ini = IniFile::parse(bytes);
    FUZZ_CHECK(ini.serialize() == bytes);

    const std::vector<Op> ops = opsOf(data, size);
    const IniFile before = ini;
    const SetKeys set = applyOps(ini, ops);
    const std::string out = ini.serialize();
    const IniFile again = IniFile::parse(out);
    FUZZ_CHECK(again.serialize() == out);
    checkValues(again, before, set);
    checkLinesKept(bytes, out, ops);
    return 0;
}
