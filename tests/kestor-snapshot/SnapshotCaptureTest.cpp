#include "CaptureCallback.h"
#include "SnapshotFixture.h"

#include "common/ProgramRun.h"
#include "snapshot/SnapshotPlan.h"

#include <Sarn/TextConversion.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <regex>

namespace kestortest {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t CH1_KHZ = 2412000;
constexpr std::uint32_t CH6_KHZ = 2437000;

class SnapshotCaptureTest : public KestorTest {
protected:
    void SetUp() override {
        KestorTest::SetUp();
        // Only named here, not made, so that a test can see whether the capture makes the folder.
        folder = install.path() / "captures";
    }

    KestorImpl* started() {
        startStandIn();
        return startedSession(sessionCallback);
    }

    // Short snapshots at the 2.4 GHz channels 1 and 6; folderText stays alive with the test.
    SnapshotBufferParams params(std::uint32_t count, std::uint32_t step = CH6_KHZ - CH1_KHZ) {
        // Set the folder member before calling params(). Each call rewrites folderText, so the
        // folder pointer in a struct from an earlier call must not be used afterwards.
        folderText = sarn::detail::toU16(folder.string() + "/");
        SnapshotBufferParams p;
        p.snapshotCount = count;
        p.sweepUsecs = 1000;
        p.referenceAmplitude = -20;
        p.startCenterKHz = CH1_KHZ;
        p.stopCenterKHz = CH6_KHZ;
        p.stepKHz = step;
        p.triggerValue = -40.5f;
        p.folder = folderText.c_str();
        return p;
    }

    fs::path onlyArchive() {
        // folderEntries throws when the folder does not exist, so a missing folder fails the test
        // as well.
        const auto entries = folderEntries(folder);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The empty path below keeps front() from being called on an empty list.
        EXPECT_EQ(entries.size(), 1u);
        return entries.empty() ? fs::path() : folder / entries.front();
    }

    static std::string zipList(const fs::path& archive) {
        // One name per line in the archive's own order, so comparing the output checks the order
        // of the entries too.
        return testcommon::RunProgram({"unzip", "-Z1", archive.string()}).output;
    }

    // Members rather than locals: they outlive the test body and still exist while the fixture's
    // TearDown runs.
    RecordingCallback sessionCallback;
    CaptureCallback capture;
    fs::path folder;
    std::u16string folderText;
};

// Keeps the order of the reports, so a whole run can be compared with one list.
std::vector<std::uint32_t> statusesOf(const std::vector<SnapShotCaptureInfo>& reports) {
    std::vector<std::uint32_t> statuses;
    for (const SnapShotCaptureInfo& report : reports)
        statuses.push_back(report.status);
    return statuses;
}

TEST_F(SnapshotCaptureTest, ThreeSnapshotsMakeOneArchive) {
    KestorImpl* session = started();
    fs::create_directories(folder);  // an existing folder is fine
    SnapshotBufferParams p = params(3);
    p.sweepUsecs = 20000;  // 80000 sample bytes: five pieces each
    ASSERT_NE(session->startSnapshotBuffers(&p, &capture), nullptr);
    ASSERT_TRUE(capture.waitForStatus(2));
    session->stopSnapshotBuffers(false);

    const auto reports = capture.reports();
    EXPECT_EQ(statusesOf(reports), (std::vector<std::uint32_t>{1, 1, 1, 2}));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        // The counts run 1, 2, 3, 3: for the closing report i is 3, and min(4, 3) repeats the
        // total.
        EXPECT_EQ(reports[i].filesDone, std::min<std::uint32_t>(static_cast<std::uint32_t>(i) + 1, 3));
        EXPECT_EQ(reports[i].fileTotal, 3u);
        EXPECT_EQ(reports[i].errorCode, 0u);
    }

