/*
 * Pins down how settings travel between INI text and a DocumentState: IniFile::parse and
 * readSettings bring them in, writeSettings and serialize put them out. The first tests check the
 * helpers for the file's name and for numbers; the later ones feed small INI texts through the
 * whole path and compare fields or the exact bytes written. Tests that must prove a value was
 * really read start from scrambled(), whose fields are off their defaults, while the round trip
 * reads into a default state for the same reason.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings.h"

namespace {

// The ending is looked for in the last path component only, so the dot in "/my.dir/celdo" is left
// alone and ".INI" is appended. Only the last ending is replaced: "/x/celdo.tar.gz" becomes
// "/x/celdo.tar.INI".
TEST(Settings, FileNameBesideTheProgram)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/opt/app/celdo", "/opt/app/celdo.INI"},
        {"/my.dir/celdo", "/my.dir/celdo.INI"},
        {"/x/celdo.bin", "/x/celdo.INI"},
        {"/x/celdo.tar.gz", "/x/celdo.tar.INI"},
        {"celdo", "celdo.INI"},
        {"./celdo", "./celdo.INI"},
        {"/x/\xE8\xA1\xA8.d/\xE8\xA1\xA8", "/x/\xE8\xA1\xA8.d/\xE8\xA1\xA8.INI"},
    };
    for (const auto &[program, ini] : cases)
        EXPECT_EQ(settingsFileFor(program), ini) << program;
}

TEST(Settings, WholeNumbers)
{
    // The sign comes before the hex prefix, so "-$10" is minus 16 while "0x-5" is no number.
    // Blanks and tabs may lead but not follow. Hex is held to the signed 16-bit range like
    // decimal: "$FFFF" is 65535 and gives nullopt, it does not wrap to -1.
    const std::vector<std::pair<std::string, std::optional<std::int16_t>>> cases{
        {"84", 84},
        {"-1", -1},
        {"+3", 3},
        {" 7", 7},
        {"\t 7", 7},
        {"0x5", 5},
        {"0X1f", 31},
        {"$5", 5},
        {"$a", 10},
        {"-$10", -16},
        {"+0x10", 16},
        {"00012", 12},
        {"32767", 32767},
        {"-32768", -32768},
        {"$7FFF", 32767},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"7 ", std::nullopt},
        {"7x", std::nullopt},
        {"1.5", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"--1", std::nullopt},
        {"0x-5", std::nullopt},
        {"12a", std::nullopt},
        {"70000", std::nullopt},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"$FFFF", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(parseIniInt(text), value) << "'" << text << "'";
}

// A state whose every setting differs from its default, to see that reading sets them all.
DocumentState scrambled()
{
    // The four placement numbers differ from one another as well as from the default, so a left
    // read into a top, or a width into a height, shows up in the comparisons.
    DocumentState st;
    st.placementKept.fill(false);
    st.placementLeft.fill(5);
    st.placementTop.fill(6);
    st.placementWidth.fill(7);
    st.placementHeight.fill(8);
    st.placementMaximized.fill(true);
    for (auto &name : st.recentFiles)
        name = "/old";
    st.recentFilesShown = 3;
    st.gridFillsWhenShown = false;
    st.gridResumesWidths = false;
    st.gridSavesWidthsAtExit = true;
    st.gridColumnWidth = 100;
    st.confirmClosing = true;
    st.findFoldsWidth = true;
    return st;
}

// Indexes into the placement arrays that the loops below check. They are not contiguous, which is
// why the loops walk this list instead of counting.
constexpr int kPlacementWindows[] = {0, 1, 2, 6, 7, 8, 9};

TEST(Settings, MissingFileGivesDefaults)
{
    // With nothing in the file, readSettings has to overwrite the old values; a reader that merely
    // skipped missing keys would leave the scrambled ones and fail here.
    DocumentState st = scrambled();
    readSettings(IniFile(), st);
    for (int n : kPlacementWindows) {
        EXPECT_TRUE(st.placementKept[n]) << n;
        EXPECT_EQ(st.placementLeft[n], -1) << n;
        EXPECT_EQ(st.placementTop[n], -1) << n;
        EXPECT_EQ(st.placementWidth[n], -1) << n;
        EXPECT_EQ(st.placementHeight[n], -1) << n;
        EXPECT_FALSE(st.placementMaximized[n]) << n;
    }
    // The history is numbered from 1, as its keys are, and a slot without a key reads as "none",
    // not as an empty string.
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(st.recentFiles[k], "none") << k;
    EXPECT_EQ(st.recentFilesShown, 9);
    EXPECT_TRUE(st.gridFillsWhenShown);
    EXPECT_TRUE(st.gridResumesWidths);
    EXPECT_FALSE(st.gridSavesWidthsAtExit);
    EXPECT_EQ(st.gridColumnWidth, 84);
    EXPECT_FALSE(st.confirmClosing);
    EXPECT_FALSE(st.findFoldsWidth);
}

TEST(Settings, ReadingRules)
{
    struct Case {
        const char *text;
        int max;        // OpenFileNum/Max, default 9, kept inside 0..9
        int left;       // FormView/Left, default -1
        bool mem;       // FormView/Mem, default 1
        bool widthSave; // GridSet/WidthSave, default 0
    };
    // The same text goes under four keys to show that each has its own rule. With "-1", Max is
    // outside 0..9 and falls back to 9, Left takes -1 as it stands, and both switches are on
    // because any number but 0 means on. With "abc" nothing parses, so each key gets its default:
    // 9, -1, on, off.
    const std::vector<Case> cases{
        {"0x5", 5, 5, true, true},     {"$5", 5, 5, true, true},    {" 7", 7, 7, true, true},
        {"2", 2, 2, true, true},       {"0", 0, 0, false, false},   {"-1", 9, -1, true, true},
        {"10", 9, 10, true, true},     {"abc", 9, -1, true, false}, {"", 9, -1, true, false},
        {"70000", 9, -1, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::string v = c.text;
        const IniFile ini = IniFile::parse("[OpenFileNum]\nMax=" + v + "\n[FormView]\nMem=" + v
                                           + "\nLeft=" + v + "\n[GridSet]\nWidthSave=" + v + "\n");
        DocumentState st;
        readSettings(ini, st);
        EXPECT_EQ(st.recentFilesShown, c.max);
        EXPECT_EQ(st.placementLeft[1], c.left);
        EXPECT_EQ(st.placementKept[1], c.mem);
        EXPECT_EQ(st.gridSavesWidthsAtExit, c.widthSave);
    }
}

TEST(Settings, ColumnWidthOutsideTheDialogsRangeReadsAsTheDefault)
{
    // Both ends, 16 and 256, are accepted. A width outside them becomes 84 and is not moved to the
    // nearer end: 15 gives 84, not 16. Hex works here too, "$40" being 64.
    const struct {
        const char *text;
        int width;
    } cases[] = {{"16", 16}, {"256", 256}, {"100", 100}, {"15", 84},  {"257", 84},
                 {"0", 84},  {"5000", 84}, {"-20", 84},  {"$40", 64}, {"x", 84}};
    for (const auto &c : cases) {
        DocumentState st;
        readSettings(IniFile::parse(std::string("[GridSet]\nColWidth=") + c.text + "\n"), st);
        EXPECT_EQ(st.gridColumnWidth, c.width) << c.text;
    }
}

TEST(Settings, HistoryTexts)
{
    const std::string longPath = "/" + std::string(300, 'p');
    // A key with an empty value is different from a missing key: slot 1 reads as "", slot 4 as
    // "none". Blanks around a path belong to it and are kept.
    const IniFile ini = IniFile::parse("[OpenFileName]\n1=\n2= /a b.csv \n3=" + longPath + "\n");
    DocumentState st;
    readSettings(ini, st);
    EXPECT_EQ(st.recentFiles[1], "");
    EXPECT_EQ(st.recentFiles[2], " /a b.csv ");
    // Cut, it would name another file.
    EXPECT_EQ(st.recentFiles[3], "none");
    EXPECT_EQ(st.recentFiles[4], "none");

    // The difference survives writing: the empty slot goes out as "" and is not turned into
    // "none".
    IniFile out = IniFile::parse("[OpenFileName]\n1=\n");
    writeSettings(out, st);
    EXPECT_EQ(out.value("OpenFileName", "1"), "");
    EXPECT_EQ(out.value("OpenFileName", "4"), "none");
}

TEST(Settings, FirstWriteHoldsAllKeysInOrder)
{
    IniFile ini;
    writeSettings(ini, DocumentState());
    // The whole text is compared, so an added key, a changed default or another order of sections
    // fails this test and needs the expected text changed with it.
    std::string expected;
    for (const char *section : {"FormMain", "FormView", "FormItemset", "FormCreate", "FormExchange",
                                "FormInport", "FormConvert", "FormSort"})
        expected += std::string("[") + section
                    + "]\nMem=1\nLeft=-1\nTop=-1\nWidth=-1\nHeight=-1\n"
                      "Maximized=0\n";
    expected += "[OpenFileName]\n";
    for (int k = 1; k <= 9; ++k)
        expected += std::to_string(k) + "=none\n";
    expected += "[OpenFileNum]\nMax=9\n"
                "[GridSet]\nDisp=1\nResum=1\nWidthSave=0\nColWidth=84\n"
                "[CloseDialogDisp]\nSet=0\n"
                "[FindSet]\nFoldWidth=0\n";
    EXPECT_EQ(ini.serialize(), expected);
}

TEST(Settings, WriteKeepsEveryOtherLine)
{
    // Section and key names here are in lower case and must still be matched; otherwise a second
    // [GridSet] would be added beside the first. Lines end in CR LF, and the added lines must do
    // the same.
    const std::string before = "; Celdo settings\r\n"
                               "[ResumeFileName]\r\n"
                               "1=/data/a.csv\r\n"
                               "[ResumeColumNum]\r\n"
                               "1=84,84,120\r\n"
                               "\r\n"
                               "[gridset]\r\n"
                               "colwidth=40\r\n"
                               "Unknown=keep me\r\n"
                               "\r\n"
                               "[Mine]\r\n"
                               "x=1\r\n";
    IniFile ini = IniFile::parse(before);
    DocumentState st;
    st.gridColumnWidth = 120;
    st.gridFillsWhenShown = false;
    st.placementLeft[kWinMerge] = -300;
    writeSettings(ini, st);
    const std::string after = ini.serialize();

    // Everything the file held is still there, in place, apart from the one value set; the
    // missing keys of a section come at its end, the missing sections at the file's end.
    const std::string kept = "; Celdo settings\r\n"
                             "[ResumeFileName]\r\n"
                             "1=/data/a.csv\r\n"
                             "[ResumeColumNum]\r\n"
                             "1=84,84,120\r\n"
                             "\r\n"
                             "[gridset]\r\n"
                             "colwidth=120\r\n"
                             "Unknown=keep me\r\n"
                             "Disp=0\r\n"
                             "Resum=1\r\n"
                             "WidthSave=0\r\n"
                             "\r\n"
                             "[Mine]\r\n"
                             "x=1\r\n"
                             "[FormMain]\r\n"
                             "Mem=1\r\n";
    // Only the beginning is compared, up to the first key of the first added section; the tail
    // below covers the end.
    ASSERT_EQ(after.substr(0, kept.size()), kept);
    const std::string tail = "[CloseDialogDisp]\r\nSet=0\r\n[FindSet]\r\nFoldWidth=0\r\n";
    // Keeps the subtraction in the next line from wrapping below zero, which would make substr
    // throw.
    ASSERT_GE(after.size(), tail.size());
    EXPECT_EQ(after.substr(after.size() - tail.size()), tail);

    DocumentState back = scrambled();
    readSettings(IniFile::parse(after), back);
    EXPECT_EQ(back.gridColumnWidth, 120);
    EXPECT_FALSE(back.gridFillsWhenShown);
    EXPECT_EQ(back.placementLeft[kWinMerge], -300);
    EXPECT_EQ(back.recentFiles[9], "none");
}

TEST(Settings, WriteThenReadGivesTheSameSettings)
{
    DocumentState st = scrambled();
    // One window is set apart from the others in each of these fields, so that settings written to
    // the wrong section are noticed. The two numbers are the ends of the 16-bit range.
    st.placementKept[kWinConvert] = true;
    st.placementLeft[kWinRecord] = -32768;
    st.placementHeight[kWinCreate] = 32767;
    st.placementMaximized[kWinRecord] = false;
    // Valid UTF-8 is followed by a lone byte 0x83, which is not; the path must come back byte for
    // byte, with no conversion or repair.
    st.recentFiles[2] = "/home/\xE5\xA4\xAA\xE9\x83\x8E/\x83\x65.csv";
    IniFile ini;
    writeSettings(ini, st);
    DocumentState back;
    readSettings(IniFile::parse(ini.serialize()), back);
    for (int n : kPlacementWindows) {
        EXPECT_EQ(back.placementKept[n], st.placementKept[n]) << n;
        EXPECT_EQ(back.placementLeft[n], st.placementLeft[n]) << n;
        EXPECT_EQ(back.placementTop[n], st.placementTop[n]) << n;
        EXPECT_EQ(back.placementWidth[n], st.placementWidth[n]) << n;
        EXPECT_EQ(back.placementHeight[n], st.placementHeight[n]) << n;
        EXPECT_EQ(back.placementMaximized[n], st.placementMaximized[n]) << n;
    }
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(back.recentFiles[k], st.recentFiles[k]) << k;
    EXPECT_EQ(back.recentFilesShown, st.recentFilesShown);
    EXPECT_EQ(back.gridFillsWhenShown, st.gridFillsWhenShown);
    EXPECT_EQ(back.gridResumesWidths, st.gridResumesWidths);
    EXPECT_EQ(back.gridSavesWidthsAtExit, st.gridSavesWidthsAtExit);
    EXPECT_EQ(back.gridColumnWidth, st.gridColumnWidth);
    EXPECT_EQ(back.confirmClosing, st.confirmClosing);
    EXPECT_EQ(back.findFoldsWidth, st.findFoldsWidth);
}

} // namespace
