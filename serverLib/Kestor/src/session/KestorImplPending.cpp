// Slots whose work is built elsewhere (recording, play-back, pre-record buffer, stream
// factories). Until then they answer as a session without that feature: null buffers, no
// recording, no events; each refusal is logged once per call. Snapshot capture is here too:
// the session keeps one capture handler (snapshot/).

#include "session/KestorImpl.h"

#include "snapshot/SnapshotBufferReqHandler.h"
#include "support/KestorLog.h"

#include <ctime>
#include <filesystem>

#include <unistd.h>

namespace {

// Answers the recording, play-back, pre-record and stream calls with fixed refusals, and carries
// out snapshot capture for real. The stream factories go through one template that logs the kind
// of buffer and returns a null of the right type, so callers must expect null whatever they pass.
// Snapshot start and stop share snapshotHandler_, which is null whenever no handler exists.
template <typename T>
T* refuseBuffer(const char* kind) {
    kestorLog(kestor::LOG_LEVEL_WARNING, "%s buffers are not available in this build.", kind);
    return nullptr;
}

}  // namespace

// The negative result tells the caller that nothing was started; the arguments are not looked at.
int KestorImpl::startRecording(const char16_t*, const char16_t*, int, int, std::uint64_t, const char16_t* const*) {
    kestorLog(kestor::LOG_LEVEL_WARNING, "Recording is not available in this build.");
    return -1;
}

void KestorImpl::play() {}
void KestorImpl::pause() {}
// Still passes on to endRecording, unlike the play-back controls around it, which do nothing.
void KestorImpl::stopRecording() { endRecording(); }
void KestorImpl::seek(int) {}
bool KestorImpl::getCaptureInfo(CaptureInfo*) { return false; }

// The wall clock in seconds, as there is no recording position to follow here.
kestor::time32 KestorImpl::getCurrentTime() { return static_cast<kestor::time32>(std::time(nullptr)); }

// Zero stands for no event, in step with hasNextEvent and hasPrevEvent, which return false.
int KestorImpl::getNextEventTime() { return 0; }
int KestorImpl::getPrevEventTime() { return 0; }
kestor::time32 KestorImpl::getStartTime() { return static_cast<kestor::time32>(sessionStart_); }
bool KestorImpl::saveReplayAs(const char16_t*) { return false; }
bool KestorImpl::hasNextEvent() { return false; }
bool KestorImpl::hasPrevEvent() { return false; }
// Refused without a log line, and the time below stays 0 to match.
bool KestorImpl::startFifo(int) { return false; }
int KestorImpl::getFifoTime() { return 0; }

// A running handler is returned as it is, even when params is null. A finished one is deleted
// before the parameters are checked, so a call without them leaves no handler at all.
SnapshotBufferReqHandler* KestorImpl::startSnapshotBuffers(const SnapshotBufferParams* params,
                                                           NotificationCallback* callback) {
    if (snapshotHandler_ != nullptr) {
        if (snapshotHandler_->isRunning())
            return snapshotHandler_;
        delete snapshotHandler_;
        snapshotHandler_ = nullptr;
    }
    if (params == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "startSnapshotBuffers invoked without parameters.");
        return nullptr;
    }
    snapshotHandler_ = new SnapshotBufferReqHandler(this, sarn_, *params, callback);
    return snapshotHandler_;
}

// Does nothing without a handler, so a second stop is harmless.
void KestorImpl::stopSnapshotBuffers(bool deleteArchive) {
    if (snapshotHandler_ == nullptr)
        return;
    // Stopped first, so that the capture has been told to end before its archive is removed.
    snapshotHandler_->stop();
    // Held as a copy of its own, independent of the handler that is deleted below.
    const std::filesystem::path archive = snapshotHandler_->archivePath();
    // An empty path means there is no file to remove. The result of unlink is not checked, so an
    // archive that is already gone does not matter.
    if (deleteArchive && !archive.empty())
        ::unlink(archive.c_str());
    delete snapshotHandler_;
    snapshotHandler_ = nullptr;
}

SmcPlotBuffer* KestorImpl::openSmcPlotBuffer(int, std::int64_t, int, NotificationCallback*) {
    // The type is spelled out because the template cannot deduce it from the text argument.
    return refuseBuffer<SmcPlotBuffer>("SMC plot");
}
RtFftPlotBuffer* KestorImpl::openRtFftPlotBuffer(int, std::int64_t, std::int64_t, int, NotificationCallback*) {
    return refuseBuffer<RtFftPlotBuffer>("Real-time FFT plot");
}
SwPlotBuffer* KestorImpl::openSwPlotBuffer(const SwPvfStreamParams*, NotificationCallback*) {
    return refuseBuffer<SwPlotBuffer>("PvF plot");
}
SwPvtPlotBuffer* KestorImpl::openSwPvtPlotBuffer(const SwPvtStreamParams*, NotificationCallback*) {
    return refuseBuffer<SwPvtPlotBuffer>("PvT plot");
}
InterfererBuffer* KestorImpl::openInterfererBuffer(NotificationCallback*) {
    return refuseBuffer<InterfererBuffer>("Interferer");
}
ChannelSummaryBuffer* KestorImpl::openChannelSummaryBuffer(NotificationCallback*) {
    return refuseBuffer<ChannelSummaryBuffer>("Channel summary");
}
DeviceFinderBuffer* KestorImpl::openDeviceFinderBuffer(DeviceFinderCallback*, kestor::DeviceType, std::int64_t) {
    return refuseBuffer<DeviceFinderBuffer>("Device finder");
}
BssBuffer* KestorImpl::openBssBuffer(NotificationCallback*) { return refuseBuffer<BssBuffer>("BSS"); }
DeviceStatsBuffer* KestorImpl::openDeviceStatsBuffer(int, int, int, int, int, NotificationCallback*) {
    return refuseBuffer<DeviceStatsBuffer>("Device statistics");
}
DelaySpreadBuffer* KestorImpl::openDelaySpreadBuffer(unsigned, NotificationCallback*) {
    return refuseBuffer<DelaySpreadBuffer>("Delay spread");
}
MapManagerObject* KestorImpl::openMapManager(const MapManagerParams*, MapManagerCallback*) {
    return refuseBuffer<MapManagerObject>("Map manager");
}
