/*
 * Covers loading in two layers: TextLineReader cuts the bytes of a ByteSource into lines, and
 * loadCheck judges those lines, warns or asks through the messages and returns an outcome. The
 * reader tests repeat the same bytes in several chunk sizes, because a line end or a control byte
 * may fall on the edge of a read. The load tests compare the outcome, the exact texts and the
 * lines kept. The kept lines matter after a failure too, as they show where reading stopped and
 * whether the faulty line was stored.
 */
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/load_check.h"
#include "memory_source.h"
#include "recording_messages.h"
#include "support/file_bytes.h"
#include "support/message_texts.h"

namespace {

using namespace std::string_literals;

// An endless run of one byte, counting what was asked of it.
class EndlessSource : public ByteSource {
public:
    explicit EndlessSource(char byte) : m_byte(byte) {}
    // Fills the whole request and never returns 0 or an error, so a reader that searched for a
    // line end without a limit would not come back.
    std::ptrdiff_t read(char *buf, std::size_t n) override
    {
        std::memset(buf, m_byte, n);
        delivered += n;
        return static_cast<std::ptrdiff_t>(n);
    }
    std::size_t delivered = 0;

private:
    char m_byte;
};

// Reads until atEnd, which is asked before each line so that an empty file gives no line at all. A
// read error also makes atEnd true, so readFailed has to be checked afterwards to tell the two
// endings apart.
std::vector<std::string> readAll(const std::string &bytes, std::size_t chunk)
{
    MemorySource src(bytes, chunk);
    TextLineReader reader(src);
    std::vector<std::string> lines;
    std::string line;
    bool tooLong = false;
    while (!reader.atEnd()) {
        EXPECT_TRUE(reader.readLine(line, tooLong));
        EXPECT_FALSE(tooLong);
        lines.push_back(line);
    }
    EXPECT_FALSE(reader.readFailed());
    return lines;
}

// bytes may hold NULs, so such cases use the s literal, which keeps the bytes behind a NUL.
struct ReadCase {
    const char *name;
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoadCheckReader : public testing::TestWithParam<ReadCase> {};

TEST_P(LoadCheckReader, LinesAsTheRunTimeReadsThem)
{
    const ReadCase &c = GetParam();
    // Chunks of one byte part every CR from its LF, while 4096 bytes hold each case whole; the
    // lines must not depend on it.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4096}}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        EXPECT_EQ(readAll(c.bytes, chunk), c.lines);
    }
}

// A CR ends a line and takes one following LF with it. In "a\r\r\nb" the first CR ends "a" and the
// second, with its LF, ends an empty line. Nothing after the final line end means no further line,
// so "\r" gives one empty line and not two. A NUL drops the rest of its line, but a Ctrl+Z within
// the dropped part still ends the file. Literals are split after \x1a because a hex escape would
// swallow a following c.
INSTANTIATE_TEST_SUITE_P(
    LoadCheck, LoadCheckReader,
    testing::Values(ReadCase{"EmptyFile", "", {}}, ReadCase{"NoLineEnd", "abc", {"abc"}},
                    ReadCase{"CrLf", "abc\r\n", {"abc"}},
                    ReadCase{"TrailingEmptyLine", "abc\r\n\r\n", {"abc", ""}},
                    ReadCase{"BareCr", "a\rb", {"a", "b"}},
                    ReadCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}}, ReadCase{"OnlyCr", "\r", {""}},
                    ReadCase{"BareLfIsText", "a\nb\r\nc\n", {"a\nb", "c\n"}},
                    ReadCase{"LfCrIsTextThenEnd", "a\n\rb", {"a\n", "b"}},
                    ReadCase{"CtrlZEndsFile",
                             "ab\x1a"
                             "cd\r\nef",
                             {"ab"}},
                    ReadCase{"CtrlZAlone", "\x1a", {}},
                    ReadCase{"CtrlZAfterLine", "ab\r\n\x1a\r\nzz", {"ab"}},
                    ReadCase{"NulCutsLine", "a\0bc\r\nd"s, {"a", "d"}},
                    ReadCase{"NulThenCtrlZ",
                             "a\0b\x1a"
                             "c\r\nd"s,
                             {"a"}},
                    ReadCase{"NulFirst", "\0abc\r\nd"s, {"", "d"}}),
    [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

// The reading rules, written as plainly as they are said, for files too large to spell out.
std::vector<std::string> byTheRules(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::size_t i = 0;
    // A Ctrl+Z at the start of a line ends the file without adding a line; behind some text it
    // leaves that text as the last line.
    while (i < bytes.size() && bytes[i] != '\x1a') {
        std::string line;
        // Once set, cut holds to the end of the line, while the loop goes on looking for the CR or
        // Ctrl+Z that ends it.
        bool cut = false;
        for (; i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\x1a'; ++i) {
            cut = cut || bytes[i] == '\0';
            if (!cut)
                line += bytes[i];
        }
        // The condition itself steps over the CR before it looks for an LF, so a lone CR moves i
        // by one and CR LF by two.
        if (i < bytes.size() && bytes[i] == '\r' && ++i < bytes.size() && bytes[i] == '\n')
            ++i;
        lines.push_back(line);
    }
    return lines;
}

TEST(LoadCheckReader, LinesAcrossTheBlocksOfALargeFile)
{
    // Some megabytes of lines of every length, with line ends of each kind, and NULs whose
    // dropped rest runs on for many kilobytes: lines fall across the blocks the file is read
    // into at every offset, and the views of lines read earlier must stay what they were.
    std::mt19937 random(7);
    // The generator has a fixed seed, so each run builds the same bytes and a failure can be
    // repeated.
    std::string bytes;
    while (bytes.size() < 3 * 1024 * 1024) {
        // At most 255 bytes, the longest line allowed, so tooLong must stay false throughout the
        // file.
        const std::size_t length = random() % 256;
        for (std::size_t k = 0; k < length; ++k)
            bytes += static_cast<char>("ab,\"\n\x82\xa0"[random() % 7]);
        // The run of 70000 bytes is longer than the largest chunk used below, so the dropped rest
        // of a line spans more than one read.
        if (random() % 50 == 0) {
            bytes += '\0';
            bytes += std::string(random() % 2 ? 70000 : random() % 300, 'z');
        }
        // The third kind, "\r\r\n", adds an empty line after the one it ends.
        const unsigned end = random() % 3;
        bytes += end == 0 ? "\r\n" : end == 1 ? "\r" : "\r\r\n";
    }
    // The file ends in a line without a line end, which must be delivered like the others.
    bytes += "last";
    const std::vector<std::string> expected = byTheRules(bytes);
    for (std::size_t chunk : {std::size_t{65536}, std::size_t{1000}, std::size_t{257}}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        MemorySource src(bytes, chunk);
        TextLineReader reader(src);
        TextLines lines;
        // This readLine gives a view, not a copy. Its bytes belong to the reader's block, so the
        // block is handed to appendIn with the view, before the next line is read.
        std::string_view line;
        bool tooLong = false;
        while (!reader.atEnd()) {
            ASSERT_TRUE(reader.readLine(line, tooLong));
            ASSERT_FALSE(tooLong);
            lines.appendIn(reader.block(), line);
        }
        EXPECT_TRUE(reader.nulDropped());
        // Compared only after the whole file has been read, so an early line whose bytes were
        // overwritten by a later block would show here.
        EXPECT_TRUE(lines == expected);
    }
}

TEST(LoadCheckReader, TooLongCountsBytesBeforeNulOnly)
{
    // The lines have 255 bytes, 256 bytes, and 255 bytes before a NUL with 300 behind it. Only the
    // second is too long, since what a NUL drops does not count.
    const std::string bytes = std::string(255, 'a') + "\r\n" + std::string(256, 'b') + "\r\n"
                              + std::string(255, 'c') + '\0' + std::string(300, 'd') + "\r\nend";
    MemorySource src(bytes, 7);
    TextLineReader reader(src);
    std::string line;
    // Starts as true, so the first read has to clear it.
    bool tooLong = true;

    ASSERT_TRUE(reader.readLine(line, tooLong));
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(line, std::string(255, 'a'));

    ASSERT_TRUE(reader.readLine(line, tooLong));
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(line, std::string(256, 'b'));

    // Reading on skips the rest of the long line.
    ASSERT_TRUE(reader.readLine(line, tooLong));
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(line, std::string(255, 'c'));

    ASSERT_TRUE(reader.readLine(line, tooLong));
    EXPECT_EQ(line, "end");
    EXPECT_TRUE(reader.atEnd());
}

TEST(LoadCheckReader, ReadErrorEndsReading)
{
    // With chunks of 4 and an error after 7 bytes, the reader gets "abc\r", then "\nde", then the
    // error. The first line is whole; the "de" that arrived must not pass for a last line without
    // a line end.
    MemorySource src("abc\r\ndef\r\nghi\r\n", 4, 7);
    TextLineReader reader(src);
    std::string line;
    bool tooLong = false;
    ASSERT_FALSE(reader.atEnd());
    ASSERT_TRUE(reader.readLine(line, tooLong));
    EXPECT_EQ(line, "abc");
    EXPECT_FALSE(reader.readLine(line, tooLong));
    EXPECT_TRUE(reader.readFailed());
    EXPECT_TRUE(reader.atEnd());
}

// ---- the load check ------------------------------------------------------------------

std::string itemCountWarning(long line)
{
    // Lines are numbered from 0 in these texts, and each row ends in LF CR, in that order; the
    // comparisons are exact, so both matter.
    return "   " + std::to_string(line) + " 行目の項目の数が，33 以上です。\n\r"
           + texts::kRowZeroReminder;
}

std::string itemLengthWarning(long line, int item)
{
    return "   " + std::to_string(line) + " 行目の，" + std::to_string(item)
           + " 項目の文字数が１２８文字以上です。\n\r" + texts::kRowZeroReminder;
}

std::string countQuestion(long line, int header, int items)
{
    return "   " + std::to_string(line) + " 行目の項目の個数が違います。\n\r"
           + texts::kRowZeroReminder + "   先頭行は " + std::to_string(header)
           + " 項目です。指定行は " + std::to_string(items)
           + " 項目です。\n\r   ファイルを開きますか。";
}

// Joins n copies of item with commas; 40 of the default item make a line of 79 bytes, too many
// items but well within the line length.
std::string items(int n, const std::string &item = "x")
{
    std::string line;
    for (int i = 0; i < n; ++i)
        line += (i ? "," : "") + item;
    return line;
}

struct Loaded {
    LoadOutcome outcome;
    TextLines lines;
};

// Reads in the source's default chunks without a read error. The lines are returned after a
// failure as well, since many tests check what was kept.
Loaded load(const std::string &bytes, ReadingMode mode, RecordingMessages &msgs)
{
    MemorySource src(bytes);
    Loaded result;
    result.outcome = loadCheck(src, result.lines, mode, msgs);
    return result;
}

TEST(LoadCheck, AcceptsLinesUnchanged)
{
    // Each line has three items: commas inside quotes do not divide, and the last item may be
    // empty. As the counts agree, no question is asked, and blanks and quotes must come back as
    // they were.
    const std::vector<std::string> lines{R"(名前,"住所,番地", 備考 )", R"(a,"b,c",)", ",,"};
    for (ReadingMode mode : {ReadingMode::StopAtFirstFault, ReadingMode::ReadToEnd}) {
        RecordingMessages msgs;
        const Loaded r = load(fileOf(lines), mode, msgs);
        EXPECT_EQ(r.outcome, LoadOutcome::Success);
        EXPECT_EQ(r.lines, lines);
        EXPECT_TRUE(msgs.boxes.empty());
    }
}

TEST(LoadCheck, EmptyFileHasNoLines)
{
    RecordingMessages msgs;
    const Loaded r = load("", ReadingMode::StopAtFirstFault, msgs);
    EXPECT_EQ(r.outcome, LoadOutcome::Success);
    EXPECT_TRUE(r.lines.empty());
}

TEST(LoadCheck, LineOfMoreThan255BytesStopsBothModes)
{
    for (ReadingMode mode : {ReadingMode::StopAtFirstFault, ReadingMode::ReadToEnd}) {
        // 255 bytes in two items of 127. The b added further down makes 256 bytes, but its item
        // has only 128, so the line's length alone causes the refusal.
        const std::string widest = std::string(127, 'a') + "," + std::string(127, 'b');
        RecordingMessages ok;
        const Loaded full = load("h,h\r\n" + widest + "\r\n", mode, ok);
        EXPECT_EQ(full.outcome, LoadOutcome::Success);
        EXPECT_EQ(full.lines, (std::vector<std::string>{"h,h", widest}));
        EXPECT_TRUE(ok.boxes.empty());

        RecordingMessages msgs;
        const Loaded r = load("h,h\r\n" + widest + "b\r\nc,d\r\n", mode, msgs);
        EXPECT_EQ(r.outcome, LoadOutcome::CheckFailed);
        // The long line is not stored and the one behind it is not reached, even in the mode that
        // otherwise reads on.
        EXPECT_EQ(r.lines, std::vector<std::string>{"h,h"});
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{texts::kInputLineTooLong});
        EXPECT_EQ(msgs.boxes[0].buttons, MsgButtons::Abort);
    }
}

