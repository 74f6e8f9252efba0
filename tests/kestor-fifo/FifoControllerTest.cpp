// The pre-record buffer against fake streams and a fake session: snapshots taken at once and on
// each turn, three kept, the messages they cover dropped, the replay recording read back by
// the library's reader, and the private folder left clean.

#include "RecorderFakes.h"
#include "RecordingTestSupport.h"

#include "fifo/FifoController.h"
#include "support/PrivateTempFolder.h"

#include "common/StandInRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace fifotest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using recordingfixture::FakeSource;
using recordingfixture::FakeStream;
using recordingfixture::fftMessage;
using recordingfixture::sectionMessages;
using recordingfixture::sectionState;
using recordingfixture::u16;

constexpr std::uint32_t FFT_KEY = 0x0102;
constexpr std::uint32_t EVENT_KEY = 6;
constexpr std::uint32_t CACHE_KEY = 0x0706;
// Long enough that only the first snapshot and the requested ones are taken.
constexpr int QUIET_INTERVAL = 7200;

std::vector<std::uint32_t> timesOf(PlaybackData& data, std::uint32_t key) {
    std::vector<std::uint32_t> times;
    for (const auto& [time, payload] : sectionMessages(data, key))
        times.push_back(time);
    return times;
}

std::size_t snapshotFilesIn(const fs::path& folder) {
    std::size_t count = 0;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        count += entry.path().filename().string().starts_with("init_");
    return count;
}

class FifoControllerTest : public recordingfixture::RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        settings = folder() / "LocalSettings.xml";
        std::ofstream(settings) << "<settings/>";
    }

    std::unique_ptr<kestor::FifoController> makeFifo(int interval) {
        return std::make_unique<kestor::FifoController>([] { return std::make_unique<FakeSource>(); }, interval,
                                                        [this] { return now.load(); });
    }

    void snapshotAt(kestor::FifoController& fifo, kestor::time32 time) {
        now = time;
        const std::uint64_t before = fifo.snapshotsTaken();
        fifo.requestSnapshot();
        ASSERT_TRUE(fifo.waitForSnapshots(before + 1, 5s));
    }

    std::atomic<kestor::time32> now{1010};
    fs::path settings;
};

