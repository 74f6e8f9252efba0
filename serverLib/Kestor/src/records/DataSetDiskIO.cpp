/*
 * Moves channel summaries and small statistics between memory and a recording, with one sequence
 * of calls serving both reading and writing. The order of those calls is the file layout, so a
 * field may be added or moved only behind a version test. Values stored in another form pass
 * through locals, which are converted before the transfer and copied back only after a successful
 * read.
 */
#include <Kestor/KestorDataSets.h>

#include "records/RecordTransfer.h"

#include <cmath>

using kestor::records::transferInt;
using sarn::DiskIOTransfer;
using sarn::versionBefore;

ChannelSummary::ChannelSummary(int channel) : channelNumber(channel) {}

namespace {

// A power as whole dBm; what no int can hold (NaN, huge values) is written as 0.
std::int32_t wholeDbm(float power) {
    // The test must precede the cast, which is undefined for a value the integer cannot hold. The
    // cast drops the fraction: -85.7 becomes -85.
    if (!std::isfinite(power) || std::fabs(power) > 1.0e9f)
        return 0;
    return static_cast<std::int32_t>(power);
}

// Recordings from 1.7 to before 1.17 kept the two powers as whole dBm, 0 for "none".
void transferIntegerPowers(DiskIOTransfer& t, ChannelSummary& s) {
    std::int32_t maxPower = wholeDbm(s.maxInterferencePower);
    std::int32_t apPower = wholeDbm(s.inNetworkApPower);
    t.i32(maxPower);
    t.i32(apPower);
    // When writing, the record keeps its exact powers; only the file gets the rounded ones.
    if (!t.reading() || !t.ok())
        return;
    s.maxInterferencePower = maxPower == 0 ? ChannelSummary::NO_INTERFERENCE_DBM : static_cast<float>(maxPower);
    s.inNetworkApPower = static_cast<float>(apPower);
}

}  // namespace

bool ChannelSummary::diskIO(sarn::IoFunc io, std::FILE* file, unsigned major, unsigned minor) {
    DiskIOTransfer t(io, file, "ChannelSummary");
    const bool before1_7 = versionBefore(major, minor, 1, 7);
    const bool before1_15 = versionBefore(major, minor, 1, 15);
    const bool before1_17 = versionBefore(major, minor, 1, 17);
    std::int32_t ignored = 0;

    transferInt(t, channelNumber);
    t.i64(centerFrequencyHz);
    t.u8(wifiPresent);
    t.u8(bssPrimary);
    t.u8(wifiEvent);
    transferInt(t, measuredDutyCycle);
    t.i32(dutyCycleTime);
    transferInt(t, interfererCount);
    transferInt(t, inNetworkApCount);
    // Before 1.15 this place holds a number that is read and dropped, or written as 0.
    if (before1_15)
        t.i32(ignored);
    else
        transferInt(t, overlappingBssCount);
    // Recordings before 1.7 end here, and reading one leaves the later fields as they were.
    if (before1_7)
        return t.ok();

    if (before1_17) {
        transferIntegerPowers(t, *this);
        if (!before1_15)
            t.i32(ignored);
    } else {
        t.f32(maxInterferencePower);
        t.f32(inNetworkApPower);
    }
    transferInt(t, interfererDutyCycle);
    if (before1_17) {
        // These versions store no margin, so a read derives it: an access point at -60 and
        // interference at -85 give 25. Without an access point in the network there is nothing to
        // compare.
        if (t.reading() && t.ok())
            signalMargin = inNetworkApCount <= 0 ? NO_SIGNAL_MARGIN_DB : inNetworkApPower - maxInterferencePower;
        return t.ok();
    }
    transferInt(t, knownApCount);
    transferInt(t, otherApCount);
    transferInt(t, adHocBssCount);
    t.f32(signalMargin);
    return t.ok();
}

bool DeviceStats::diskIO(sarn::IoFunc io, std::FILE* file, unsigned, unsigned) {
    DiskIOTransfer t(io, file, "DeviceStats");
    transferInt(t, value);
    t.i32(time);
    return t.ok();
}

namespace {

// The float is kept as a whole number 0 to 255: truncated toward zero and saturated, so 300
// never comes back as 44. NaN gives 0.
std::uint8_t byteFromFloat(float value) {
    // Put this way round, the test also catches NaN, for which every comparison is false.
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<std::uint8_t>(std::trunc(value));
}

}  // namespace

bool SmcAqStats::diskIO(sarn::IoFunc io, std::FILE* file, unsigned, unsigned) {
    DiskIOTransfer t(io, file, "SmcAqStats");
    // The low eight bits are kept and read back as signed: -5 is stored as 251 and returns as -5.
    // Values from -128 to 127 survive the round trip.
    auto intByte = static_cast<std::uint8_t>(static_cast<std::uint32_t>(intValue) & 0xFF);
    std::uint8_t floatByte = byteFromFloat(floatValue);
    t.u8(intByte);
    t.u8(floatByte);
    t.i32(time);
    if (t.reading() && t.ok()) {
        intValue = static_cast<std::int8_t>(intByte);
        floatValue = static_cast<float>(floatByte);
    }
    return t.ok();
}
