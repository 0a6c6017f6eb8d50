#include "core/ini_file.h"

#include <utility>

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isBlankLine(std::string_view s)
{
    return trimmed(s).empty();
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// A UTF-8 byte order mark in front of the first line (left by some editors) is kept in the
// file but must not hide the first section.
std::string_view withoutBom(std::string_view s)
{
    if (s.substr(0, 3) == "\xEF\xBB\xBF")
        s.remove_prefix(3);
    return s;
}

// "[name]" with blanks allowed around it and around the name.
bool sectionOf(std::string_view text, std::string_view &name)
{
    std::string_view s = withoutBom(text);
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    if (s.empty() || s.front() != '[')
        return false;
    const std::size_t close = s.find(']');
    if (close == npos)
        return false;
    name = trimmed(s.substr(1, close - 1));
    return true;
}

// "key=value": the key is what stands before the first "=", blanks around it ignored; the
// value is everything behind it. Comments (";") and bracketed lines are never keys.
bool keyOf(std::string_view text, std::string_view &key, std::size_t &valueAt)
{
    const std::string_view s = withoutBom(text);
    const std::string_view lead = trimmed(s);
    if (lead.empty() || lead.front() == ';' || lead.front() == '[')
        return false;
    const std::size_t eq = s.find('=');
    if (eq == npos)
        return false;
    key = trimmed(s.substr(0, eq));
    valueAt = (text.size() - s.size()) + eq + 1;
    return true;
}

} // namespace

IniFile IniFile::parse(std::string_view bytes)
{
    // CR LF, LF and a CR alone all end a line (files written on Windows, on Linux and by old
    // Mac editors); each line keeps the end it was read with.
    IniFile ini;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t brk = bytes.find_first_of("\r\n", pos);
        Line line;
        if (brk == npos) {
            line.text = std::string(bytes.substr(pos));
            ini.m_lines.push_back(std::move(line));
            break;
        }
        line.text = std::string(bytes.substr(pos, brk - pos));
        if (bytes[brk] == '\r' && brk + 1 < bytes.size() && bytes[brk + 1] == '\n')
            line.end = "\r\n";
        else
            line.end = std::string(1, bytes[brk]);
        pos = brk + line.end.size();
        ini.m_lines.push_back(std::move(line));
    }
    for (const Line &line : ini.m_lines) {
        if (!line.end.empty()) {
            ini.m_newline = line.end;
            break;
        }
    }
    return ini;
}

std::size_t IniFile::findSection(std::string_view section) const
{
    std::string_view name;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (sectionOf(m_lines[i].text, name) && sameName(name, section))
            return i;
    }
    return npos;
}

std::size_t IniFile::sectionEnd(std::size_t start) const
{
    std::string_view name;
    std::size_t i = start + 1;
    while (i < m_lines.size() && !sectionOf(m_lines[i].text, name))
        ++i;
    return i;
}

std::size_t IniFile::findKey(std::size_t start, std::size_t end, std::string_view key) const
{
    std::string_view name;
    std::size_t valueAt = 0;
    for (std::size_t i = start + 1; i < end; ++i) {
        if (keyOf(m_lines[i].text, name, valueAt) && sameName(name, key))
            return i;
    }
    return npos;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    const std::size_t start = findSection(section);
    if (start == npos)
        return std::nullopt;
    const std::size_t at = findKey(start, sectionEnd(start), key);
    if (at == npos)
        return std::nullopt;
    std::string_view name;
    std::size_t valueAt = 0;
    keyOf(m_lines[at].text, name, valueAt);
    return m_lines[at].text.substr(valueAt);
}

void IniFile::insertLine(std::size_t at, std::string text)
{
    // The old last line may have had no line end; it needs one before anything follows it.
    if (at == m_lines.size() && !m_lines.empty() && m_lines.back().end.empty())
        m_lines.back().end = m_newline;
    // A CR alone in front of a blank line ended by LF would read back as one CR LF, and the
    // blank line would be gone.
    std::string end = m_newline;
    if (end == "\r" && at < m_lines.size() && m_lines[at].text.empty()
        && m_lines[at].end.starts_with('\n'))
        end = "\r\n";
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                   Line{std::move(text), std::move(end)});
}

bool IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    if (value.find_first_of("\r\n") != npos)
        return false;

    std::string entry(key);
    entry += '=';
    entry += value;

    const std::size_t start = findSection(section);
    if (start == npos) {
        std::string header = "[";
        header += section;
        header += ']';
        insertLine(m_lines.size(), std::move(header));
        insertLine(m_lines.size(), std::move(entry));
        return true;
    }

    const std::size_t end = sectionEnd(start);
    const std::size_t at = findKey(start, end, key);
    if (at != npos) {
        // Keep the key as the file spells it; only the value changes.
        std::string_view name;
        std::size_t valueAt = 0;
        keyOf(m_lines[at].text, name, valueAt);
        std::string &text = m_lines[at].text;
        text.replace(valueAt, npos, value);
        return true;
    }

    std::size_t insertAt = end;
    while (insertAt > start + 1 && isBlankLine(m_lines[insertAt - 1].text))
        --insertAt;
    insertLine(insertAt, std::move(entry));
    return true;
}

std::string IniFile::serialize() const
{
    std::string out;
    for (const Line &line : m_lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}