// A file that holds no CR at all was made with LF line ends; one CR anywhere in the first
// read keeps CR LF line ends, where a bare LF is text.
TEST(LoadCheck, LineEndsAreThoseOfTheFile)
{
    // lastEnded tells whether the last line had a line end. It is true for an empty file too,
    // which has no line left open.
    struct Case {
        const char *name;
        std::string bytes;
        std::vector<std::string> lines;
        LineEnd ends;
        bool lastEnded = true;
    };
    const std::string hundred = [] {
        std::string s;
        for (int i = 0; i < 100; ++i)
            s += "a,b\n";
        return s;
    }();
    // LF line ends need an LF and no CR: a file with neither, such as "a,b", counts as CrLf, and
    // so does an empty one. In "a,b\nc,d\r\n" the CR comes last and still turns the earlier LF
    // into text, so the kind must be settled before the first line is cut.
    const std::vector<Case> cases{
        {"lf lines", "a,b\nc,d\n", {"a,b", "c,d"}, LineEnd::Lf},
        {"lf lines, the last without one", "a,b\nc,d", {"a,b", "c,d"}, LineEnd::Lf, false},
        {"a hundred lf lines", hundred, std::vector<std::string>(100, "a,b"), LineEnd::Lf},
        {"empty lf lines", "\n\n", {"", ""}, LineEnd::Lf},
        {"a nul cuts the rest of an lf line", "a\nb\0x,y\nc\n"s, {"a", "b", "c"}, LineEnd::Lf},
        {"ctrl+z ends an lf file",
         "a\nb\n\x1a"
         "c\n",
         {"a", "b"},
         LineEnd::Lf},
        {"one cr keeps bare lfs as text", "a,b\nc,d\r\n", {"a,b\nc,d"}, LineEnd::CrLf},
        {"cr lf lines with an lf inside", "a\nb\r\nc\r\n", {"a\nb", "c"}, LineEnd::CrLf},
        {"a cr at the end", "a\nb\r", {"a\nb"}, LineEnd::CrLf},
        {"cr lf lines, the last without one", "a\r\nb", {"a", "b"}, LineEnd::CrLf, false},
        {"an empty last line ended", "a\r\n\r\n", {"a", ""}, LineEnd::CrLf},
        {"no line end at all", "a,b", {"a,b"}, LineEnd::CrLf, false},
        {"empty file", "", {}, LineEnd::CrLf},
    };
    for (const Case &c : cases) {
        // With reads of one byte the CR that decides the line ends arrives many reads later, so
        // the decision cannot rest on what a single read returns.
        for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(chunk));
            MemorySource src(c.bytes, chunk);
            RecordingMessages msgs;
            TextLines lines;
            LoadRecord record;
            EXPECT_EQ(loadCheck(src, lines, ReadingMode::ReadToEnd, msgs, record),
                      LoadOutcome::Success);
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(record.lineEnd, c.ends);
            EXPECT_EQ(record.lastLineEnded, c.lastEnded);
            // lastLine is filled only when the last line had no line end. back() is reached only
            // in that case, so the empty file does not call it on an empty list.
            EXPECT_EQ(record.lastLine, c.lastEnded ? "" : c.lines.back());
        }
    }
}

