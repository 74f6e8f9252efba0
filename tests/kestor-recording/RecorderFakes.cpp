/*
 * Supplies canned sensor data, a stream whose messages the caller delivers, and helpers that read
 * back what a recorder wrote. RecorderRig builds a real RecordController over a FakeSource, whose
 * FakeSarn answers from member records, and feeds it clock and free-space values through shared
 * pointers. FakeStream guards its state and listener list with one mutex. sectionMessages and
 * sectionState go the other way, seeking in an opened PlaybackData through its section index.
 */
#include "RecorderFakes.h"

#include "caches/DeviceStatsCache.h"

#include <Sarn/DiskIOTransfer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace recordingfixture {

// The lists hold pointers to this object's own records. Each list has one slot more than is filled
// here, and that last slot stays null from its initialiser, so a caller can walk to the null:
// classifierList_ has three slots for two classifiers.
FakeSarn::FakeSarn() {
    classifiers_[0].templateId = 7;
    classifiers_[0].name = u"Microwave Oven";
    classifiers_[1].templateId = 9;
    classifiers_[1].name = u"Bluetooth";
    classifierList_[0] = &classifiers_[0];
    classifierList_[1] = &classifiers_[1];
    radio_.leftKHz = 2400000;
    radio_.rightKHz = 2483500;
    master_.leftKHz = 5150000;
    master_.rightKHz = 5850000;
    radioList_[0] = &radio_;
    masterList_[0] = &master_;
}

SensorStatus* FakeSarn::getSensorStatus() {
    auto* status = new SensorStatus;
    status->platformText = u"fake sensor";
    status->uptimeSecs = 4242;
    return status;
}

WifiNICs* FakeSarn::getWifiNICs() {
    auto* nics = new WifiNICs;
    nics->channels = {1, 6, 11};
    return nics;
}

// The count is written before the early return, so it is set to 0 when the result is null. With
// the default of two clients the ports are 40000 and 40001.
VspClient* FakeSarn::getClients(unsigned* count) {
    *count = clientCount;
    if (clientCount == 0)
        return nullptr;
    VspClient* clients = VspClient::newArray(clientCount);
    for (unsigned i = 0; i < clientCount; ++i)
        clients[i].port = static_cast<std::uint16_t>(40000 + i);
    return clients;
}

ChannelMap* FakeSarn::getChannelList(unsigned) {
    if (!hasChannelList)
        return nullptr;
    return new ChannelMap({{1, 2412000, 11000}, {6, 2437000, 11000}});
}

FakeSource::FakeSource() {
    bands[0].leftBandEdgeKHz = 2400000;
    bands[0].rightBandEdgeKHz = 2483500;
    bands[0].numPoints = 256;
    bands[1].leftBandEdgeKHz = 5150000;
    bands[1].rightBandEdgeKHz = 5850000;
    bands[1].numPoints = 512;
}

std::vector<::MonitoredBand*> FakeSource::monitoredBands() { return {&bands[0], &bands[1]}; }

void FakeStream::save(std::FILE* file) {
    std::lock_guard guard(mutex_);
    if (!state_.empty())
        std::fwrite(state_.data(), 1, state_.size(), file);
}

// The number of bytes read comes from the state given at construction, not from the file, so a
// stream built with an empty state reads nothing. Both version numbers are ignored.
void FakeStream::restore(std::FILE* file, std::uint16_t, std::uint16_t) {
    std::lock_guard guard(mutex_);
    std::fread(state_.data(), 1, state_.size(), file);
}

void FakeStream::addListener(NotificationCallback* listener) {
    std::lock_guard guard(mutex_);
    listeners_.addBack(listener);
}

void FakeStream::removeListener(NotificationCallback* listener) {
    std::lock_guard guard(mutex_);
    listeners_.remove(listener);
}

// The mutex stays held until notifyListeners returns, so another thread adding or removing a
// listener waits for the delivery to end. The message is passed as a bare address and is not freed
// here.
void FakeStream::deliver(StreamMsg* message) {
    std::lock_guard guard(mutex_);
    kestor::notifyListeners(listeners_, 0, reinterpret_cast<std::uintptr_t>(message));
}

std::size_t FakeStream::listenerCount() {
    std::lock_guard guard(mutex_);
    return listeners_.size();
}

