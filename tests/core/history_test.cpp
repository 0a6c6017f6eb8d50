/*
 * Checks the list of recent files in DocumentState: adding a path puts it in slot 1, and promoting
 * or trimming rearranges the same nine slots. Slots 1 to 9 form the list, the text "none" marks a
 * free one, and slot 0 stays outside it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/history.h"

namespace {

std::vector<std::string> entries(const DocumentState &st)
{
    // Leaves out slot 0, so element 0 of the result is slot 1.
    return {st.recentFiles.begin() + 1, st.recentFiles.end()};
}

TEST(History, NewestFirstAndAKnownFileMovesUp)
{
    DocumentState st;
    for (const char *p : {"/d/A", "/d/B", "/d/C"})
        addToHistory(st, p);
    addToHistory(st, "/d/A");
    EXPECT_EQ(entries(st), (std::vector<std::string>{"/d/A", "/d/C", "/d/B", "none", "none", "none",
                                                     "none", "none", "none"}));
}

TEST(History, PathsDifferingInLetterCaseAreTwoFiles)
{
    DocumentState st;
    addToHistory(st, "/d/a.csv");
    addToHistory(st, "/d/A.CSV");
    EXPECT_EQ(st.recentFiles[1], "/d/A.CSV");
    EXPECT_EQ(st.recentFiles[2], "/d/a.csv");
}

TEST(History, ATenthFileDropsTheLastAndPromoteKeepsTheRest)
{
    DocumentState st;
    for (int i = 1; i <= 9; ++i)
        addToHistory(st, "/f" + std::to_string(i));
    addToHistory(st, "/f10");
    EXPECT_EQ(st.recentFiles[1], "/f10");
    EXPECT_EQ(st.recentFiles[9], "/f2");

    promoteInHistory(st, 4); // /f7
    EXPECT_EQ(entries(st), (std::vector<std::string>{"/f7", "/f10", "/f9", "/f8", "/f6", "/f5",
                                                     "/f4", "/f3", "/f2"}));
    // Slot 1 is already on top, and 0 and 10 lie outside the list, so none of these calls may
    // disturb it.
    promoteInHistory(st, 1);
    promoteInHistory(st, 0);
    promoteInHistory(st, 10);
    EXPECT_EQ(st.recentFiles[1], "/f7");
}

TEST(History, TrimFreesTheSlotsAboveTheCountAndNeverLeavesTheNine)
{
    DocumentState st;
    for (const char *p : {"/A", "/B", "/C"})
        addToHistory(st, p);
    st.recentFilesShown = 3;
    addToHistory(st, "/D");
    trimHistory(st);
    EXPECT_EQ(entries(st), (std::vector<std::string>{"/D", "/C", "/B", "none", "none", "none",
                                                     "none", "none", "none"}));
    st.recentFilesShown = 0;
    trimHistory(st);
    EXPECT_EQ(st.recentFiles[1], "none");
    st.recentFilesShown = -5; // from a hand-edited settings file
    trimHistory(st);
    // A count above nine must not reach past the last slot, nor the negative one before it touch
    // slot 0.
    st.recentFilesShown = 40;
    trimHistory(st);
    EXPECT_EQ(st.recentFiles[0], "");
}

} // namespace