TEST(LoadCheck, ACrBehindTheFirstReadOfAnLfFileRefusesIt)
{
    // The CR rules make one line of everything before that CR: too long.
    const std::string line = std::string(119, 'x') + "," + std::string(119, 'y') + "\n";
    // Each line has 119 + 1 + 119 bytes and an LF, within every limit, and they are repeated past
    // 70 KiB so that the CR comes late in the file.
    std::string bytes;
    while (bytes.size() < 70 * 1024)
        bytes += line;
    RecordingMessages msgs;
    const Loaded r = load(bytes + "c,d\r\n", ReadingMode::ReadToEnd, msgs);
    EXPECT_EQ(r.outcome, LoadOutcome::CheckFailed);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{texts::kInputLineTooLong});

    // The same lines ending in LF throughout load well, so the CR alone caused the refusal above.
    RecordingMessages clean;
    EXPECT_EQ(load(bytes + "c,d\n", ReadingMode::ReadToEnd, clean).outcome, LoadOutcome::Success);
}

TEST(LoadCheck, TenThousandLinesAtMost)
{
    // Exactly at the limit, and every line has one item, so no question about counts can
    // interfere.
    const std::string tenThousand = [] {
        std::string s;
        for (int i = 0; i < 10000; ++i)
            s += "a\r\n";
        return s;
    }();
    RecordingMessages ok;
    const Loaded full = load(tenThousand, ReadingMode::StopAtFirstFault, ok);
    EXPECT_EQ(full.outcome, LoadOutcome::Success);
    EXPECT_EQ(full.lines.size(), 10000u);
    EXPECT_TRUE(ok.boxes.empty());

    RecordingMessages msgs;
    const Loaded over = load(tenThousand + "a", ReadingMode::ReadToEnd, msgs);
    EXPECT_EQ(over.outcome, LoadOutcome::CheckFailed);
    EXPECT_EQ(over.lines.size(), 10000u);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{texts::kInputLineCountFull});
}