std::unique_ptr<HwFftData> fftMessage(std::int32_t time, std::uint32_t count, std::uint8_t seed) {
    auto message = std::make_unique<HwFftData>(nullptr, time, sarn::HWFFT_SUBTYPE_1);
    message->count = count;
    message->data.resize(count);
    // The cast keeps the low eight bits, so the pattern wraps: with seed 250, point 10 is 260 and
    // is stored as 4.
    for (std::uint32_t i = 0; i < count; ++i)
        message->data[i] = static_cast<std::uint8_t>(seed + i);
    return message;
}

template <typename Message>
std::vector<std::uint8_t> payloadOf(Message& message) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    message.diskIO(sarn::fileWrite, file, 1, 18);
    // The stream must be closed before buffer and size are read, because open_memstream brings
    // them up to date only on a flush or close. The buffer is then the caller's to free.
    std::fclose(file);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The template's body is visible only in this source, so each message type that tests pass to
// payloadOf needs an instantiation here, or the link fails.
template std::vector<std::uint8_t> payloadOf(HwFftData&);
template std::vector<std::uint8_t> payloadOf(HwFftHDData&);
template std::vector<std::uint8_t> payloadOf(SmcAqData&);
template std::vector<std::uint8_t> payloadOf(InterfererEventData&);
template std::vector<std::uint8_t> payloadOf(Wifi802EventData&);

RecorderRig::RecorderRig(const std::u16string& path, const std::u16string& settingsPath, int stopMode, int stopLimit,
                         std::vector<std::u16string> configs)
    : configFiles(std::move(configs)) {
    // The pointers refer to the strings in the member configFiles, not to the moved-from
    // parameter, so that vector must stay unchanged while configList is in use. The list ends with
    // a null.
    for (const std::u16string& config : configFiles)
        configList.push_back(config.c_str());
    configList.push_back(nullptr);
    auto fake = std::make_unique<FakeSource>();
    // The raw pointer is taken first because the recorder's constructor call below moves the
    // unique_ptr away.
    source = fake.get();
    kestor::RecorderEnvironment environment;
    // The callbacks copy the shared pointers, not the values. A test changes what the recorder
    // sees by assigning through them, as in *freeBytes = 0; pointing the member at a new object
    // would have no effect on the recorder.
    environment.freeSpace = [free = freeBytes, queries = freeSpaceQueries](int) {
        ++*queries;
        return *free;
    };
    environment.now = [now = clock] { return *now; };
    environment.monotonic = [now = monotonic] { return *now; };
    recorder = std::make_unique<kestor::RecordController>(std::move(fake), path.c_str(), stopMode, stopLimit,
                                                          settingsPath.c_str(), 0x1122334455667788ULL,
                                                          configList.data(), environment);
}

std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> sectionMessages(PlaybackData& data,
                                                                                 std::uint32_t key) {
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> messages;
    const auto found = data.sectionIndex.find(key);
    if (found == data.sectionIndex.end() || data.file == nullptr)
        return messages;
    std::fseek(data.file, static_cast<long>(found->second.firstMessagePosition), SEEK_SET);
    for (std::uint32_t i = 0; i < found->second.messageCount; ++i) {
        std::uint32_t time = 0;
        std::uint32_t length = 0;
        // A new transfer for each message means ok() judges only that message's reads. A message
        // cut short ends the loop, and the complete ones before it are still returned.
        sarn::DiskIOTransfer t(sarn::fileRead, data.file, "test");
        t.u32(time);
        t.u32(length);
        std::vector<std::uint8_t> payload(length);
        t.bytes(payload.data(), payload.size());
        if (!t.ok())
            break;
        messages.emplace_back(time, std::move(payload));
    }
    return messages;
}

std::vector<std::uint8_t> sectionState(PlaybackData& data, std::uint32_t key) {
    const auto found = data.sectionIndex.find(key);
    if (found == data.sectionIndex.end() || data.file == nullptr)
        return {};
    std::vector<std::uint8_t> state(found->second.stateLength);
    std::fseek(data.file, static_cast<long>(found->second.statePosition), SEEK_SET);
    // A short read gives an empty result instead of a partial state, the same answer as for an
    // unknown key or a section without state.
    if (!state.empty() && std::fread(state.data(), 1, state.size(), data.file) != state.size())
        state.clear();
    return state;
}

std::unique_ptr<kestor::ServerStream> deviceStatsCache(Kestor& session) {
    return std::make_unique<kestor::DeviceStatsCache>(&session, kestor::DeviceStatsCache::DAY_SECONDS);
}

}  // namespace recordingfixture
