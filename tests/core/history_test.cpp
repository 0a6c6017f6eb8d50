#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/history.h"

namespace {

std::vector<std::string> entries(const DocumentState &st)
{
    return {st.OpenFileNames.begin() + 1, st.OpenFileNames.end()};
}

TEST(History, NewestFirstAndAKnownFileMovesUp)
{
    DocumentState st;
    for (const char *p : {"/d/A", "/d/B", "/d/C"})
        HistoryAdd(st, p);
    HistoryAdd(st, "/d/A");
    EXPECT_EQ(entries(st), (std::vector<std::string>{"/d/A", "/d/C", "/d/B", "none", "none",
                                                     "none", "none", "none", "none"}));
}

TEST(History, PathsDifferingInLetterCaseAreTwoFiles)
{
    DocumentState st;
    HistoryAdd(st, "/d/a.csv");
    HistoryAdd(st, "/d/A.CSV");
    EXPECT_EQ(st.OpenFileNames[1], "/d/A.CSV");
    EXPECT_EQ(st.OpenFileNames[2], "/d/a.csv");
}

TEST(History, ATenthFileDropsTheLastAndPromoteKeepsTheRest)
{
    DocumentState st;
    for (int i = 1; i <= 9; ++i)
        HistoryAdd(st, "/f" + std::to_string(i));
    HistoryAdd(st, "/f10");
    EXPECT_EQ(st.OpenFileNames[1], "/f10");
    EXPECT_EQ(st.OpenFileNames[9], "/f2");

    HistoryPromote(st, 4); // /f7
    EXPECT_EQ(entries(st), (std::vector<std::string>{"/f7", "/f10", "/f9", "/f8", "/f6", "/f5",
                                                     "/f4", "/f3", "/f2"}));
    HistoryPromote(st, 1);
    HistoryPromote(st, 0);
    HistoryPromote(st, 10);
    EXPECT_EQ(st.OpenFileNames[1], "/f7");
}

TEST(History, TrimFreesTheSlotsAboveTheCountAndNeverLeavesTheNine)
{
    DocumentState st;
    for (const char *p : {"/A", "/B", "/C"})
        HistoryAdd(st, p);
    st.HistoryMax = 3;
    HistoryAdd(st, "/D");
    HistoryTrim(st);
    EXPECT_EQ(entries(st), (std::vector<std::string>{"/D", "/C", "/B", "none", "none", "none",
                                                     "none", "none", "none"}));
    st.HistoryMax = 0;
    HistoryTrim(st);
    EXPECT_EQ(st.OpenFileNames[1], "none");
    st.HistoryMax = -5; // from a hand-edited settings file
    HistoryTrim(st);
    st.HistoryMax = 40;
    HistoryTrim(st);
    EXPECT_EQ(st.OpenFileNames[0], "");
}

} // namespace
