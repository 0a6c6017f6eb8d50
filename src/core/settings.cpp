/*
 * Carries the settings between the INI file and DocumentState, with one function for each
 * direction. Both go through the same section table and spell out the same keys, so a new setting
 * needs a line in each. Reading does the checking: a missing or unusable value gives its default,
 * and the history count and column width are also held to a range. Writing stores the fields as
 * they stand.
 */
#include "core/settings.h"

#include <array>
#include <string>

#include "core/grid_widths.h"
#include "core/whole_number.h"

namespace {

// Ties an index of the Pos arrays to a section of the file. The name is the literal section name,
// so respelling one would leave the placements already saved under it unread.
struct PlacementSection {
    int window;
    const char *name;
};

// The placement sections in the order they are read and written.
constexpr std::array<PlacementSection, 8> kPlacementSections{{
    {kWinMain, "FormMain"},
    {kWinRecord, "FormView"},
    {kWinLineOrder, "FormItemset"},
    {kWinCreate, "FormCreate"},
    {kWinItemSet, "FormExchange"},
    {kWinMerge, "FormInport"},
    {kWinConvert, "FormConvert"},
    {kWinSort, "FormSort"},
}};

// A path of exactly 255 bytes is still taken; one of 256 gives the default.
constexpr std::size_t kMaxTextBytes = 255;

std::int16_t readInt(const IniFile &ini, const char *section, const char *key, std::int16_t def)
{
    const std::optional<std::string> text = ini.value(section, key);
    if (!text)
        return def;
    // A key that is present but holds no number, or one beyond 16 bits such as 70000, ends in the
    // same default as a missing key.
    return parseIniInt(*text).value_or(def);
}

bool readFlag(const IniFile &ini, const char *section, const char *key, bool def)
{
    // Any number but 0 counts as set, so "2" reads as true and is written back as "1".
    return readInt(ini, section, key, def ? 1 : 0) != 0;
}

// A path of the file history. One longer than any path the program takes would name another
// file once cut, so it reads as no entry at all.
std::string readPath(const IniFile &ini, const char *section, const char *key, const char *def)
{
    std::optional<std::string> text = ini.value(section, key);
    if (!text || text->size() > kMaxTextBytes)
        return def;
    return *text;
}

void writeInt(IniFile &ini, const char *section, const char *key, int value)
{
    ini.setValue(section, key, std::to_string(value));
}

void writeFlag(IniFile &ini, const char *section, const char *key, bool value)
{
    // Digits rather than words, because readFlag parses a number: "true" would read as the
    // default.
    ini.setValue(section, key, value ? "1" : "0");
}

} // namespace

std::string settingsFileFor(std::string_view programPath)
{
    // Ends at the last "." or "/", whichever comes later, so a dot in a folder name is not taken
    // for an extension: "/a.b/prog" gives "/a.b/prog.INI", and "/a.b/prog.exe" gives the same.
    std::size_t mark = std::string_view::npos;
    for (std::size_t i = 0; i < programPath.size(); ++i) {
        if (programPath[i] == '.' || programPath[i] == '/')
            mark = i;
    }
    std::string name;
    if (mark != std::string_view::npos && programPath[mark] == '.')
        name = programPath.substr(0, mark);
    else
        name = programPath;
    name += ".INI";
    return name;
}

std::optional<std::int16_t> parseIniInt(std::string_view text)
{
    const std::optional<std::int32_t> n = parseWholeNumber(text, kSettingsNumber);
    if (!n)
        return std::nullopt;
    // The cast loses nothing, since kSettingsNumber admits only the 16-bit signed range.
    return static_cast<std::int16_t>(*n);
}

void readSettings(const IniFile &ini, DocumentState &st)
{
    for (const PlacementSection &p : kPlacementSections) {
        st.PosMem[p.window] = readFlag(ini, p.name, "Mem", true);
        st.PosLeft[p.window] = readInt(ini, p.name, "Left", -1);
        st.PosTop[p.window] = readInt(ini, p.name, "Top", -1);
        st.PosWidth[p.window] = readInt(ini, p.name, "Width", -1);
        st.PosHeight[p.window] = readInt(ini, p.name, "Height", -1);
        // A file written before the key existed opens every window in the normal state.
        st.PosMaximized[p.window] = readFlag(ini, p.name, "Maximized", false);
    }
    // Slots and their keys both count from 1; element 0 is not touched.
    for (int k = 1; k <= DocumentState::kHistorySlots; ++k)
        st.OpenFileNames[k] = readPath(ini, "OpenFileName", std::to_string(k).c_str(), "none");

    // The history keeps at most its nine slots; any other count would trim outside them.
    const std::int16_t max = readInt(ini, "OpenFileNum", "Max", 9);
    // A count outside the range is not moved to the nearest end: 0 is kept, but -1 reads as 9.
    st.HistoryMax = (max >= 0 && max <= DocumentState::kHistorySlots) ? max : std::int16_t{9};

    st.GridDisp = readFlag(ini, "GridSet", "Disp", true);
    st.GridResum = readFlag(ini, "GridSet", "Resum", true);
    st.GridWidthSave = readFlag(ini, "GridSet", "WidthSave", false);
    // A width outside the dialog's range would spoil every start.
    const std::int16_t width = readInt(ini, "GridSet", "ColWidth", 84);
    // Likewise a width just past either limit becomes 84, not the limit.
    st.GridColWidth = (width >= kMinColumnWidth && width <= kMaxColumnWidth) ? width
                                                                             : std::int16_t{84};
    st.ConfirmDialogs = readFlag(ini, "CloseDialogDisp", "Set", false);
    st.FindFoldWidth = readFlag(ini, "FindSet", "FoldWidth", false);
}

void writeSettings(IniFile &ini, const DocumentState &st)
{
    for (const PlacementSection &p : kPlacementSections) {
        writeFlag(ini, p.name, "Mem", st.PosMem[p.window]);
        writeInt(ini, p.name, "Left", st.PosLeft[p.window]);
        writeInt(ini, p.name, "Top", st.PosTop[p.window]);
        writeInt(ini, p.name, "Width", st.PosWidth[p.window]);
        writeInt(ini, p.name, "Height", st.PosHeight[p.window]);
        writeFlag(ini, p.name, "Maximized", st.PosMaximized[p.window]);
    }
    // The same numbered keys as in readSettings, so each path returns to its own slot.
    for (int k = 1; k <= DocumentState::kHistorySlots; ++k)
        ini.setValue("OpenFileName", std::to_string(k), st.OpenFileNames[k]);
    writeInt(ini, "OpenFileNum", "Max", st.HistoryMax);
    writeFlag(ini, "GridSet", "Disp", st.GridDisp);
    writeFlag(ini, "GridSet", "Resum", st.GridResum);
    writeFlag(ini, "GridSet", "WidthSave", st.GridWidthSave);
    writeInt(ini, "GridSet", "ColWidth", st.GridColWidth);
    writeFlag(ini, "CloseDialogDisp", "Set", st.ConfirmDialogs);
    writeFlag(ini, "FindSet", "FoldWidth", st.FindFoldWidth);
}
