/*
 * Moves the program's settings between an INI file object and the fields of DocumentState, and
 * derives the settings file's name from the program path. Reading and writing go through small
 * typed helpers, and both walk the same placement table, so the two directions agree on section
 * names. A read never fails: a missing or unparsable value becomes the default given at its call.
 * Range checks happen only while reading, and writing stores the fields as they stand.
 */
#include "core/settings.h"

#include <array>
#include <string>

#include "core/grid_widths.h"
#include "core/whole_number.h"

namespace {

// Ties an index into the placement arrays of DocumentState to the section that stores that
// window's values. A new row also needs the array's size raised.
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

constexpr std::size_t kMaxTextBytes = 255;

// A missing key and a text that is no valid number both end in def, so callers cannot tell them
// apart.
std::int16_t readInt(const IniFile &ini, const char *section, const char *key, std::int16_t def)
{
    const std::optional<std::string> text = ini.value(section, key);
    if (!text)
        return def;
    return parseIniInt(*text).value_or(def);
}

// Any non-zero number counts as true, so "2" and "-1" do too, while a word such as "yes" does not
// parse and gives def.
bool readFlag(const IniFile &ini, const char *section, const char *key, bool def)
{
    return readInt(ini, section, key, def ? 1 : 0) != 0;
}

// A path of the file history. One longer than any path the program takes would name another
// file once cut, so it reads as no entry at all.
std::string readPath(const IniFile &ini, const char *section, const char *key, const char *def)
{
    // A text of exactly 255 bytes is still taken and one of 256 gives def. An entry that is
    // present but empty stays empty and does not become def.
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
    ini.setValue(section, key, value ? "1" : "0");
}

} // namespace

std::string settingsFileFor(std::string_view programPath)
{
    std::size_t mark = std::string_view::npos;
    // The last '.' or '/' wins, which keeps a dot in a folder name from being taken for an
    // extension: "/opt/app.d/prog" ends with mark on the slash and gives "/opt/app.d/prog.INI",
    // while "/opt/prog.bin" gives "/opt/prog.INI".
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
    // The narrowing loses nothing, because the parse has already refused numbers outside 16 bits:
    // "40000" gives nothing instead of wrapping to -25536.
    return static_cast<std::int16_t>(*n);
}

void readSettings(const IniFile &ini, DocumentState &st)
{
    for (const PlacementSection &p : kPlacementSections) {
        st.placementKept[p.window] = readFlag(ini, p.name, "Mem", true);
        st.placementLeft[p.window] = readInt(ini, p.name, "Left", -1);
        st.placementTop[p.window] = readInt(ini, p.name, "Top", -1);
        st.placementWidth[p.window] = readInt(ini, p.name, "Width", -1);
        st.placementHeight[p.window] = readInt(ini, p.name, "Height", -1);
        // A file written before the key existed opens every window in the normal state.
        st.placementMaximized[p.window] = readFlag(ini, p.name, "Maximized", false);
    }
    // Slots and their keys count from 1, so element 0 of recentFiles is not touched here.
    for (int k = 1; k <= DocumentState::kHistorySlots; ++k)
        st.recentFiles[k] = readPath(ini, "OpenFileName", std::to_string(k).c_str(), "none");

    // The history keeps at most its nine slots; any other count would trim outside them.
    const std::int16_t max = readInt(ini, "OpenFileNum", "Max", 9);
    st.recentFilesShown = (max >= 0 && max <= DocumentState::kHistorySlots) ? max : std::int16_t{9};

    st.gridFillsWhenShown = readFlag(ini, "GridSet", "Disp", true);
    st.gridResumesWidths = readFlag(ini, "GridSet", "Resum", true);
    st.gridSavesWidthsAtExit = readFlag(ini, "GridSet", "WidthSave", false);
    // A width outside the dialog's range would spoil every start.
    const std::int16_t width = readInt(ini, "GridSet", "ColWidth", 84);
    // A width out of range falls back to 84 and is not moved to the nearer limit.
    st.gridColumnWidth = (width >= kMinColumnWidth && width <= kMaxColumnWidth) ? width
                                                                                : std::int16_t{84};
    st.confirmClosing = readFlag(ini, "CloseDialogDisp", "Set", false);
    st.findFoldsWidth = readFlag(ini, "FindSet", "FoldWidth", false);
}

// Each key and section must match its counterpart in readSettings, or the saved value would read
// back as the default.
void writeSettings(IniFile &ini, const DocumentState &st)
{
    for (const PlacementSection &p : kPlacementSections) {
        writeFlag(ini, p.name, "Mem", st.placementKept[p.window]);
        writeInt(ini, p.name, "Left", st.placementLeft[p.window]);
        writeInt(ini, p.name, "Top", st.placementTop[p.window]);
        writeInt(ini, p.name, "Width", st.placementWidth[p.window]);
        writeInt(ini, p.name, "Height", st.placementHeight[p.window]);
        writeFlag(ini, p.name, "Maximized", st.placementMaximized[p.window]);
    }
    for (int k = 1; k <= DocumentState::kHistorySlots; ++k)
        ini.setValue("OpenFileName", std::to_string(k), st.recentFiles[k]);
    writeInt(ini, "OpenFileNum", "Max", st.recentFilesShown);
    writeFlag(ini, "GridSet", "Disp", st.gridFillsWhenShown);
    writeFlag(ini, "GridSet", "Resum", st.gridResumesWidths);
    writeFlag(ini, "GridSet", "WidthSave", st.gridSavesWidthsAtExit);
    writeInt(ini, "GridSet", "ColWidth", st.gridColumnWidth);
    writeFlag(ini, "CloseDialogDisp", "Set", st.confirmClosing);
    writeFlag(ini, "FindSet", "FoldWidth", st.findFoldsWidth);
}
