// The controller's Sarn operations, its recorded bands and streams, and its lifetime.

#include "playback/PlaybackController.h"

#include "playback/PlaybackStream.h"
#include "streams/ServerStream.h"
#include "support/KestorLog.h"

#include <Sarn/TextConversion.h>

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

namespace kestor {

namespace {

constexpr std::uint32_t SESSION_FLAG_MASTER_BIT = kestor::SESSION_FLAG_MASTER;

// Fills list with borrowed pointers and a closing null, so two records give three entries. The
// records keep their owner, and list is valid only as long as they are.
template <typename Record, typename Base>
void listPointers(const std::vector<std::unique_ptr<Record>>& records, std::vector<Base*>& list) {
    list.clear();
    for (const auto& record : records)
        list.push_back(record.get());
    list.push_back(nullptr);
}

}  // namespace

PlaybackController::PlaybackController(const char16_t* path, StatusCallback* forwarder, bool deleteFile)
    : PlaybackData(path), forwarder_(forwarder), deleteFile_(deleteFile) {}

// The pulse thread goes first because it works on the streams, and the streams go before the file
// is closed.
PlaybackController::~PlaybackController() {
    stopPulseThread();
    destroyStreams();
    if (deleteFile_) {
        if (file != nullptr) {
            std::fclose(file);
            // Nulled because the PlaybackData base is destroyed after this body and still holds
            // the pointer.
            file = nullptr;
        }
        const std::string path = sarn::detail::toUtf8(recordingPath);
        if (::unlink(path.c_str()) != 0)
            kestorLog(LOG_LEVEL_WARNING, "PlaybackController: replay file not deleted: %s", path.c_str());
    }
}

void PlaybackController::destroyStreams() {
    std::lock_guard guard(streamLock_);
    // Pulls in streams that no pulse has taken yet, so that they are destroyed here too.
    takeAddedStreams();
    interfererStream_ = nullptr;
    streams_.clear();
}

// Takes only addLock_, so it can be called during a delivery, while the pulse thread holds
// streamLock_. The stream joins the others at the next takeAddedStreams().
void PlaybackController::addStream(std::unique_ptr<PlaybackStream> stream) {
    std::lock_guard guard(addLock_);
    addedStreams_.push_back(std::move(stream));
}

// The caller must hold streamLock_, since streams_ and interfererStream_ change here. The order is
// streamLock_ first, then addLock_; taking them the other way round could deadlock.
void PlaybackController::takeAddedStreams() {
    std::lock_guard guard(addLock_);
    for (auto& stream : addedStreams_) {
        // Checked before the move below empties the pointer. With several interferer streams, the
        // last one added is remembered.
        if (auto* interferer = dynamic_cast<streamInt*>(stream.get()))
            interfererStream_ = interferer;
        streams_.push_back(std::move(stream));
    }
    addedStreams_.clear();
}

sarn::OpenStatus PlaybackController::openSensor(bool* isMaster, const char16_t*, char16_t** holder, bool) {
    const sarn::OpenStatus result = parseHeader();
    if (result != sarn::OPEN_CONNECTED)
        return result;
    if (isMaster != nullptr)
        *isMaster = (sessionFlags & SESSION_FLAG_MASTER_BIT) != 0;
    if (holder != nullptr)
        *holder = nullptr;
    // Opening again while the pulse thread exists stops here, so the time is not reset and the
    // pointer lists already handed out are not rebuilt.
    if (pulseThread_.joinable())
        return sarn::OPEN_CONNECTED;
    currentTime_ = recordStartTime;
    for (const auto& band : radioBands)
        band->controller = this;
    if (masterRadioBands)
        for (const auto& band : *masterRadioBands)
            band->controller = this;
    // takeMonitoredBand() leaves null slots behind, hence the test.
    for (const auto& band : monitoredBands)
        if (band != nullptr)
            band->controller = this;
    listPointers(radioBands, radioBandList_);
    if (masterRadioBands)
        listPointers(*masterRadioBands, masterBandList_);
    listPointers(classifiers, classifierList_);
    configPathList_.clear();
    // These pointers lead into the strings of configFilePaths, which must not change while the
    // list is in use.
    for (const std::u16string& path : configFilePaths)
        configPathList_.push_back(path.c_str());
    configPathList_.push_back(nullptr);
    // Started last, so the thread finds the time, bands and lists complete.
    pulseThread_ = std::thread(&PlaybackController::pulseLoop, this);
    return sarn::OPEN_CONNECTED;
}

void PlaybackController::freeArray(void* array) {
    std::free(array);
}

SarnStream* PlaybackController::createEventStream(SarnStreamRequest* request) {
    return createStream(request, nullptr);
}

::RadioBand** PlaybackController::getRadioBands(bool masterBands) {
    // Falls back to the ordinary bands when the recording has no master bands. Before openSensor()
    // both lists are empty and the result is null.
    if (masterBands && !masterBandList_.empty())
        return masterBandList_.data();
    return radioBandList_.empty() ? nullptr : radioBandList_.data();
}

::Classifier** PlaybackController::getClassifiers() {
    return classifierList_.empty() ? nullptr : classifierList_.data();
}

bool PlaybackController::isTemplateLoaded(unsigned templateId) {
    const auto found = std::find_if(classifiers.begin(), classifiers.end(),
                                    [templateId](const auto& c) { return c->templateId == templateId; });
    return found != classifiers.end() && (*found)->loaded != 0;
}

unsigned* PlaybackController::getTemplateList() {
    return nullptr;
}

// Reports success without doing anything, as a replay has no antenna to switch.
bool PlaybackController::setAntenna(sarn::AntennaSelect) {
    return true;
}

::SensorStatus* PlaybackController::getSensorStatus() {
    // A fresh copy for each call, which the caller then owns.
    return new ::SensorStatus(sensorStatus);
}

WifiNICs* PlaybackController::getWifiNICs() {
    return new WifiNICs(wifiNics);
}

VspClient* PlaybackController::getClients(unsigned* count) {
    // A negative recorded count is treated as 0. count is written even when the result is null.
    const unsigned recorded = clientCount > 0 ? static_cast<unsigned>(clientCount) : 0;
    if (count != nullptr)
        *count = recorded;
    if (recorded == 0 || clients == nullptr)
        return nullptr;
    VspClient* copy = VspClient::newArray(recorded);
    std::copy_n(clients, recorded, copy);
    return copy;
}

ChannelMap* PlaybackController::getChannelList(unsigned) {
    return new ChannelMap(channelMap);
}

bool PlaybackController::kickClient(const char16_t*, unsigned, unsigned) {
    return false;
}

bool PlaybackController::setDebug(unsigned) {
    return false;
}

bool PlaybackController::restartSensor(unsigned) {
    return false;
}

SarnVSPConfigParams* PlaybackController::getConfigParams() {
    // Points at the controller's own member, not a copy, so it is valid only while the controller
    // lives.
    return &configParams;
}

// The paths and zone names filled in here are borrowed from the controller and must not be freed
// or used after it is gone.
void PlaybackController::getCaptureInfo(CaptureInfo* info) {
    if (info == nullptr)
        return;
    info->sessionStartTime = sessionStartTime;
    // The replay's position, which the pulse thread moves, not the wall clock.
    info->currentTime = currentTime_.load();
    info->recordStartTime = recordStartTime;
    info->stopTime = stopTime;
    info->sizeKB = sizeKB;
    info->lowDisk = 0;
    info->configFileCount = configFileCount;
    info->configPaths = configPathList_.empty() ? nullptr : configPathList_.data();
    info->settingsPath = settingsCopyPath.c_str();
    info->recordingPath = recordingPath.c_str();
    info->headerTag = headerTag;
    info->secondsWest = secondsWestOfUtc;
    info->daylight = daylightFlag;
    info->daylightBias = daylightBias;
    info->standardZoneName = standardZoneName ? standardZoneName->c_str() : nullptr;
    info->daylightZoneName = daylightZoneName ? daylightZoneName->c_str() : nullptr;
}

::MonitoredBand* PlaybackController::takeMonitoredBand(const SarnMonBandRequest* request) {
    if (request == nullptr)
        return nullptr;
    // The request is matched by its centre: 2400000 and 2480000 give 2440000. Widening to 64 bits
    // keeps the sum from wrapping, and a centre exactly on a band's edge still matches.
    const std::uint64_t centre = (std::uint64_t{request->leftKHz} + request->rightKHz) / 2;
    for (auto& band : monitoredBands) {
        if (band == nullptr || band->getLeftBandEdgeKHz() > centre || centre > band->getRightBandEdgeKHz())
            continue;
        // Out of the recorded list, so it is handed out once; still freed with the controller.
        handedOutBands_.push_back(std::move(band));
        return handedOutBands_.back().get();
    }
    return nullptr;
}

int PlaybackController::fileDescriptor() const {
    return file != nullptr ? ::fileno(file) : -1;
}

// The controller owns the stream it returns; closeStream() gives it back. Null means an
// unsupported type, a request that is not a ServerStream, a key missing from the recording or no
// open file.
SarnStream* PlaybackController::createStream(SarnStreamRequest* request, const ::MonitoredBand* band) {
    if (request == nullptr)
        return nullptr;
    const int type = request->requestType();
    if (type != sarn::HW_FFT && type != sarn::AQ && type != sarn::INTERFERER && type != sarn::WIFI802_EVENT)
        return nullptr;
    auto* stream = dynamic_cast<ServerStream*>(request);
    if (stream == nullptr)
        return nullptr;
    const std::uint32_t key = stream->streamKey();
    const auto section = sectionIndex.find(key);
    if (section == sectionIndex.end()) {
        kestorLog(LOG_LEVEL_WARNING, "PlaybackController: stream 0x%08x (%s) not in the recording.", key,
                  sarn::requestTypeName(type));
        return nullptr;
    }
    // addLock_ rather than streamLock_, so a stream can be created from inside a delivery, when
    // the pulse thread already holds the latter.
    std::lock_guard guard(addLock_);
    if (fileDescriptor() < 0)
        return nullptr;
    auto index = playback::indexSection(fileDescriptor(), section->second, key);
    std::unique_ptr<PlaybackStream> created;
    switch (type) {
    case sarn::HW_FFT:
        created = std::make_unique<streamFFT>(*this, request, stream, section->second, key, std::move(index),
                                              band != nullptr ? band->updateMs : 0);
        break;
    case sarn::AQ:
        created = std::make_unique<streamAQ>(*this, request, stream, section->second, key, std::move(index));
        break;
    case sarn::INTERFERER: {
        auto interferer =
            std::make_unique<streamInt>(*this, request, stream, section->second, key, std::move(index));
        time32 first = 0;
        time32 last = 0;
        // Read before the pointer moves into created, after which interferer is empty.
        interferer->eventBounds(first, last);
        firstEventTime_ = first;
        lastEventTime_ = last;
        created = std::move(interferer);
        break;
    }
    default:
        created = std::make_unique<streamWifi>(*this, request, stream, section->second, key, std::move(index));
        break;
    }
    // Pushed directly, because addStream() would lock addLock_ a second time. The pointer returned
    // next stays good when the list is taken over, as only the owning pointer moves.
    addedStreams_.push_back(std::move(created));
    return addedStreams_.back().get();
}

bool PlaybackController::addCache(ServerStream* cache) {
    if (cache == nullptr)
        return false;
    const std::uint32_t key = cache->streamKey();
    const auto section = sectionIndex.find(key);
    if (section == sectionIndex.end())
        return false;
    // The null request marks the stream as a cache, which removeCache() relies on to tell it from
    // a console stream with the same ServerStream.
    addStream(std::make_unique<PlaybackStream>(*this, nullptr, cache, section->second, key,
                                               std::vector<playback::RecordedMessage>{}));
    return true;
}

void PlaybackController::removeCache(ServerStream* cache) {
    std::lock_guard guard(streamLock_);
    // Without this, a cache added since the last pulse would not be found and would start
    // receiving later.
    takeAddedStreams();
    std::erase_if(streams_, [cache](const auto& s) { return s->request == nullptr && s->stream() == cache; });
}

void PlaybackController::closeStream(PlaybackStream* stream) {
    // Declared outside the block so that the stream is destroyed after streamLock_ is released.
    std::unique_ptr<PlaybackStream> closing;
    {
        // Not locked yet: during its own delivery the pulse thread already holds this lock and
        // would block on itself. The thread id is compared first, so pulseHoldsStreams_ is read
        // only by the thread that writes it.
        std::unique_lock guard(streamLock_, std::defer_lock);
        // From inside a delivery of the pulse thread, which holds the lock: removed after its step.
        const bool inDelivery = std::this_thread::get_id() == pulseThreadId_.load() && pulseHoldsStreams_;
        if (inDelivery) {
            stream->markClosed();
            return;
        }
        guard.lock();
        takeAddedStreams();
        const auto found = std::find_if(streams_.begin(), streams_.end(),
                                        [stream](const auto& s) { return s.get() == stream; });
        // The pointer has only been compared so far, so closing a stream that is already gone does
        // nothing.
        if (found == streams_.end())
            return;
        if (interfererStream_ == stream)
            interfererStream_ = nullptr;
        closing = std::move(*found);
        streams_.erase(found);
    }
}

time32 PlaybackController::getNextEventTime() {
    std::lock_guard guard(streamLock_);
    takeAddedStreams();
    // The cast holds because takeAddedStreams() stores only a streamInt here. Without such a
    // stream the result is 0.
    auto* interferer = static_cast<streamInt*>(interfererStream_);
    return interferer != nullptr ? interferer->nextEventTime() : 0;
}

}  // namespace kestor
