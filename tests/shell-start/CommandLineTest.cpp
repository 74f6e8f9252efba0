/*
 * Checks how a list of arguments turns into the help, address and file state of
 * CLumerCommandLineInfo. A table of cases feeds one parameterized test, which parses each row into
 * a fresh object and compares the getters with the row's expectations. A separate test covers the
 * validity of the line as a whole, which the table has no column for. No state passes between
 * rows, so their order does not matter.
 */
#include "app/CLumerCommandLineInfo.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    QStringList arguments;
    bool help;
    // Set by -d even when no usable address follows: "-d" with "10.0.0" gives true here and false
    // in addressValid, which tells a bad address from none asked for.
    bool addressExpected;
    bool addressValid;
    const char* address;
    // Needs exactly one name on an accepted line: two names, or "-x" before a name, give false and
    // an empty fileName.
    bool file;
    const char* fileName;
};

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, ParsesAsTheConsoleReadsIt)
{
    const LineCase& c = GetParam();
    CLumerCommandLineInfo info;
    info.ParseArguments(c.arguments);
    EXPECT_EQ(info.IsHelp(), c.help);
    EXPECT_EQ(info.IsAddressExpected(), c.addressExpected);
    EXPECT_EQ(info.IsAddressValid(), c.addressValid);
    EXPECT_EQ(info.GetAddress().toStdString(), c.address);
    EXPECT_EQ(info.IsFile(), c.file);
    EXPECT_EQ(info.GetFileName().toStdString(), c.fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        LineCase{{}, false, false, false, "", false, ""},
        LineCase{{"-d", "10.0.0.1"}, false, true, true, "10.0.0.1", false, ""},
        LineCase{{"-dm", "10.0.0.1"}, false, true, true, "10.0.0.1", false, ""},
        LineCase{{"-D", "192.168.1.20"}, false, true, true, "192.168.1.20", false, ""},
        LineCase{{"-d", "10.0.0.300"}, false, true, false, "", false, ""},
        LineCase{{"-d", "10.0.0"}, false, true, false, "", false, ""},
        LineCase{{"-d"}, false, true, false, "", false, ""},
        // Parts read as leading numbers: letters read as 0, "12x" as 12.
        LineCase{{"-d", "abc.0.0.1"}, false, true, true, "0.0.0.1", false, ""},
        LineCase{{"-d", "12x.0.0.1"}, false, true, true, "12.0.0.1", false, ""},
        LineCase{{"-d", "1.2.3.4.5"}, false, true, true, "1.2.3.4", false, ""},
        LineCase{{"-d", "99999999999.0.0.1"}, false, true, false, "", false, ""},
        // A sensor on another port than the configured one.
        LineCase{{"-d", "10.0.0.1:40001"}, false, true, true, "10.0.0.1:40001", false, ""},
        LineCase{{"-d", "10.0.0.1:0"}, false, true, false, "", false, ""},
        LineCase{{"-d", "10.0.0.1:65536"}, false, true, false, "", false, ""},
        LineCase{{"-d", "10.0.0.1:"}, false, true, false, "", false, ""},
        LineCase{{"-d", "10.0.0.1:x"}, false, true, false, "", false, ""},
        // "-1.0.0.1" is a flag with an unknown letter: the address never comes.
        LineCase{{"-d", "-1.0.0.1"}, false, true, false, "", false, ""},
        LineCase{{"/home/u/x.qrd"}, false, false, false, "", true, "/home/u/x.qrd"},
        LineCase{{"a.qrd", "b.qrd"}, false, false, false, "", false, ""},
        LineCase{{"-x", "a.qrd"}, false, false, false, "", false, ""},
        LineCase{{"-?"}, true, false, false, "", false, ""},
        LineCase{{"-h"}, true, false, false, "", false, ""},
        LineCase{{"-help"}, true, false, false, "", false, ""},
        LineCase{{"-HELP"}, true, false, false, "", false, ""},
        LineCase{{"--help"}, true, false, false, "", false, ""},
        LineCase{{"--help", "a.qrd"}, true, false, false, "", false, ""},
        LineCase{{"-help", "a.qrd"}, true, false, false, "", false, ""},
        LineCase{{"-s", "a.qrd"}, false, false, false, "", true, "a.qrd"}));

TEST(CommandLineFlags, UnknownLetterEndsTheLine)
{
    CLumerCommandLineInfo info;
    info.ParseArguments({"-xd", "10.0.0.1"});
    EXPECT_FALSE(info.IsLineValid());
    EXPECT_FALSE(info.IsAddressExpected());
    EXPECT_FALSE(info.IsFile());
}

}  // namespace
