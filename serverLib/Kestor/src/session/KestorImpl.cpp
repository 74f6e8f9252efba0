#include "session/KestorImpl.h"

#include "bands/BandList.h"
#include "bands/ChannelRegistry.h"
#include "caches/ChannelSummaryCache.h"
#include "caches/DeviceStatsCache.h"
#include "events/EventSessionLinks.h"
#include "events/InterfererRequestImpl.h"
#include "events/Wifi802RequestImpl.h"
#include "session/MonitoringLinks.h"
#include "session/tasks/MaintenanceThread.h"
#include "session/tasks/TaskList.h"
#include "sweeps/HardwareFftRequestImpl.h"
#include "sweeps/SwStreamBufferCache.h"
#include "session/ModulePaths.h"
#include "playback/PlaybackController.h"
#include "session/PlaybackSession.h"
#include "snapshot/SnapshotBufferReqHandler.h"
#include "support/KestorLog.h"
#include "support/SarnCallbackImpl.h"
#include "support/StatusCallback.h"

using kestor::LibStatus;

KestorImpl::KestorImpl(NotificationCallback* callback, const char16_t* playbackFile, bool replay)
    : replay_(replay) {
    kestorLog(kestor::LOG_LEVEL_INFO, "KestorImpl(), initSarn.");
    statusCallback_ = std::make_unique<kestor::StatusCallback>(callback, callbackLock_);
    sarnCallback_ = std::make_unique<kestor::SarnCallbackImpl>(this, callback, callbackLock_);
    channelRegistry_ = std::make_unique<kestor::ChannelRegistry>();
    eventLinks_ = std::make_unique<kestor::SessionEventLinks>(*this);
    sweepLinks_ = std::make_unique<kestor::SessionSweepLinks>(*this);
    swStreams_ = std::make_unique<kestor::SwStreamBufferCache>();
    const std::string folder = kestor::programFolder();
    if (playbackFile != nullptr) {
        // Opens the protocol log only, which starts the log file anew: an instant replay runs
        // beside the live session and keeps its log. The play-back controller stands in for
        // the sensor.
        if (!replay_)
            initSarn(folder.c_str(), nullptr, nullptr, 0, nullptr);
        playback_ = kestor::openPlaybackSession(playbackFile, statusCallback_.get(), replay_);
        sarn_ = playback_;
    } else {
        sarn_ = initSarn(folder.c_str(), sarnCallback_.get(), nullptr, 0, nullptr);
    }
}

KestorImpl::~KestorImpl() {
    stopSnapshotBuffers(false);
    stopSensor();
    // Its pulse thread notifies through the forwarders: it ends before they go.
    kestor::closePlaybackSession(playback_);
    status_.changeTo(LibStatus::ENDED);
    // The forwarders detach under the callback lock before they go.
    sarnCallback_.reset();
    statusCallback_.reset();
}

void KestorImpl::rebindCallbacks(NotificationCallback* callback) {
    statusCallback_->rebind(callback);
    sarnCallback_->rebind(callback);
}

int KestorImpl::getStatus() { return status_.get(); }

void KestorImpl::stopSensor() {
    kestorLog(kestor::LOG_LEVEL_INFO, "stop sensor");
    holder_.clear();
    holder_.shrink_to_fit();
    endRecording();
    // The capture's stream goes with the protocol session; the handler stays until
    // stopSnapshotBuffers.
    if (snapshotHandler_ != nullptr)
        snapshotHandler_->stop(true);
    stopMonitoring();
    if (bandList_ != nullptr) {
        bandList_->ceaseAll();
        status_.changeTo(LibStatus::SENSOR_STARTED);
    }
    if (sarn_ != nullptr) {
        // shutdownSarn joins the protocol threads: no wait is needed after it.
        if (playback_ == nullptr)
            shutdownSarn(sarn_);
        sarn_ = nullptr;
    }
    // Only now: a band's notification may still be on its way to the list until the
    // delivery thread is joined.
    bandList_.reset();
    if (status_.get() > LibStatus::IDLE)
        status_.changeTo(LibStatus::IDLE);
    classifiers_.clear();
}
