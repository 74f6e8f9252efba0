/*
 * Opens, retunes and closes one monitored band on behalf of SensorRadioBand, which creates it and
 * calls open under the session lock. An ordinary band is opened by a command whose reply supplies
 * the real edges, dwell and points; a clone takes them from its master entry and sends nothing.
 * Either way the results are written back into the caller's request. Streams are created from the
 * band afterwards, and close ends them before the band itself and then deletes the object.
 */
#include "bands/SensorMonitoredBand.h"

#include "bands/SensorRadioBand.h"
#include "commands/BandCommands.h"
#include "session/SensorSarn.h"
#include "streams/StreamFactory.h"
#include "session/StatusCodes.h"

namespace sarn::detail {

namespace {
constexpr std::uint32_t CODE_CLOSED = 0xE0000000;

// Divides the span by a step of 46875 Hz or 156250 Hz, rounding to nearest: 20000 kHz gives 427
// points on a low band and 128 otherwise. The product is 64 bits wide because spans above about
// 4.29 GHz in Hz would overflow 32.
std::uint32_t pointsForSpan(std::uint32_t spanKHz, bool lowBand) {
    std::uint64_t hz = std::uint64_t{spanKHz} * 1000;
    return static_cast<std::uint32_t>(lowBand ? (hz + 23437) / 46875 : (hz + 78125) / 156250);
}

// The reverse of pointsForSpan: 20000 kHz over 128 points gives 156250 Hz. Zero points give 0
// instead of a division by zero.
std::uint32_t resolutionFor(std::uint32_t spanKHz, std::uint32_t points) {
    if (points == 0)
        return 0;
    return static_cast<std::uint32_t>((std::uint64_t{spanKHz} * 1000 + points / 2) / points);
}
}  // namespace

SensorMonitoredBand::SensorMonitoredBand(SensorSarn& s, SensorRadioBand& radio, SarnMonBandRequest* r,
                                         std::uint32_t bandId, sarn::AntennaSelect antenna)
    : StreamLink(sarn::MONITORED_BAND, bandId, r), session(s), sensorBand(radio), request(r), antenna_(antenna) {
    radioBand = &radio;
}

// Needs right above left, which beginMonitoring checks, or the span would wrap. On false the
// caller must unlink and delete the band.
bool SensorMonitoredBand::open(ApiGuard& guard, std::uint32_t left, std::uint32_t right, std::uint32_t update,
                               std::uint32_t dwell) {
    const BandDefaults d = sensorBand.defaults();
    bandWord = d.bandWord;
    bandParam = static_cast<std::int32_t>(d.bandParam);
    bandByte = d.bandByte;
    active = 1;
    numPoints = pointsForSpan(right - left, sensorBand.lowBand);
    log(session.sessionLog(), LOG_INFO, CODE_OPENED, "Requesting MonBand [%u, %u]", left, right);
    // Linked before anything is sent, so a failed open must be undone with forgetLink.
    session.link(this);

    // A clone ignores the requested edges, update time and antenna; of the arguments only the
    // dwell is kept.
    if (const auto& entry = sensorBand.masterEntry) {
        leftBandEdgeKHz = entry->centerKHz - entry->spanKHz / 2;
        rightBandEdgeKHz = entry->centerKHz + entry->spanKHz / 2;
        // Microseconds to milliseconds, rounded to nearest: 1500 becomes 2.
        updateMs = (entry->updateUs + 500) / 1000;
        msecsDwell = dwell;
        antenna_ = static_cast<sarn::AntennaSelect>(entry->antenna);
        // An entry without a point count keeps the estimate made from the span above.
        if (entry->points != 0)
            numPoints = entry->points;
        radioUsage = 0;
        resBWHz = resolutionFor(rightBandEdgeKHz - leftBandEdgeKHz, numPoints);
        state = LinkState::Open;
        log(session.sessionLog(), LOG_INFO, CODE_OPENED, "Monitoring (Slave) Radio Band = (%.1f, %.1f)",
            leftBandEdgeKHz / 1000.0, rightBandEdgeKHz / 1000.0);
    } else {
        // Halving drops an odd kHz: 2400000 to 2400005 has centre 2400002 and half 2, so 2400000
        // to 2400004 is requested. Adding half the difference also avoids overflowing left +
        // right.
        std::uint32_t centre = left + (right - left) / 2;
        std::uint32_t half = (right - left) / 2;
        MonBandParams params;
        params.bandId = id;
        params.leftKHz = centre - half;
        params.rightKHz = centre + half;
        params.resolutionLimit = sensorBand.resolutionLimit;
        params.bandWord = bandWord;
        params.updateMs = update;
        params.dwellMs = dwell;
        params.bandParam = static_cast<std::uint8_t>(bandParam);
        params.active = true;
        params.radioKind = sensorBand.radioKind;
        params.antenna = static_cast<std::uint8_t>(antenna_);
        MonBandCmd command(params);
        command.target = request;
        updateMs = update;
        // A command that went through is not enough; the band must also be reported as opened.
        if (!session.sendSync(command, guard.cs()) || !command.opened)
            return false;
        leftBandEdgeKHz = command.leftKHz;
        rightBandEdgeKHz = command.rightKHz;
        msecsDwell = command.dwellMs;
        numPoints = command.numPoints;
        resBWHz = command.resBWHz;
        radioUsage = command.radioUsage;
        state = LinkState::Open;
    }
    log(session.sessionLog(), LOG_INFO, CODE_OPENED, "    dwell=%u, update=%u, points=%u, resBW=%u", msecsDwell,
        updateMs, numPoints, resBWHz);
    request->leftKHz = leftBandEdgeKHz;
    request->rightKHz = rightBandEdgeKHz;
    request->dwellMs = msecsDwell;
    request->updateMs = updateMs;
    request->antenna = antenna_;
    request->numPoints = numPoints;
    return true;
}

SarnStream* SensorMonitoredBand::createStream(SarnStreamRequest* streamRequest) {
    return createBandStream(session, *this, streamRequest);
}

// The band deletes itself, so the caller's pointer is dead afterwards. The result is true even
// when the close command fails.
bool SensorMonitoredBand::close() {
    {
        // The guard's block ends before the deletion, so the lock is no longer held then.
        ApiGuard guard(session.lock());
        if (session.isConnected() && state == LinkState::Open) {
            state = LinkState::Closing;
            session.closeStreamsOfBand(this);
            if (!sensorBand.masterEntry) {
                SmcCloseCmd command(id);
                command.target = request;
                session.sendSync(command, guard.cs());
            }
            // An ordinary band is logged as stopped only if its state became Closed during the
            // calls above. The left edge is rounded down and the right up to whole MHz: 2483500
            // kHz shows as 2484.
            if (state == LinkState::Closed || sensorBand.masterEntry)
                log(session.sessionLog(), LOG_INFO, CODE_CLOSED, "Stopped Monitoring Radio Band = (%u, %u) MHz",
                    leftBandEdgeKHz / 1000, (rightBandEdgeKHz + 999) / 1000);
        }
        state = LinkState::Closed;
        session.forgetLink(this, guard.cs());
    }
    delete this;
    return true;
}

bool SensorMonitoredBand::setAntenna(sarn::AntennaSelect wanted) {
    ApiGuard guard(session.lock());
    if (!selectAntenna(session, guard, sensorBand, id, state == LinkState::Open, antenna_, wanted))
        return false;
    antenna_ = wanted;
    return true;
}

// The open test comes last, so an unsupported antenna is logged even for a band that is not open.
// Callers store the new antenna themselves after true.
bool selectAntenna(SensorSarn& session, ApiGuard& guard, const RadioBand& band, std::uint32_t id, bool open,
                   sarn::AntennaSelect current, sarn::AntennaSelect wanted) {
    if (!session.isConnected())
        return false;
    if (wanted < 0 || wanted > 7 || !(band.antennaMask & (1u << wanted)) ||
        session.vspVersion() <= FIRST_ANTENNA_VERSION) {
        log(session.sessionLog(), LOG_WARNING, static_cast<std::uint32_t>(current) | CODE_ANTENNA_NOT_SUPPORTED,
            "setAntenna: %d antenna not supported", static_cast<int>(wanted));
        return false;
    }
    if (!open)
        return false;
    SetSmcAntCmd command(id, static_cast<std::uint8_t>(wanted));
    return session.sendSync(command, guard.cs());
}

}  // namespace sarn::detail
