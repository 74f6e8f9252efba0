// Recording a live session through the session's interface and playing the file back through
// it: the recorder's refusals, its progress, and play, pause, seek, stop and event navigation
// over the stand-in's interferer events.

#include "MonitoringFixture.h"

#include "events/InterfererRequestImpl.h"
#include "recording/RecordController.h"

#include <Sarn/TextConversion.h>

#include <cerrno>
#include <thread>

namespace kestortest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int REFUSED = 35;

class RecordingControlTest : public MonitoringTest {
protected:
    void SetUp() override {
        MonitoringTest::SetUp();
        settings = install.path() / "LocalSettings.xml";
        std::ofstream(settings) << "<settings/>\n";
        recording = install.path() / "session.qrd";
    }

    std::u16string u16(const fs::path& path) { return sarn::detail::toU16(path.string()); }

    fs::path settings;
    fs::path recording;
};

TEST_F(RecordingControlTest, RecordedSessionPlaysBackWithItsControlsAndEvents) {
    RecordingCallback liveCallback;
    {
        brevind::Options options = testcommon::everyRadioOptions();
        options.churnSecs = 3;
        startStandIn(options);
    }
    KestorImpl* live = startedSession(liveCallback);
    // Nothing to write the header from yet; outside recording and play-back stop does nothing.
    EXPECT_EQ(live->startRecording(u16(recording).c_str(), u16(settings).c_str(), 0, 0, 7, nullptr), REFUSED);
    EXPECT_FALSE(fs::exists(recording));
    live->stopRecording();
    CaptureInfo info;
    EXPECT_FALSE(live->getCaptureInfo(&info));
    addChannels(*live);
    const kestor::RfRange ranges[] = {WIFI_24, WIFI_5, RFID_900};
    ASSERT_TRUE(live->monitorBands(ranges, 3));

    // A failed header keeps its recorder until stopRecording, which removes what was made.
    EXPECT_EQ(live->startRecording(u16(recording).c_str(), u16(install.path() / "absent.xml").c_str(), 0, 0, 7,
                                   nullptr),
              kestor::RECORD_SETTINGS_FILE_FAILED);
    EXPECT_TRUE(live->getCaptureInfo(&info));
    EXPECT_EQ(live->startRecording(u16(recording).c_str(), u16(settings).c_str(), 0, 0, 7, nullptr), REFUSED);
    live->stopRecording();
    EXPECT_FALSE(live->getCaptureInfo(&info));
    EXPECT_FALSE(fs::exists(recording));

    ASSERT_EQ(live->startRecording(u16(recording).c_str(), u16(settings).c_str(), 0, 0, 7, nullptr), 0);
    // A second recorder would leave the first one's file open.
    EXPECT_EQ(live->startRecording(u16(install.path() / "other.qrd").c_str(), u16(settings).c_str(), 0, 0, 7,
                                   nullptr),
              REFUSED);
    EXPECT_FALSE(fs::exists(install.path() / "other.qrd"));
    ASSERT_TRUE(live->getCaptureInfo(&info));
    EXPECT_EQ(std::u16string(info.recordingPath), u16(recording));
    const auto recordingStarted = std::chrono::steady_clock::now();
    // A few of the scene's transmitters come and go.
    EXPECT_TRUE(testcommon::eventually([&] { return live->interfererRequest()->totalCount() >= 3; }));
    std::this_thread::sleep_until(recordingStarted + 6s);
    const kestor::time32 liveStart = live->getStartTime();
    live->stopRecording();
    EXPECT_FALSE(live->getCaptureInfo(&info));
    live->stopRecording();  // nothing left to stop
    shutdownKestor(live);

    RecordingCallback playCallback;
    auto* play = static_cast<KestorImpl*>(initKestor(&playCallback, u16(recording).c_str()));
    bool master = false;
    ASSERT_EQ(play->startSensor(&master, nullptr, nullptr), 0);
    addChannels(*play);
    ASSERT_TRUE(play->monitorBands(ranges, 3));
    CountingCallback interfererCallback;
    InterfererBuffer* interferers = play->openInterfererBuffer(&interfererCallback);
    ASSERT_NE(interferers, nullptr);

    ASSERT_TRUE(play->getCaptureInfo(&info));
    const kestor::time32 start = info.recordStartTime;
    const kestor::time32 stop = info.stopTime;
    EXPECT_GE(stop - start, 5);
    EXPECT_EQ(info.headerTag, 7u);
    EXPECT_EQ(play->getStartTime(), liveStart);
    EXPECT_EQ(play->getCurrentTime(), start);

    play->play();
    EXPECT_TRUE(testcommon::eventually([&] { return play->getCurrentTime() >= start + 1; }, 5s));
    play->pause();
    const kestor::time32 paused = play->getCurrentTime();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(play->getCurrentTime(), paused);

    // Event navigation over the recorded interferer "Up" events.
    play->seek(0);
    EXPECT_EQ(play->getCurrentTime(), start);
    const int next = play->getNextEventTime();
    ASSERT_GE(next, start);
    EXPECT_TRUE(play->hasNextEvent());
    play->seek(next - start);
    EXPECT_EQ(play->getCurrentTime(), next);
    play->seek(stop - start);
    EXPECT_EQ(play->getCurrentTime(), stop);
    EXPECT_FALSE(play->hasNextEvent());
    EXPECT_GT(interfererCallback.count(), 0);
    EXPECT_GT(interferers->getAllInterfererCount(), 0);
    const int previous = play->getPrevEventTime();
    if (play->hasPrevEvent()) {
        EXPECT_GE(previous, start);
        EXPECT_LT(previous, stop - 3);
    }
    // Stop: paused, back at the start.
    play->stopRecording();
    EXPECT_EQ(play->getCurrentTime(), start);
    interferers->close();
    shutdownKestor(play);
}

