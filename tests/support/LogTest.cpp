/*
 * Drives the log through real files in a temporary folder and reads them back to check their text
 * and names. Without a session, or with one that has no address, lines go to logs/sarnlib.txt; a
 * session with an address writes numbered files, and its first line turns the library log into
 * file 0. The open library log and the current session outlive a single call, so the fixture opens
 * the log before a test and clears both afterwards.
 */
#include "support/Log.h"
#include "support/TempFolder.h"

#include "common/PlantedLogNames.h"

#include <Sarn/Sarn.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sarn::detail::log;
using sarn::detail::SessionLog;
using sarn::test::readWholeFile;

// Groups are 1 time and date, 2 severity letter, 3 the code as eight lowercase hex digits, 4 the
// text. The dot matches neither CR nor LF, so a line has to lose its ending before it is matched.
const std::regex LINE(R"((\d\d:\d\d:\d\d \d\d [A-Z][a-z][a-z]) ([DIWE?]):([0-9a-f]{8}): (.*))");

std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(readWholeFile(file));
    std::string line;
    // Every line ends in CR LF; the CR is dropped here.
    while (std::getline(in, line)) {
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class LogFiles : public ::testing::Test {
protected:
    // The folder is a member, so it exists before this runs and is removed after TearDown has
    // closed the log inside it.
    void SetUp() override { sarn::detail::openLibraryLog(folder.str()); }
    void TearDown() override {
        sarn::detail::setCurrentSessionLog(nullptr);
        sarn::detail::closeLibraryLog();
    }
    fs::path logFile(const std::string& name) const { return folder.path() / "logs" / name; }
    fs::path sessionFile(int index) const { return logFile("sarn_10.0.0.5_" + std::to_string(index) + ".txt"); }

    sarn::test::TempFolder folder;
};

struct SeverityCase {
    int type;
    char letter;
};

class LogSeverity : public LogFiles, public ::testing::WithParamInterface<SeverityCase> {};

TEST_P(LogSeverity, LineHasTimeLetterCodeAndText) {
    log(nullptr, GetParam().type, 0xF8010002, "value %d of %s", 7, "seven");
    const std::string content = readWholeFile(logFile("sarnlib.txt"));
    std::smatch match;
    // The dot stops at CR and LF, so this holds just when the file is one line ended by CR LF; a
    // second line would fail it.
    ASSERT_TRUE(std::regex_match(content, match, std::regex(R"((.*)\r\n)"))) << content;
    // Copied out because match is filled again below and its groups then point into this string,
    // which has to outlive them.
    const std::string line = match[1];
    ASSERT_TRUE(std::regex_match(line, match, LINE)) << line;
    EXPECT_EQ(match[2], std::string(1, GetParam().letter));
    EXPECT_EQ(match[3], "f8010002");
    EXPECT_EQ(match[4], "value 7 of seven");
}

// Besides 0, 1 and 2 the cases take a negative type, which gives D, and 5, which gives a question
// mark.
INSTANTIATE_TEST_SUITE_P(Types, LogSeverity,
                         ::testing::Values(SeverityCase{0, 'I'}, SeverityCase{1, 'W'}, SeverityCase{2, 'E'},
                                           SeverityCase{-1, 'D'}, SeverityCase{5, '?'}));

// The limit counts bytes, but a cut keeps UTF-8 characters whole. 600 x's leave 511; 300 two-byte
// characters make 600 bytes, and since 511 would split the 256th, 255 of them stay, 510 bytes.
TEST_F(LogFiles, LongTextsAreCutTo511Units) {
    log(nullptr, 0, 0, "%s", std::string(600, 'x').c_str());
    // The string this lambda returns lives until the end of the full statement, so its c_str()
    // stays valid during the call.
    log(nullptr, 0, 0, "%s", [] {
        std::string accents;
        for (int i = 0; i < 300; ++i)
            accents += "\xC3\xA9";  // two bytes each
        return accents;
    }().c_str());
    const auto lines = linesOf(logFile("sarnlib.txt"));
    ASSERT_EQ(lines.size(), 2u);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, LINE));
    EXPECT_EQ(match[4], std::string(511, 'x'));
    ASSERT_TRUE(std::regex_match(lines[1], match, LINE));
    EXPECT_EQ(match[4].length(), 510u);  // never half a character
}

TEST_F(LogFiles, SessionWithoutAddressWritesTheLibraryLog) {
    SessionLog session(folder.str());
    log(&session, 0, 0, "no address yet");
    EXPECT_NE(readWholeFile(logFile("sarnlib.txt")).find("no address yet"), std::string::npos);
    EXPECT_EQ(fs::directory_iterator(folder.path() / "logs")->path().filename(), "sarnlib.txt");
}

// The number of a "line %03d" text.
int lineNumber(const std::string& line) {
    const auto at = line.find("line ");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 5, 3));
}

