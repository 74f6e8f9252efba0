/*
 * Checks the trace log file from start-up to release: its encoding and banners, the length limit,
 * writing from two threads, and the choice of file name when the usual one is taken. Tests open
 * the log through the fixture, trace through short-lived BTraceLog objects and release the
 * singleton, which writes the end banner, before they compare the file. The singleton is the state
 * they share, so TearDown releases it again whatever the test did. Where the first name is locked
 * or is not a plain file of its own, the log is expected in QVConsole2.txt.
 */
#include "support/Trace.h"

#include "common/PlantedLogNames.h"
#include "common/ProgramRun.h"
#include "console-base/LogFile.h"
#include "console-base/QStringPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TraceLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The folder is not created here, since opening the log has to do that; one test puts a
        // file in its place instead.
        m_logs = fs::path(m_dir.path().toStdString()) / "logs";
    }
    // This also runs after tests that have released the log themselves, so a second release has to
    // be accepted.
    void TearDown() override { BTraceLogSingleton::ReleaseInstance(); }

    void Open() { ASSERT_TRUE(BTraceLogSingleton::GetInstance(m_logs).HasFile()); }
    fs::path File() const { return m_logs / "QVConsole.txt"; }
    // The whole log, after the end banner was written.
    QString Closed()
    {
        // The release must come before the read, because it writes the end banner and closes the
        // log.
        BTraceLogSingleton::ReleaseInstance();
        return testlog::ReadLog(File());
    }
    // The text of the only trace line, between its tick count and its line end.
    QString OnlyLine()
    {
        const QString log = testlog::MaskTimes(Closed());
        const QString start = QStringLiteral("T (K): ");
        const qsizetype from = log.indexOf(start);
        // The end banner follows the text directly when the trace had no line feed, so the search
        // is for the banner and not for a line end. A traced line feed stays in the result as
        // "\r\n".
        const qsizetype to = log.lastIndexOf(QStringLiteral("============================================ \r\n Log ended"));
        // A missing start or end gives a null string, which fails the comparison in the caller.
        return from < 0 || to < 0 ? QString() : log.mid(from + start.size(), to - from - start.size());
    }

    // In memory where possible: the log's periodic fdatasync is slow on a busy disk.
    QTemporaryDir m_dir{(fs::is_directory("/dev/shm") ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
                        QStringLiteral("/console-base-XXXXXX")};
    fs::path m_logs;
};

TEST_F(TraceLogTest, FileHoldsBannersAndLinesAsUtf16WithCrLf)
{
    Open();
    BTraceLog(true, kTraceStateMachine).Trace("SSM GoLive: %d\n", 0);
    // The line feed inside the text becomes "\r\n" just like the one at its end, without a second
    // time stamp.
    BTraceLog(false, kTraceDefinitions).Trace("two\nline feeds\n");
    const QString log = Closed();
    const std::string bytes = testlog::ReadBytes(File());
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the byte-order mark of little-endian UTF-16.
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE"));
    EXPECT_EQ(testlog::MaskTimes(log),
              QStringLiteral("\uFEFFLog started at time:  T \r\n ============================================ \r\n"
                             "T (K): SSM GoLive: 0\r\n"
                             "T (K): two\r\nline feeds\r\n"
                             "============================================ \r\n Log ended at time:  T \r\n"));

    // An independent program reads the file as well; given plain UTF-16, iconv takes the byte
    // order from the mark.
    const testcommon::ProgramRun iconv = testcommon::RunProgram({"iconv", "-f", "UTF-16", "-t", "UTF-8", File().string()});
    ASSERT_EQ(iconv.status, 0) << iconv.errors;
    EXPECT_NE(iconv.output.find("SSM GoLive: 0\r\n"), std::string::npos);
}

