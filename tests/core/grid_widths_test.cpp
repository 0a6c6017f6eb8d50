/*
 * Checks the 32 numbered slots that pair a file path with its column widths: how they are read
 * from and written to the settings text, searched by path, and reordered when a file is stored.
 * The tests look straight into DocumentState, where slot s of rememberedWidthFiles belongs to slot
 * s of rememberedWidths, so a move has to shift both alike. Near the end a state goes through a
 * full round of read, store, write and read again, and width lists are turned into comma-separated
 * text and back.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/grid_widths.h"

namespace {

// Slots 1..32 holding /f1.csv .. /f32.csv with widths "1" .. "32".
DocumentState fullSlots()
{
    DocumentState st;
    for (int k = 1; k <= 32; ++k) {
        st.rememberedWidthFiles[k] = "/f" + std::to_string(k) + ".csv";
        st.rememberedWidths[k] = std::to_string(k);
    }
    return st;
}

TEST(ResumeSlots, ReadMissingKeysAsEmpty)
{
    // The second section's name is in lower case and must still be found. Key 3 is there but
    // empty, while key 2 is missing from both sections.
    const IniFile ini = IniFile::parse("[ResumeFileName]\n1=/a.csv\n3=/c.csv\n"
                                       "[resumecolumnum]\n1=84,84\n3=\n");
    // Starting from full slots proves that reading overwrites: from an empty state, the checks on
    // slots 2 and 32 would pass even if missing keys were skipped.
    DocumentState st = fullSlots();
    readResumeSlots(ini, st);
    EXPECT_EQ(st.rememberedWidthFiles[1], "/a.csv");
    EXPECT_EQ(st.rememberedWidths[1], "84,84");
    EXPECT_EQ(st.rememberedWidthFiles[2], "");
    EXPECT_EQ(st.rememberedWidths[2], "");
    EXPECT_EQ(st.rememberedWidthFiles[3], "/c.csv");
    EXPECT_EQ(st.rememberedWidths[3], "");
    EXPECT_EQ(st.rememberedWidthFiles[32], "");
}

TEST(ResumeSlots, WriteAllThirtyTwoKeysAndNothingElse)
{
    IniFile ini = IniFile::parse("[GridSet]\nDisp=1\n[ResumeFileName]\n2=/old\n");
    DocumentState st;
    st.rememberedWidthFiles[1] = "/a.csv";
    st.rememberedWidths[1] = "84,120";
    writeResumeSlots(ini, st);

    // Key 2 already stands in the section, so it keeps its place and only its value changes; key 1
    // and then 3 to 32 are appended after it.
    std::string expected = "[GridSet]\nDisp=1\n[ResumeFileName]\n2=\n1=/a.csv\n";
    for (int k = 3; k <= 32; ++k)
        expected += std::to_string(k) + "=\n";
    expected += "[ResumeColumNum]\n1=84,120\n";
    for (int k = 2; k <= 32; ++k)
        expected += std::to_string(k) + "=\n";
    EXPECT_EQ(ini.serialize(), expected);
}

TEST(ResumeSlots, FindByPartOfPath)
{
    DocumentState st;
    st.rememberedWidthFiles[2] = "/d/b.csv";
    st.rememberedWidthFiles[3] = "/d/A.CSV.BAK";
    st.rememberedWidthFiles[7] = "/d/A.CSV";
    EXPECT_EQ(findResumeSlot(st, "/d/A.CSV"), 3); // the first slot that holds it as a part
    EXPECT_EQ(findResumeSlot(st, "/d/b.csv"), 2);
    EXPECT_EQ(findResumeSlot(st, "/d/a.csv"), 0); // letter case counts
    EXPECT_EQ(findResumeSlot(st, "/e/A.CSV"), 0);
    EXPECT_EQ(findResumeSlot(st, ""), 1); // an empty name is part of every text
}

// A stored file goes to slot 1 and the slots down to the one it came from move one place: a
// new file drops the last slot, a remembered one leaves its own.
TEST(ResumeSlots, StoredFileGoesToTheTopAndTheSlotsAboveItsOwnMoveDown)
{
    const struct {
        const char *name;
        const char *path;
        const char *widths;
        int lastMoved; // slots 2 .. lastMoved take the file above them; the rest keep theirs
    } cases[] = {
        {"NewFileDropsTheLastSlot", "/new.csv", "84,84,84", 32},
        {"RememberedFileMovesToTheTop", "/f5.csv", "10,20", 5},
    };
    for (const auto &c : cases) {
        DocumentState st = fullSlots();
        storeResumeSlot(st, c.path, c.widths);
        EXPECT_EQ(st.rememberedWidthFiles[1], c.path) << c.name;
        EXPECT_EQ(st.rememberedWidths[1], c.widths) << c.name;
        for (int s = 2; s <= 32; ++s) {
            // For /f5.csv, slots 2 to 5 must hold f1 to f4 and slot 6 still f6; for the new file,
            // slot 32 holds f31.
            const int from = s <= c.lastMoved ? s - 1 : s;
            EXPECT_EQ(st.rememberedWidthFiles[s], "/f" + std::to_string(from) + ".csv")
                << c.name << " " << s;
            EXPECT_EQ(st.rememberedWidths[s], std::to_string(from)) << c.name << " " << s;
        }
    }
}

TEST(ResumeSlots, StoreStepsThroughTheSettingsFile)
{
    IniFile ini = IniFile::parse("[ResumeFileName]\n1=/x.csv\n2=/y.csv\n"
                                 "[ResumeColumNum]\n1=1,1\n2=2,2\n");
    DocumentState st;
    readResumeSlots(ini, st);
    // /y.csv comes from slot 2, so /x.csv moves there with its widths 1,1, and the old 2,2 is
    // replaced.
    storeResumeSlot(st, "/y.csv", formatWidths({84, 90, 120}));
    writeResumeSlots(ini, st);

    DocumentState back;
    readResumeSlots(IniFile::parse(ini.serialize()), back);
    EXPECT_EQ(back.rememberedWidthFiles[1], "/y.csv");
    EXPECT_EQ(back.rememberedWidths[1], "84,90,120");
    EXPECT_EQ(back.rememberedWidthFiles[2], "/x.csv");
    EXPECT_EQ(back.rememberedWidths[2], "1,1");
    EXPECT_EQ(back.rememberedWidthFiles[3], "");
}

TEST(ResumeSlots, WidthLists)
{
    EXPECT_EQ(formatWidths({84, 84, 120, 84}), "84,84,120,84");
    EXPECT_EQ(formatWidths({}), "");
    using W = std::vector<std::optional<int>>;
    EXPECT_EQ(parseWidths("84,84,120"), (W{84, 84, 120}));
    // The trailing comma opens a fifth, empty field. Unreadable fields keep their place as
    // nullopt, so 12 stays the fourth width.
    EXPECT_EQ(parseWidths("84,,x,12,"), (W{84, std::nullopt, std::nullopt, 12, std::nullopt}));
    EXPECT_EQ(parseWidths(""), W{});
    EXPECT_EQ(parseWidths(formatWidths({0, 7, 256})), (W{0, 7, 256}));
}

} // namespace
