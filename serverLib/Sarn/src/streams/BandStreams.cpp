// HwFFT, PVF, PVT and AQ streams of a monitored band.

#include "bands/SensorMonitoredBand.h"
#include "bands/SensorRadioBand.h"
#include "commands/AqRanges.h"
#include "commands/StreamCommands.h"
#include "session/SensorSarn.h"
#include "streams/ChannelValidation.h"
#include "streams/SensorSarnStream.h"
#include "session/StatusCodes.h"

namespace sarn::detail {

namespace {


// The range test comes first so that the shift never sees a negative or oversized count. A mask of
// 5 admits antennas 0 and 2.
bool hasAntenna(const RadioBand& band, sarn::AntennaSelect antenna) {
    return antenna >= 0 && antenna < 8 && (band.antennaMask & (1u << antenna)) != 0;
}

}  // namespace

// Takes the band's edges, update time and antenna as they are now; a later change to the band does
// not reach these copies.
BandStream::BandStream(SensorSarn& s, SensorMonitoredBand& b, SarnStreamRequest* r, std::uint32_t i)
    : SensorSarnStream(s, r, r->requestType(), i), band(&b), radioBand(b.sensorBand), bandId(b.id),
      bandLeftKHz(b.getLeftBandEdgeKHz()), bandRightKHz(b.getRightBandEdgeKHz()), bandUpdateMs(b.updateMs),
      bandByte(b.bandByte), antenna(b.getAntenna()) {}

// --- HwFFT ------------------------------------------------------------------------------

bool HwFftStream::open(ApiGuard& guard) {
    // The cast is unchecked, so this stream must only be created for a hardware FFT request.
    auto* r = static_cast<HardwareFftRequest*>(request);
    if (r->subType < sarn::HWFFT_SUBTYPE_0 || r->subType > sarn::HWFFT_HD_SUBTYPE_4)
        return false;
    subType_ = r->subType;
    HwFftOpenParams params;
    params.bandId = bandId;
    params.streamId = id;
    // Adding half the width to the left edge gives the middle: 2400000 to 2483500 kHz has span
    // 83500 and centre 2441750.
    params.centerKHz = bandLeftKHz + (bandRightKHz - bandLeftKHz) / 2;
    params.spanKHz = bandRightKHz - bandLeftKHz;
    params.subType = static_cast<std::uint8_t>(subType_);
    params.hwFftByte = session.config().hwFftByte;
    HwFftOpenCmd command(params);
    command.target = request;
    if (!session.sendSync(command, guard.cs()))
        return false;
    // The reply's values are taken only after success; decodeInput passes them on with each
    // decode.
    hwParamA_ = command.hwParamA;
    hwParamB_ = command.hwParamB;
    return true;
}

DecodeInput HwFftStream::decodeInput() const {
    DecodeInput input = SensorSarnStream::decodeInput();
    input.hwFftSubType = subType_;
    input.hwParamA = hwParamA_;
    input.hwParamB = hwParamB_;
    return input;
}

// --- PVF and PVT ------------------------------------------------------------------------

sarn::AntennaSelect SweepStream::checkedAntenna(sarn::AntennaSelect requested, const char* streamName) {
    // Resolves the default to the session's antenna. An antenna the radio band lacks does not fail
    // the open: it is logged and replaced by the session's antenna.
    sarn::AntennaSelect chosen = requested == sarn::DEFAULT_ANTENNA ? session.sessionAntenna() : requested;
    if (!hasAntenna(radioBand, chosen)) {
        log(session.sessionLog(), LOG_WARNING,
            static_cast<std::uint32_t>(session.sessionAntenna()) | CODE_ANTENNA_NOT_SUPPORTED,
            "%s antenna %d not supported", streamName, static_cast<int>(chosen));
        chosen = session.sessionAntenna();
    }
    return chosen;
}

bool SweepStream::resumeStream() {
    ApiGuard guard(session.lock());
    // Checked under the guard, since the link may have closed or the connection dropped before the
    // lock was obtained.
    if (!session.isConnected() || state != LinkState::Open)
        return false;
    SmcArmCmd command(id);
    command.target = request;
    return session.sendSync(command, guard.cs());
}

bool SweepStream::setAntenna(sarn::AntennaSelect wanted) {
    ApiGuard guard(session.lock());
    if (!selectAntenna(session, guard, radioBand, id, state == LinkState::Open, antenna, wanted))
        return false;
    // Changed only after the selection succeeded, so the field keeps the old antenna on failure.
    antenna = wanted;
    return true;
}

// Both limits are themselves allowed. The kind name only shapes the log text, which lets PVF and
// PVT share the check.
bool SweepStream::referenceAmplitudeFits(const char* kindName, int amplitude) const {
    if (amplitude > radioBand.maxRefAmplitude) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED,
            "%s request referenceAmplitude (%d) exceeds RadioBand maxRefAmplitude (%d)", kindName, amplitude,
            radioBand.maxRefAmplitude);
        return false;
    }
    if (amplitude < radioBand.minRefAmplitude) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED,
            "%s request referenceAmplitude (%d) is below RadioBand minRefAmplitude (%d)", kindName, amplitude,
            radioBand.minRefAmplitude);
        return false;
    }
    return true;
}

