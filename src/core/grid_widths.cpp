/*
 * Carries the remembered column widths between the settings file and two parallel arrays in
 * DocumentState, and turns a width list into text and back. Index k of both arrays belongs to the
 * same file, so they are shifted together. Slot 0 is never read from or written to the settings;
 * it only stages a new entry.
 */
#include "core/grid_widths.h"

#include <string>

#include "core/settings.h"

namespace {

const char *const kNameSection = "ResumeFileName";
const char *const kWidthSection = "ResumeColumNum";

} // namespace

void readResumeSlots(const IniFile &ini, DocumentState &st)
{
    for (int k = 1; k <= DocumentState::kResumeSlots; ++k) {
        const std::string key = std::to_string(k);
        st.rememberedWidthFiles[k] = ini.value(kNameSection, key).value_or(std::string());
        st.rememberedWidths[k] = ini.value(kWidthSection, key).value_or(std::string());
    }
}

void writeResumeSlots(IniFile &ini, const DocumentState &st)
{
    for (int k = 1; k <= DocumentState::kResumeSlots; ++k)
        ini.setValue(kNameSection, std::to_string(k), st.rememberedWidthFiles[k]);
    for (int k = 1; k <= DocumentState::kResumeSlots; ++k)
        ini.setValue(kWidthSection, std::to_string(k), st.rememberedWidths[k]);
}

int findResumeSlot(const DocumentState &st, std::string_view fileName)
{
    // Searching upwards from slot 1 makes the most recent entry win when several paths contain
    // fileName.
    for (int k = 1; k <= DocumentState::kResumeSlots; ++k) {
        if (st.rememberedWidthFiles[k].find(fileName) != std::string::npos)
            return k;
    }
    return 0;
}

void storeResumeSlot(DocumentState &st, const std::string &fileName, const std::string &widths)
{
    int k = findResumeSlot(st, fileName);
    if (k == 0)
        k = DocumentState::kResumeSlots;
    st.rememberedWidthFiles[0] = fileName;
    st.rememberedWidths[0] = widths;
    // Runs downwards so that a slot is copied before it is overwritten: with k = 3, slot 3 takes
    // slot 2, slot 2 takes slot 1, and slot 1 takes the new entry from slot 0.
    for (int s = k; s >= 1; --s) {
        st.rememberedWidthFiles[s] = st.rememberedWidthFiles[s - 1];
        st.rememberedWidths[s] = st.rememberedWidths[s - 1];
    }
}

std::string formatWidths(const std::vector<int> &widths)
{
    std::string list;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i != 0)
            list += ',';
        list += std::to_string(widths[i]);
    }
    return list;
}

std::vector<std::optional<int>> parseWidths(std::string_view list)
{
    std::vector<std::optional<int>> widths;
    if (list.empty())
        return widths;
    for (;;) {
        const std::size_t comma = list.find(',');
        // With no comma left, substr(0, npos) takes the whole rest. An entry is pushed even for an
        // empty piece, so "84,,120" gives three and positions are kept.
        const std::string_view entry = list.substr(0, comma);
        const std::optional<std::int16_t> n = parseIniInt(entry);
        widths.push_back(n ? std::optional<int>(*n) : std::nullopt);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return widths;
}
