#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/line_check.h"
#include "core/line_end_scan.h"
#include "recording_messages.h"
#include "support/message_texts.h"

namespace {

std::string countWarning(long line, const std::string &what, int counter)
{
    return "   " + std::to_string(line) + " 行目の" + what + "の数が，" + std::to_string(counter)
           + " 以上です。" + "\n\r" + texts::kRowZeroReminder;
}

std::string repeatItems(const std::string &item, int n)
{
    std::string line;
    for (int i = 0; i < n; ++i) {
        if (i)
            line += ',';
        line += item;
    }
    return line;
}

struct SplitCase {
    const char *name;
    std::string line;
    bool ok;
    std::vector<std::string> items;
    std::vector<std::string> warnings;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineCheckSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(LineCheckSplit, ItemsAndWarnings)
{
    const SplitCase &c = GetParam();
    RecordingMessages msgs;
    const LineScan scan = lineCheck(c.line, 7, msgs);
    EXPECT_EQ(scan.ok, c.ok);
    EXPECT_EQ(splitItems(c.line, scan), c.items);
    EXPECT_EQ(msgs.texts(), c.warnings);
    for (const auto &box : msgs.boxes) {
        EXPECT_EQ(box.kind, MsgKind::Warning);
        EXPECT_EQ(box.buttons, MsgButtons::Abort);
    }
}

std::vector<std::string> thirtyTwoThenRest(const std::string &rest, const std::string &item = "a")
{
    std::vector<std::string> items(32, item);
    items.push_back(rest);
    return items;
}

INSTANTIATE_TEST_SUITE_P(
    LineCheck, LineCheckSplit,
    testing::Values(
        SplitCase{"QuotedMiddle", R"(a,"b,c",d)", true, {"a", R"("b,c")", "d"}, {}},
        SplitCase{"QuotedFirst", R"("x,y",z)", true, {R"("x,y")", "z"}, {}},
        SplitCase{"UnbalancedQuote", R"("x,y,z)", true, {R"("x,y,z)"}, {}},
        SplitCase{"DoubledQuoteUnquoted", R"(a""b,c)", true, {R"(a""b)", "c"}, {}},
        SplitCase{"DoubledQuoteInQuoted", R"(a,"b""c",d)", true, {"a", R"("b""c")", "d"}, {}},
        SplitCase{"QuotesMidItem", R"(a"b,c"d,e)", true, {R"(a"b,c"d)", "e"}, {}},
        SplitCase{"Empty", "", true, {""}, {}},
        SplitCase{"EmptyItemsAndBlanks", " a ,,b , ", true, {" a ", "", "b ", " "}, {}},
        SplitCase{"LeadingAndTrailingComma", ",a,", true, {"", "a", ""}, {}},
        SplitCase{
            "ThirtyTwoItems", repeatItems("a", 32), true, std::vector<std::string>(32, "a"), {}},
        SplitCase{"ThirtyThreeItems",
                  repeatItems("a", 33),
                  false,
                  thirtyTwoThenRest("a"),
                  {countWarning(7, "項目", 33)}},
        // The widths found before the count test failed still cut the line: the rest
        // stays together as the last item.
        SplitCase{"FortyItems",
                  repeatItems("a", 40),
                  false,
                  thirtyTwoThenRest("a,a,a,a,a,a,a,a"),
                  {countWarning(7, "項目", 33)}},
        SplitCase{"QuotedCommasDoNotCount",
                  repeatItems(R"("a,b")", 32),
                  true,
                  std::vector<std::string>(32, R"("a,b")"),
                  {}},
        SplitCase{"QuoteLimit",
                  std::string(255, '"'),
                  false,
                  {std::string(255, '"')},
                  {countWarning(7, "二重引用符", 256)}},
        SplitCase{"QuotesBelowLimit", std::string(254, '"'), true, {std::string(254, '"')}, {}},
        // Only a line longer than a file line can reach the comma limit; all three tests run,
        // in their order.
        SplitCase{"CommaLimit",
                  std::string(511, ','),
                  false,
                  thirtyTwoThenRest(std::string(479, ','), ""),
                  {countWarning(7, "カンマ", 512), countWarning(7, "項目", 33)}}),
    [](const testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

// The items above are a mere "a", so they say nothing about the item text; this test holds
// the width rule itself.
TEST(LineCheck, WidthsAreItemLengthPlusSeparator)
{
    RecordingMessages msgs;
    const LineScan scan = lineCheck(R"(a,"b,c",d)", 0, msgs);
    EXPECT_EQ(scan.widths, (std::vector<int>{2, 6}));
    EXPECT_TRUE(msgs.boxes.empty());
}

TEST(LineCheck, WarningTextIsExact)
{
    RecordingMessages msgs;
    lineCheck(repeatItems("x", 33), 12, msgs);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text,
              "   12 行目の項目の数が，33 以上です。\n\r   （ただし先頭行は 0 行です。）\n\r");
}

TEST(LineCheck, SplittingKeepsDoubleByteText)
{
    // 0x95 0x5C is one CP932 character whose second byte is a backslash; commas and quotes
    // never hide inside such a pair.
    const std::string line = "\x95\x5C,\x82\xA0\"\x81\x43\",z";
    RecordingMessages msgs;
    const LineScan scan = lineCheck(line, 0, msgs);
    EXPECT_TRUE(scan.ok);
    EXPECT_EQ(splitItems(line, scan),
              (std::vector<std::string>{"\x95\x5C", "\x82\xA0\"\x81\x43\"", "z"}));
}

TEST(LineCheck, ItemLengthTestReportsFirstLongItem)
{
    const std::vector<std::string> items{std::string(128, 'a'), std::string(129, 'b'),
                                         std::string(200, 'c')};
    RecordingMessages msgs;
    EXPECT_EQ(itemLengthTest(items, items.size(), 4, msgs), 2);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text, "   4 行目の，2 項目の文字数が１２８文字以上です。\n\r   "
                                  "（ただし先頭行は 0 行です。）\n\r");
    EXPECT_EQ(msgs.boxes[0].kind, MsgKind::Warning);
    EXPECT_EQ(msgs.boxes[0].buttons, MsgButtons::Abort);
}

TEST(LineCheck, ItemLengthTestStopsAtCount)
{
    const std::vector<std::string> items{std::string(128, 'a'), std::string(129, 'b')};
    RecordingMessages msgs;
    EXPECT_EQ(itemLengthTest(items, 1, 0, msgs), 0);
    EXPECT_TRUE(msgs.boxes.empty());
    EXPECT_FALSE(itemTooLong(std::string(128, 'a')));
    EXPECT_TRUE(itemTooLong(std::string(129, 'a')));
}

// The load decides most lines by comparing many bytes at once. Wherever it decides a line
// itself it must find what the walk finds: the separators, and the one item too long.
void expectQuickScanAgrees(const std::string &line, CompareWidth width)
{
    // The reader's pass finds the line's end and the scan at once, whichever byte ends the
    // line, and nothing behind that end counts.
    // In a file of LF lines an LF ends the line too, and a CR still stops the pass.
    QuickScan quick;
    const bool lfFree = line.find('\n') == std::string::npos;
    for (const auto &[end, ends] : {std::pair{'\r', LineEnd::CrLf},
                                    {'\x1a', LineEnd::CrLf},
                                    {'\0', LineEnd::CrLf},
                                    {'\n', LineEnd::Lf},
                                    {'\r', LineEnd::Lf}}) {
        if (ends == LineEnd::Lf && !lfFree)
            continue;
        std::string file = line;
        file += end;
        file += std::string(300, end == '\r' && ends == LineEnd::CrLf ? '"' : ',');
        QuickScan fused;
        const std::size_t at = lineEndScan(width, ends)(
            file.data(), std::min<std::size_t>(file.size(), 256), &fused);
        ASSERT_EQ(at, std::min<std::size_t>(line.size(), 256)) << line;
        if (end == '\r' && ends == LineEnd::CrLf) {
            quick = fused;
            continue;
        }
        EXPECT_EQ(fused.quick, quick.quick) << line;
        EXPECT_EQ(fused.separators, quick.separators) << line;
        EXPECT_EQ(fused.longItem, quick.longItem) << line;
        EXPECT_EQ(fused.mask, quick.mask) << line;
    }
    if (line.size() > 256)
        return;
    const LineBounds walk = scanLine(line);
    if (!quick.quick) {
        // Only lines out of the common case are left to the walk.
        EXPECT_TRUE(!walk.ok() || std::count(line.begin(), line.end(), '"') >= 255) << line;
        return;
    }
    ASSERT_TRUE(walk.ok()) << line;
    ASSERT_EQ(quick.separators, walk.separators) << line;
    const LineBounds fromMask = boundsOf(quick.mask);
    ASSERT_EQ(fromMask.separators, walk.separators) << line;
    int longItem = -1;
    for (int k = 0; k < walk.items(); ++k) {
        if (k < walk.separators) {
            EXPECT_EQ(fromMask.sep[k], walk.sep[k]) << line;
        }
        if (longItem < 0 && itemTooLong(walk.item(line, k)))
            longItem = k;
    }
    EXPECT_EQ(quick.longItem, longItem) << line;
}

TEST(QuickScan, AgreesWithTheWalk)
{
    std::vector<std::string> lines{
        "",
        "a,b,c",
        R"(名前,"住所,番地", 備考 )",
        R"("a""b",c,"",",")",
        "\"" + std::string(200, ','),                        // every comma inside quotes
        std::string(129, 'x'),                               // the only item, too long
        std::string(128, 'x') + "," + std::string(127, 'y'), // 128 passes
        "a," + std::string(129, 'x'),                        // the last item too long
        std::string(129, 'x') + ",a",                        // the first of two too long
        std::string(127, 'a') + "," + std::string(128, 'b'), // separator at byte 127
        std::string(128, 'a') + "," + std::string(127, 'b'), // separator at byte 128
        "\"" + std::string(130, 'x') + "\",a",               // quoted and too long
        repeatItems("a", 32),                                // 31 separators
        repeatItems("a", 33),                                // the 33rd item
        std::string(255, '"'),                               // the quote limit
        std::string(254, '"') + ",",
        std::string(256, 'z'),
        std::string(300, ','),
    };
    // And many lines of the bytes that matter, of every length up to 256.
    std::mt19937 random(20261220);
    const char alphabet[] = {',', '"', 'a', '\x82', '\xa0', '\n', ' '};
    for (int n = 0; n < 20000; ++n) {
        const std::size_t length = random() % 257;
        const unsigned commaShare = random() % 100;
        std::string line;
        for (std::size_t k = 0; k < length; ++k) {
            const unsigned pick = random() % 100;
            line += pick < commaShare / 8       ? ','
                    : pick < commaShare / 8 + 2 ? '"'
                                                : alphabet[2 + random() % 5];
        }
        lines.push_back(line);
    }
    for (const CompareWidth width :
         {CompareWidth::Widest, CompareWidth::Base, CompareWidth::Portable}) {
        for (const std::string &line : lines)
            expectQuickScanAgrees(line, width);
    }
}

} // namespace
