#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text_lines.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, ACopyKeepsWhatItHeldWhateverTheDocumentDoesAfter)
{
    TextLines doc{"a,b", "1,2", "3,4"};
    const TextLines snapshot = doc;
    doc[1] = "changed";
    doc.push_back(doc[0]); // a line of the document itself
    doc.set(0, std::string(300, 'x'));
    doc.erase(2);
    doc.insert(1, Lines{"p", ""});
    EXPECT_EQ(snapshot, (Lines{"a,b", "1,2", "3,4"}));
    EXPECT_EQ(doc, (Lines{std::string(300, 'x'), "p", "", "changed", "a,b"}));
    EXPECT_FALSE(snapshot.sameLinesAs(doc));
    EXPECT_TRUE(TextLines(doc.toStrings()).sameLinesAs(doc));
}

TEST(TextLines, ManyEditsOfOneLineDoNotKeepEveryOldText)
{
    TextLines doc(Lines(100, std::string(255, 'a')));
    const TextLines before = doc;
    std::string line(255, 'b');
    for (int n = 0; n < 100000; ++n) {
        line[n % 255] = static_cast<char>('c' + n % 20);
        doc[7] = line;
    }
    EXPECT_EQ(std::string(doc[7]), line);
    EXPECT_EQ(std::string(doc[8]), std::string(255, 'a'));
    EXPECT_EQ(before, Lines(100, std::string(255, 'a')));
    // 100000 edits of 255 bytes would be 25 MB; the old texts are let go on the way.
    EXPECT_LT(doc.heldBytes(), 8u * 1024 * 1024);
}

TEST(TextLines, ASpliceSharesTheBytesAndCountsEachBlockOnce)
{
    TextLines doc{"h", "a", "b", "c"};
    const TextLines other{"x", "y"};
    const std::size_t held = doc.heldBytes() + other.heldBytes();
    const TextLines was = doc.slice(1, 2);
    const TextLines part = other.slice(0, 2);
    EXPECT_EQ(doc.slice(1, 0).heldBytes(), 0u);
    // Swapped in and out again and again, as undo and redo do: the same two blocks.
    for (int n = 0; n < 50; ++n) {
        doc.replace(1, 2, part);
        EXPECT_EQ(doc, (Lines{"h", "x", "y", "c"}));
        EXPECT_EQ(doc[1].data(), other[0].data());
        doc.replace(1, 2, was);
        EXPECT_EQ(doc[1].data(), was[0].data());
    }
    EXPECT_EQ(doc, (Lines{"h", "a", "b", "c"}));
    EXPECT_EQ(doc.heldBytes(), held);
    // All lines replaced: the old blocks go with them.
    doc.replace(0, doc.size(), part);
    EXPECT_EQ(doc.heldBytes(), other.heldBytes());
}

// Lines handed back as strings (a working window's list) keep the bytes of each line that is
// the same as the one at its place; the others, and a snapshot taken before, are as they are.
TEST(TextLines, StringsHandedBackKeepTheBytesOfTheLinesThatStayed)
{
    TextLines doc(std::vector<std::string>{"a,1", "b,2", "c,3", ""});
    const TextLines before = doc;
    doc = std::vector<std::string>{"b,2", "a,1", "c,3", "", "d,4"};
    ASSERT_EQ(doc.size(), 5u);
    EXPECT_EQ(doc[0], "b,2");
    EXPECT_EQ(doc[1], "a,1");
    EXPECT_EQ(doc[2].data(), before[2].data()); // the same bytes, not a copy
    EXPECT_NE(doc[0].data(), before[1].data()); // moved lines are stored anew
    EXPECT_EQ(doc[3], "");
    EXPECT_EQ(doc[4], "d,4");
    EXPECT_TRUE(before.sameLinesAs(TextLines(std::vector<std::string>{"a,1", "b,2", "c,3", ""})));
    doc.push_back("e,5"); // written behind the kept bytes, never over them
    EXPECT_EQ(before[2], "c,3");
    EXPECT_EQ(doc[5], "e,5");
}

} // namespace
