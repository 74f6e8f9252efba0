/*
 * Builds small recordings whose message values tell the second they belong to, and collects what a
 * controller delivers from them. The section builders stamp one payload per second, PlaybackTest
 * opens a controller on the built recording, and FakeRequest turns a delivered message back into a
 * time and a value. Deliveries can arrive on the pulse thread while the test thread reads, so
 * Receiver guards its lists with one mutex and hands out copies, and tests wait by polling with
 * waitUntil.
 */
#include "PlaybackTestSupport.h"

#include <Sarn/StreamMsg.h>

#include <cstring>

namespace playbacktest {

std::vector<std::uint8_t> fftPayload(std::uint8_t seed, std::uint32_t count) {
    HwFftData fft;
    fft.hwParamA = seed;
    fft.count = count;
    fft.data.assign(count, seed);
    return payloadOf(fft);
}

std::vector<std::uint8_t> aqPayload(std::uint32_t leftKHz) {
    SmcAqData aq;
    aq.leftKHz = leftKHz;
    aq.rightKHz = leftKHz + 1000;
    aq.count = 1;
    aq.channels.resize(1);
    aq.channels[0].id = 1;
    return payloadOf(aq);
}

std::vector<std::uint8_t> interfererPayload(std::uint32_t event, std::uint32_t deviceId) {
    InterfererEventData data;
    data.event = event;
    data.deviceId = deviceId;
    return payloadOf(data);
}

// The second t becomes the seed, so t = 10 gives 19 points (16 + 10 % 7) that all hold 10. The
// seed keeps only eight bits: second 256 would read as 0. A last below first leaves the section
// without messages.
Section fftSection(std::uint32_t key, std::uint32_t first, std::uint32_t last) {
    Section section{key, {}, {}};
    for (std::uint32_t t = first; t <= last; ++t)
        section.messages.push_back({START + t, fftPayload(static_cast<std::uint8_t>(t), 16 + t % 7)});
    return section;
}

Section aqSection(std::uint32_t key, std::uint32_t first, std::uint32_t last, std::vector<std::uint8_t> state) {
    Section section{key, std::move(state), {}};
    for (std::uint32_t t = first; t <= last; ++t)
        section.messages.push_back({START + t, aqPayload(t)});
    return section;
}

RecordingLayout layoutOf(std::uint32_t seconds) {
    RecordingLayout layout = recordingfixture::sampleLayout(1, 18);
    layout.radioBands = {{2400000, 2500000}, {5150000, 5850000}, {902000, 928000}};
    layout.monitoredBands = {{2400000, 2483500}, {5150000, 5350000}, {902000, 928000}};
    layout.sessionStart = START;
    layout.recordStart = START;
    layout.stop = START + seconds;
    layout.sections.clear();
    return layout;
}

// Takes the bytes from the file's position to its end as the state, so an empty state still adds
// one empty entry and counts as a restore.
void Receiver::restore(std::FILE* file, std::uint16_t, std::uint16_t) {
    std::vector<std::uint8_t> state;
    for (int c; (c = std::fgetc(file)) != EOF;)
        state.push_back(static_cast<std::uint8_t>(c));
    std::lock_guard guard(mutex_);
    restored_.push_back(std::move(state));
}

void Receiver::record(kestor::time32 time, int value) {
    std::lock_guard guard(mutex_);
    deliveries_.push_back({time, value});
}

std::vector<Delivery> Receiver::deliveries() {
    std::lock_guard guard(mutex_);
    return deliveries_;
}

std::vector<std::vector<std::uint8_t>> Receiver::restoredStates() {
    std::lock_guard guard(mutex_);
    return restored_;
}

bool Receiver::waitForDeliveries(std::size_t count) {
    return waitUntil([&] { return deliveries().size() >= count; });
}

void Receiver::clear() {
    std::lock_guard guard(mutex_);
    deliveries_.clear();
    restored_.clear();
}

namespace {

// -1 marks a sweep without points and -2 a message of another type; neither can equal an FFT
// value, which is one byte from 0 to 255.
int valueOf(StreamMsg* message) {
    if (auto* fft = dynamic_cast<HwFftData*>(message))
        return fft->data.empty() ? -1 : fft->data[0];
    if (auto* aq = dynamic_cast<SmcAqData*>(message))
        return static_cast<int>(aq->leftKHz);
    if (auto* event = dynamic_cast<InterfererEventData*>(message))
        return static_cast<int>(event->event);
    if (auto* wifi = dynamic_cast<Wifi802EventData*>(message))
        return static_cast<int>(wifi->kind);
    return -2;
}

}  // namespace

template <typename Request>
bool FakeRequest<Request>::writeStreamMsg(StreamMsg* message) {
    EXPECT_EQ(message->request, this);
    record(message->timestamp, valueOf(message));
    // Runs after record() has released mutex_, so the callback may call deliveries() and already
    // finds this message there.
    if (onDelivery)
        onDelivery();
    return true;
}

// The body of writeStreamMsg is defined in this source file, so a request type used by other test
// files needs its instantiation here, or linking fails.
template class FakeRequest<HardwareFftRequest>;
template class FakeRequest<SmcAqRequest>;
template class FakeRequest<InterfererRequest>;
template class FakeRequest<Wifi802Request>;

void PulseCounter::notify() {
    if (type == 3 && code == 2 && std::u16string(msg) == u"Playback Pulse")
        count_.fetch_add(1);
}

bool PulseCounter::waitFor(int count, std::chrono::milliseconds limit) const {
    return waitUntil([&] { return count_.load() >= count; }, limit);
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // zero limit.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::unique_ptr<kestor::PlaybackController> PlaybackTest::open(const RecordingLayout& layout,
                                                               const std::string& name, bool deleteFile) {
    return openAt(place(name, recordingfixture::buildRecording(layout).bytes), deleteFile);
}

std::unique_ptr<kestor::PlaybackController> PlaybackTest::openAt(const std::u16string& path, bool deleteFile) {
    auto controller = std::make_unique<kestor::PlaybackController>(path.c_str(), &forwarder, deleteFile);
    controller->setPulseInterval(FAST_PULSE);
    bool master = false;
    // EXPECT, because ASSERT needs a function returning void; a failed open is reported and the
    // controller is still returned.
    EXPECT_EQ(controller->openSensor(&master, nullptr, nullptr, false), sarn::OPEN_CONNECTED);
    return controller;
}

}  // namespace playbacktest
