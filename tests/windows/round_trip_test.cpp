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

TEST(RoundTrip, SavingAnUnchangedDocumentGivesTheSameBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakePlatform fp;
    PosixTextFiles files;
    Platform pf{fp.messages, fp.dialogs, fp.modal, fp.clock, files,
                fp.settings, fp.help, fp.switcher, fp.screen};

    const std::string bytes = std::string(
        "\x8f\xa4\x95\x69,\x96\xbc\x91\x4f,\x94\xf5\x8d\x6c\r\n"    // 商品,名前,備考
        "\xed\x40,\xfa\x5c,\x87\x90\r\n"                             // both codes of one character, NEC row 13
        "\x83\x5c,\x95\x5c,\x94\x5c\r\n"                             // trail bytes 0x5C
        "\x80\xa0,\xfd\xfe,\xff\x81\r\n"                             // bytes CP932 has no character for
        "\"a,b\",\"\"\"q\"\"\",\\\r\n"                                // quotes kept as they are
        "\x1b\x7f,\t, \r\n");
    const std::string path = dir.filePath(QStringLiteral("data.csv")).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;

    MainWindow w(pf, std::string());
    fp.dialogs.openAnswers.push_back(path);
    w.openFileFromDialog();
    ASSERT_TRUE(fp.messages.shown.empty()) << fp.messages.shown[0].text;
    ASSERT_EQ(w.state().FileLines.size(), 6u);

    fp.dialogs.saveAnswers.push_back(path);
    w.saveOverFile();
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(readAll(path), bytes);
}

} // namespace
