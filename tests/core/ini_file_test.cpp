/*
 * Checks an ini file that keeps its text byte for byte, so that parsing and serializing give back
 * the input and setting a value touches just the lines concerned. Look-ups ignore ASCII letter
 * case and use the first section and first key of a name. A new key goes behind the last non-blank
 * line of its section, a new section to the end of the file. Added lines take the line end of the
 * file's first line, and a value that holds a line break is refused.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ini_file.h"

namespace {

TEST(IniFile, SerializeGivesBackWhatWasParsed)
{
    // Lines that make no sense as ini text have to survive too. The last entry gives its length,
    // 10, because a plain literal would stop at the NUL byte.
    const std::vector<std::string> files{
        "",
        "[A]\nk=v\n",
        "[A]\r\nk=v\r\n\r\n[B]\r\nx=1\r\n",
        "[A]\nk=v",     // no line end at the end
        "[A]\r\nk=v\r", // a lone CR closes the file
        "; comment\n\n  [ A ]  \n k = v \n=\n[\ngarbage ] line\n\x01\x02\n[A]\nk=dup\n",
        "\xEF\xBB\xBF[A]\r\nk=v\n[B]\nmixed=1\r\n",
        "\n\n\n",
        std::string("[A]\nk=a\0b\n", 10),
    };
    for (const std::string &bytes : files) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(IniFile::parse(bytes).serialize(), bytes);
    }
}

TEST(IniFile, ValueLookUp)
{
    const IniFile ini = IniFile::parse("top=no section\n"
                                       "[GridSet]\n"
                                       "; Disp=9\n"
                                       "  Disp = 1 \n"
                                       "Expr=a=b\n"
                                       "Empty=\n"
                                       "noequals\n"
                                       "Disp=2\n"
                                       "[Other] trailing words\n"
                                       "Disp=3\n"
                                       "[gridset]\n"
                                       "Late=4\n"
                                       "[\xEF\xBC\xA1]\n"
                                       "k=wide\r\n");
    struct Case {
        const char *section;
        const char *key;
        // Tells a key with an empty value, which gives "", from a key that isn't found, which
        // gives nullopt.
        std::optional<std::string> value;
    };
    const std::vector<Case> cases{
        {"GridSet", "Disp", " 1 "}, // blanks of the value kept, first of two keys wins
        {"GRIDSET", "disp", " 1 "},
        {"GridSet", "Expr", "a=b"},
        {"GridSet", "Empty", ""},
        {"GridSet", "noequals", std::nullopt},
        {"GridSet", "; Disp", std::nullopt},
        {"GridSet", "Late", std::nullopt}, // the second section of that name is never read
        {"Other", "Disp", "3"},
        {"", "top", std::nullopt},
        {"Missing", "Disp", std::nullopt},
        {"\xEF\xBC\xA1", "k", "wide"},       // CR LF stripped
        {"\xEF\xBD\x81", "k", std::nullopt}, // no case folding beyond ASCII
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.value(c.section, c.key), c.value);
    }
}

TEST(IniFile, SetValueReplacesInPlace)
{
    IniFile ini = IniFile::parse("; head\n[gridset]\n DISP = 1\nOther=x\n\n[B]\nDisp=7\n");
    EXPECT_TRUE(ini.setValue("GridSet", "Disp", "0"));
    // The blanks around the key stay, but the one behind the equals sign belongs to the old value
    // and goes with it. Disp in [B] is another key and keeps its 7.
    EXPECT_EQ(ini.serialize(), "; head\n[gridset]\n DISP =0\nOther=x\n\n[B]\nDisp=7\n");
    EXPECT_EQ(ini.value("GridSet", "Disp"), "0");
}

TEST(IniFile, SetValueAddsKeysAndSections)
{
    IniFile ini = IniFile::parse("[A]\nk=1\n\n\n[B]\nx=2\n[C]\n");
    ini.setValue("a", "new", "v");
    ini.setValue("B", "y", "3");
    ini.setValue("C", "z", "");
    ini.setValue("D", "w", "4");
    ini.setValue("D", "w2", "5");
    // The new key in [A] stands before the two blank lines, so they still part the sections. [C]
    // has no keys, so z follows its header directly. The first call for D creates the section and
    // the second finds it.
    EXPECT_EQ(ini.serialize(), "[A]\nk=1\nnew=v\n\n\n[B]\nx=2\ny=3\n[C]\nz=\n[D]\nw=4\nw2=5\n");
}

TEST(IniFile, AddedLinesFollowTheFileLineEnds)
{
    IniFile crlf = IniFile::parse("[A]\r\nk=1\r\n");
    crlf.setValue("A", "m", "2");
    crlf.setValue("B", "n", "3");
    EXPECT_EQ(crlf.serialize(), "[A]\r\nk=1\r\nm=2\r\n[B]\r\nn=3\r\n");

    // The last line is still open, so it has to get its CR LF first; otherwise the new key would
    // run on as "k=1m=2".
    IniFile open = IniFile::parse("[A]\r\nk=1");
    open.setValue("A", "m", "2");
    EXPECT_EQ(open.serialize(), "[A]\r\nk=1\r\nm=2\r\n");

    // With no line to copy an end from, LF is used.
    IniFile empty;
    empty.setValue("S", "k", "v");
    EXPECT_EQ(empty.serialize(), "[S]\nk=v\n");
}

TEST(IniFile, EveryKindOfLineEndEndsALineAndStaysAsItWas)
{
    // LF followed by CR is two line ends, so the sixth case has a blank line after k=v. In the
    // last case the first line ends in CR, but a blank line made of a lone LF follows the new key:
    // CR and that LF would merge into one line end and swallow the blank line, so m=2 is closed
    // with CR LF instead.
    const struct {
        const char *file;
        const char *value; // of A/k, before and after
        const char *written;
    } cases[] = {
        {"[A]\rk=v\r[B]\rx=1\r", "v", "[A]\rk=v\rm=2\r[B]\rx=1\r"}, // CR alone throughout
        {"[A]\rk=v", "v", "[A]\rk=v\rm=2\r"},
        {"[A]\r\nk=v\r", "v", "[A]\r\nk=v\rm=2\r\n"},
        {"[A]\r\nk=v\r\r", "v", "[A]\r\nk=v\rm=2\r\n\r"}, // the blank line stays last
        {"[A]\nk=v\r", "v", "[A]\nk=v\rm=2\n"},
        {"[A]\rk=v\n\r[B]\r\nx=1", "v", "[A]\rk=v\nm=2\r\r[B]\r\nx=1"},
        {"[A]\n\rk=v", "v", "[A]\n\rk=v\nm=2\n"},
        {"x\r[A]\nk=v\n\n[B]", "v", "x\r[A]\nk=v\nm=2\r\n\n[B]"}, // the blank line stays
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        IniFile ini = IniFile::parse(c.file);
        EXPECT_EQ(ini.serialize(), c.file);
        EXPECT_EQ(ini.value("A", "k"), std::optional<std::string>(c.value));
        ini.setValue("A", "m", "2");
        EXPECT_EQ(ini.serialize(), c.written);
        // Reads the written text again, since a badly chosen line end would show as a changed k or
        // a lost m.
        EXPECT_EQ(IniFile::parse(ini.serialize()).value("A", "k"), c.value);
        EXPECT_EQ(IniFile::parse(ini.serialize()).value("A", "m"), "2");
    }
    EXPECT_EQ(IniFile::parse("[A]\rk=v\r[B]\rx=1\r").value("B", "x"), "1");
}

TEST(IniFile, ValueWithLineBreakIsRefused)
{
    const std::string bytes = "[OpenFileName]\n1=/old\n";
    IniFile ini = IniFile::parse(bytes);
    // Written as it is, this value would add a [GridSet] section of its own to the file. The next
    // call does the same check for a key that would be new, with a lone CR, which ends a line too.
    EXPECT_FALSE(ini.setValue("OpenFileName", "1", "/a\n[GridSet]\nDisp=0"));
    EXPECT_FALSE(ini.setValue("OpenFileName", "2", "/a\rb"));
    EXPECT_EQ(ini.serialize(), bytes);
}

} // namespace