// Tests the centre alone against the monitored band's edges, both included. A span reaching past
// an edge is not refused here; the PVF open moves the window instead.
bool SweepStream::centreInBand(const char* kindName, unsigned centerKHz) const {
    if (centerKHz >= bandLeftKHz && centerKHz <= bandRightKHz)
        return true;
    log(session.sessionLog(), LOG_WARNING, CODE_REFUSED,
        "%s request center frequency (%u KHz) is outside range of RadioBand [%u, %u]", kindName, centerKHz, bandLeftKHz,
        bandRightKHz);
    return false;
}

bool SweepStream::enoughPoints(const char* kindName, unsigned points) const {
    if (points > 1)
        return true;
    log(session.sessionLog(), LOG_WARNING, CODE_REFUSED,
        "%s request has an illegal value for nPoints (must be greater than 1)", kindName);
    return false;
}

// Checks the request, fits its window into the band, opens the stream and writes the values from
// the reply back into the request. Nothing is sent if a check fails.
bool PvfStream::open(ApiGuard& guard) {
    auto* r = static_cast<PvfRequest*>(request);
    antenna = checkedAntenna(r->antenna, "PvfStream");
    // Written back so the client can see which antenna was really used, even if the open fails
    // later.
    r->antenna = antenna;
    if (!referenceAmplitudeFits("PVF", r->referenceAmplitude) || !centreInBand("PVF", r->centerKHz) ||
        !enoughPoints("PVF", r->nPoints))
        return false;
    // Narrows the span to the band, then shifts the centre so the window stays inside. In a band
    // from 2400000 to 2480000 kHz, a span of 40000 has half 20000: a centre of 2410000 moves to
    // 2420000, and 2470000 moves to 2460000.
    std::uint32_t span = std::min(r->spanKHz, bandRightKHz - bandLeftKHz);
    // Rounds up, so an odd span of 5 counts as 3 on each side.
    std::uint32_t half = (span + 1) / 2;
    std::uint32_t centre = r->centerKHz;
    if (centre < bandLeftKHz + half)
        centre = bandLeftKHz + half;
    else if (centre + half > bandRightKHz)
        centre = bandRightKHz - half;

    const SarnVSPConfigParams& config = session.config();
    PvfOpenParams params;
    params.streamId = id;
    params.centerKHz = centre;
    params.spanKHz = span;
    params.bandUpdateMs = bandUpdateMs;
    // The field has 16 bits: without the cap a request for 65536 points would wrap to 0.
    params.nPoints = static_cast<std::uint16_t>(std::min<unsigned>(r->nPoints, 0xFFFF));
    params.pvfByte = config.pvfByte;
    params.referenceAmplitude = r->referenceAmplitude;
    params.level = r->useAltLevel ? config.pvfLevelAlt : config.pvfLevel;
    params.pvfFlagA = r->pvfFlagA != 0;
    params.pvfFlagB = r->pvfFlagB != 0;
    params.sweepMode = r->sweepMode != 0;
    params.pvfValue = r->pvfValue;
    params.antenna = static_cast<std::uint8_t>(antenna);
    PvfOpenCmd command(params);
    command.target = request;
    if (!session.sendSync(command, guard.cs()))
        return false;
    // The reply may differ from what was asked, so decoding and the request both take the reply's
    // values.
    radioUsage_ = command.radioUsage;
    centerKHz_ = command.centerKHz;
    spanKHz_ = command.spanKHz;
    r->centerKHz = command.centerKHz;
    r->spanKHz = command.spanKHz;
    r->nPoints = command.nPoints;
    return true;
}

