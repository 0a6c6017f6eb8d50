#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small INI file held as its lines: sections in brackets, key=value lines beneath. A line
// ends at CR LF, LF or a CR alone, and is written back with the end it had.
// Sections and keys match without regard to ASCII letter case, values are byte-exact, and
// every line the program does not set (comments, other sections, unknown keys, blank lines)
// is written back as it was read.
class IniFile {
public:
    IniFile() = default;
    static IniFile parse(std::string_view bytes);

    // The value of key in section, or nothing when either is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Replaces the key's value in place, or adds the key at the end of its section (adding
    // the section at the end of the file when it is missing). A value holding a CR or LF
    // cannot be one line of the file: it is refused (false) and the file stays as it was.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    std::string serialize() const;

private:
    // Index of the first header of section (case ignored), or npos.
    std::size_t findSection(std::string_view section) const;
    // One past the last line of the section whose header is at index start.
    std::size_t sectionEnd(std::size_t start) const;
    // Index of the first line of key within [start + 1, end), or npos.
    std::size_t findKey(std::size_t start, std::size_t end, std::string_view key) const;
    void insertLine(std::size_t at, std::string text);

    struct Line {
        std::string text; // without its line end
        std::string end;  // its line end as read: LF, CR LF, CR, or nothing at the file's end
    };
    std::vector<Line> m_lines;
    std::string m_newline = "\n"; // line end for lines the program adds: the file's own
};
