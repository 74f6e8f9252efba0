// The live session's pre-record buffer (fifo/FifoController): started on request while bands
// are monitored, ended with monitoring, and the source of instant replays.

#include "session/KestorImpl.h"

#include "bands/BandList.h"
#include "fifo/FifoController.h"
#include "session/RecordedSources.h"
#include "support/KestorLog.h"

bool KestorImpl::startFifo(int intervalSeconds) {
    if (bandList_ == nullptr || bandList_->entries().empty() || playback_ != nullptr || fifo_ != nullptr)
        return false;
    if (intervalSeconds < 1) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "startFifo refused: interval %d s is below 1 s.", intervalSeconds);
        return false;
    }
    auto* fifo = new kestor::FifoController(this, intervalSeconds);
    for (kestor::ServerStream* source : kestor::recordedSources(*this))
        fifo->addStream(source);
    if (!fifo->start()) {
        delete fifo;
        return false;
    }
    fifo_ = fifo;
    return true;
}

int KestorImpl::getFifoTime() { return fifo_ != nullptr ? fifo_->getFifoTime() : 0; }

std::u16string KestorImpl::writeReplay(const char16_t* settingsFile, std::uint64_t headerTag,
                                       const char16_t* const* configFiles) {
    if (fifo_ == nullptr)
        return {};
    return fifo_->writeReplay(settingsFile, headerTag, configFiles);
}

void KestorImpl::endPreRecordBuffer() {
    // Before any stream it listens to goes: destruction unsubscribes it from each.
    delete fifo_;
    fifo_ = nullptr;
}
