// The live session's pre-record buffer and the instant replay through the session interface:
// snapshots in a private folder, a replay session that plays while the live session goes on,
// the live session's callback given back, its background error end, and no file left over.

#include "MonitoringFixture.h"

#include "playback/PlaybackController.h"
#include "session/RecordedSources.h"
#include "streams/ServerStream.h"
#include "support/StatusCallback.h"

#include <Sarn/TextConversion.h>

#include <cstdlib>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace kestortest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<fs::path> entriesOf(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        entries.push_back(entry.path());
    return entries;
}

std::vector<std::string> snapshotNamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::path& path : entriesOf(folder)) {
        if (path.filename().string().starts_with("init_"))
            names.push_back(path.filename().string());
    }
    return names;
}

class InstantReplayTest : public MonitoringTest {
protected:
    void SetUp() override {
        MonitoringTest::SetUp();
        // The shared temporary folder of these tests: what the library puts there is seen.
        tempRoot = install.path() / "tmp";
        fs::create_directories(tempRoot);
        if (const char* saved = std::getenv("TMPDIR"))
            savedTmpdir = saved;
        ::setenv("TMPDIR", tempRoot.c_str(), 1);
        settings = install.path() / "LocalSettings.xml";
        std::ofstream(settings) << "<settings/>\n";
    }

    void TearDown() override {
        MonitoringTest::TearDown();
        if (savedTmpdir)
            ::setenv("TMPDIR", savedTmpdir->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    Kestor* replayOf(NotificationCallback& callback) {
        const std::u16string path = sarn::detail::toU16(settings.string());
        return enterReplay(&callback, path.c_str(), 9, nullptr);
    }

    // The replay session started on its recording and monitoring the recorded bands.
    void startReplay(Kestor& replay) {
        bool master = false;
        ASSERT_EQ(replay.startSensor(&master, nullptr, nullptr), 0);
        addChannels(replay);
        const kestor::RfRange ranges[] = {WIFI_24, WIFI_5, RFID_900};
        ASSERT_TRUE(replay.monitorBands(ranges, 3));
    }

    // The library's private folder: the one entry of the temporary folder.
    fs::path privateFolder() {
        const std::vector<fs::path> entries = entriesOf(tempRoot);
        EXPECT_EQ(entries.size(), 1u);
        return entries.empty() ? fs::path() : entries.front();
    }

    fs::path tempRoot;
    fs::path settings;
    std::optional<std::string> savedTmpdir;
};

TEST_F(InstantReplayTest, ReplayPlaysWhileTheLiveSessionGoesOnAndOutlivesItsBackgroundError) {
    RecordingCallback liveCallback;
    KestorImpl* live = monitoringAll(liveCallback);
    RecordingCallback replayCallback;
    EXPECT_EQ(replayOf(replayCallback), nullptr);  // no buffer runs
    EXPECT_EQ(live->getFifoTime(), 0);
    EXPECT_FALSE(live->startFifo(0));
    ASSERT_TRUE(live->startFifo(2));
    EXPECT_FALSE(live->startFifo(2));
    EXPECT_TRUE(testcommon::eventually([&] { return live->getFifoTime() != 0; }, 5s));

    const fs::path folder = privateFolder();
    ASSERT_FALSE(folder.empty());
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    // One snapshot a second; never more than three kept: watched until a fourth snapshot has
    // been made, so that the oldest had to go.
    std::size_t most = 0;
    std::set<std::string> seen;
    EXPECT_TRUE(testcommon::eventually(
        [&] {
            const std::vector<std::string> names = snapshotNamesIn(folder);
            most = std::max(most, names.size());
            seen.insert(names.begin(), names.end());
            return seen.size() >= 4;
        },
        30s));
    EXPECT_EQ(most, 3u);
    EXPECT_EQ(entriesOf(tempRoot), std::vector<fs::path>{folder});

    const kestor::time32 oldest = live->getFifoTime();
    Kestor* replay = replayOf(replayCallback);
    ASSERT_NE(replay, nullptr);
    EXPECT_NE(replay, live);
    EXPECT_EQ(kestor::liveSession(), live);
    startReplay(*replay);
    CaptureInfo capture;
    ASSERT_TRUE(replay->getCaptureInfo(&capture));
    // From the oldest kept snapshot (one may have rotated in between) to the replay's moment.
    EXPECT_GE(capture.recordStartTime, oldest);
    EXPECT_LE(capture.recordStartTime, oldest + 1);
    EXPECT_GE(capture.stopTime - capture.recordStartTime, 1);
    EXPECT_LE(capture.stopTime - capture.recordStartTime, 4);
    EXPECT_EQ(capture.headerTag, 9u);
    const fs::path replayFile = sarn::detail::toUtf8(capture.recordingPath);
    EXPECT_EQ(replayFile.parent_path(), folder);
    // A section per buffered stream.
    auto* controller = dynamic_cast<kestor::PlaybackController*>(static_cast<KestorImpl*>(replay)->protocolSession());
    ASSERT_NE(controller, nullptr);
    std::set<std::uint32_t> recorded;
    for (const auto& [key, section] : controller->sectionIndex)
        recorded.insert(key);
    std::set<std::uint32_t> buffered;
    for (kestor::ServerStream* stream : kestor::recordedSources(*live))
        buffered.insert(stream->streamKey());
    EXPECT_EQ(recorded, buffered);

    // It plays, and the live session goes on monitoring and buffering.
    replay->play();
    EXPECT_TRUE(testcommon::eventually([&] { return replay->getCurrentTime() > capture.recordStartTime; }, 5s));
    EXPECT_TRUE(testcommon::eventually([&] { return live->getFifoTime() > oldest + 1; }, 10s));
    EXPECT_EQ(live->getStatus(), kestor::LibStatus::FFT_REQUESTED);

    // The console takes the live session back, then leaves it in the background again.
    RecordingCallback backCallback;
    EXPECT_EQ(initKestor(&backCallback, nullptr), live);
    ASSERT_TRUE(kestor::moveLiveToBackground());
    // An error of the live session in the background ends it; the replay plays on.
    live->statusForwarder().send(kestor::NOTIFY_ERROR, 1, u"Sensor lost");
    kestor::waitForBackgroundShutdowns();
    EXPECT_EQ(kestor::liveSession(), nullptr);
    EXPECT_EQ(kestor::replaySession(), replay);
    EXPECT_TRUE(snapshotNamesIn(folder).empty());
    EXPECT_TRUE(fs::exists(replayFile));
    replay->seek(0);
    EXPECT_EQ(replay->getCurrentTime(), capture.recordStartTime);
    replay->seek(capture.stopTime - capture.recordStartTime);
    EXPECT_EQ(replay->getCurrentTime(), capture.stopTime);

    // A save that cannot be made says why, and the replay plays on from its own file.
    const fs::path gone = install.path() / "removed" / "replay.qrd";
    EXPECT_FALSE(replay->saveReplayAs(sarn::detail::toU16(gone.string()).c_str()));
    EXPECT_EQ(replay->getReplaySaveError(), ENOENT);
    EXPECT_TRUE(fs::exists(replayFile));
    replay->seek(0);
    EXPECT_EQ(replay->getCurrentTime(), capture.recordStartTime);

    // A link at the name is replaced; the user's file it points to stays as it was.
    const fs::path kept = install.path() / "replay.qrd";
    const fs::path notes = install.path() / "notes.txt";
    std::ofstream(notes) << "site notes";
    fs::create_symlink(notes, kept);
    EXPECT_TRUE(replay->saveReplayAs(sarn::detail::toU16(kept.string()).c_str()));
    EXPECT_EQ(replay->getReplaySaveError(), 0);
    shutdownKestor(replay);
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::is_symlink(kept));
    std::ifstream notesIn(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notesIn), {}), "site notes");
    EXPECT_TRUE(entriesOf(tempRoot).empty());
}

