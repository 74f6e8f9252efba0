// Recordings of a live session against the sensor stand-in: both Wi-Fi bands monitored, their
// FFT (one byte, one high-definition) and duty-cycle streams, the aggregates, the interferer
// and 802.11 streams and the device statistics opened directly as monitoring start opens them.
// Both readers read the file back; a writer killed with SIGKILL is recovered.

#include "RecorderFakes.h"
#include "RecordingBuilder.h"

#include "common/WifiChannels.h"
#include "kestor-session/KestorFixture.h"

#include "bands/BandList.h"
#include "dutycycle/SmcAqAggregates.h"
#include "dutycycle/SmcAqRequestImpl.h"
#include "events/EventSessionLinks.h"
#include "events/InterfererRequestImpl.h"
#include "events/Wifi802RequestImpl.h"
#include "recording/RecordController.h"
#include "recording/RecordingRecovery.h"
#include "sweeps/HardwareFftRequestImpl.h"

#include <Sarn/TextConversion.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace recordingfixture {
namespace {

namespace fs = std::filesystem;
using Message = std::pair<std::uint32_t, std::vector<std::uint8_t>>;

// Every message a stream tells its listeners of, serialised as the recorder serialises it;
// with a pipe, each message's key and time also go to the pipe as one line.
class Tap final : public NotificationCallback {
public:
    Tap(std::uint32_t key, int type, int pipe = -1) : key_(key), type_(type), pipe_(pipe) {}
    void notify() override {
        auto* message = reinterpret_cast<StreamMsg*>(word2);
        if (message == nullptr)
            return;
        std::vector<std::uint8_t> payload;
        if (auto* fft = dynamic_cast<HwFftHDData*>(message); fft != nullptr && type_ == sarn::HW_FFT)
            payload = payloadOf(*fft);
        else if (auto* fft8 = dynamic_cast<HwFftData*>(message); fft8 != nullptr && type_ == sarn::HW_FFT)
            payload = payloadOf(*fft8);
        else if (auto* aq = dynamic_cast<SmcAqData*>(message); aq != nullptr && type_ == sarn::AQ)
            payload = payloadOf(*aq);
        else if (auto* event = dynamic_cast<InterfererEventData*>(message); event != nullptr)
            payload = payloadOf(*event);
        else if (auto* wifi = dynamic_cast<Wifi802EventData*>(message); wifi != nullptr)
            payload = payloadOf(*wifi);
        else
            return;
        if (pipe_ >= 0 && reporting) {
            const std::string line = std::to_string(key_) + " " + std::to_string(message->timestamp) + "\n";
            [[maybe_unused]] const ssize_t written = ::write(pipe_, line.data(), line.size());
        }
        std::lock_guard guard(mutex_);
        seen_.emplace_back(static_cast<std::uint32_t>(message->timestamp), std::move(payload));
    }
    std::vector<Message> seen() {
        std::lock_guard guard(mutex_);
        return seen_;
    }
    std::atomic<bool> reporting{false};

private:
    std::uint32_t key_;
    int type_;
    int pipe_;
    std::mutex mutex_;
    std::vector<Message> seen_;
};

// A monitored session with every stream it records, opened directly.
class RecordedSession {
public:
    RecordedSession(KestorImpl& session, int pipe = -1) : links_(session) {
        for (int bandId : {0, -1}) {
            kestor::BandMapEntry* entry = session.bandList()->find(bandId);
            if (entry == nullptr)
                continue;
            ffts_.push_back(std::make_unique<kestor::HardwareFftRequestImpl>(
                bandId, entry->protocolBand, &session.statusForwarder(), bandId == 0 ? 0 : 3));
            aqs_.push_back(std::make_unique<kestor::SmcAqRequestImpl>(
                &session, bandId, entry->protocolBand, entry->channels,
                kestor::SmcAqRequestImpl::sampleIntervalOf(*entry->protocolBand), &session.statusForwarder()));
            aggregates_.push_back(std::make_unique<kestor::SmcAqAggregates>(&session, bandId, aqs_.back().get()));
        }
        ChannelMap* built = session.channelMapForBand(nullptr);
        ChannelMap channels(*built);
        built->release();
        interferers_ = std::make_unique<kestor::InterfererRequestImpl>(links_, session.protocolSession(),
                                                                       &session.statusForwarder(), channels);
        wifi_ = std::make_unique<kestor::Wifi802RequestImpl>(links_, session.protocolSession(),
                                                             &session.statusForwarder(), channels);
        deviceStats_ = deviceStatsCache(session);
        for (auto* stream : streams())
            taps_.push_back(std::make_unique<Tap>(stream->streamKey(), stream->requestType(), pipe));
    }