TEST_F(TraceLogTest, LongTextsAreCutAt4095UnitsNeverInsideASurrogatePair)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    // The limit counts UTF-16 units. After 4093 letters the face fills units 4094 and 4095 and
    // only "tail" is lost; after 4094 letters just half of it would fit, so it is dropped whole
    // and 4094 units remain.
    struct Case {
        QString traced;
        QString written;
    } const cases[] = {
        {QString(5000, QLatin1Char('a')), QString(4095, QLatin1Char('a'))},
        {QString(4093, QLatin1Char('b')) + face + "tail", QString(4093, QLatin1Char('b')) + face},
        {QString(4094, QLatin1Char('c')) + face, QString(4094, QLatin1Char('c'))},
        {QString::fromUtf8("x ") + face + QString::fromUtf8(" ü\n"), QString::fromUtf8("x ") + face + " \u00FC\r\n"},
    };
    for (const Case& c : cases) {
        // Each round starts a new log, because OnlyLine has closed the one before.
        Open();
        BTraceLog(true, kTraceApplication).Trace("%s", c.traced.toStdString().c_str());
        EXPECT_EQ(OnlyLine(), c.written) << c.traced.size() << " units traced";
    }
}

TEST_F(TraceLogTest, LinesFromTwoThreadsStayWhole)
{
    Open();
    constexpr int kLines = 10000;
    const auto writer = [](char name) {
        for (int line = 0; line < kLines; ++line) {
            BTraceLog(true, kTraceSnmp).Trace("thread %c line %05d of a somewhat longer trace text\n", name, line);
        }
    };
    std::thread first(writer, 'A');
    std::thread second(writer, 'B');
    first.join();
    second.join();

    const QStringList lines = testlog::MaskTimes(Closed()).split(QStringLiteral("\r\n"));
    // The expression is anchored at both ends, so a line mixed from two threads does not match and
    // the count below falls short.
    static const QRegularExpression whole(
        QStringLiteral("^T \\(K\\): thread ([AB]) line (\\d{5}) of a somewhat longer trace text$"));
    // The threads may interleave in any way, but the lines of one thread must keep their order;
    // each has its own next expected number.
    int next[2] = {0, 0};
    int traced = 0;
    for (const QString& line : lines) {
        const auto match = whole.match(line);
        if (!match.hasMatch()) {
            // Banner lines and the empty piece after the last line end are skipped here and
            // counted by the size check at the end.
            continue;
        }
        const int thread = match.captured(1) == "A" ? 0 : 1;
        EXPECT_EQ(match.captured(2).toInt(), next[thread]++);
        ++traced;
    }
    EXPECT_EQ(traced, 2 * kLines);
    EXPECT_EQ(lines.size(), 2 * kLines + 5);  // banners take four lines, and the last line end
}

TEST_F(TraceLogTest, ASecondLifetimeReplacesTheFirstLog)
{
    // Both lifetimes use the same file name, so the second has to start the file afresh and not
    // append to it.
    Open();
    BTraceLog(true, kTraceApplication).Trace("first run\n");
    BTraceLogSingleton::ReleaseInstance();
    Open();
    BTraceLog(true, kTraceApplication).Trace("second run\n");
    const QString log = Closed();
    EXPECT_FALSE(log.contains("first run"));
    EXPECT_TRUE(log.contains("second run"));
    EXPECT_EQ(log.count("Log started"), 1);
}

TEST_F(TraceLogTest, AConsoleStartedWhileAnotherRunsLeavesTheRunningConsolesLogWhole)
{
    // The running console: its log written and held, as its process holds it.
    Open();
    BTraceLog(true, kTraceApplication).Trace("first console\n");
    // flock locks belong to an open file description, so this separate open competes with the
    // log's lock even within one process.
    const int running = ::open(File().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    // LOCK_NB makes a held lock return -1 at once; without it the test would wait for itself.
    ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), -1) << "the running console's log is not locked";
    BTraceLogSingleton::ReleaseInstance();
    // After the release this descriptor takes the lock and plays the running console until it is
    // closed.
    ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
    const std::string before = testlog::ReadBytes(File());

    // Two more consoles on the same installation while it runs.
    Open();
    EXPECT_EQ(BTraceLogSingleton::GetInstance().FilePath(), m_logs / "QVConsole2.txt");
    BTraceLog(true, kTraceApplication).Trace("second console\n");
    BTraceLogSingleton::ReleaseInstance();
    // Comparing the bytes after the second log has closed covers its start banner, trace line and
    // end banner alike.
    EXPECT_EQ(testlog::ReadBytes(File()), before);
    EXPECT_TRUE(testlog::ReadLog(m_logs / "QVConsole2.txt").contains("second console"));
    ::close(running);

    // Once the first has ended its name is free again.
    Open();
    // The name is chosen by whether the file can be locked, not by whether it exists: both files
    // are there now, and the first is used again.
    EXPECT_EQ(BTraceLogSingleton::GetInstance().FilePath(), File());
}

