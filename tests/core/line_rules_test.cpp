/*
 * Tests the rules that decide whether a line may enter the document, and that changes bringing in
 * whole lists obey them. A table gives each line to the bare verdict and to the variant that also
 * warns, and the two must agree. Further tests hold the warning texts and then go through the line
 * order save and the merge check, where one bad line refuses the whole list. The kind of line end
 * is part of the input, since it decides whether an LF is text.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/document_state.h"
#include "core/line_order.h"
#include "core/line_rules.h"
#include "core/merge_lines.h"
#include "recording_messages.h"
#include "support/file_bytes.h"
#include "support/message_texts.h"
#include "support/taken_state.h"

namespace {

struct RuleCase {
    const char *name;
    std::string line;
    LineEnd lineEnd;
    LineRefusal refusal;
    // Number of the item at fault, counted from 1. It is 0 for an accepted line and for refusals
    // that concern the line as a whole.
    int item;
};

void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineRules : public testing::TestWithParam<RuleCase> {};

TEST_P(LineRules, JudgedAsTheLoadCheckReadsIt)
{
    const RuleCase &c = GetParam();
    const LineVerdict v = judgeLine(c.line, c.lineEnd);
    EXPECT_EQ(v.refusal, c.refusal);
    EXPECT_EQ(v.item, c.item);
    RecordingMessages msgs;
    // Accepted and silent, or refused with a box: there is no third outcome.
    EXPECT_EQ(lineAccepted(c.line, 4, msgs, c.lineEnd), c.refusal == LineRefusal::None);
    EXPECT_EQ(msgs.boxes.empty(), c.refusal == LineRefusal::None);
}

// The limits are tested from both sides: 127 + 1 + 127 = 255 bytes pass and 256 do not; an item of
// 128 bytes passes and one of 129 does not. The NUL case gives its length, 3, because a plain
// literal would end at the NUL. Names with spaces are fine here as they are only printed, not used
// as test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineRules,
    testing::Values(
        RuleCase{"plain", "a,\"b,c\",d", LineEnd::CrLf, LineRefusal::None, 0},
        RuleCase{"full length", std::string(127, 'x') + "," + std::string(127, 'x'), LineEnd::CrLf,
                 LineRefusal::None, 0},
        RuleCase{"one byte over", std::string(256, 'x'), LineEnd::CrLf, LineRefusal::TooLong, 0},
        RuleCase{"bare LF is text in a CR file", "a\nb", LineEnd::CrLf, LineRefusal::None, 0},
        RuleCase{"LF ends a line in an LF file", "a\nb", LineEnd::Lf, LineRefusal::LineEndInside,
                 0},
        RuleCase{"CR", "a\rb", LineEnd::CrLf, LineRefusal::LineEndInside, 0},
        RuleCase{"NUL", std::string("a\0b", 3), LineEnd::CrLf, LineRefusal::LineEndInside, 0},
        RuleCase{"Ctrl+Z", "a\x1a", LineEnd::Lf, LineRefusal::LineEndInside, 0},
        RuleCase{"33 items", joined(33, "a"), LineEnd::CrLf, LineRefusal::ScanFault, 0},
        RuleCase{"second item of 129 bytes", "a," + std::string(129, 'b') + ",c", LineEnd::CrLf,
                 LineRefusal::ItemTooLong, 2},
        RuleCase{"last item of 129 bytes", "a," + std::string(129, 'b'), LineEnd::CrLf,
                 LineRefusal::ItemTooLong, 2},
        RuleCase{"item of 128 bytes", std::string(128, 'b') + ",c", LineEnd::CrLf,
                 LineRefusal::None, 0}));

TEST(LineRulesWarning, NamesTheLineAndItemAsTheLoadCheckDoes)
{
    RecordingMessages msgs;
    // 182 bytes in all, within the line limit, so it is the second item that gets the line
    // refused.
    EXPECT_FALSE(lineAccepted("a," + std::string(180, 'b'), 1, msgs));
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text.rfind("   1 行目の，2 項目の文字数が１２８文字以上です。", 0), 0u);
    EXPECT_EQ(msgs.boxes[0].kind, MsgKind::Warning);

    RecordingMessages tooLong;
    // Its one item is too long as well, yet the line length is the only thing reported.
    EXPECT_FALSE(lineAccepted(std::string(300, 'x'), 1, tooLong));
    EXPECT_EQ(tooLong.texts(), std::vector<std::string>{texts::kLineTooLong});
}

// The changes that take lines from elsewhere (the line order window's list, the merged file)
// refuse the first line the next load would refuse, naming it by its index there, and change
// nothing.
TEST(LineRulesOfChanges, ListsOfLinesRefuseTheirFirstBadLine)
{
    const std::string longLast = "a," + std::string(129, 'b');
    TakenState st;
    st.documentLines = {"h,i", "1,2"};
    const TextLines before = st.documentLines;
    RecordingMessages order;
    // The bad line is the last of three, so a save that copied lines before checking them all
    // would already have altered the document.
    EXPECT_FALSE(lineOrderSaveInto({"h,i", "1,2", longLast}, 1, st, order));
    EXPECT_TRUE(st.documentLines == before);
    EXPECT_FALSE(st.changed);
    ASSERT_EQ(order.boxes.size(), 1u);
    EXPECT_EQ(order.boxes[0].text.rfind("   2 行目の，2 項目の文字数が１２８文字以上です。", 0),
              0u);

    RecordingMessages merge;
    // The result is the index of the refused line, the same number the warning names; -1 means
    // that none was refused.
    EXPECT_EQ(refusedMergeLine(TextLines{"H,I", longLast}, LineEnd::CrLf, merge), 1);
    ASSERT_EQ(merge.boxes.size(), 1u);
    EXPECT_EQ(merge.boxes[0].text.rfind("   1 行目の，2 項目の文字数が１２８文字以上です。", 0),
              0u);
    RecordingMessages lf;
    EXPECT_EQ(refusedMergeLine(TextLines{"H", "a\nb"}, LineEnd::CrLf, lf), -1);
    EXPECT_TRUE(lf.boxes.empty());
    EXPECT_EQ(refusedMergeLine(TextLines{"H", "a\nb"}, LineEnd::Lf, lf), 1);
    EXPECT_EQ(lf.texts(), std::vector<std::string>{
                              "   1 行目に改行または制御文字が含まれています。           "});
}

} // namespace
