// Work over every line done in slices on threads of their own: the outcome, the new lines and
// the reports are those of one pass over the lines, however the lines are sliced.
#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "core/grid_fill.h"
#include "core/parallel_lines.h"
#include "core/quote_convert.h"
#include "recording_messages.h"
#include "support/file_bytes.h"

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

TEST(LineSlices, EverySlicingGivesTheOnePassOutcome)
{
    struct Case {
        const char *what;
        std::vector<std::size_t> reported, refused;
    };
    const std::vector<Case> cases = {
        {"no report", {}, {}},
        {"reports that do not stop, in every slice", {3, 2600, 5100, 9999}, {}},
        {"a refusal in the last slice: the reports before it, and it",
         {10, 7000, 9000, 9500},
         {9000}},
        {"a refusal in the first slice hides the later slices' reports", {5, 7, 8000}, {7}},
        {"two refusals: only the first counts", {4000, 8000}, {4000, 8000}},
        {"a refusal on the first line", {0, 1}, {0}},
    };
    constexpr std::size_t kLines = 10000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Step step{c.reported, c.refused};
        RecordingMessages once;
        TextLines onePass;
        const ParallelLinesOutcome expected = forEachLineInParallel(kLines, 8, onePass, once, step,
                                                                    1);
        for (unsigned slices : {2u, 3u, 4u, 7u, 0u}) {
            SCOPED_TRACE(slices);
            RecordingMessages msgs;
            TextLines out;
            const ParallelLinesOutcome got = forEachLineInParallel(kLines, 8, out, msgs, step,
                                                                   slices);
            EXPECT_EQ(got.ok, expected.ok);
            EXPECT_EQ(got.tally, expected.tally);
            EXPECT_EQ(msgs.texts(), once.texts());
            EXPECT_TRUE(out.sameLinesAs(onePass));
        }
        EXPECT_EQ(expected.ok, c.refused.empty());
        EXPECT_EQ(onePass.size(), c.refused.empty() ? kLines : 0u);
    }
}

TEST(LineSlices, FewerLinesThanSlicesStillWork)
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

TEST(LineSlices, ASliceThatStopsTellsTheReportsUpToItAndLeavesOutEmpty)
{
    // Four slices of 2500 lines; the third stops at line 6000, after its report.
    const Step step{{100, 2600, 5100, 6000, 6100, 8000}, {6000}};
    RecordingMessages msgs;
    TextLines out{"left over"};
    const ParallelLinesOutcome got = forEachLineInParallel(10000, 8, out, msgs, step, 4);
    EXPECT_FALSE(got.ok);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(msgs.texts(),
              (std::vector<std::string>{"line 100", "line 2600", "line 5100", "line 6000"}));
}

// A launch that cannot start a thread after the first tries, as std::async throws
// std::system_error when the system has none to give.
struct FailingLaunch {
    int threadsLeft = 0;
    int *calls = nullptr;
    template <class F>
    std::future<void> operator()(F &&f)
    {
        ++*calls;
        if (threadsLeft-- <= 0)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        return AsyncLaunch{}(std::forward<F>(f));
    }
};