    std::vector<kestor::ServerStream*> streams() {
        std::vector<kestor::ServerStream*> all;
        for (auto& fft : ffts_)
            all.push_back(fft.get());
        for (auto& aq : aqs_)
            all.push_back(aq.get());
        for (auto& aggregates : aggregates_)
            all.push_back(aggregates.get());
        all.push_back(interferers_.get());
        all.push_back(wifi_.get());
        all.push_back(deviceStats_.get());
        return all;
    }

    // The recorder's writers and the taps, each tap told after the recorder's writer (the
    // interferer request tells its newest listener first, so there the tap joins first).
    void record(kestor::RecordController& recorder) {
        const auto all = streams();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (tapJoinsFirst(i)) {
                all[i]->addListener(taps_[i].get());
                recorder.addStream(all[i]);
            } else {
                recorder.addStream(all[i]);
                all[i]->addListener(taps_[i].get());
            }
        }
        for (auto& tap : taps_) {
            seenWhenBothJoined_.push_back(tap->seen().size());
            tap->reporting = true;
        }
    }

    bool tapJoinsFirst(std::size_t i) { return streams()[i] == interferers_.get(); }
    // Deliveries the tap has seen since record returned, when the tap and the writer both listen.
    std::size_t seenSinceBothJoined(std::size_t i) { return taps_[i]->seen().size() - seenWhenBothJoined_.at(i); }

    void closeStreams() {
        closed_ = true;
        const auto all = streams();
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i]->removeListener(taps_[i].get());
        for (auto& fft : ffts_)
            fft->closeStream();
        for (auto& aq : aqs_)
            aq->closeStream();
        interferers_->closeStream();
        wifi_->closeStream();
    }

    // Nothing may tell a tap of a message once it is gone.
    ~RecordedSession() {
        if (!closed_)
            closeStreams();
    }

    Tap& tap(std::size_t i) { return *taps_[i]; }
    std::string counts() {
        std::string text;
        const auto all = streams();
        for (std::size_t i = 0; i < all.size(); ++i)
            text += std::to_string(all[i]->streamKey()) + ":" + std::to_string(taps_[i]->seen().size()) + " ";
        return text;
    }
    std::size_t fftCount() const { return ffts_.size(); }

private:
    kestor::SessionEventLinks links_;
    std::vector<std::unique_ptr<kestor::HardwareFftRequestImpl>> ffts_;
    std::vector<std::unique_ptr<kestor::SmcAqRequestImpl>> aqs_;
    std::vector<std::unique_ptr<kestor::SmcAqAggregates>> aggregates_;
    std::unique_ptr<kestor::InterfererRequestImpl> interferers_;
    std::unique_ptr<kestor::Wifi802RequestImpl> wifi_;
    std::unique_ptr<kestor::ServerStream> deviceStats_;
    std::vector<std::unique_ptr<Tap>> taps_;
    std::vector<std::size_t> seenWhenBothJoined_;
    bool closed_ = false;
};

class StandInRecordingTest : public kestortest::KestorTest {
protected:
    void SetUp() override {
        KestorTest::SetUp();
        folder_ = install.path() / "recordings";
        fs::create_directories(folder_);
        settings_ = install.path() / "LocalSettings.xml";
        std::ofstream(settings_) << "<LocalSettings><Spectrum view=\"2\"/></LocalSettings>";
        // An AQ message every two band updates instead of every twenty.
        fs::create_directories(install.path() / "config");
        std::ofstream(install.path() / "config" / "vspconfig.txt")
            << "0\n1000\n2000\n35\n21\n2000\n2000\n20\n20\n0x7FF\n0x7F\n20\n20\n3\n2\n2\n";
    }

