/*
 * Checks how command line arguments become parameters and absolute paths. The paths are worked out
 * from the two strings alone, so the folders named here need not exist.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/command_line.h"

TEST(CommandLine, PathsBecomeAbsoluteByTheirLetters)
{
    const struct {
        const char *path;
        const char *folder;
        const char *absolute;
    } cases[] = {
        {"two.csv", "/home/u/data", "/home/u/data/two.csv"},
        {"./two.csv", "/home/u/data", "/home/u/data/two.csv"},
        {"sub//two.csv", "/home/u/data/", "/home/u/data/sub/two.csv"},
        // ".." stays: behind a link it is not the parent the letters show.
        {"../two.csv", "/home/u/link", "/home/u/link/../two.csv"},
        {"/tmp/./a.csv", "/home/u", "/tmp/a.csv"},
        {"/tmp/a.csv", "", "/tmp/a.csv"},
        {"a b/データ.csv", "/x", "/x/a b/データ.csv"},
        {"-reverse", "/x", "/x/-reverse"},
        {"dir/", "/x", "/x/dir/"},
        {".", "/x", "/x"},
        {"two.csv", "", "two.csv"}, // the folder is not known
        {"", "/x", ""},
    };
    // A slash ending the folder is not doubled: "/home/u/data/" with "sub//two.csv" gives
    // "/home/u/data/sub/two.csv". An empty path stays empty instead of becoming the folder.
    for (const auto &c : cases)
        EXPECT_EQ(absoluteCommandLinePath(c.path, c.folder), c.absolute) << c.path;
}

TEST(CommandLine, ParametersAreCountedAsGiven)
{
    const char *argv[] = {"celdo", "-reverse", "two.csv", nullptr};
    EXPECT_EQ(commandLineParameters(3, argv), (std::vector<std::string>{"-reverse", "two.csv"}));
    EXPECT_EQ(commandLineParameters(1, argv), std::vector<std::string>{});
    // With a count of 0 there is not even a program name to skip, and the result must still be
    // empty.
    EXPECT_EQ(commandLineParameters(0, argv), std::vector<std::string>{});
}