// Writes lines of about 530 characters through the session until files 0, 1 and 2 exist.
void fillThreeFiles(SessionLog& session) {
    // The text is 9 characters of number and 500 of filler, 509 in all, so the cut at 511 does not
    // touch it. With 28 characters before it and CR LF after, a line takes 539 bytes, and 100 of
    // them 53,900.
    const std::string filler(500, 'f');
    for (int i = 0; i < 100; ++i)
        log(&session, 0, 0, "line %03d %s", i, filler.c_str());
}

TEST_F(LogFiles, FirstSessionLineMakesTheLibraryLogFileZero) {
    log(nullptr, 0, 0, "library line");
    {
        SessionLog session(folder.str());
        session.setAddress("10.0.0.5");
        log(&session, 0, 0, "session line");
    }
    EXPECT_FALSE(fs::exists(logFile("sarnlib.txt")));
    const std::string first = readWholeFile(sessionFile(0));
    EXPECT_LT(first.find("library line"), first.find("session line"));
    log(nullptr, 0, 0, "later library line");  // the library log is now file 0
    EXPECT_NE(readWholeFile(sessionFile(0)).find("later library line"), std::string::npos);
}

TEST_F(LogFiles, SecondSessionToTheSameAddressMovesFilesUpByThree) {
    std::string previous[3];
    {
        SessionLog session(folder.str());
        session.setAddress("10.0.0.5");
        fillThreeFiles(session);
        for (int i = 0; i < 3; ++i)
            previous[i] = readWholeFile(sessionFile(i));
    }
    EXPECT_NE(previous[0].find("line 000"), std::string::npos);
    ASSERT_FALSE(previous[1].empty());
    ASSERT_FALSE(previous[2].empty());
    EXPECT_FALSE(fs::exists(sessionFile(3)));

    SessionLog again(folder.str());
    again.setAddress("10.0.0.5");
    log(&again, 0, 0, "second session");
    // Files 0, 1 and 2 of the first session are now 3, 4 and 5, byte for byte. The new session has
    // written one line so far, so files 1 and 2 must not be there yet.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readWholeFile(sessionFile(i + 3)), previous[i]) << "file " << i + 3;
    const std::string first = readWholeFile(sessionFile(0));
    EXPECT_NE(first.find("second session"), std::string::npos);
    EXPECT_EQ(first.find("line 000"), std::string::npos);
    EXPECT_FALSE(fs::exists(sessionFile(1)));
    EXPECT_FALSE(fs::exists(sessionFile(2)));
}

// Four runs of three files would make twelve. As a session moves the older files up by three, the
// fourth run has 0 to 2, the third 3 to 5 and the second 6 to 8, and the first run's are dropped.
TEST_F(LogFiles, ThirdAndFourthSessionsKeepAtMostNineFiles) {
    for (int run = 0; run < 4; ++run) {
        SessionLog session(folder.str());
        session.setAddress("10.0.0.5");
        fillThreeFiles(session);
    }
    for (int i = 0; i <= 8; ++i)
        EXPECT_TRUE(fs::exists(sessionFile(i))) << i;
    EXPECT_FALSE(fs::exists(sessionFile(9)));
}

TEST_F(LogFiles, FilesOneAndTwoAlternate) {
    SessionLog session(folder.str());
    session.setAddress("10.0.0.5");
    // 160 lines of 539 bytes are 86,240 bytes, enough to fill files 0, 1 and 2 and come back to
    // file 1.
    const std::string filler(500, 'f');
    for (int i = 0; i < 160; ++i)
        log(&session, 0, 0, "line %03d %s", i, filler.c_str());
    // File 1 was started again after file 2 filled, so it now holds the newest lines.
    const auto one = linesOf(sessionFile(1));
    const auto two = linesOf(sessionFile(2));
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    // Numbers grow with time, so a first line in file 1 newer than the last of file 2 shows that
    // file 1's old content was replaced, not appended to.
    EXPECT_GT(lineNumber(one.front()), lineNumber(two.back()));
    // The 600 allow for one more whole line, 539 bytes here, that starts below the limit and ends
    // above it.
    EXPECT_LE(fs::file_size(sessionFile(2)), 32640u + 600);
}

// Slashes in the address become underscores while dots stay, so it remains part of a single file
// name.
TEST_F(LogFiles, AddressCannotLeadOutOfTheLogsFolder) {
    SessionLog session(folder.str());
    session.setAddress("../../x/y");
    log(&session, 0, 0, "line");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path() / "logs"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"sarn_.._.._x_y_0.txt"});
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(LogFiles, AddLogEntryWritesCodeZeroThroughTheCurrentSession) {
    {
        SessionLog session(folder.str());
        session.setAddress("10.0.0.5");
        sarn::detail::setCurrentSessionLog(&session);
        sarnAddLogEntry(1, "from the session library %u", 3u);
    }
    // The destroyed session is no longer current.
    sarnAddLogEntry(2, "after the session");
    // The second entry lands here too, as the library log has been file 0 since the session's
    // first line.
    const auto lines = linesOf(sessionFile(0));
    ASSERT_EQ(lines.size(), 2u);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, LINE));
    EXPECT_EQ(match[2], "W");
    EXPECT_EQ(match[3], "00000000");
    EXPECT_EQ(match[4], "from the session library 3");
    EXPECT_NE(lines[1].find("E:00000000: after the session"), std::string::npos);
}