TEST(LineSlices, SlicesWhoseThreadCannotStartRunOnTheCallingThread)
{
    const Step step{{3, 2600, 5100, 7600, 9000}, {9000}};
    constexpr std::size_t kLines = 10000;
    RecordingMessages once;
    TextLines onePass;
    const ParallelLinesOutcome expected = forEachLineInParallel(kLines, 8, onePass, once, step, 1);
    const Step clean{{3, 2600, 5100, 7600}, {}};
    RecordingMessages cleanOnce;
    TextLines cleanPass;
    const ParallelLinesOutcome cleanExpected = forEachLineInParallel(kLines, 8, cleanPass,
                                                                     cleanOnce, clean, 1);
    for (int threads : {0, 1, 2}) {
        SCOPED_TRACE(threads);
        int calls = 0;
        RecordingMessages msgs;
        TextLines out;
        const ParallelLinesOutcome got = forEachLineInParallel(kLines, 8, out, msgs, step, 4,
                                                               FailingLaunch{threads, &calls});
        EXPECT_EQ(calls, 3); // a thread was asked for every slice but the first
        EXPECT_EQ(got.ok, expected.ok);
        EXPECT_EQ(msgs.texts(), once.texts());
        EXPECT_TRUE(out.empty());

        RecordingMessages cleanMsgs;
        TextLines cleanOut;
        const ParallelLinesOutcome cleanGot = forEachLineInParallel(
            kLines, 8, cleanOut, cleanMsgs, clean, 4, FailingLaunch{threads, &calls});
        EXPECT_TRUE(cleanGot.ok);
        EXPECT_EQ(cleanGot.tally, cleanExpected.tally);
        EXPECT_EQ(cleanMsgs.texts(), cleanOnce.texts());
        EXPECT_TRUE(cleanOut.sameLinesAs(cleanPass));
    }
}

// Reports held for another thread are refusals with one button; a question there would be
// answered before the user saw it, and ends the program instead.
TEST(DeferredMessagesDeathTest, AQuestionAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (MsgButtons question : {MsgButtons::YesNo, MsgButtons::YesAbort, MsgButtons::YesNoDefaultNo,
                                MsgButtons::YesNoCancel}) {
        DeferredMessages held;
        EXPECT_DEATH(held.show(MsgKind::Information, "save?", question),
                     "a question cannot be held for later: save\\?");
    }
    DeferredMessages held;
    EXPECT_EQ(held.show(MsgKind::Warning, "refused", MsgButtons::Abort), MsgAnswer::Abort);
    EXPECT_EQ(held.show(MsgKind::Information, "done", MsgButtons::Ok), MsgAnswer::Ok);
    EXPECT_EQ(held.show(MsgKind::Warning, "full", MsgButtons::Yes), MsgAnswer::Yes);
    RecordingMessages told;
    held.replayTo(told);
    EXPECT_EQ(told.texts(), (std::vector<std::string>{"refused", "done", "full"}));
}

// The conversion of a large document refused late: the same one refusal as a short document
// with that line gives, and nothing converted.
TEST(LineSlices, AQuoteConversionRefusedInALateSliceShowsOnlyItsRefusal)
{
    std::vector<std::string> doc(9000, "ab,cd,\"ef\"");
    doc[8000] = "ab,c\"d";
    RecordingMessages msgs;
    TextLines out;
    EXPECT_FALSE(convertQuotes(TextLines(doc), QuoteMode::Add, out, msgs));
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_NE(msgs.boxes[0].text.find("8000 行目の，2 項目で，途中に \" があります。"),
              std::string::npos)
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
    // Started on a thread of its own, and, when no thread can be started, run on the caller's
    // thread when it is taken: the same table and warnings either way.
    const struct {
        const char *name;
        BackgroundGridFill::Launch launch;
    } launches[] = {
        {"OnAThreadOfItsOwn", BackgroundGridFill::launchAsync},
        {"NoThreadToBeHad",
         [](const std::function<BackgroundGridFill::Result()> &)
             -> std::future<BackgroundGridFill::Result> {
             throw std::system_error(
                 std::make_error_code(std::errc::resource_unavailable_try_again));
         }},
    };
    std::vector<std::string> doc(3000, "a,b,c");
    doc[10] = joined(33, "x");                // too many items
    doc[2000] = std::string(130, 'x') + ",y"; // a first item too long
    const auto lines = std::make_shared<const TextLines>(doc);

    RecordingMessages inPlace;
    const GridTable expected = fillGridTable(*lines, "a.csv", inPlace);

    for (const auto &l : launches) {
        SCOPED_TRACE(l.name);
        RecordingMessages msgs;
        BackgroundGridFill fill(lines, "a.csv", nullptr, l.launch);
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
}

} // namespace
