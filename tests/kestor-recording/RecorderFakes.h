#pragma once
// Stand-ins around a recorder for the tests that need no sensor: a protocol session that
// answers the header's questions from records the test sets, a recording source over it, and
// a stream of any request type whose messages the test delivers.

#include "recording/RecordController.h"
#include "recording/RecordingSource.h"
#include "streams/ListenerList.h"
#include "streams/ServerStream.h"
#include "support/CallbackLock.h"
#include "support/StatusCallback.h"

#include <Kestor/Kestor.h>
#include <Kestor/PlaybackData.h>
#include <Sarn/Sarn.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace recordingfixture {

// Answers like a sensor with two classifiers, one radio band and, when not master, a channel
// list; nothing more.
class FakeSarn final : public Sarn {
public:
    FakeSarn();
    sarn::OpenStatus openSensor(bool*, const char16_t*, char16_t**, bool) override { return sarn::OPEN_CONNECTED; }
    void freeArray(void*) override {}
    SarnStream* createEventStream(SarnStreamRequest*) override { return nullptr; }
    RadioBand** getRadioBands(bool masterBands) override { return masterBands ? masterList_ : radioList_; }
    Classifier** getClassifiers() override { return classifierList_; }
    bool isTemplateLoaded(unsigned) override { return false; }
    unsigned* getTemplateList() override { return nullptr; }
    bool setAntenna(sarn::AntennaSelect) override { return true; }
    SensorStatus* getSensorStatus() override;
    WifiNICs* getWifiNICs() override;
    VspClient* getClients(unsigned* count) override;
    ChannelMap* getChannelList(unsigned templateId) override;
    bool kickClient(const char16_t*, unsigned, unsigned) override { return false; }
    bool setDebug(unsigned) override { return true; }
    bool restartSensor(unsigned) override { return true; }
    SarnVSPConfigParams* getConfigParams() override { return &params; }

    SarnVSPConfigParams params;
    unsigned clientCount = 2;
    bool hasChannelList = true;

private:
    PlaybackClassifier classifiers_[2];
    PlaybackRadioBand radio_;
    PlaybackRadioBand master_;
    Classifier* classifierList_[3] = {};
    RadioBand* radioList_[2] = {};
    RadioBand* masterList_[2] = {};
};

class FakeSource final : public kestor::RecordingSource {
public:
    FakeSource();
    Sarn* protocolSession() override { return &sarn; }
    bool isMaster() override { return master; }
    std::vector<::MonitoredBand*> monitoredBands() override;
    kestor::time32 sessionStartTime() override { return sessionStart; }
    kestor::StatusCallback* statusForwarder() override { return &forwarder; }

    FakeSarn sarn;
    bool master = true;
    kestor::time32 sessionStart = 1700000000;
    PlaybackMonitoredBand bands[2];
    // What the application was told: (type, code), and each time the second data word.
    struct Told : NotificationCallback {
        void notify() override {
            std::lock_guard guard(mutex);
            told.emplace_back(type, code);
            values.push_back(word2);
        }
        std::vector<std::uintptr_t> allValues() {
            std::lock_guard guard(mutex);
            return values;
        }
        std::vector<std::pair<int, std::uint32_t>> all() {
            std::lock_guard guard(mutex);
            return told;
        }
        std::mutex mutex;
        std::vector<std::pair<int, std::uint32_t>> told;
        std::vector<std::uintptr_t> values;
    } application;
    kestor::CallbackLock lock;
    kestor::StatusCallback forwarder{&application, lock};
};

// A stream of the given request type whose state is a fixed byte string; deliver() tells its
// listeners of a message as the requests do (the message as the second word).
class FakeStream final : public kestor::ServerStream {
public:
    FakeStream(int type, std::uint32_t key, std::vector<std::uint8_t> state = {})
        : type_(type), key_(key), state_(std::move(state)) {}
    int requestType() override { return type_; }
    std::uint32_t streamKey() override { return key_; }
    void save(std::FILE* file) override;
    void restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) override;
    void addListener(NotificationCallback* listener) override;
    void removeListener(NotificationCallback* listener) override;
    void deliver(StreamMsg* message);
    std::size_t listenerCount();
    const std::vector<std::uint8_t>& state() const { return state_; }

private:
    int type_;
    std::uint32_t key_;
    std::vector<std::uint8_t> state_;
    std::mutex mutex_;
    kestor::ListenerList listeners_;
};

// An FFT message of count points, each byte (seed + i) & 0xFF.
std::unique_ptr<HwFftData> fftMessage(std::int32_t time, std::uint32_t count, std::uint8_t seed = 0);
// The payload bytes a message's serialiser writes at the current version.
template <typename Message>
std::vector<std::uint8_t> payloadOf(Message& message);

// A recorder on a fresh fake source writing path, with free space and clock the test sets.
struct RecorderRig {
    RecorderRig(const std::u16string& path, const std::u16string& settingsPath, int stopMode = 0, int stopLimit = 0,
                std::vector<std::u16string> configFiles = {});
    std::vector<std::u16string> configFiles;
    std::vector<const char16_t*> configList;
    FakeSource* source = nullptr;  // owned by the recorder
    std::unique_ptr<kestor::RecordController> recorder;
    std::shared_ptr<std::optional<std::uint64_t>> freeBytes =
        std::make_shared<std::optional<std::uint64_t>>(std::uint64_t{1} << 40);
    std::shared_ptr<kestor::time32> clock = std::make_shared<kestor::time32>(1700000100);
    // The clock that paces the free-space queries, and how often the free space was asked.
    std::shared_ptr<std::chrono::steady_clock::time_point> monotonic =
        std::make_shared<std::chrono::steady_clock::time_point>();
    std::shared_ptr<int> freeSpaceQueries = std::make_shared<int>(0);
};

// The messages of one section as the reader's section index finds them: (time, payload).
std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> sectionMessages(PlaybackData& data,
                                                                                 std::uint32_t key);
// The state bytes of one section.
std::vector<std::uint8_t> sectionState(PlaybackData& data, std::uint32_t key);

// The session's device statistics cache (a day's window).
std::unique_ptr<kestor::ServerStream> deviceStatsCache(Kestor& session);

// What a recording holds, as both readers can tell it: the stop time and, by key, the state
// length and every message's time.
struct RecordingSummary {
    std::uint32_t stop = 0;
    std::map<std::uint32_t, std::pair<std::uint32_t, std::vector<std::uint32_t>>> sections;
    std::string error;  // the independent reader's refusal, if any
    bool operator==(const RecordingSummary&) const = default;
};
RecordingSummary librarySummary(PlaybackData& data);
// Runs independent_reader.py --dump on the file.
RecordingSummary independentSummary(const std::string& path);

}  // namespace recordingfixture