    // Wi-Fi channels 1-11 and 36-48 and both Wi-Fi bands monitored.
    KestorImpl* monitoredSession(kestortest::RecordingCallback& callback) {
        brevind::Options options;
        options.churnSecs = 2;
        startStandIn(options);
        KestorImpl* session = startedSession(callback);
        testcommon::addWifiChannels(*session);
        // The bands alone: the rig opens the streams itself.
        EXPECT_EQ(session->setUpBands(testcommon::WIFI_BANDS, 2), 2);
        return session;
    }

    std::unique_ptr<kestor::RecordController> recorder(KestorImpl* session, const fs::path& path) {
        return std::make_unique<kestor::RecordController>(session, u16(path).c_str(), 0, 0, u16(settings_).c_str(),
                                                          42, nullptr);
    }

    static std::u16string u16(const fs::path& path) { return sarn::detail::toU16(path.string()); }

    fs::path folder_;
    fs::path settings_;
};

// True when the tap's messages and the recorded ones are one unbroken run. Whichever of the two
// joined the stream first may begin with messages the other never saw: a busy machine delivers
// any number of them (the 802.11 stream's first burst is some twenty) between the two joins. From
// the second join on, the two agree message for message; the tap ends no later than the
// recording, which goes on after the taps leave every stream and until the streams close.
bool sameDeliveries(const std::vector<Message>& recorded, const std::vector<Message>& tapped, bool tapJoinedFirst) {
    const auto at = [](const std::vector<Message>& messages, std::size_t index) {
        return messages.begin() + static_cast<std::ptrdiff_t>(index);
    };
    if (tapJoinedFirst) {
        // Some of the tap's first messages, then the recording's from its start.
        for (std::size_t lead = 0; lead < tapped.size(); ++lead)
            if (tapped.size() - lead <= recorded.size() && std::equal(at(tapped, lead), tapped.end(), recorded.begin()))
                return true;
        return false;
    }
    // The recording's first messages, then every message the tap saw.
    for (std::size_t lead = 0; lead + tapped.size() <= recorded.size(); ++lead)
        if (std::equal(tapped.begin(), tapped.end(), at(recorded, lead)))
            return true;
    return false;
}

TEST_F(StandInRecordingTest, EveryStreamReadsBackWithItsStateAndEveryMessage) {
    kestortest::RecordingCallback callback;
    KestorImpl* session = monitoredSession(callback);
    const fs::path path = folder_ / "live.qrd";
    RecordedSession recorded(*session);
    auto writer = recorder(session, path);
    const auto start = static_cast<kestor::time32>(std::time(nullptr));
    ASSERT_EQ(writer->writeHeader(start), kestor::RECORD_HEADER_WRITTEN);
    recorded.record(*writer);
    writer->arm();
    // Until every kind of message has come to both the tap and the writer: FFT, AQ, interferer and
    // 802.11 events.
    ASSERT_TRUE(testcommon::eventually([&] {
        const auto all = recorded.streams();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]->requestType() != kestor::CACHE_REQUEST_TYPE &&
                recorded.seenSinceBothJoined(i) < (all[i]->requestType() == sarn::AQ ? 1u : 2u))
                return false;
        return true;
    })) << recorded.counts();
    recorded.closeStreams();
    writer->close(static_cast<kestor::time32>(std::time(nullptr)));

    PlaybackData data(u16(path).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    EXPECT_EQ(data.headerTag, 42u);
    EXPECT_EQ(data.recordStartTime, start);
    EXPECT_EQ(data.monitoredBandCount, 2);
    EXPECT_GT(data.classifiers.size(), 0u);
    EXPECT_EQ(data.sessionFlags, kestor::SESSION_FLAG_MASTER);
    const auto all = recorded.streams();
    ASSERT_EQ(data.sectionIndex.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::uint32_t key = all[i]->streamKey();
        SCOPED_TRACE(key);
        ASSERT_EQ(data.sectionIndex.count(key), 1u);
        const auto messages = sectionMessages(data, key);
        EXPECT_EQ(messages.size(), data.sectionIndex[key].messageCount);
        if (all[i]->requestType() == kestor::CACHE_REQUEST_TYPE)
            EXPECT_TRUE(messages.empty());
        else
            EXPECT_TRUE(sameDeliveries(messages, recorded.tap(i).seen(), recorded.tapJoinsFirst(i)))
                << messages.size() << " recorded, " << recorded.tap(i).seen().size() << " delivered";
        // The state gives itself back: restored from the section, the stream saves it again.
        const std::vector<std::uint8_t> state = sectionState(data, key);
        std::fseek(data.file, static_cast<long>(data.sectionIndex[key].statePosition), SEEK_SET);
        all[i]->restore(data.file, 1, 18);
        char* buffer = nullptr;
        std::size_t size = 0;
        std::FILE* saved = open_memstream(&buffer, &size);
        all[i]->save(saved);
        std::fclose(saved);
        EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + size), state);
        std::free(buffer);
    }
    EXPECT_EQ(independentSummary(path.string()), librarySummary(data));
}