    const fs::path archive = onlyArchive();
    EXPECT_TRUE(std::regex_match(archive.filename().string(),
                                 std::regex(R"(SensorBuffers_\d{4}_\d\d_\d\d__(0\d|1[0-2])_\d\d_\d\d\.zip)")))
        << archive;
    EXPECT_EQ(testcommon::RunProgram({"unzip", "-tq", archive.string()}).status, 0);
    // The description comes first, then the snapshots in the order taken. A name holds the centre
    // frequency in kHz and a number counted from 1.
    EXPECT_EQ(zipList(archive), "RequestContents.txt\nbuffer_2412000_1.sbc\nbuffer_2437000_2.sbc\nbuffer_2412000_3.sbc\n");
    const std::string details = testcommon::RunProgram({"zipinfo", "-v", archive.string()}).output;
    // Counts the entries stored with deflate: the description and three snapshots make 4. The
    // searched label has 19 characters, so at + 20 lies beyond its colon, and the padding after it
    // is skipped.
    std::size_t deflated = 0;
    for (std::size_t at = details.find("compression method:"); at != std::string::npos;
         at = details.find("compression method:", at + 1))
        deflated += details.compare(details.find_first_not_of(' ', at + 20), 8, "deflated") == 0;
    EXPECT_EQ(deflated, 4u) << details;
    // Every piece is kept whole, header included (40 bytes each).
    EXPECT_EQ(testcommon::RunProgram({"unzip", "-p", archive.string(), "buffer_2437000_2.sbc"}).output.size(), 80200u);

    // The description: UTF-16LE without a byte-order mark.
    const std::string description = testcommon::RunProgram({"unzip", "-p", archive.string(), "RequestContents.txt"}).output;
    // The length 4 is given because the literal holds null bytes and would otherwise end after the
    // T. A byte-order mark would push the T out of first place.
    EXPECT_EQ(description.substr(0, 4), std::string("T\0r\0", 4));
    std::string contents =
        testcommon::RunProgram({"iconv", "-f", "UTF-16LE", "-t", "UTF-8"}, {.input = description}).output;
    ASSERT_TRUE(crlfToLf(contents));
    const std::string expected = "Trigger Mode : No Trigger\n"
                                 "Number of Snapshots : 3\n"
                                 "Sweep in Microseconds : 20000\n"
                                 "Reference Amplitude : -20\n"
                                 "Start Center Frequency In KHz : 2412000\n"
                                 "Stop Center Frequency In KHz : 2437000\n"
                                 "Step Center Frequency In KHz : 25000\n"
                                 "Trigger Value : -40.500000\n"
                                 "Trigger Delay (In Microseconds) : 0\n"
                                 "\n"
                                 "Sensor ID: 00:1A:6B:10:20:31\n";
    // Only the beginning is compared in full; of what follows the sensor ID, just the classifier
    // heading is looked for.
    EXPECT_EQ(contents.substr(0, expected.size()), expected);
    EXPECT_NE(contents.find("\nClassifiers:\n"), std::string::npos);
}

struct CycleCase {
    std::uint32_t count;
    std::uint32_t step;
    // The expected output of zipList, entry order included.
    const char* names;
};

TEST_F(SnapshotCaptureTest, FrequenciesCycleThroughTheRange) {
    KestorImpl* session = started();
    // With a step of 25000 the third snapshot would be at 2462000, above the stop at 2437000, so
    // the cycle returns to 2412000. A step of 0 stays at the start frequency.
    const CycleCase cases[] = {
        {5, CH6_KHZ - CH1_KHZ,
         "RequestContents.txt\nbuffer_2412000_1.sbc\nbuffer_2437000_2.sbc\nbuffer_2412000_3.sbc\n"
         "buffer_2437000_4.sbc\nbuffer_2412000_5.sbc\n"},
        {3, 0, "RequestContents.txt\nbuffer_2412000_1.sbc\nbuffer_2412000_2.sbc\nbuffer_2412000_3.sbc\n"},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.step);
        // A new callback for each case, since the report with status 2 from the case before would
        // end the wait too early.
        CaptureCallback progress;
        SnapshotBufferParams p = params(c.count, c.step);
        ASSERT_NE(session->startSnapshotBuffers(&p, &progress), nullptr);
        ASSERT_TRUE(progress.waitForStatus(2));
        session->stopSnapshotBuffers(false);
        EXPECT_EQ(zipList(onlyArchive()), c.names);
        // onlyArchive() accepts a single entry, so the archive of this case has to go before the
        // next one. The capture makes the folder again.
        fs::remove_all(folder);
    }
}

