/*
 * Runs replaceInLines over small documents and checks which of three outcomes it reports:
 * replaced, not found or refused. A table covers the matching and the rules a changed line must
 * still meet; for a replacement the new lines and the counts are compared, for a refusal the
 * number of the line. The same table holds the search to findLine, so that both agree on what a
 * match is. The last tests cover line ends inside the replacement and the messages built from a
 * result.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/find.h"
#include "core/replace_text.h"

namespace {

// 表 is 0x95 0x5C: its second byte is "\"; ア is 0x83 0x41: its second byte is "A".
const std::string kHyou = "\x95\x5c", kA = "\x83\x41";

// The outcome decides which of the later fields are looked at: after, places and changedLines for
// Replaced, refusedLine for Refused. A NotFound case can leave them at their defaults.
struct Case {
    const char *name;
    std::vector<std::string> lines;
    std::string find, with;
    int from;
    ReplaceResult::Outcome outcome;
    std::vector<std::string> after = {}; // Replaced: the new lines
    int places = 0, changedLines = 0;
    int refusedLine = -1;
};

TEST(ReplaceText, Table)
{
    using O = ReplaceResult::Outcome;
    // Replacing "xx" by "xxx" finds 63 matches in these 126 bytes and adds one byte for each,
    // which makes an item of 189 bytes, over the limit of 128.
    const std::string long128(126, 'x');
    const std::vector<Case> cases = {
        {"every match of every line, header too",
         {"東京都,区", "東京都港区,東京都", "大阪府,市", "東京都"},
         "東京都",
         "東京",
         0,
         O::Replaced,
         {"東京,区", "東京港区,東京", "大阪府,市", "東京"},
         4,
         3},
        {"from the current line down",
         {"a", "a", "a,a"},
         "a",
         "b",
         1,
         O::Replaced,
         {"a", "b", "b,b"},
         3,
         2},
        {"matches do not overlap", {"aaaa,x"}, "aa", "b", 0, O::Replaced, {"bb,x"}, 2, 1},
        {"empty replacement removes", {"x-y-z"}, "-", "", 0, O::Replaced, {"xyz"}, 2, 1},
        {"only whole characters",
         {kHyou + "\\" + kHyou, "x" + kA + "A"},
         "\\",
         "/",
         0,
         O::Replaced,
         {kHyou + "/" + kHyou, "x" + kA + "A"},
         1,
         1},
        {"trail bytes are no match", {kA, kHyou}, "A", "B", 0, O::NotFound},
        {"a lone lead byte does not take half a character",
         {"\x82\xa0"},
         "\x82",
         "x",
         0,
         O::NotFound},
        {"nothing at or below the line", {"a", "b"}, "a", "c", 1, O::NotFound},
        {"empty find text", {"a"}, "", "c", 0, O::NotFound},
        {"over 255 bytes",
         {"h", "ok", std::string(250, 'a') + ",b"},
         "b",
         "bbbbbbb",
         0,
         O::Refused,
         {},
         0,
         0,
         2},
        {"an item over 128 bytes", {long128 + ",q"}, "xx", "xxx", 0, O::Refused, {}, 0, 0, 0},
        {"another number of items, named at the first such line",
         {"a;b", "c", "1;2", "3;4"},
         ";",
         ",",
         0,
         O::Refused,
         {},
         0,
         0,
         0},
        {"the first bad line below good ones",
         {"\"q\",1", "\"q\",2", "q,3", "q,4"},
         "q",
         "q,",
         0,
         O::Refused,
         {},
         0,
         0,
         2},
        {"a quote left alone", {"a,bx"}, "x", "\"", 0, O::Refused, {}, 0, 0, 0},
        {"quotes added in pairs are fine",
         {"a,b"},
         "b",
         "\"b\"",
         0,
         O::Replaced,
         {"a,\"b\""},
         1,
         1},
        {"a comma inside quotes keeps the items",
         {"\"a;b\",c"},
         ";",
         ",",
         0,
         O::Replaced,
         {"\"a,b\",c"},
         1,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TextLines lines(c.lines);
        const ReplaceResult r = replaceInLines(lines, {c.find, c.with, c.from, LineEnd::CrLf});
        // A wrong outcome ends the whole test here, before the checks below compare lines that the
        // result may not hold.
        ASSERT_EQ(r.outcome, c.outcome);
        if (c.outcome == O::Replaced) {
            EXPECT_EQ(r.replaced, c.after);
            EXPECT_EQ(r.places, c.places);
            EXPECT_EQ(r.lines, c.changedLines);
            // Lines without a match keep their very bytes.
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // Indexes after by the input lines, so a Replaced case must list its unchanged
                // lines too. Equal pointers show that an untouched line shares its text with the
                // input instead of being an equal copy.
                if (lines[i] == c.after[i]) {
                    EXPECT_EQ(r.replaced[i].data(), lines[i].data());
                }
            }
        }
        if (c.outcome == O::Refused) {
            EXPECT_EQ(r.refusal.line, c.refusedLine);
        }
        // Whatever replaceInLines finds, find finds too, and the other way round.
        if (!c.find.empty() && c.from == 0) {
            EXPECT_EQ(findLine(lines, 0, c.find) >= 0, c.outcome != O::NotFound);
        }
    }
}

TEST(ReplaceText, ALineEndInTheReplacementIsRefusedByTheLoadRules)
{
    // An LF is text in a file of CR lines, and a line end in one of LF lines.
    const TextLines lines{"a,b"};
    // The two calls differ in the line end alone, so that is what turns the outcome from Replaced
    // to Refused.
    EXPECT_EQ(replaceInLines(lines, {"b", "x\ny", 0, LineEnd::CrLf}).outcome,
              ReplaceResult::Outcome::Replaced);
    const ReplaceResult r = replaceInLines(lines, {"b", "x\ny", 0, LineEnd::Lf});
    EXPECT_EQ(r.outcome, ReplaceResult::Outcome::Refused);
    EXPECT_EQ(r.refusal.verdict.refusal, LineRefusal::LineEndInside);
}

TEST(ReplaceText, TheTextsNameTheLineAndTheReason)
{
    const ReplaceResult count = replaceInLines(TextLines{"h,i", "a;b"}, {";", ",", 0});
    EXPECT_EQ(refusalText(count.refusal),
              "   置換すると 1 行目がファイルの規則に合わなくなります。\n\r"
              "   （ただし先頭行は 0 行です。）\n\r"
              "   項目の個数が 1 項目から 2 項目に変わります。\n\r"
              "   置換は行いませんでした。           ");
    // The 100 bytes hold 20 matches, each growing by 2, which gives an item of 140 bytes.
    const ReplaceResult item = replaceInLines(TextLines{"a," + std::string(100, 'x')},
                                              {"xxxxx", "xxxxxxx", 0});
    EXPECT_EQ(item.outcome, ReplaceResult::Outcome::Refused);
    EXPECT_NE(refusalText(item.refusal).find("2 項目の文字数が１２８文字を超えます。"),
              std::string::npos);
    // The arguments are places first, then lines, while the text names the lines first.
    EXPECT_EQ(replacedText(12, 5), "    5 行の 12 箇所を置換しました。           ");
}

} // namespace