TEST(LoadCheck, CountQuestionNamesHeaderAndLineCounts)
{
    // Only Abort refuses the file; any other answer in the table goes on loading. After Abort the
    // line asked about is not kept, which leaves the header alone.
    struct Case {
        MsgAnswer answer;
        LoadOutcome outcome;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {MsgAnswer::Yes, LoadOutcome::Success, {"a,b,c", "1,2", "4,5,6"}},
        {MsgAnswer::No, LoadOutcome::Success, {"a,b,c", "1,2", "4,5,6"}},
        {MsgAnswer::Abort, LoadOutcome::CheckFailed, {"a,b,c"}},
    };
    for (const Case &c : cases) {
        RecordingMessages msgs;
        msgs.answers = {c.answer};
        const Loaded r = load("a,b,c\r\n1,2\r\n4,5,6\r\n", ReadingMode::ReadToEnd, msgs);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.lines, c.lines);
        // Must hold before the box is indexed; it also shows that the third line, with three items
        // like the header, raised no question.
        ASSERT_EQ(msgs.boxes.size(), 1u);
        EXPECT_EQ(msgs.boxes[0].text, countQuestion(1, 3, 2));
        EXPECT_EQ(msgs.boxes[0].kind, MsgKind::Warning);
        EXPECT_EQ(msgs.boxes[0].buttons, MsgButtons::YesAbort);
    }
}