TEST(SnapshotPlan, FrequencyCycleDoesNotWrapAtTheTopOf32Bits) {
    SnapshotBufferParams p;
    p.startCenterKHz = 4294000000u;
    p.stopCenterKHz = 4294967295u;
    // The third value would be 4294000000 + 2 * 600000 = 4295200000, above the stop. Cut to 32
    // bits it would be 232704, which looks as if it were below the stop, so the comparison needs a
    // wider type.
    p.stepKHz = 600000;
    EXPECT_EQ(kestor::snapshotFrequencyKHz(p, 0), 4294000000u);
    EXPECT_EQ(kestor::snapshotFrequencyKHz(p, 1), 4294600000u);
    EXPECT_EQ(kestor::snapshotFrequencyKHz(p, 2), 4294000000u);
}

// The parameter is the argument of stopSnapshotBuffers: true deletes the archive, false keeps it.
class StopDuringTheSecondSnapshot : public SnapshotCaptureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StopDuringTheSecondSnapshot, KeepsOrDeletesTheArchive) {
    const bool deleteArchive = GetParam();
    KestorImpl* session = started();
    SnapshotBufferParams p = params(3);
    p.triggerDelayUsecs = 1500000;  // each snapshot takes at least 1.5 s
    ASSERT_NE(session->startSnapshotBuffers(&p, &capture), nullptr);
    // After the first report the second snapshot still has its 1.5 s delay ahead, which gives the
    // stop time to arrive before it is finished.
    ASSERT_TRUE(capture.waitForStatus(1));
    session->stopSnapshotBuffers(deleteArchive);

    // A stopped capture adds no closing report with status 2.
    EXPECT_EQ(statusesOf(capture.reports()), std::vector<std::uint32_t>{1});
    if (deleteArchive) {
        // Neither the archive nor loose files remain, but the folder itself does, or folderEntries
        // would throw.
        EXPECT_TRUE(folderEntries(folder).empty());
        return;
    }
    const fs::path archive = onlyArchive();
    EXPECT_EQ(testcommon::RunProgram({"unzip", "-tq", archive.string()}).status, 0);
    // The kept archive is complete as a zip file and holds the snapshot finished before the stop;
    // the second one leaves nothing, neither in the archive nor beside it.
    EXPECT_EQ(zipList(archive), "RequestContents.txt\nbuffer_2412000_1.sbc\n");
}

INSTANTIATE_TEST_SUITE_P(DeleteArchive, StopDuringTheSecondSnapshot, ::testing::Bool());

TEST_F(SnapshotCaptureTest, StoppingTheSensorEndsTheCapture) {
    KestorImpl* session = started();
    SnapshotBufferParams p = params(2);
    p.triggerDelayUsecs = 1500000;
    ASSERT_NE(session->startSnapshotBuffers(&p, &capture), nullptr);
    // The delay of 1.5 s keeps the first snapshot from finishing before the sensor stops. No
    // report is made, and the archive is left with the description alone.
    session->stopSensor();
    session->stopSnapshotBuffers(false);
    EXPECT_TRUE(capture.reports().empty());
    EXPECT_EQ(zipList(onlyArchive()), "RequestContents.txt\n");
}