TEST_F(TraceLogTest, NoFolderOrNoStartUpMeansNoLogAndNoCrash)
{
    // GetInstance without a folder must give a usable object even before start-up; it has no file,
    // so the trace is dropped.
    BTraceLog(true, kTraceApplication).Trace("before start-up %s\n", "dropped");
    EXPECT_FALSE(BTraceLogSingleton::GetInstance().HasFile());

    // A regular file at the folder's path keeps the log folder from being created.
    std::ofstream(m_logs.string()) << "a file where the folder belongs";
    BTraceLogSingleton& log = BTraceLogSingleton::GetInstance(m_logs);
    EXPECT_FALSE(log.HasFile());
    BTraceLog(true, kTraceApplication).Trace("dropped too\n");
    log.Write(u"dropped\n");
    BTraceLogSingleton::ReleaseInstance();
    EXPECT_TRUE(fs::is_regular_file(m_logs));
    // The text written above is 31 bytes long, so an appended or truncated file would show here.
    EXPECT_EQ(fs::file_size(m_logs), 31u);
}

// A FIFO or another user's file at the log's name: start-up does not wait on it, writes nothing
// into it and traces into the next name.
class TraceLogPlantedName : public TraceLogTest, public ::testing::WithParamInterface<testcommon::PlantedKind> {};

TEST_P(TraceLogPlantedName, IsPassedOverUntouched)
{
    testcommon::PlantedLogName planted(File(), GetParam());
    std::string why;
    if (!planted.Plant(why)) {
        // Some kinds can't be set up on every system, so a failed Plant skips the test and reports
        // why.
        GTEST_SKIP() << why;
    }
    Open();
    BTraceLog(true, kTraceApplication).Trace("beside the planted name\n");
    BTraceLogSingleton::ReleaseInstance();
    planted.ExpectUntouched();
    EXPECT_TRUE(testlog::ReadLog(m_logs / "QVConsole2.txt").contains("beside the planted name"));
}

// The last argument turns each kind into the suffix of its test name, which GoogleTest requires to
// be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Kinds, TraceLogPlantedName,
                         ::testing::Values(testcommon::PlantedKind::Fifo, testcommon::PlantedKind::FifoWithReader,
                                           testcommon::PlantedKind::OtherOwnersFile),
                         [](const auto& info) { return std::string(testcommon::PlantedKindName(info.param)); });

// A link planted under the log's name is passed over: the file it names stays as it was, and the
// log takes the next name.
TEST_F(TraceLogTest, ALinkAtTheLogsNameIsNotWrittenThrough)
{
    // The log folder has to exist before the link can be placed in it, as Open would come too
    // late.
    fs::create_directories(m_logs);
    const fs::path target = fs::path(m_dir.path().toStdString()) / "settings.ini";
    std::ofstream(target) << "kept";
    // The target exists, so an ordinary open for writing would follow the link and empty the
    // settings file.
    fs::create_symlink(target, File());
    Open();
    EXPECT_EQ(BTraceLogSingleton::GetInstance().FilePath(), m_logs / "QVConsole2.txt");
    BTraceLog(true, kTraceApplication).Trace("through no link\n");
    BTraceLogSingleton::ReleaseInstance();
    EXPECT_EQ(testlog::ReadBytes(target), "kept");
    // The link itself must also survive; replacing it with a new log file would leave the target
    // intact and still be wrong.
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_TRUE(testlog::ReadLog(m_logs / "QVConsole2.txt").contains("through no link"));
}

}  // namespace
