/*
 * Decides whether a requested band can be swept and builds the answer. A command is parsed into a
 * request, the request is checked against the radios and the current table, and the resulting
 * grant feeds the reply. Granting only reads the table, so the caller has to add the granted band
 * itself. Pointers returned by the lookups point into the table's vector and may dangle after an
 * add, remove or clear.
 */
#include "Bands.h"

#include "Protocol.h"

#include <algorithm>

namespace brevind {

namespace {

constexpr std::uint64_t LOW_BAND_SPACING_HZ = 46875;
constexpr std::uint64_t SPACING_HZ = 156250;
constexpr std::uint16_t MIN_POINTS = 2;
constexpr std::size_t MONITOR_BAND_REPLY_SIZE = 28;

}  // namespace

// Does no length check of its own: the highest byte read is 34, and the dispatch table demands 36
// bytes for this command.
MonitorBandRequest MonitorBandRequest::parse(const MessageView& command) {
    MonitorBandRequest r;
    r.id = command.u32(4);
    r.centreKHz = command.u32(8);
    r.spanKHz = command.u32(12);
    r.resolutionLimit = command.u32(16);
    r.bandWord = command.u32(20);
    r.updateUs = command.u32(24);
    r.dwellUs = command.u32(28);
    r.bandParam = command.u8(32);
    r.flags = command.u8(33);
    r.antenna = command.u8(34);
    return r;
}

// Rounds to the nearest point by adding half a spacing. A span of 20000 kHz gives 128 points at
// 156250 Hz and 427 (from 426.67) on a low band. The 64-bit product cannot overflow, and the clamp
// keeps the result within 16 bits.
std::uint16_t pointsForSpan(std::uint32_t spanKHz, bool lowBand) {
    const std::uint64_t spacing = lowBand ? LOW_BAND_SPACING_HZ : SPACING_HZ;
    const std::uint64_t points = (std::uint64_t{spanKHz} * 1000 + spacing / 2) / spacing;
    return static_cast<std::uint16_t>(std::clamp<std::uint64_t>(points, MIN_POINTS, 0xFFFF));
}

const MonitoredBand* BandTable::find(std::uint32_t id) const {
    auto it = std::find_if(bands_.begin(), bands_.end(), [&](const MonitoredBand& b) { return b.id == id; });
    return it == bands_.end() ? nullptr : &*it;
}

MonitoredBand* BandTable::find(std::uint32_t id) {
    auto it = std::find_if(bands_.begin(), bands_.end(), [&](const MonitoredBand& b) { return b.id == id; });
    return it == bands_.end() ? nullptr : &*it;
}

// Both edges count as inside; where bands overlap, the one added first wins.
const MonitoredBand* BandTable::findContaining(std::uint32_t frequencyKHz) const {
    auto it = std::find_if(bands_.begin(), bands_.end(),
                           [&](const MonitoredBand& b) { return b.contains(frequencyKHz); });
    return it == bands_.end() ? nullptr : &*it;
}

bool BandTable::remove(std::uint32_t id) {
    auto it = std::find_if(bands_.begin(), bands_.end(), [&](const MonitoredBand& b) { return b.id == id; });
    if (it == bands_.end())
        return false;
    bands_.erase(it);
    return true;
}

// The order of the checks decides which status a request with several faults gets: id, frequency,
// antenna, then room in the table.
BandGrant grantMonitorBand(const MonitorBandRequest& request, const std::vector<RadioBandFacts>& radios,
                           const BandTable& table) {
    BandGrant grant;
    if (request.id == 0 || table.find(request.id)) {
        grant.status = proto::INVALID_MONITOR_ID;
        return grant;
    }
    const std::uint32_t half = request.spanKHz / 2;
    // Takes the first radio that covers the whole span. The test of centre against half comes
    // before the subtraction, which would otherwise wrap below zero; a zero span matches no radio.
    auto radio = std::find_if(radios.begin(), radios.end(), [&](const RadioBandFacts& r) {
        return request.spanKHz > 0 && request.centreKHz >= half &&
               r.contains(request.centreKHz - half, request.centreKHz + half);
    });
    if (radio == radios.end()) {
        grant.status = proto::UNSUPPORTED_FREQUENCY;
        return grant;
    }
    // The bound comes first to keep the shift small. With a mask of 5, antennas 0 and 2 pass and 1
    // is refused.
    if (request.antenna > 7 || !(radio->antennaMask & (1u << request.antenna))) {
        grant.status = proto::INVALID_VALUE;
        return grant;
    }
    if (table.all().size() >= MAX_MONITORED_BANDS) {
        grant.status = proto::OUT_OF_RESOURCES;
        return grant;
    }
    MonitoredBand& band = grant.band;
    band.id = request.id;
    band.centreKHz = request.centreKHz;
    // An even span makes both halves whole: 20001 becomes 20000, so right minus left equals the
    // span.
    band.spanKHz = request.spanKHz & ~1u;
    band.updateUs = request.updateUs;
    band.dwellUs = request.dwellUs;
    band.points = pointsForSpan(band.spanKHz, radio->isLowBand());
    band.antenna = request.antenna;
    // At least 1, as it is the divisor below. The share is rounded up: 20000 of 83500 kHz is 23.95
    // and counts as 24 percent.
    const std::uint64_t radioSpan = std::max<std::uint64_t>(1, radio->rightKHz - radio->leftKHz);
    band.radioUsage = static_cast<std::uint8_t>(
        std::min<std::uint64_t>(100, (std::uint64_t{band.spanKHz} * 100 + radioSpan - 1) / radioSpan));
    band.radio = *radio;
    grant.status = proto::OK;
    return grant;
}

Message monitorBandReply(const MonitorBandRequest& request, const BandGrant& grant) {
    // A refusal echoes the request, since the client logs centre, span and dwell from it.
    const bool granted = grant.status == proto::OK;
    Message reply = Message::reply(proto::MONITOR_BAND, grant.status, MONITOR_BAND_REPLY_SIZE);
    reply.u8(6, granted ? grant.band.radioUsage : 0);
    reply.u32(8, request.id);
    reply.u32(12, granted ? grant.band.centreKHz : request.centreKHz);
    reply.u32(16, granted ? grant.band.spanKHz : request.spanKHz);
    reply.u32(20, granted ? grant.band.dwellUs : request.dwellUs);
    reply.u16(24, granted ? grant.band.points : 0);
    return reply;
}

}  // namespace brevind
