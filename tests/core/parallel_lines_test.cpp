// Work over every line done in parts at once: the outcome, the new lines and the reports are
// those of one pass over the lines, however the lines are parted.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/grid_fill.h"
#include "core/parallel_lines.h"
#include "core/quote_convert.h"
#include "recording_messages.h"

namespace {

// A step that writes "<i>" for line i and reports every line in `reported`; it stops at the
// lines in `refused`, after its report.
struct Step {
    std::vector<std::size_t> reported;
    std::vector<std::size_t> refused;
    bool operator()(std::size_t i, TextLines &out, Messages &m, std::size_t &tally) const
    {
        const auto has = [i](const std::vector<std::size_t> &v) {
            return std::find(v.begin(), v.end(), i) != v.end();
        };
        if (has(reported))
            m.show(MsgKind::Warning, "line " + std::to_string(i), MsgButtons::Abort);
        if (has(refused))
            return false;
        out.push_back("<" + std::to_string(i) + ">");
        tally += i % 2;
        return true;
    }
};

TEST(LineParts, EveryPartingGivesTheOnePassOutcome)
{
    struct Case {
        const char *what;
        std::vector<std::size_t> reported, refused;
    };
    const std::vector<Case> cases = {
        {"no report", {}, {}},
        {"reports that do not stop, in every part", {3, 2600, 5100, 9999}, {}},
        {"a refusal in the last part: the reports before it, and it", {10, 7000, 9000, 9500}, {9000}},
        {"a refusal in the first part hides the later parts' reports", {5, 7, 8000}, {7}},
        {"two refusals: only the first counts", {4000, 8000}, {4000, 8000}},
        {"a refusal on the first line", {0, 1}, {0}},
    };
    constexpr std::size_t kLines = 10000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Step step{c.reported, c.refused};
        RecordingMessages once;
        TextLines onePass;
        const ParallelLinesOutcome expected = forEachLineInParallel(kLines, 8, onePass, once, step, 1);
        for (unsigned parts : {2u, 3u, 4u, 7u, 0u}) {
            SCOPED_TRACE(parts);
            RecordingMessages msgs;
            TextLines out;
            const ParallelLinesOutcome got = forEachLineInParallel(kLines, 8, out, msgs, step, parts);
            EXPECT_EQ(got.ok, expected.ok);
            EXPECT_EQ(got.tally, expected.tally);
            EXPECT_EQ(msgs.texts(), once.texts());
            EXPECT_TRUE(out.sameLinesAs(onePass));
        }
        EXPECT_EQ(expected.ok, c.refused.empty());
        EXPECT_EQ(onePass.size(), c.refused.empty() ? kLines : 0u);
    }
}

TEST(LineParts, FewerLinesThanPartsStillWork)
{
    const Step step{{1}, {}};
    for (std::size_t lines : {0u, 1u, 3u}) {
        RecordingMessages msgs;
        TextLines out;
        const ParallelLinesOutcome got = forEachLineInParallel(lines, 8, out, msgs, step, 4);
        EXPECT_TRUE(got.ok);
        EXPECT_EQ(out.size(), lines);
        EXPECT_EQ(msgs.boxes.size(), lines > 1 ? 1u : 0u);
    }
}

// The conversion of a large document refused late: the same one refusal as a short document
// with that line gives, and nothing converted.
TEST(LineParts, AQuoteConversionRefusedInALatePartShowsOnlyItsRefusal)
{
    std::vector<std::string> doc(9000, "ab,cd,\"ef\"");
    doc[8000] = "ab,c\"d";
    RecordingMessages msgs;
    TextLines out;
    EXPECT_FALSE(convertQuotes(TextLines(doc), QuoteMode::Add, out, msgs));
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_NE(msgs.boxes[0].text.find("8000 行目の，2 項目で，途中に \" があります。"), std::string::npos)
        << msgs.boxes[0].text;

    RecordingMessages quiet;
    doc[8000] = "ab,cd";
    ASSERT_TRUE(convertQuotes(TextLines(doc), QuoteMode::Add, out, quiet));
    ASSERT_EQ(out.size(), doc.size());
    EXPECT_EQ(out[0], "\"ab\",\"cd\",\"ef\"");
    EXPECT_EQ(out[8000], "\"ab\",\"cd\"");
    EXPECT_EQ(out[8999], "\"ab\",\"cd\",\"ef\"");
}

// The fill beside the wait gives the table and the warnings of the fill done in place, the
// warnings only once taken.
TEST(BackgroundGridFill, GivesTheTableAndTheWarningsOfTheFillInPlace)
{
    std::vector<std::string> doc(3000, "a,b,c");
    std::string many = "x";
    for (int i = 0; i < 32; ++i)
        many += ",x";
    doc[10] = many;                            // too many items
    doc[2000] = std::string(130, 'x') + ",y"; // a first item too long
    const auto lines = std::make_shared<const TextLines>(doc);

    RecordingMessages inPlace;
    const GridTable expected = fillGridTable(*lines, "a.csv", inPlace);

    RecordingMessages msgs;
    BackgroundGridFill fill(lines, "a.csv", nullptr);
    EXPECT_TRUE(fill.lines().sameLinesAs(*lines));
    const GridTable got = fill.take(msgs);
    EXPECT_EQ(msgs.texts(), inPlace.texts());
    EXPECT_EQ(inPlace.boxes.size(), 2u) << ::testing::PrintToString(inPlace.texts());
    EXPECT_EQ(got.failed, expected.failed);
    EXPECT_EQ(got.rowCount(), expected.rowCount());
    EXPECT_EQ(got.columns, expected.columns);
    for (int row : {1, 11, 2001, 3000})
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(got.item(col, row), expected.item(col, row)) << row << "," << col;
}

} // namespace
