/*
 * Builds the requests for radio information, band monitoring, stream closing and antennas, and
 * handles replies to them. Request fields are written big-endian at offsets from body(), while
 * reply offsets count from the start of the message. Replies decoded here have their length
 * checked before a field is read, and a rejected one leaves earlier results untouched. Results go
 * to the context or stay in the command's own fields.
 */
#include "commands/BandCommands.h"

#include "wire/ByteOrder.h"
#include "wire/CommandContext.h"
#include "wire/MessageTypes.h"

#include <cstring>
#include <limits>
#include <vector>

namespace sarn::detail {

using wire::be16;
using wire::be32;

namespace {

// RadioInfo reply header: hardware version at 8, then entry offset, count and size.
constexpr std::size_t RADIO_REPLY_HEADER = 15;
// Decoding reads bytes 0 to 39 of an entry without further checks, so 40 is the least size
// accepted; byte 40 needs the longer entry.
constexpr std::size_t RADIO_ENTRY_MIN = 40;
constexpr std::size_t RADIO_ENTRY_WITH_BYTE40 = 41;
// Sensors below this protocol version know no antenna mask and no info bytes 39 and 40.
constexpr std::uint32_t VSP_ANTENNA_MASK = 0x01000002;
constexpr std::uint8_t ALL_ANTENNAS = 7;
// These limits apply to the sum of a band's edges in kHz, which is twice its centre: 10000000
// stands for a centre of 5000 MHz.
constexpr std::uint64_t FIVE_GHZ_SUM_LOW = 10000000;
constexpr std::uint64_t FIVE_GHZ_SUM_HIGH = 11800001;
constexpr std::uint64_t LOW_BAND_SUM_BELOW = 4000002;

// MonitorBand reply: band id at 8, centre 12, span 16, dwell 20, points 24.
constexpr std::size_t MONITOR_REPLY_MIN = 26;
constexpr std::uint8_t FLAG_ACTIVE = 0x80;
constexpr std::uint8_t FLAG_KIND2 = 0x40;
constexpr std::uint32_t RADIO_KIND_2 = 2;
constexpr std::uint32_t CODE_BAND_OPENED = 0x10000000;

constexpr std::size_t TEST_ANTENNA_REPLY_MIN = 8;
constexpr std::uint32_t CODE_ANTENNA_DISCONNECTED = 0x60010000;
constexpr std::uint32_t CODE_ANTENNA_PASSED = 0x60000003;

// The caller must have checked that the entry has at least RADIO_ENTRY_MIN bytes and lies wholly
// inside the message.
RadioBandInfo radioBandFromEntry(const std::uint8_t* entry, std::size_t entrySize, std::uint32_t vspVersion) {
    RadioBandInfo band;
    band.leftKHz = be32(entry);
    band.rightKHz = be32(entry + 4);
    band.bandwidth = be32(entry + 8);
    band.resolutionLimit = be32(entry + 12);
    band.radioKind = be32(entry + 16);
    band.radioWord = be32(entry + 20);
    std::memcpy(band.infoBytes24to29, entry + 24, sizeof band.infoBytes24to29);
    std::memcpy(band.serial, entry + 30, sizeof band.serial);
    band.minRefAmplitude = static_cast<std::int8_t>(entry[36]);
    band.maxRefAmplitude = static_cast<std::int8_t>(entry[37]);
    const bool knowsAntennas = vspVersion >= VSP_ANTENNA_MASK;
    // Bit 0 is set whatever a newer sensor reports, so 0 becomes 1 and 6 becomes 7. An older
    // sensor gets the full mask.
    band.antennaMask = knowsAntennas ? static_cast<std::uint8_t>(entry[38] | 1) : ALL_ANTENNAS;
    band.byte39 = knowsAntennas ? entry[39] : 0;
    band.byte40 = knowsAntennas && entrySize >= RADIO_ENTRY_WITH_BYTE40 ? entry[40] : 0;
    // Added in 64 bits because two 32-bit edges can overflow. Edges 5150000 and 5850000 give
    // 11000000, so fiveGHz is set; 2400000 and 2500000 give 4900000, which sets neither flag.
    const std::uint64_t sum = std::uint64_t{band.leftKHz} + band.rightKHz;
    band.fiveGHz = sum >= FIVE_GHZ_SUM_LOW && sum <= FIVE_GHZ_SUM_HIGH;
    band.lowBand = sum < LOW_BAND_SUM_BELOW;
    return band;
}

}  // namespace

RadioQueryCmd::RadioQueryCmd() : ReplyCommand(msg::RADIO_INFO, 4) {}

void RadioQueryCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < RADIO_REPLY_HEADER) {
        rejectReply(context, LOG_ERROR, CODE_MALFORMED_RADIO_INFO);
        return;
    }
    const std::size_t offset = message[12];
    const std::size_t count = message[13];
    const std::size_t entrySize = message[14];
    // A reply without entries counts as malformed. The three values are single bytes, so the
    // product is at most 65025 and cannot overflow. Entries longer than the known fields are
    // accepted, since entrySize is also the step from one to the next.
    if (count == 0 || entrySize < RADIO_ENTRY_MIN || offset < RADIO_REPLY_HEADER ||
        !fits(length, offset, count * entrySize)) {
        rejectReply(context, LOG_ERROR, CODE_MALFORMED_RADIO_INFO);
        return;
    }
    std::vector<RadioBandInfo> bands;
    bands.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        bands.push_back(radioBandFromEntry(message + offset + i * entrySize, entrySize, context.vspVersion()));
    // The context is changed only after the whole reply has passed the checks.
    context.sensorStatus().hardwareVersion = be32(message + 8);
    context.setRadioBands(bands);
}

