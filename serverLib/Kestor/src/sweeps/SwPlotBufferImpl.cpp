/*
 * Runs one PvF stream shared by several clients, acting both as the request given to the band and
 * as the receiver of its messages. The first usable message supplies the stream's description, and
 * core_ takes the points of each one. Lifetime goes by reference count: close gives up one
 * reference, holders give up theirs through release, and the last one deletes the object.
 */
#include "sweeps/SwPlotBufferImpl.h"

#include "support/KestorLog.h"
#include "sweeps/Truncate.h"

namespace kestor {

SwPlotBufferImpl::SwPlotBufferImpl(StatusCallback* forwarder, ::MonitoredBand* band, const SwPvfStreamParams& params,
                                   SweepSessionLinks* links)
    : core_(forwarder, links), requested_(params) {
    // The fields must be filled before open, which passes this object on as the request.
    fillRequest(*this, params);
    if (!core_.open(band, this, nullptr))
        kestorLog(LOG_LEVEL_ERROR, "Unable to Open PvF Stream.");
}

SwPlotBufferImpl::~SwPlotBufferImpl() = default;

void SwPlotBufferImpl::fillRequest(PvfRequest& request, const SwPvfStreamParams& params) {
    request.sweepMode = params.trigger.triggerOn != 0 ? 1 : 0;
    request.centerKHz = static_cast<unsigned>(params.centerKHz);
    request.spanKHz = static_cast<unsigned>(params.spanKHz);
    request.nPoints = params.numPoints;
    // Narrowed to a signed byte, so only -128 to 127 come through unchanged.
    request.referenceAmplitude = static_cast<std::int8_t>(params.referenceAmplitude);
    request.pvfFlagA = params.optionFlag;
    // Inverted: selector 0 sends 1 and any other value sends 0.
    request.useAltLevel = params.levelSelector == 0 ? 1 : 0;
    request.pvfFlagB = params.trigger.triggerKind;
    request.pvfValue = params.trigger.triggerValue;
    request.antenna = sarn::DEFAULT_ANTENNA;
}

// The point count and the trigger settings are not compared, so requests that differ only in these
// count as the same stream.
bool SwPlotBufferImpl::sameStream(const SwPvfStreamParams& a, const SwPvfStreamParams& b) {
    return a.bandId == b.bandId && a.centerKHz == b.centerKHz && a.spanKHz == b.spanKHz &&
           a.referenceAmplitude == b.referenceAmplitude && a.levelSelector == b.levelSelector &&
           a.optionFlag == b.optionFlag;
}

void SwPlotBufferImpl::resumeStream() { core_.resume("PvF Stream resumed", "Failed to Resume PvF Stream"); }

const SwPvfStreamParams* SwPlotBufferImpl::getStreamParams() {
    std::lock_guard guard(core_.lock());
    // The pointer stays valid as long as this object, because description_ is set once and not
    // replaced. Before the first message the caller sees the requested values.
    return description_ != nullptr ? description_.get() : &requested_;
}

bool SwPlotBufferImpl::matches(const SwPvfStreamParams& params) {
    std::lock_guard guard(core_.lock());
    return (description_ != nullptr && sameStream(*description_, params)) || sameStream(requested_, params);
}

int SwPlotBufferImpl::cpySweep(SoftSweep* destination) { return core_.cpySweep(destination); }

bool SwPlotBufferImpl::writeStreamMsg(StreamMsg* message) {
    auto* pvf = dynamic_cast<PvfData*>(message);
    // A null message fails the cast too and is passed over like one of another type.
    if (pvf == nullptr || sweepMessageTooShort("SwPlotBufferImpl", pvf->count, pvf->points.size()))
        return true;
    const time32 now = core_.currentTime();
    std::lock_guard guard(core_.lock());
    if (description_ == nullptr) {
        auto description = std::make_unique<SwPvfStreamParams>();
        description->centerKHz = pvf->centerKHz;
        description->spanKHz = pvf->spanKHz;
        description->numPoints = pvf->count;
        description->radioUsage = truncatedTo<std::int32_t>(pvf->radioUsage);
        description->sweepValue = truncatedTo<std::int32_t>(pvf->sweepValue);
        // Published only when filled, under the lock that getStreamParams takes.
        description_ = std::move(description);
    }
    core_.update(now, pvf->points, pvf->count);
    return true;
}

void SwPlotBufferImpl::notify(const SarnNotification* notification) { core_.notify(notification); }

void SwPlotBufferImpl::close() {
    disable();
    // The exchange lets only the first close give up the reference; a repeated call would
    // otherwise release one that belongs to another holder.
    if (!closed_.exchange(true))
        release();
}

void SwPlotBufferImpl::release() {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // Callers must not touch the object after release.
    if (references_.fetch_sub(1) == 1)
        delete this;
}

StreamStatus SwPlotBufferImpl::status() { return core_.status(); }
int SwPlotBufferImpl::size() { return core_.size(); }
// Cuts the links to the session too: a disabled buffer outlives it.
void SwPlotBufferImpl::disable() {
    core_.forgetLinks();
    core_.disable();
}

}  // namespace kestor
