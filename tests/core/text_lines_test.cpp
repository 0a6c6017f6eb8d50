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
    EXPECT_FALSE(snapshot.holds(doc));
    EXPECT_TRUE(TextLines(doc.toStrings()).holds(doc));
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

} // namespace