TEST(LoadCheck, CountQuestionTextIsExact)
{
    // The text is spelled out here without the helper countQuestion, so a mistake in the helper or
    // in the shared reminder text would show.
    RecordingMessages msgs;
    msgs.answers = {MsgAnswer::Yes};
    load("a,b\r\n1,2,3\r\n", ReadingMode::StopAtFirstFault, msgs);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text, "   1 行目の項目の個数が違います。\n\r"
                                  "   （ただし先頭行は 0 行です。）\n\r"
                                  "   先頭行は 2 項目です。指定行は 3 項目です。\n\r"
                                  "   ファイルを開きますか。");
}

TEST(LoadCheck, CountQuestionForEveryDifferingLineIncludingEmptyOnes)
{
    RecordingMessages msgs;
    msgs.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes};
    const Loaded r = load("a,b\r\n1\r\n1,2\r\n\r\n1,2,3\r\n", ReadingMode::StopAtFirstFault, msgs);
    EXPECT_EQ(r.outcome, LoadOutcome::Success);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"a,b", "1", "1,2", "", "1,2,3"}));
    EXPECT_EQ(msgs.texts(),
              (std::vector<std::string>{countQuestion(1, 2, 1), countQuestion(3, 2, 1),
                                        countQuestion(4, 2, 3)}));

    // A header of one item takes an empty line as its equal.
    RecordingMessages single;
    EXPECT_EQ(load("a\r\n\r\nb\r\n", ReadingMode::StopAtFirstFault, single).outcome,
              LoadOutcome::Success);
    EXPECT_TRUE(single.boxes.empty());
}

