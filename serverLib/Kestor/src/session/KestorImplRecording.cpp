// Recording and play-back control: the recorder of a live session (RecordController) and the
// play-back controller of a session opened on a recording, with the session's clock.

#include "session/KestorImpl.h"

#include "events/InterfererRequestImpl.h"
#include "playback/PlaybackController.h"
#include "recording/RecordController.h"
#include "session/RecordedSources.h"
#include "streams/ServerStream.h"
#include "support/KestorLog.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

// What the console takes as a failed operation.
constexpr int RECORDING_REFUSED = 35;
// An event counts as "behind" the play-back position only this many seconds back, so that
// stepping back from an event's own time reaches the one before it.
constexpr kestor::time32 EVENT_STEP_SECONDS = 3;

kestor::time32 now() { return static_cast<kestor::time32>(std::time(nullptr)); }

}  // namespace

int KestorImpl::startRecording(const char16_t* path, const char16_t* settingsFile, int stopMode, int stopLimit,
                               std::uint64_t headerTag, const char16_t* const* configFiles) {
    recordingStartError_ = 0;
    // Without a band list or protocol session there is nothing to write the header from; a
    // second recorder would leave the first one's file open.
    if (status_.get() < kestor::LibStatus::BANDS_MONITORED || bandList_ == nullptr || sarn_ == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "startRecording refused: no bands are monitored.");
        return RECORDING_REFUSED;
    }
    if (recorder_ != nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "startRecording refused: a recording is in progress.");
        return RECORDING_REFUSED;
    }
    recorder_ = new kestor::RecordController(this, path, stopMode, stopLimit, settingsFile, headerTag, configFiles);
    const std::vector<kestor::ServerStream*> sources = kestor::recordedSources(*this);
    std::vector<std::uint32_t> keys;
    for (kestor::ServerStream* source : sources)
        keys.push_back(source->streamKey());
    // A failed header keeps the recorder until stopRecording, which the console then calls. Until
    // arm nothing at the recording's name changes: every refusal leaves the file it would replace.
    const int result = recorder_->writeHeader(now(), keys);
    if (result != kestor::RECORD_HEADER_WRITTEN) {
        recordingStartError_ = recorder_->systemError();
        return result;
    }
    for (kestor::ServerStream* source : sources)
        recorder_->addStream(source);
    // A recording without all its streams is not what the user asked for; one stream file that
    // cannot be created means none can (its name, its folder).
    if (recorder_->writeFailed()) {
        recordingStartError_ = recorder_->systemError();
        recorder_->discard();
        return kestor::RECORD_STREAM_FILE_FAILED;
    }
    // The recording begins only now: its file takes the name, replacing what was there.
    if (const int error = recorder_->arm(); error != 0) {
        recordingStartError_ = error;
        recorder_->discard();
        return kestor::RECORD_OPEN_FAILED;
    }
    return 0;
}

void KestorImpl::stopRecording() {
    if (recorder_ != nullptr)
        endRecording();
    else if (playback_ != nullptr)
        playback_->stop();
}

void KestorImpl::endRecording() {
    if (recorder_ == nullptr)
        return;
    recorder_->close(now());
    delete recorder_;
    recorder_ = nullptr;
}

void KestorImpl::play() {
    if (playback_ != nullptr)
        playback_->play();
}

void KestorImpl::pause() {
    if (playback_ != nullptr)
        playback_->pause();
}

void KestorImpl::seek(int seconds) {
    if (playback_ != nullptr)
        playback_->seek(seconds);
}

bool KestorImpl::getCaptureInfo(CaptureInfo* out) {
    if (out == nullptr)
        return false;
    if (playback_ != nullptr) {
        playback_->getCaptureInfo(out);
        return true;
    }
    if (recorder_ != nullptr) {
        recorder_->getCaptureInfo(out);
        return true;
    }
    return false;
}

kestor::time32 KestorImpl::getCurrentTime() {
    // Any thread: the controller's position is atomic and the controller lives as long as we do.
    if (playback_ != nullptr) {
        const kestor::time32 position = playback_->currentTime();
        if (position != 0)
            return position;
    }
    return now();
}

kestor::time32 KestorImpl::getStartTime() {
    if (playback_ != nullptr && playback_->sessionStartTime != 0)
        return playback_->sessionStartTime;
    return static_cast<kestor::time32>(sessionStart_);
}

int KestorImpl::getNextEventTime() { return playback_ != nullptr ? playback_->getNextEventTime() : 0; }

int KestorImpl::getPrevEventTime() {
    if (playback_ == nullptr || interferers_ == nullptr)
        return 0;
    const kestor::time32 position = playback_->currentTime();
    const kestor::time32 recordStart = playback_->recordStartTime;
    const int total = interferers_->totalCount();
    if (total <= 0)
        return 0;
    std::vector<Interferer> all(static_cast<std::size_t>(total));
    all.resize(static_cast<std::size_t>(interferers_->cpyAllInterferers(all.data(), total)));
    // Newest first: the first one far enough back is the previous event.
    for (const Interferer& record : all)
        if (record.firstSeen < position - EVENT_STEP_SECONDS)
            return record.firstSeen < recordStart ? recordStart : record.firstSeen;
    return 0;
}

bool KestorImpl::hasNextEvent() {
    if (playback_ == nullptr)
        return false;
    const kestor::time32 last = playback_->lastEventTime();
    return last != 0 && playback_->currentTime() < last;
}

bool KestorImpl::hasPrevEvent() {
    if (playback_ == nullptr)
        return false;
    const kestor::time32 first = playback_->firstEventTime();
    return first != 0 && playback_->currentTime() > first + EVENT_STEP_SECONDS;
}

bool KestorImpl::saveReplayAs(const char16_t* path) {
    replaySaveError_ = 0;
    if (playback_ == nullptr || path == nullptr) {
        replaySaveError_ = EINVAL;
        return false;
    }
    if (playback_->saveReplayAs(path))
        return true;
    replaySaveError_ = playback_->saveError();
    return false;
}