MonBandCmd::MonBandCmd(const MonBandParams& params)
    : ReplyCommand(msg::MONITOR_BAND, 36), bandId(params.bandId) {
    std::uint8_t* b = body();
    const auto centre = static_cast<std::uint32_t>((std::uint64_t{params.leftKHz} + params.rightKHz) / 2);
    // The lowest bit is cleared so that half the span is a whole number. Edges 2400000 and 2400025
    // give centre 2400012 and span 24. The left edge must not exceed the right one, as the
    // subtraction is unsigned.
    const std::uint32_t span = (params.rightKHz - params.leftKHz) & ~std::uint32_t{1};
    wire::putBe32(b + 4, params.bandId);
    wire::putBe32(b + 8, centre);
    wire::putBe32(b + 12, span);
    wire::putBe32(b + 16, params.resolutionLimit);
    wire::putBe32(b + 20, params.bandWord);
    // Both times are given in milliseconds and sent in microseconds; the reply's dwell time is
    // divided by 1000 to match.
    wire::putBe32(b + 24, params.updateMs * 1000u);
    wire::putBe32(b + 28, params.dwellMs * 1000u);
    b[32] = params.bandParam;
    // For this kind the second flag is set even when inactive: the byte is 0xC0 when active and
    // 0x40 when not.
    if (params.radioKind == RADIO_KIND_2)
        b[33] = params.active ? FLAG_ACTIVE | FLAG_KIND2 : FLAG_KIND2;
    else
        b[33] = params.active ? FLAG_ACTIVE : 0;
    b[34] = params.antenna;
}

void MonBandCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < MONITOR_REPLY_MIN) {
        rejectReply(context);
        return;
    }
    // A reply for another band is ignored without an error, and this command's fields stay as they
    // are.
    if (be32(message + 8) != bandId)
        return;
    const std::uint32_t centre = be32(message + 12);
    const std::uint32_t span = be32(message + 16);
    const std::uint32_t points = be16(message + 24);
    const std::uint32_t half = span / 2;
    // Zero points would divide by zero below; the other two tests keep both edges within 32 bits.
    if (points == 0 || half > centre || centre > std::numeric_limits<std::uint32_t>::max() - half) {
        rejectReply(context);
        return;
    }
    leftKHz = centre - half;
    rightKHz = centre + half;
    dwellMs = be32(message + 20) / 1000;
    numPoints = points;
    // Converts kHz to Hz and divides by the points; adding half the divisor rounds to the nearest.
    // A span of 20000 with 300 points gives 66667, not 66666. The product needs 64 bits.
    resBWHz = static_cast<std::uint32_t>((std::uint64_t{span} * 1000 + points / 2) / points);
    radioUsage = message[6];
    opened = true;
    log(context.sessionLog(), LOG_INFO, CODE_BAND_OPENED, "Monitoring Radio Band = (%.1f, %.1f), RadioUsage=%u%%",
        leftKHz / 1000.0, rightKHz / 1000.0, radioUsage);
}

SmcCloseCmd::SmcCloseCmd(std::uint32_t closeId) : SensorCommand(msg::CLOSE_STREAM, 8), id(closeId) {
    wire::putBe32(body() + 4, id);
}

// The raw message goes to the context with the id that was asked for; nothing is decoded here.
void SmcCloseCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    context.streamsClosed(message, length, id, true);
}

SetSmcAntCmd::SetSmcAntCmd(std::uint32_t bandId, std::uint8_t antenna) : SensorCommand(msg::SET_ANTENNA, 12) {
    wire::putBe32(body() + 4, bandId);
    body()[8] = antenna;
}

// Keeps notifyTarget for the warning that parseResponse may raise. The values sent are fixed,
// whatever band is being monitored.
TestSmcAntCmd::TestSmcAntCmd(SarnCallback* notifyTarget) : ReplyCommand(msg::TEST_ANTENNA, 20) {
    target = notifyTarget;
    std::uint8_t* b = body();
    wire::putBe32(b + 4, 2450000);
    wire::putBe32(b + 8, 100000);
    wire::putBe32(b + 12, 1000000);
    b[16] = 3;
}

void TestSmcAntCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < TEST_ANTENNA_REPLY_MIN) {
        rejectReply(context);
        return;
    }
    delta = wire::be16s(message + 6);
    // The reply counts in steps of 1/128, so 384 is shown as 3.00.
    const double shown = delta / 128.0;
    // Cut to 16 bits so that a negative delta prints as four digits: -1 appears as 0xffff.
    const unsigned hex = static_cast<std::uint16_t>(delta);
    // Tested before the threshold so that a missing signal gets its own text without a delta. Both
    // failures share one code and notify the target; a pass is only logged.
    if (delta == NO_SIGNAL) {
        log(context.sessionLog(), LOG_WARNING, CODE_ANTENNA_DISCONNECTED,
            "Using disconnected external antenna, no signal detected");
        context.notify(target, sarn::NOTIFY_WARNING, CODE_ANTENNA_DISCONNECTED);
    } else if (delta < DISCONNECTED_BELOW) {
        log(context.sessionLog(), LOG_WARNING, CODE_ANTENNA_DISCONNECTED,
            "Using disconnected external antenna, delta=%.2f (0x%04x)", shown, hex);
        context.notify(target, sarn::NOTIFY_WARNING, CODE_ANTENNA_DISCONNECTED);
    } else {
        log(context.sessionLog(), LOG_INFO, CODE_ANTENNA_PASSED, "External antenna passed connection test, delta=%.2f (0x%04x)",
            shown, hex);
    }
}

}  // namespace sarn::detail