TEST_F(LogFiles, LinesFromManyThreadsStayWhole) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                log(nullptr, 0, static_cast<std::uint32_t>(t), "thread %d line %d %s", t, i, std::string(40, 'z').c_str());
        });
    for (auto& thread : threads)
        thread.join();
    const auto lines = linesOf(logFile("sarnlib.txt"));
    // 4 threads of 200 lines make 800; a lost line changes the count, and two lines mixed into one
    // break the pattern.
    ASSERT_EQ(lines.size(), 800u);
    for (const auto& line : lines)
        ASSERT_TRUE(std::regex_match(line, LINE)) << line;
}

// Links planted under the logs' names are not written through: the files they name stay whole,
// and lines that would have gone there are dropped.
TEST_F(LogFiles, LinksAtTheLogsNamesAreNotWrittenThrough) {
    const fs::path target = folder.path() / "elsewhere.txt";
    {
        std::ofstream(target) << "kept";
    }
    // SetUp has already opened sarnlib.txt, so it is closed and removed to free the name for the
    // link before the log is opened again.
    sarn::detail::closeLibraryLog();
    fs::remove(logFile("sarnlib.txt"));
    fs::create_symlink(target, logFile("sarnlib.txt"));
    fs::create_symlink(target, sessionFile(1));
    sarn::detail::openLibraryLog(folder.str());
    log(nullptr, 0, 0, "library line");
    {
        SessionLog session(folder.str());
        session.setAddress("10.0.0.5");
        for (int i = 0; i < 400; ++i)  // past file 0's share, into file 1
            log(&session, 0, 0, "session line %d", i);
    }
    EXPECT_EQ(readWholeFile(target), "kept");
}

// A FIFO or another user's file at the library log's name and at a session file's: opening never
// waits on them, nothing is written into them, and the lines go to the files that could be had.
class LogPlantedNames : public LogFiles, public ::testing::WithParamInterface<testcommon::PlantedKind> {};

TEST_P(LogPlantedNames, AreNeitherWaitedOnNorWrittenInto) {
    sarn::detail::closeLibraryLog();
    testcommon::PlantedLogName library(logFile("sarnlib.txt"), GetParam());
    testcommon::PlantedLogName sessionOne(sessionFile(1), GetParam());
    std::string why;
    if (!library.Plant(why))
        GTEST_SKIP() << why;
    sarn::detail::openLibraryLog(folder.str());
    log(nullptr, 0, 0, "library line");
    {
        SessionLog session(folder.str());
        session.setAddress("10.0.0.5");
        log(&session, 0, 0, "first session line");  // the older files have moved up now
        // Planted after the first line, because that line has moved the address's older files up,
        // and something put at file 1 earlier could have gone with them.
        if (!sessionOne.Plant(why))
            GTEST_SKIP() << why;
        for (int i = 0; i < 400; ++i)  // past file 0's share, where file 1 would take over
            log(&session, 0, 0, "session line %d", i);
    }
    library.ExpectUntouched();
    sessionOne.ExpectUntouched();
    // The last of the 400 lines is in file 0, so writing goes on there when file 1 cannot be had.
    EXPECT_NE(readWholeFile(sessionFile(0)).find("session line 399"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LogPlantedNames,
                         ::testing::Values(testcommon::PlantedKind::Fifo, testcommon::PlantedKind::FifoWithReader,
                                           testcommon::PlantedKind::OtherOwnersFile),
                         [](const auto& info) { return std::string(testcommon::PlantedKindName(info.param)); });

TEST(LogBasePath, WindowsSeparatorsBecomeSlashes) {
    sarn::test::TempFolder folder;
    // A backslash is an ordinary file name character on Linux, so unless it is turned into a slash
    // the logs would land outside the folder read below.
    sarn::detail::openLibraryLog(folder.str() + "\\");
    log(nullptr, 0, 0, "here");
    sarn::detail::closeLibraryLog();
    EXPECT_NE(readWholeFile(folder.path() / "logs" / "sarnlib.txt").find("here"), std::string::npos);
}

TEST(LogWithoutFile, DropsLinesSilently) {
    // Lines after the close reach neither the closed file nor any other.
    sarn::test::TempFolder folder;
    sarn::detail::openLibraryLog(folder.str());
    log(nullptr, 0, 0, "while open");
    sarn::detail::closeLibraryLog();
    const std::string closed = readWholeFile(folder.path() / "logs" / "sarnlib.txt");
    EXPECT_NE(closed.find("while open"), std::string::npos);
    log(nullptr, 2, 0, "nowhere to go");
    sarnAddLogEntry(0, "nowhere either");
    EXPECT_EQ(readWholeFile(folder.path() / "logs" / "sarnlib.txt"), closed);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 2u);  // logs/ and sarnlib.txt
}

// A number the system knows gives its message; one it does not know gives the number itself.
TEST(SystemErrorText, MessageOrNumber) {
    EXPECT_EQ(sarn::detail::systemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(sarn::detail::systemErrorText(99999), "syserr=99999");
}

}  // namespace