TEST_F(SnapshotCaptureTest, FailuresReportTheirStatus) {
    KestorImpl* session = started();

    // A folder that cannot be made: 6 with the system error, nothing made.
    folder = install.path() / "missing" / "captures";
    // The parent folder is missing too, and the capture does not make parents, hence ENOENT.
    SnapshotBufferParams p = params(2);
    ASSERT_NE(session->startSnapshotBuffers(&p, &capture), nullptr);
    // Read without waiting: this failure has to be reported before startSnapshotBuffers returns.
    EXPECT_EQ(statusesOf(capture.reports()), std::vector<std::uint32_t>{6});
    EXPECT_EQ(capture.reports().back().errorCode, static_cast<std::uint32_t>(ENOENT));
    EXPECT_FALSE(fs::exists(install.path() / "missing"));

    // Start above stop: 4 at once, before any folder or file; a failed capture is replaced.
    folder = install.path() / "captures";
    // Each failure gets its own callback, so that its list of statuses starts empty.
    CaptureCallback reversed;
    p = params(2);
    std::swap(p.startCenterKHz, p.stopCenterKHz);
    ASSERT_NE(session->startSnapshotBuffers(&p, &reversed), nullptr);
    EXPECT_EQ(statusesOf(reversed.reports()), std::vector<std::uint32_t>{4});
    EXPECT_FALSE(fs::exists(folder));

    // A frequency no radio band holds: the stream does not open, 4; the archive keeps the
    // description, the unfinished file goes with the stop.
    CaptureCallback outside;
    p = params(1);
    // Start equals stop, so the range itself is valid and the failure must come from opening the
    // stream.
    p.startCenterKHz = p.stopCenterKHz = 3000000;
    ASSERT_NE(session->startSnapshotBuffers(&p, &outside), nullptr);
    EXPECT_EQ(statusesOf(outside.reports()), std::vector<std::uint32_t>{4});
    session->stopSnapshotBuffers(false);
    EXPECT_EQ(zipList(onlyArchive()), "RequestContents.txt\n");
}

TEST_F(SnapshotCaptureTest, AnArchiveThatCannotBeMadeKeepsTheFiles) {
    KestorImpl* session = started();
    // A folder so deep that a snapshot file's path still fits but the archive's does not.
    const std::size_t maxPath = 4095;
    fs::path deep = install.path();
    // Adds levels of 200 characters, below the usual limit of 255 for one name, while the result
    // stays under 4065.
    while (deep.string().size() + 1 + 200 < maxPath - 30)
        deep /= std::string(200, 'd');
    // The last level brings the folder to exactly 4065 characters. With its slash,
    // buffer_2412000_1.sbc adds 21 and gives 4086, which fits; an archive name of 38 characters
    // gives 4104, which does not.
    const std::size_t rest = maxPath - 30 - deep.string().size() - 1;
    folder = deep / std::string(rest, 'e');
    ASSERT_TRUE(fs::create_directories(folder));
    ASSERT_LE((folder / "buffer_2412000_1.sbc").string().size(), maxPath);
    ASSERT_GT((folder / kestor::archiveFileName(std::time(nullptr), 1)).string().size(), maxPath);

    SnapshotBufferParams p = params(1);
    ASSERT_NE(session->startSnapshotBuffers(&p, &capture), nullptr);
    EXPECT_EQ(statusesOf(capture.reports()), std::vector<std::uint32_t>{5});
    EXPECT_EQ(capture.reports().back().errorCode, static_cast<std::uint32_t>(ENAMETOOLONG));
    session->stopSnapshotBuffers(false);
    // No archive took the description in, so it stays as a loose file.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"RequestContents.txt"});
}