// Ten lines of two items; lines 3 and 8 (from 0) have 40 items.
std::vector<std::string> fortyItemFile()
{
    std::vector<std::string> lines(10, "p,q");
    lines[3] = items(40);
    lines[8] = items(40);
    return lines;
}

TEST(LoadCheck, ModeAStopsAtTheFirstFailure)
{
    RecordingMessages msgs;
    const Loaded r = load(fileOf(fortyItemFile()), ReadingMode::StopAtFirstFault, msgs);
    EXPECT_EQ(r.outcome, LoadOutcome::CheckFailed);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{itemCountWarning(3)});
    EXPECT_EQ(r.lines.size(), 4u);
}

TEST(LoadCheck, ModeBReadsOnAndWarnsAgain)
{
    RecordingMessages msgs;
    const Loaded r = load(fileOf(fortyItemFile()), ReadingMode::ReadToEnd, msgs);
    EXPECT_EQ(r.outcome, LoadOutcome::CheckFailed);
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{itemCountWarning(3), itemCountWarning(8)}));
    // All ten lines are kept, the faulty ones included, so a full list does not mean success; the
    // outcome has to be looked at.
    EXPECT_EQ(r.lines, fortyItemFile());
}

TEST(LoadCheck, ModeBAfterFailureSkipsQuestionAndLastItemTestOnly)
{
    std::vector<std::string> lines(8, "p,q");
    // This fault puts the load in its failed state, and the three odd lines after it show which
    // tests still run from then on.
    lines[2] = items(40);
    lines[4] = "1,2,3";                      // differing count: not asked after a failure
    lines[5] = "p," + std::string(200, 'L'); // long last item: read on silently
    lines[6] = std::string(130, 'M') + ",q"; // long first item: still reported
    // No answer is prepared, since a question after the failure would be one box more than the two
    // expected below.
    RecordingMessages msgs;
    const Loaded r = load(fileOf(lines), ReadingMode::ReadToEnd, msgs);
    EXPECT_EQ(r.outcome, LoadOutcome::CheckFailed);
    EXPECT_EQ(msgs.texts(),
              (std::vector<std::string>{itemCountWarning(2), itemLengthWarning(6, 1)}));
    EXPECT_EQ(r.lines, lines);
}

TEST(LoadCheck, CountAndLengthWarningsOnOneLine)
{
    // The line has 2 + 31 = 33 items and 194 bytes, so it breaks the count and, in its second
    // item, the item length, but not the line length. Both warnings come from this one line even
    // in the mode that stops at the first fault, the count first.
    std::string line = "a," + std::string(130, 'b');
    for (int i = 0; i < 31; ++i)
        line += ",c";
    RecordingMessages msgs;
    const Loaded r = load(line + "\r\nnext\r\n", ReadingMode::StopAtFirstFault, msgs);
    EXPECT_EQ(r.outcome, LoadOutcome::CheckFailed);
    EXPECT_EQ(msgs.texts(),
              (std::vector<std::string>{itemCountWarning(0), itemLengthWarning(0, 2)}));
}

