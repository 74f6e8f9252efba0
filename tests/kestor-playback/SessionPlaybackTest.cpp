// Sessions opened on recordings: a recording made from the stand-in plays through the session
// as the live session saw it, and a recording whose writer was killed is completed first.

#include "kestor-session/MonitoringFixture.h"

#include "bands/BandList.h"
#include "caches/ChannelSummaryCache.h"
#include "caches/DeviceStatsCache.h"
#include "dutycycle/SmcAqAggregates.h"
#include "dutycycle/SmcAqRequestImpl.h"
#include "events/InterfererRequestImpl.h"
#include "events/Wifi802RequestImpl.h"
#include "playback/PlaybackController.h"
#include "recording/RecordController.h"
#include "sweeps/HardwareFftRequestImpl.h"

#include <Sarn/TextConversion.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

namespace playbacktest {
namespace {

namespace fs = std::filesystem;
using kestortest::RecordingCallback;

constexpr int BAND_IDS[] = {0, -1, -2};
constexpr int FFT_TYPES[] = {1, 0, 2};

struct SweepCopy {
    std::uint32_t time;
    std::vector<std::uint8_t> bytes;
    bool operator==(const SweepCopy&) const = default;
};

std::vector<SweepCopy> sweepsOf(kestor::HardwareFftRequestImpl* request) {
    std::vector<SweepCopy> sweeps;
    if (request == nullptr)
        return sweeps;
    for (const auto& sweep : request->takeOldest(1000))
        sweeps.push_back({sweep->getTimeStamp(), std::vector<std::uint8_t>(sweep->bytes(), sweep->bytes() + sweep->byteCount())});
    return sweeps;
}

// Whether part appears in whole as one unbroken run.
bool isRunOf(const std::vector<SweepCopy>& part, const std::vector<SweepCopy>& whole) {
    return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

class SessionPlaybackTest : public kestortest::MonitoringTest {
protected:
    void SetUp() override {
        MonitoringTest::SetUp();
        folder_ = install.path() / "recordings";
        fs::create_directories(folder_);
        std::ofstream(folder_ / "settings.xml") << "<settings/>\n";
    }

    // Starts recording every stream and cache of the live session.
    std::unique_ptr<kestor::RecordController> startRecorder(KestorImpl& live, const fs::path& path) {
        const std::u16string path16 = sarn::detail::toU16(path.string());
        const std::u16string settings = sarn::detail::toU16((folder_ / "settings.xml").string());
        auto recorder = std::make_unique<kestor::RecordController>(&live, path16.c_str(), kestor::RECORD_STOP_NO_LIMIT,
                                                                   0, settings.c_str(), 0, nullptr);
        EXPECT_EQ(recorder->writeHeader(static_cast<kestor::time32>(std::time(nullptr))), kestor::RECORD_HEADER_WRITTEN);
        for (const int band : BAND_IDS)
            for (const int type : FFT_TYPES)
                if (auto* fft = live.hardwareFftRequest(band, type))
                    recorder->addStream(fft);
        for (const auto& [id, entry] : live.bandList()->entries()) {
            if (entry->dutyCycleRequest != nullptr)
                recorder->addStream(entry->dutyCycleRequest);
            if (entry->aggregates != nullptr)
                recorder->addStream(entry->aggregates);
        }
        recorder->addStream(live.interfererRequest());
        if (live.wifiRequest() != nullptr)
            recorder->addStream(live.wifiRequest());
        recorder->addStream(live.channelSummaryCache());
        recorder->addStream(live.deviceStatsCache());
        recorder->arm();
        return recorder;
    }

    using LiveSweeps = std::map<std::pair<int, int>, std::vector<SweepCopy>>;

    // Records a live session on the stand-in for a few sweeps into path; whileRecording runs
    // before the recorder is closed. The live session's sweeps of every band and type.
    LiveSweeps recordLive(const fs::path& path, const std::function<void()>& whileRecording = {}) {
        RecordingCallback liveCallback;
        KestorImpl* live = monitoringAll(liveCallback);
        EXPECT_TRUE(sweepsGrow(*live, 0));
        auto recorder = startRecorder(*live, path);
        const std::size_t before = sweepsOf(live->hardwareFftRequest(0, 1)).size();
        EXPECT_TRUE(sweepsGrow(*live, before + 3));
        if (whileRecording)
            whileRecording();
        recorder.reset();
        LiveSweeps sweeps;
        for (const int band : BAND_IDS)
            for (const int type : FFT_TYPES)
                sweeps[{band, type}] = sweepsOf(live->hardwareFftRequest(band, type));
        shutdownKestor(live);
        return sweeps;
    }

    // Waits until the live 2.4 GHz FFT request has more sweeps than given.
    static bool sweepsGrow(KestorImpl& live, std::size_t beyond) {
        return testcommon::eventually([&] { return sweepsOf(live.hardwareFftRequest(0, 1)).size() > beyond; });
    }

    // A play-back session on the file, started and monitoring the three bands.
    KestorImpl* playbackOf(RecordingCallback& callback, const fs::path& path) {
        const std::u16string path16 = sarn::detail::toU16(path.string());
        auto* session = static_cast<KestorImpl*>(initKestor(&callback, path16.c_str()));
        bool master = false;
        EXPECT_EQ(session->startSensor(&master, nullptr, nullptr), 0);
        EXPECT_TRUE(master);
        addChannels(*session);
        const kestor::RfRange ranges[] = {kestortest::WIFI_24, kestortest::WIFI_5, kestortest::RFID_900};
        EXPECT_TRUE(session->monitorBands(ranges, 3));
        return session;
    }

    static kestor::PlaybackController* controllerOf(KestorImpl& session) {
        return dynamic_cast<kestor::PlaybackController*>(session.protocolSession());
    }

    fs::path folder_;
};

TEST_F(SessionPlaybackTest, StandInRecordingPlaysThroughTheSessionWithTheRecordedSweeps) {
    const fs::path path = folder_ / "standin.qrd";
    LiveSweeps liveSweeps = recordLive(path);

    RecordingCallback playCallback;
    KestorImpl* play = playbackOf(playCallback, path);
    EXPECT_EQ(play->getStatus(), kestor::LibStatus::FFT_REQUESTED);
    kestortest::CountingCallback plotCallback;
    RtFftPlotBuffer* plot = play->openRtFftPlotBuffer(0, 2400000000, 2483500000, 1, &plotCallback);
    ASSERT_NE(plot, nullptr);
    kestor::PlaybackController* controller = controllerOf(*play);
    ASSERT_NE(controller, nullptr);
    controller->seek(controller->stopTime - controller->recordStartTime);
    EXPECT_EQ(controller->currentTime(), controller->stopTime);

    for (const int band : BAND_IDS) {
        for (const int type : FFT_TYPES) {
            const std::vector<SweepCopy> played = sweepsOf(play->hardwareFftRequest(band, type));
            ASSERT_FALSE(played.empty()) << band << "/" << type;
            EXPECT_TRUE(isRunOf(played, liveSweeps[{band, type}])) << band << "/" << type;
        }
    }
    EXPECT_GT(plotCallback.count(), 0);
    EXPECT_EQ(plot->status(), kestor::STREAM_DATA_AVAILABLE);
    plot->close();
    shutdownKestor(play);
}

TEST_F(SessionPlaybackTest, RecordingOfAKilledWriterIsCompletedAndPlaysToItsLastSecond) {
    const fs::path path = folder_ / "running.qrd";
    const fs::path killed = folder_ / "killed.qrd";
    // What a killed writer leaves: the header with a length of 0 and the stream files.
    const LiveSweeps liveSweeps = recordLive(path, [&] {
        fs::copy_file(path, killed);
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("running.") && name.ends_with(".dat"))
                fs::copy_file(entry.path(), folder_ / ("killed." + name.substr(std::string("running.").size())));
        }
    });

    RecordingCallback playCallback;
    KestorImpl* play = playbackOf(playCallback, killed);
    kestor::PlaybackController* controller = controllerOf(*play);
    ASSERT_NE(controller, nullptr);
    EXPECT_GT(controller->stopTime, controller->recordStartTime);
    controller->seek(1000000);
    EXPECT_EQ(controller->currentTime(), controller->stopTime);
    const std::vector<SweepCopy> played = sweepsOf(play->hardwareFftRequest(0, 1));
    ASSERT_FALSE(played.empty());
    EXPECT_TRUE(isRunOf(played, liveSweeps.at({0, 1})));
    EXPECT_LE(played.back().time, static_cast<std::uint32_t>(controller->stopTime));
    EXPECT_TRUE(logHas("Unfinished recording recovered for playback"));
    shutdownKestor(play);
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_FALSE(entry.path().filename().string().starts_with("killed.") &&
                     entry.path().extension() == ".dat")
            << entry.path();
}

}  // namespace
}  // namespace playbacktest
