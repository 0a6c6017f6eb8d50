// Opening a file and saving it unchanged gives back its bytes, whatever CP932 makes of them.
#include <QTemporaryDir>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "platform/posix_text_files.h"
#include "support/fake_platform.h"

namespace {

std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class RoundTrip : public testing::TestWithParam<const char *> {};

// The file's own line ends come back: CR LF, or LF for a file that holds no CR.
TEST_P(RoundTrip, SavingAnUnchangedDocumentGivesTheSameBytes)
{
    const std::string end = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakePlatform fp;
    PosixTextFiles files;
    Platform pf{fp.messages, fp.dialogs, fp.modal,    fp.events, files,
                fp.settings, fp.help,    fp.switcher, fp.screen};

    const std::string bytes =
        std::string("\x8f\xa4\x95\x69,\x96\xbc\x91\x4f,\x94\xf5\x8d\x6c") + end // 商品,名前,備考
        + "\xed\x40,\xfa\x5c,\x87\x90" + end // both codes of one character, NEC row 13
        + "\x83\x5c,\x95\x5c,\x94\x5c" + end // trail bytes 0x5C
        + "\x80\xa0,\xfd\xfe,\xff\x81" + end // bytes CP932 has no character for
        + "\"a,b\",\"\"\"q\"\"\",\\" + end   // quotes kept as they are
        + "\x1b\x7f,\t, " + end;
    const std::string path = dir.filePath(QStringLiteral("data.csv")).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;

    MainWindow w(pf, std::string());
    fp.dialogs.openAnswers.push_back(path);
    w.openFileFromDialog();
    ASSERT_TRUE(fp.messages.shown.empty()) << fp.messages.shown[0].text;
    ASSERT_EQ(w.state().documentLines.size(), 6u);

    fp.dialogs.saveAnswers.push_back(path);
    w.saveOverFile();
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(readAll(path), bytes);

    // Under another name too, and a line the user changed takes the same line end.
    w.state().documentLines[0] = "x";
    const std::string other = dir.filePath(QStringLiteral("other.csv")).toStdString();
    fp.dialogs.saveAnswers.push_back(other);
    w.saveUnderOtherName();
    EXPECT_EQ(readAll(other), "x" + end + bytes.substr(bytes.find(end) + end.size()));
}

INSTANTIATE_TEST_SUITE_P(LineEnds, RoundTrip, testing::Values("\r\n", "\n"));

} // namespace