TEST(LoadCheck, LongLastItemStopsReadingInEitherMode)
{
    // A last item of 128 bytes passes and one of 129 is refused.
    for (ReadingMode mode : {ReadingMode::StopAtFirstFault, ReadingMode::ReadToEnd}) {
        RecordingMessages ok;
        EXPECT_EQ(load("a,b\r\nx," + std::string(128, 'y') + "\r\n", mode, ok).outcome,
                  LoadOutcome::Success);
        EXPECT_TRUE(ok.boxes.empty());

        RecordingMessages msgs;
        // The final line has 40 items and would bring a second warning if reading went on. One
        // warning in both modes shows that a long last item stops the load, and its own line is
        // not stored.
        const Loaded r = load("a,b\r\nx," + std::string(129, 'y') + "\r\nc,d\r\n" + items(40), mode,
                              msgs);
        EXPECT_EQ(r.outcome, LoadOutcome::CheckFailed);
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{itemLengthWarning(1, 2)});
        EXPECT_EQ(r.lines, std::vector<std::string>{"a,b"});
    }
}

TEST(LoadCheck, CtrlZAndNul)
{
    // The NUL cuts "1,2" free of its extra items, and the Ctrl+Z hides a line of three items.
    // Either would raise the question about counts if it were read as text.
    RecordingMessages msgs;
    const Loaded r = load("a,b\r\n1,2\0junk,x,y\r\n3,4\r\n\x1a"
                          "5,6,7\r\n"s,
                          ReadingMode::StopAtFirstFault, msgs);
    EXPECT_EQ(r.outcome, LoadOutcome::Success);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"a,b", "1,2", "3,4"}));
    EXPECT_TRUE(msgs.boxes.empty());

    // The line has 201 bytes before the NUL and 402 in all; it loads because only the kept part is
    // measured.
    RecordingMessages wide;
    const std::string kept = std::string(100, 'x') + "," + std::string(100, 'x');
    const Loaded cut = load(kept + '\0' + std::string(200, 'y'), ReadingMode::StopAtFirstFault,
                            wide);
    EXPECT_EQ(cut.outcome, LoadOutcome::Success);
    EXPECT_EQ(cut.lines, std::vector<std::string>{kept});
    EXPECT_TRUE(wide.boxes.empty());
}

TEST(LoadCheck, ReadErrorIsNoCheckFailure)
{
    // The error comes before the first byte, right after the first line's end, and within the
    // third line after "3,". All three must give ReadError, and without a box: the outcome alone
    // tells the caller.
    for (std::ptrdiff_t failAt : {0, 5, 12}) {
        SCOPED_TRACE(failAt);
        MemorySource src("a,b\r\n1,2\r\n3,4\r\n", 3, failAt);
        TextLines lines;
        RecordingMessages msgs;
        EXPECT_EQ(loadCheck(src, lines, ReadingMode::ReadToEnd, msgs), LoadOutcome::ReadError);
        EXPECT_TRUE(msgs.boxes.empty());
    }
}

TEST(LoadCheck, BinaryFileWithoutLineEndsIsNotReadToItsEnd)
{
    // The byte is no CR, LF, NUL or Ctrl+Z, so no line ever ends.
    EndlessSource src('\x7f');
    TextLines lines;
    RecordingMessages msgs;
    EXPECT_EQ(loadCheck(src, lines, ReadingMode::ReadToEnd, msgs), LoadOutcome::CheckFailed);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{texts::kInputLineTooLong});
    // An upper bound of 1 MiB, not an exact count, because the reader may fetch a good deal more
    // than the one line it judges.
    EXPECT_LE(src.delivered, 1u << 20);
    EXPECT_TRUE(lines.empty());
}

} // namespace
