#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small INI file held as its lines: sections in brackets, key=value lines beneath.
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
    // the section at the end of the file when it is missing).
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    std::string serialize() const;

private:
    struct Line {
        std::string text;  // without its line end
        bool crlf = false; // ended by CR LF in the file read
    };
    std::vector<Line> m_lines;
    bool m_endsWithNewline = true;
    bool m_crlf = false; // line end for lines the program adds
};