TEST_F(StandInRecordingTest, KilledWriterIsRecoveredWithEveryMessageReportedBeforeTheLastSecond) {
    const fs::path path = folder_ / "killed.qrd";
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        kestortest::RecordingCallback callback;
        KestorImpl* session = monitoredSession(callback);
        auto* recorded = new RecordedSession(*session, pipe[1]);
        auto* writer = recorder(session, path).release();
        if (writer->writeHeader(static_cast<kestor::time32>(std::time(nullptr))) != 0)
            ::_exit(1);
        recorded->record(*writer);
        writer->arm();
        [[maybe_unused]] const ssize_t ready = ::write(pipe[1], "ready\n", 6);
        for (;;)
            ::pause();
    }
    ::close(pipe[1]);
    // Reads the reports for five seconds after the child is ready, then kills it.
    std::string reports;
    const auto readFor = [&](std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{pipe[0], POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char piece[4096];
            const ssize_t got = ::read(pipe[0], piece, sizeof piece);
            if (got <= 0)
                break;
            reports.append(piece, static_cast<std::size_t>(got));
        }
    };
    for (int i = 0; i < 400 && reports.find("ready\n") == std::string::npos; ++i)
        readFor(std::chrono::milliseconds(100));
    ASSERT_NE(reports.find("ready\n"), std::string::npos) << "the child did not start recording";
    readFor(std::chrono::seconds(5));
    const auto killedAt = static_cast<std::uint32_t>(std::time(nullptr));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    readFor(std::chrono::milliseconds(200));
    ::close(pipe[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_EQ(kestor::recoverRecording(u16(path)), kestor::RecoveryResult::RECOVERED);
    PlaybackData data(u16(path).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    const RecordingSummary library = librarySummary(data);
    EXPECT_EQ(independentSummary(path.string()), library);
    // Every (key, time) reported up to a second before the kill is in the file, as often.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> missing;
    std::istringstream lines(reports.substr(reports.find("ready\n") + 6));
    std::uint32_t key = 0;
    std::uint32_t time = 0;
    std::size_t reported = 0;
    while (lines >> key >> time)
        if (time + 1 < killedAt) {
            ++missing[{key, time}];
            ++reported;
        }
    for (const auto& [sectionKey, section] : library.sections)
        for (std::uint32_t recordedTime : section.second)
            --missing[{sectionKey, recordedTime}];
    EXPECT_GT(reported, 20u);
    for (const auto& [what, count] : missing)
        EXPECT_LE(count, 0) << "key " << what.first << " time " << what.second;
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().extension(), ".qrd") << entry.path();
}

}  // namespace
}  // namespace recordingfixture
