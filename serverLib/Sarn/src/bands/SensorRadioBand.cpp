/*
 * Turns a request to monitor a radio band into an open SensorMonitoredBand. beginMonitoring checks
 * the request, fills its gaps from the band and the configuration, chooses antenna and id, and
 * then lets the new object open itself while the session lock is held. Clones of master bands take
 * the same path, but keep the master's id and skip the antenna checks.
 */
#include "bands/SensorRadioBand.h"

#include "bands/SensorMonitoredBand.h"
#include "commands/BandCommands.h"
#include "session/SensorSarn.h"
#include "session/StatusCodes.h"

namespace sarn::detail {

namespace {
constexpr std::uint8_t NO_INFO[6] = {};
}  // namespace

SensorRadioBand::SensorRadioBand(SensorSarn& s, const RadioBandInfo& info)
    : RadioBand(info.leftKHz, info.rightKHz, info.resolutionLimit, info.bandwidth, info.radioKind, info.radioWord,
                info.infoBytes24to29, info.minRefAmplitude, info.maxRefAmplitude, info.antennaMask, info.byte39,
                info.byte40, info.serial),
      session(s), fiveGHz(info.fiveGHz), lowBand(info.lowBand) {}

// Setting masterEntry is what marks a clone everywhere else. A centre of 2437000 and a span of
// 20000 give edges 2427000 and 2447000.
SensorRadioBand::SensorRadioBand(SensorSarn& s, const SensorRadioBand& found, const MasterBandEntry& entry)
    : RadioBand(found), session(s), fiveGHz(found.fiveGHz), lowBand(found.lowBand), masterEntry(entry) {
    leftKHz = entry.centerKHz - entry.spanKHz / 2;
    rightKHz = entry.centerKHz + entry.spanKHz / 2;
}

// Both class flags stay false, so defaults() gives a clone of this band the general settings.
SensorRadioBand::SensorRadioBand(SensorSarn& s)
    : RadioBand(0, 0, 0, 0, 0, 0, NO_INFO, 0, 0, 0, 0, 0, NO_INFO), session(s) {}

// The 5 GHz flag is tested first and wins if both flags are set.
BandDefaults SensorRadioBand::defaults() const {
    const SarnVSPConfigParams& c = session.config();
    if (fiveGHz)
        return {c.updateMs5, c.dwellMs5, c.bandWord5, c.bandParam5, c.bandByte5};
    if (lowBand)
        return {c.updateMsLow, c.dwellMsLow, c.bandWordLow, c.bandParamLow, static_cast<std::uint8_t>(c.bandByteLow)};
    return {c.updateMs, c.dwellMs, c.bandWord, c.bandParam, c.bandByte};
}

// The returned band belongs to the caller until its close() deletes it; null means nothing was
// opened.
MonitoredBand* SensorRadioBand::beginMonitoring(SarnMonBandRequest* request) {
    if (!request) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "beginMonitoring invoked with NULL request");
        return nullptr;
    }
    if (request->requestType() != sarn::MONITORED_BAND) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "beginMonitoring invoked with invalid RequestType");
        return nullptr;
    }
    ApiGuard guard(session.lock());
    if (!session.isMasterSession() && !masterEntry) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "Slave client not using master's RadioBand list");
        return nullptr;
    }
    const BandDefaults d = defaults();
    // Zero in a request field means "use the default", edge by edge, so a request may narrow just
    // one side.
    std::uint32_t left = request->leftKHz ? request->leftKHz : leftKHz;
    std::uint32_t right = request->rightKHz ? request->rightKHz : rightKHz;
    std::uint32_t update = request->updateMs ? request->updateMs : d.updateMs;
    std::uint32_t dwell = request->dwellMs ? request->dwellMs : d.dwellMs;

    sarn::AntennaSelect antenna = request->antenna != sarn::DEFAULT_ANTENNA ? request->antenna : session.antenna_;
    // An unsupported antenna is replaced by the session's instead of failing the request. Clones
    // are exempt because open takes the antenna from their entry.
    if (!masterEntry && (antenna < 0 || antenna > 7 || !(antennaMask & (1u << antenna)))) {
        log(session.sessionLog(), LOG_WARNING, static_cast<std::uint32_t>(session.antenna_) | CODE_ANTENNA_NOT_SUPPORTED,
            "RadioBand::beginMonitoring antenna %d not supported", static_cast<int>(antenna));
        antenna = session.antenna_;
    }
    // Stops an empty or reversed range here, before open subtracts the edges, and before an id is
    // used up.
    if (!session.isConnected() || right <= left)
        return nullptr;

    std::uint32_t id = masterEntry ? masterEntry->id : session.takeNextId();
    auto* band = new SensorMonitoredBand(session, *this, request, id, antenna);
    if (!band->open(guard, left, right, update, dwell)) {
        // open has already linked the band, so it must be unlinked before deletion or the session
        // would keep a dangling pointer.
        session.forgetLink(band, guard.cs());
        delete band;
        return nullptr;
    }
    auto now = std::chrono::steady_clock::now();
    if (antenna == sarn::EXTERNAL_ANTENNA && !masterEntry && !lowBand && session.vspVersion() > FIRST_ANTENNA_VERSION &&
        now - session.lastAntennaTest_ >= std::chrono::seconds(5)) {
        session.lastAntennaTest_ = now;
        session.sendAsync(std::make_unique<TestSmcAntCmd>(request));
    }
    return band;
}

}  // namespace sarn::detail