TEST_F(SnapshotCaptureTest, NamesInUseAndPlantedLinksAreLeftAlone) {
    KestorImpl* session = started();
    fs::create_directories(folder);
    // Every archive name of the next seconds is taken.
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> planted;
    // The archive name is made from the time in seconds, so the names for this second and the next
    // two are taken.
    for (std::time_t t = now; t < now + 3; ++t) {
        planted.push_back(folder / kestor::archiveFileName(t, 1));
        std::ofstream(planted.back()) << "keep";
    }
    const fs::path target = install.path() / "target.txt";
    fs::create_symlink(target, folder / "RequestContents.txt");

    for (int round = 0; round < 2; ++round) {
        CaptureCallback progress;
        // With no snapshots to take, the capture goes straight to status 2 and its archive holds
        // only the description.
        SnapshotBufferParams p = params(0);
        ASSERT_NE(session->startSnapshotBuffers(&p, &progress), nullptr);
        ASSERT_TRUE(progress.waitForStatus(2));
        session->stopSnapshotBuffers(false);
    }
    // Writing through the link would have created the target. symlink_status looks at the target
    // path itself without following a link there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    // The link stays a link: the description went under another name, and into the archive
    // under its own.
    EXPECT_EQ(fs::read_symlink(folder / "RequestContents.txt"), target);
    std::size_t archives = 0;
    for (const std::string& name : folderEntries(folder)) {
        const fs::path path = folder / name;
        if (name == "RequestContents.txt")
            continue;
        if (std::find(planted.begin(), planted.end(), path) != planted.end()) {
            std::ifstream in(path);
            std::string content;
            in >> content;
            EXPECT_EQ(content, "keep") << name;
        } else {
            ++archives;
            // The first round finds the plain name taken and uses _2. The second also gets _2 if
            // the clock has moved on by a second, or _3 if it has not.
            EXPECT_TRUE(std::regex_search(name, std::regex(R"(_[23]\.zip$)"))) << name;
            EXPECT_EQ(zipList(path), "RequestContents.txt\n");
        }
    }
    EXPECT_EQ(archives, 2u);
}

TEST_F(SnapshotCaptureTest, TheUsersFilesUnderTheNamesOfItsFilesStayAsTheyAre) {
    KestorImpl* session = started();
    fs::create_directories(folder);
    // Files of the user's in the folder, named as the capture names its description and its
    // first snapshot, and one as the second name it would take for the description.
    const std::vector<std::string> users = {"RequestContents.txt", "RequestContents (2).txt", "buffer_2412000_1.sbc"};
    const std::string notes = "the user's own notes\n";
    for (const std::string& name : users)
        std::ofstream(folder / name) << notes;

    SnapshotBufferParams p = params(1);
    ASSERT_NE(session->startSnapshotBuffers(&p, &capture), nullptr);
    ASSERT_TRUE(capture.waitForStatus(2));
    session->stopSnapshotBuffers(false);

    for (const std::string& name : users) {
        std::ifstream in(folder / name);
        // The extra parentheses keep this from being read as the declaration of a function.
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, notes) << name;
    }
    std::vector<std::string> archives;
    for (const std::string& name : folderEntries(folder))
        if (std::find(users.begin(), users.end(), name) == users.end())
            archives.push_back(name);
    // Beside the user's three files only the archive may remain; the capture's own working files,
    // whatever names they took, must be gone.
    ASSERT_EQ(archives.size(), 1u);
    const fs::path archive = folder / archives.front();
    EXPECT_EQ(zipList(archive), "RequestContents.txt\nbuffer_2412000_1.sbc\n");
    // The capture's own files, not the user's.
    const std::string description =
        testcommon::RunProgram({"unzip", "-p", archive.string(), "RequestContents.txt"}).output;
    EXPECT_EQ(description.substr(0, 4), std::string("T\0r\0", 4));
    // The notes are 21 bytes long, while a sweep of 1000 microseconds gives 4000 sample bytes at
    // the rate of the three-snapshot test.
    EXPECT_GT(testcommon::RunProgram({"unzip", "-p", archive.string(), "buffer_2412000_1.sbc"}).output.size(),
              notes.size());
}

}  // namespace
}  // namespace kestortest