TEST_F(RecordingControlTest, AStreamFileThatCannotBeCreatedRefusesTheRecordingAndKeepsTheSessionLive) {
    RecordingCallback callback;
    KestorImpl* live = monitoringAll(callback);
    // The recording's own name fits the file system's limit; its stream files' names do not.
    const fs::path tooLong = install.path() / (std::string(247, 'M') + ".qrd");
    EXPECT_EQ(live->startRecording(u16(tooLong).c_str(), u16(settings).c_str(), 0, 0, 7, nullptr),
              kestor::RECORD_STREAM_FILE_FAILED);
    live->stopRecording();
    CaptureInfo info;
    EXPECT_FALSE(live->getCaptureInfo(&info));
    EXPECT_FALSE(fs::exists(tooLong));
    for (const auto& entry : fs::directory_iterator(install.path()))
        EXPECT_EQ(entry.path().filename().string().find("MMMM"), std::string::npos) << entry.path();
    EXPECT_TRUE(logHas("Cannot create stream data file (errno 36)"));
    EXPECT_EQ(live->getRecordingStartError(), ENAMETOOLONG);
    // A recording in a folder that is gone, or under a regular file, is not created: the session
    // gives the system's error for the console to name.
    const fs::path plainFile = install.path() / "plain";
    std::ofstream(plainFile) << "not a folder\n";
    const struct {
        fs::path path;
        int error;
    } uncreatable[] = {{install.path() / "gone" / "site.qrd", ENOENT}, {plainFile / "site.qrd", ENOTDIR}};
    for (const auto& [path, error] : uncreatable) {
        EXPECT_EQ(live->startRecording(u16(path).c_str(), u16(settings).c_str(), 0, 0, 7, nullptr),
                  kestor::RECORD_OPEN_FAILED)
            << path;
        EXPECT_EQ(live->getRecordingStartError(), error) << path;
        live->stopRecording();
    }
    // Told through the result alone: the session had no error and records on as before.
    for (const int type : callback.types())
        EXPECT_NE(type, kestor::NOTIFY_ERROR);
    ASSERT_EQ(live->startRecording(u16(recording).c_str(), u16(settings).c_str(), 0, 0, 7, nullptr), 0);
    EXPECT_EQ(live->getRecordingStartError(), 0);
    std::this_thread::sleep_for(1500ms);
    live->stopRecording();
    EXPECT_GT(fs::file_size(recording), 0u);
    shutdownKestor(live);
}

}  // namespace
}  // namespace kestortest
