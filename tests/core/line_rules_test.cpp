#include <string>

#include <gtest/gtest.h>

#include "core/line_rules.h"
#include "recording_messages.h"
#include "support/file_bytes.h"
#include "support/message_texts.h"

namespace {

struct RuleCase {
    const char *name;
    std::string line;
    LineEnd lineEnd;
    LineRefusal refusal;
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
    EXPECT_EQ(lineAccepted(c.line, 4, msgs, c.lineEnd), c.refusal == LineRefusal::None);
    EXPECT_EQ(msgs.boxes.empty(), c.refusal == LineRefusal::None);
}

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
    EXPECT_FALSE(lineAccepted("a," + std::string(180, 'b'), 1, msgs));
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text.rfind("   1 行目の，2 項目の文字数が１２８文字以上です。", 0), 0u);
    EXPECT_EQ(msgs.boxes[0].kind, MsgKind::Warning);

    RecordingMessages tooLong;
    EXPECT_FALSE(lineAccepted(std::string(300, 'x'), 1, tooLong));
    EXPECT_EQ(tooLong.texts(), std::vector<std::string>{texts::kLineTooLong});
}

} // namespace