DecodeInput PvfStream::decodeInput() const {
    DecodeInput input = SensorSarnStream::decodeInput();
    input.radioUsage = radioUsage_;
    input.centerKHz = centerKHz_;
    input.spanKHz = spanKHz_;
    return input;
}

// Validates in a fixed order and stops at the first failure, so one refused request logs one
// refusal. Unlike PVF, the centre is sent as given and never shifted.
bool PvtStream::open(ApiGuard& guard) {
    auto* r = static_cast<PvtRequest*>(request);
    SessionLog* out = session.sessionLog();
    antenna = checkedAntenna(r->antenna, "PvtStream");
    r->antenna = antenna;
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // value matters only for the VIDEO trigger; -256.0 passes and 256.0 does not.
    if (r->triggerMode == sarn::VIDEO && !(r->triggerValue >= -256.0f && r->triggerValue < 256.0f)) {
        log(out, LOG_WARNING, CODE_REFUSED, "PVT request triggerValue (%.1f) must be in range [-256.0, 256.0)",
            static_cast<double>(r->triggerValue));
        return false;
    }
    if (r->triggerMode != sarn::NO_TRIGGER && r->triggerMode != sarn::VIDEO) {
        log(out, LOG_WARNING, CODE_REFUSED,
            "PVT request has an illegal value for triggerMode (must be ether sarn::NO_TRIGGER or sarn::VIDEO)");
        return false;
    }
    if (!centreInBand("PVT", r->centerKHz))
        return false;
    if (r->sweepUsecs == 0 || r->sweepUsecs > MAX_SWEEP_USECS) {
        log(out, LOG_WARNING, CODE_REFUSED, "PVT request sweepUsecs (%u) must be in range [1, 30000]", r->sweepUsecs);
        return false;
    }
    if (!referenceAmplitudeFits("PVT", r->referenceAmplitude))
        return false;
    const std::uint32_t maxResolution = radioBand.maxResolutionHz();
    if (r->resolutionHz > maxResolution) {
        log(out, LOG_WARNING, CODE_REFUSED, "PVT request has an illegal value for resolutionHz (%u)", r->resolutionHz);
        return false;
    }
    if (!enoughPoints("PVT", r->nPoints))
        return false;
    // Zero asks for the widest resolution the radio band allows. It passes the upper limit check
    // above and is replaced before the command is built.
    if (r->resolutionHz == 0)
        r->resolutionHz = maxResolution;

    const SarnVSPConfigParams& config = session.config();
    PvtOpenParams params;
    params.streamId = id;
    params.centerKHz = r->centerKHz;
    params.sweepUsecs = r->sweepUsecs;
    params.bandUpdateMs = bandUpdateMs;
    params.resolutionHz = r->resolutionHz;
    params.nPoints = static_cast<std::uint16_t>(std::min<unsigned>(r->nPoints, 0xFFFF));
    params.pvtByte = config.pvtByte;
    params.referenceAmplitude = r->referenceAmplitude;
    params.pvtLevel = config.pvtLevel;
    params.gated = r->gated != 0;
    params.triggerMode = r->triggerMode;
    params.triggerValue = r->triggerValue;
    params.pvtParam = r->pvtParam;
    params.antenna = static_cast<std::uint8_t>(antenna);
    PvtOpenCmd command(params);
    command.target = request;
    if (!session.sendSync(command, guard.cs()))
        return false;
    radioUsage_ = command.radioUsage;
    centerKHz_ = command.centerKHz;
    resolutionHz_ = command.resolutionHz;
    // Gating and trigger mode come from the request, while the radio usage, centre and resolution
    // come from the reply.
    gated_ = r->gated;
    triggerMode_ = r->triggerMode;
    r->centerKHz = command.centerKHz;
    r->nPoints = command.nPoints;
    r->resolutionHz = command.resolutionHz;
    return true;
}

