/*
 * Runs one power-versus-time stream from request to deletion. The constructor turns the parameters
 * into the protocol request and lets the stream core open it; each message delivered afterwards
 * replaces the core's sweep and wakes the callback. Deliveries and readers meet under the core's
 * lock, and the first accepted message also fixes the description that getStreamParams returns
 * from then on. close ends by deleting the object, so it must be the last call made on it.
 */
#include "sweeps/SwPvtPlotBufferImpl.h"

#include "support/KestorLog.h"
#include "sweeps/Truncate.h"

namespace kestor {

SwPvtPlotBufferImpl::SwPvtPlotBufferImpl(const SwPvtStreamParams& params, ::MonitoredBand* band,
                                         StatusCallback* forwarder, NotificationCallback* callback,
                                         SweepSessionLinks* links)
    : core_(forwarder, links), requested_(params) {
    // Has to precede open: this object is itself the request handed to createStream.
    fillRequest(*this, params);
    if (!core_.open(band, this, callback))
        kestorLog(LOG_LEVEL_ERROR, "Unable to Open PvT Stream.");
}

SwPvtPlotBufferImpl::~SwPvtPlotBufferImpl() = default;

void SwPvtPlotBufferImpl::fillRequest(PvtRequest& request, const SwPvtStreamParams& params) {
    request.triggerMode = params.trigger.triggerOn != 0 ? sarn::VIDEO : sarn::NO_TRIGGER;
    request.centerKHz = static_cast<unsigned>(params.centerKHz);
    request.sweepUsecs = static_cast<unsigned>(params.sweepUsecs);
    request.nPoints = static_cast<unsigned>(params.numPoints);
    request.resolutionHz = static_cast<unsigned>(params.resolutionHz);
    request.referenceAmplitude = static_cast<std::int8_t>(params.referenceAmplitude);
    request.gated = params.trigger.triggerKind;
    request.triggerValue = params.trigger.triggerValue;
    request.pvtParam = static_cast<std::uint32_t>(params.trigger.triggerParam);
    request.antenna = sarn::DEFAULT_ANTENNA;
}

void SwPvtPlotBufferImpl::resumeStream() { core_.resume("Pvt Stream resumed", "Failed to Resume PvT Stream"); }

const SwPvtStreamParams* SwPvtPlotBufferImpl::getStreamParams() {
    // Either pointer stays good until the buffer is deleted, because requested_ is const and
    // described_ is set once and never replaced.
    std::lock_guard guard(core_.lock());
    return described_ != nullptr ? described_.get() : &requested_;
}

int SwPvtPlotBufferImpl::cpySweep(SoftSweep* destination) { return core_.cpySweep(destination); }

bool SwPvtPlotBufferImpl::writeStreamMsg(StreamMsg* message) {
    // A message of another type, or one with 399 points for a count of 400, changes neither sweep
    // nor description, yet is answered with true like a stored one.
    auto* pvt = dynamic_cast<PvtData*>(message);
    if (pvt == nullptr || sweepMessageTooShort("SwPvtPlotBufferImpl", pvt->count, pvt->points.size()))
        return true;
    // Read before locking, since the session's clock must be called with no lock held.
    const time32 now = core_.currentTime();
    std::lock_guard guard(core_.lock());
    if (described_ == nullptr) {
        // A copy, so that a reader of the parameters never sees them change under it.
        auto described = std::make_unique<SwPvtStreamParams>(requested_);
        described->centerKHz = pvt->centerKHz;
        described->resolutionHz = pvt->resolutionHz;
        described->videoTriggered = pvt->videoTriggered;
        described->radioUsage = truncatedTo<std::int32_t>(pvt->radioUsage);
        described->sweepValue = truncatedTo<std::int64_t>(pvt->sweepValue);
        described_ = std::move(described);
    }
    // Comes after the description is set, so a callback woken by this sweep already gets the
    // described parameters.
    core_.update(now, pvt->points, pvt->count);
    return true;
}

void SwPvtPlotBufferImpl::notify(const SarnNotification* notification) { core_.notify(notification); }

void SwPvtPlotBufferImpl::close() {
    // Taking the links first stops further calls into the session and yields null if disable ran
    // before, in which case the session is not told. core_.disable then waits out deliveries,
    // which makes the delete possible.
    SweepSessionLinks* links = core_.forgetLinks();
    core_.disable();
    if (links != nullptr) {
        links->bufferClosed(this);
        links->pvtStreamClosed();
    }
    delete this;
}

StreamStatus SwPvtPlotBufferImpl::status() { return core_.status(); }
int SwPvtPlotBufferImpl::size() { return core_.size(); }

void SwPvtPlotBufferImpl::disable() {
    // With the links gone, a later close only deletes the buffer and leaves the session alone.
    core_.forgetLinks();
    core_.disable();
}

}  // namespace kestor