TEST_F(FifoControllerTest, SnapshotsRotateTrimAndReplayAsAnOrdinaryRecording) {
    FakeStream fft(sarn::HW_FFT, FFT_KEY, {1, 2, 3});
    FakeStream events(sarn::INTERFERER, EVENT_KEY);  // no saved state
    FakeStream cache(kestor::CACHE_REQUEST_TYPE, CACHE_KEY, {9});
    auto fifo = makeFifo(QUIET_INTERVAL);
    for (FakeStream* stream : {&fft, &events, &cache})
        fifo->addStream(stream);
    EXPECT_EQ(fifo->getFifoTime(), 0);
    ASSERT_TRUE(fifo->start());
    ASSERT_TRUE(fifo->waitForSnapshots(1, 5s));  // taken at once
    EXPECT_EQ(fifo->getFifoTime(), 1010);
    const fs::path first = fifo->snapshotPaths().at(0);
    EXPECT_TRUE(fs::exists(first));

    for (const int time : {1005, 1015, 1025, 1035})
        fft.deliver(fftMessage(time, 8, static_cast<std::uint8_t>(time)).get());
    for (const int time : {1012, 1033}) {
        InterfererEventData event;
        event.timestamp = time;
        event.event = InterfererEventData::EVENT_UP;
        events.deliver(&event);
    }
    // Neither a message without payload nor one of a stream kind that is not buffered.
    fft.deliver(nullptr);
    cache.deliver(fftMessage(1030, 8).get());

    snapshotAt(*fifo, 1020);
    snapshotAt(*fifo, 1030);  // three kept: messages up to the first's time go
    snapshotAt(*fifo, 1040);  // the first is dropped, messages up to 1020 go
    EXPECT_EQ(fifo->getFifoTime(), 1020);
    EXPECT_FALSE(fs::exists(first));
    const std::vector<fs::path> kept = fifo->snapshotPaths();
    ASSERT_EQ(kept.size(), 3u);
    for (const fs::path& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
    const fs::path privateFolder = kept[0].parent_path();
    EXPECT_EQ(snapshotFilesIn(privateFolder), 3u);

    now = 1045;
    const std::u16string replay = fifo->writeReplay(u16(settings).c_str(), 0x55, nullptr);
    ASSERT_FALSE(replay.empty());
    const fs::path replayPath = recordingfixture::utf8(replay);
    EXPECT_EQ(replayPath.parent_path(), privateFolder);
    EXPECT_EQ(replayPath.extension(), ".qrd");
    {
        PlaybackData data(replay.c_str());
        ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
        EXPECT_EQ(data.recordStartTime, 1020);
        EXPECT_EQ(data.stopTime, 1045);
        EXPECT_EQ(data.headerTag, 0x55u);
        ASSERT_EQ(data.sectionIndex.size(), 3u);
        EXPECT_EQ(sectionState(data, FFT_KEY), (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_EQ(timesOf(data, FFT_KEY), (std::vector<std::uint32_t>{1025, 1035}));
        EXPECT_EQ(data.sectionIndex[EVENT_KEY].stateLength, 0u);
        EXPECT_EQ(timesOf(data, EVENT_KEY), std::vector<std::uint32_t>{1033});
        EXPECT_EQ(sectionState(data, CACHE_KEY), std::vector<std::uint8_t>{9});
        EXPECT_EQ(data.sectionIndex[CACHE_KEY].messageCount, 0u);
    }
    // Each replay is a new file; the live streams still feed the buffer, not the old recorder.
    const std::u16string second = fifo->writeReplay(u16(settings).c_str(), 0x55, nullptr);
    EXPECT_NE(second, replay);
    EXPECT_FALSE(second.empty());
    EXPECT_EQ(fft.listenerCount(), 1u);

    // The folder stays while the test holds it; the buffer's own files go with the buffer.
    const std::shared_ptr<kestor::PrivateTempFolder> held = kestor::PrivateTempFolder::acquire();
    fifo.reset();
    EXPECT_EQ(snapshotFilesIn(privateFolder), 0u);
    EXPECT_TRUE(fs::exists(replayPath));
    // The replays alone remain, beside the folder's lock file.
    for (const auto& entry : fs::directory_iterator(privateFolder)) {
        if (entry.path().filename() != platform::OwnedTempFolder::kLockFileName)
            EXPECT_EQ(entry.path().extension(), ".qrd") << entry.path();
    }
    for (FakeStream* stream : {&fft, &events, &cache})
        EXPECT_EQ(stream->listenerCount(), 0u);
}

TEST_F(FifoControllerTest, NoReplayBeforeASnapshotAndRefusedStarts) {
    FakeStream fft(sarn::HW_FFT, FFT_KEY, {1});
    auto idle = makeFifo(QUIET_INTERVAL);
    idle->addStream(&fft);
    idle->addStream(&fft);  // the same key once only
    EXPECT_EQ(idle->streamCount(), 1u);
    EXPECT_TRUE(idle->writeReplay(u16(settings).c_str(), 0, nullptr).empty());
    EXPECT_FALSE(makeFifo(0)->start());
    EXPECT_FALSE(makeFifo(-5)->start());
    auto running = makeFifo(QUIET_INTERVAL);
    EXPECT_TRUE(running->start());
    EXPECT_FALSE(running->start());
    // Destroyed without ever starting: nothing to join, nothing left.
    idle.reset();
    EXPECT_EQ(fft.listenerCount(), 0u);
    // interval x 500 ms in 64 bits.
    EXPECT_EQ(makeFifo(INT_MAX)->period(), std::chrono::milliseconds(std::int64_t{INT_MAX} * 500));
}

TEST_F(FifoControllerTest, SnapshotNameTakenByAPlantedLinkIsLoggedAndSkipped) {
    FakeStream fft(sarn::HW_FFT, FFT_KEY, {1});
    auto fifo = makeFifo(QUIET_INTERVAL);
    fifo->addStream(&fft);
    ASSERT_TRUE(fifo->start());
    ASSERT_TRUE(fifo->waitForSnapshots(1, 5s));
    // The first file is init_<id>_1.dat: a link planted under the second name is neither
    // followed nor replaced.
    const fs::path first = fifo->snapshotPaths().at(0);
    std::string second = first.filename().string();
    second.replace(second.rfind("_1.dat"), 6, "_2.dat");
    const fs::path target = folder() / "target";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, first.parent_path() / second);
    now = 1020;
    fifo->requestSnapshot();
    EXPECT_TRUE(testcommon::eventually([&] { return logHas("Cannot create snapshot file"); }, 5s));
    EXPECT_EQ(fifo->snapshotsTaken(), 1u);
    EXPECT_EQ(fifo->getFifoTime(), 1010);
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    // The next turn works again.
    snapshotAt(*fifo, 1030);
    EXPECT_EQ(fifo->snapshotPaths().size(), 2u);
    fs::remove(first.parent_path() / second);
}

TEST_F(FifoControllerTest, HalfSecondTurnsNeverKeepMoreThanThreeFilesInAPrivateFolder) {
    FakeStream fft(sarn::HW_FFT, FFT_KEY, {1, 2});
    auto fifo = std::make_unique<kestor::FifoController>([] { return std::make_unique<FakeSource>(); }, 1);
    EXPECT_EQ(fifo->period(), 500ms);
    fifo->addStream(&fft);
    ASSERT_TRUE(fifo->start());
    ASSERT_TRUE(fifo->waitForSnapshots(1, 5s));
    const fs::path privateFolder = fifo->snapshotPaths().at(0).parent_path();
    std::size_t most = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (fifo->snapshotsTaken() < 5 && std::chrono::steady_clock::now() < deadline) {
        most = std::max(most, snapshotFilesIn(privateFolder));
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GE(fifo->snapshotsTaken(), 5u);
    EXPECT_LE(most, 3u);

    struct stat info {};
    ASSERT_EQ(::lstat(privateFolder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    // Nothing directly in the temporary folder but the private folder.
    for (const std::string& name : filesBelowTempRoot())
        EXPECT_TRUE(fs::path(name).begin()->string().starts_with("kestor-")) << name;

    fifo.reset();
    EXPECT_TRUE(filesBelowTempRoot().empty());
    EXPECT_FALSE(fs::exists(privateFolder));
}

}  // namespace
}  // namespace fifotest