TEST_F(InstantReplayTest, ReplayFileLastsAsLongAsItsSessionAndNothingIsLeftBehind) {
    RecordingCallback liveCallback;
    KestorImpl* live = monitoringAll(liveCallback);
    ASSERT_TRUE(live->startFifo(1));
    EXPECT_TRUE(testcommon::eventually([&] { return live->getFifoTime() != 0; }, 5s));
    RecordingCallback replayCallback;
    Kestor* replay = replayOf(replayCallback);
    ASSERT_NE(replay, nullptr);
    // The live session ends before the replay even opened its recording.
    shutdownKestor(live);
    startReplay(*replay);
    CaptureInfo capture;
    ASSERT_TRUE(replay->getCaptureInfo(&capture));
    const fs::path replayFile = sarn::detail::toUtf8(capture.recordingPath);
    EXPECT_TRUE(fs::exists(replayFile));
    replay->seek(capture.stopTime - capture.recordStartTime);
    EXPECT_EQ(replay->getCurrentTime(), capture.stopTime);
    // Neither a recorder nor a buffer in a play-back session.
    EXPECT_FALSE(replay->startFifo(1));
    shutdownKestor(replay);
    EXPECT_FALSE(fs::exists(replayFile));
    EXPECT_TRUE(entriesOf(tempRoot).empty());
}

}  // namespace
}  // namespace kestortest