DecodeInput PvtStream::decodeInput() const {
    DecodeInput input = SensorSarnStream::decodeInput();
    input.radioUsage = radioUsage_;
    input.centerKHz = centerKHz_;
    input.resolutionHz = resolutionHz_;
    input.gated = gated_;
    input.triggerMode = triggerMode_;
    return input;
}

// --- AQ ---------------------------------------------------------------------------------

bool AqStream::open(ApiGuard& guard) {
    auto* r = static_cast<SmcAqRequest*>(request);
    const SarnVSPConfigParams& config = session.config();
    // Keeps only measurements both requested and enabled in the configuration: 6 and 3 leave 2.
    // With nothing in common the open fails without sending a command.
    const std::uint32_t mask = r->measureMask & config.aqMask;
    if (mask == 0)
        return false;
    const BandEdges edges{bandLeftKHz, bandRightKHz};
    std::optional<ChannelMap> valid = validateChannels(r->channels, false, session.openBandEdges(),
                                                       session.radioBandEdges());
    // Channels that fail validation do not fail the open; the stream goes on with the channel map
    // it already has.
    if (valid)
        channels = keepAqChannels(*valid, edges);
    // Logged before the plan below trims the list, so nc shows the channels kept by validation
    // over those requested. The edges are shown in whole MHz, rounded down.
    log(session.sessionLog(), LOG_INFO, CODE_OPENED,
        "Requesting createStream(AQ Stream) in [%u, %u], bm=%s/%s, nc=%u/%u", bandLeftKHz / 1000, bandRightKHz / 1000,
        r->channels ? "yes" : "no", channels.entries.empty() ? "no" : "yes", r->channels ? r->channels->count() : 0u,
        channels.count());

    AqRangePlan plan = planAqRanges(channels.entries, bandLeftKHz, bandRightKHz, r->limitToChannels != 0,
                                    session.vspVersion());
    // Keeps the leading entries the plan covers: with ten channels and eight kept, the last two
    // go. The test ensures the list is never grown.
    if (plan.channelsKept < channels.entries.size())
        channels.entries.resize(plan.channelsKept);

    AqOpenParams params;
    params.bandId = bandId;
    params.streamId = id;
    params.measureMask = mask;
    params.bandByte = static_cast<std::uint8_t>(bandByte);
    params.aqByte = config.aqByte;
    // The 5 GHz test comes first, then the low band; any other band takes the general level.
    params.aqLevel = radioBand.fiveGHz ? config.aqLevel5 : radioBand.lowBand ? config.aqLevelLow : config.aqLevel;
    AqOpenCmd command(params, plan.ranges);
    command.target = request;
    if (!session.sendSync(command, guard.cs()))
        return false;
    // Decoding goes by the mask in the reply, not the one requested.
    acceptedMask_ = command.acceptedMask;
    return true;
}

DecodeInput AqStream::decodeInput() const {
    // The base class fills in the common part first; the band edges added here are the copies
    // taken when the stream was created.
    DecodeInput input = SensorSarnStream::decodeInput();
    input.aqAcceptedMask = acceptedMask_;
    input.leftKHz = bandLeftKHz;
    input.rightKHz = bandRightKHz;
    return input;
}

}  // namespace sarn::detail
