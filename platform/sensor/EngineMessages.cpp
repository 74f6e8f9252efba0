/*
 * Builds the data messages that carry measurements to a client. Float readings are scaled to fixed
 * steps, rounded and clamped before they are narrowed, so an extreme value sticks at the end of
 * its range instead of wrapping. Each message has the stream id at offset 4 and a field that says
 * where its data begins, followed by the packed values. The functions keep no state, so sequence
 * numbers, times and piece numbers come from the caller.
 */
#include "EngineMessages.h"

#include "Protocol.h"

#include <algorithm>
#include <cmath>

namespace brevind {

namespace {

constexpr std::size_t STREAM_ID_OFFSET = 4;
constexpr std::size_t DATA_OFFSET_FIELD = 16;
constexpr std::size_t SWEEP_DATA_OFFSET = 20;
constexpr std::size_t AQ_DATA_OFFSET = 20;
constexpr std::size_t GEIGER_ENTRIES_OFFSET = 20;
constexpr std::size_t GEIGER_ENTRY_SIZE = 8;
constexpr std::size_t SNAPSHOT_DATA_OFFSET = 40;
constexpr std::uint8_t SNAPSHOT_MORE = 0x80;
constexpr std::uint8_t SNAPSHOT_IQ8 = 1;
constexpr float HD_OFFSET_DB = 48.0f;
constexpr float HD_STEPS_PER_DB = 16.0f;
constexpr int HD_MIN_CODE = -2048;
constexpr int HD_MAX_CODE = 2047;
constexpr float SWEEP_STEPS_PER_DB = 128.0f;
constexpr float U16_FRACTION = 256.0f;
// Bytes that still fit one message behind a sweep header.
constexpr std::size_t MAX_SWEEP_BYTES = proto::MAX_MESSAGE_SIZE - SWEEP_DATA_OFFSET;

bool isHighDefinition(FftSubType subType) {
    return subType == FftSubType::PeakHd || subType == FftSubType::AverageHd;
}

// With 128 steps per dB, -70.5 becomes -9024. The clamp comes before the cast: 300 would give
// 38400 and is sent as 32767 rather than as a negative number.
std::int16_t scaled16(float value, float steps) {
    return static_cast<std::int16_t>(std::clamp(std::lround(value * steps), -32768L, 32767L));
}

// Negative values become 0. With 256 steps, 2.5 becomes 640 and anything from 256 up is sent as
// 65535.
std::uint16_t unsigned16(float value, float steps) {
    return static_cast<std::uint16_t>(std::clamp(std::lround(value * steps), 0L, 65535L));
}

// The layout shared by PVF and PVT data; they differ in type and in what word12 holds, a span in
// kHz or a sweep time in microseconds.
Message sweepMessage(std::uint16_t type, std::uint32_t streamId, std::uint32_t word8, std::uint32_t word12,
                     std::uint8_t sweepValue, std::span<const float> dbm) {
    // Each point takes two bytes, so half the byte limit is the most points that fit. Points
    // beyond it are left off the end.
    const std::size_t count = std::min(dbm.size(), MAX_SWEEP_BYTES / 2);
    Message m(type, SWEEP_DATA_OFFSET + 2 * count);
    m.u32(STREAM_ID_OFFSET, streamId);
    m.u32(8, word8);
    m.u32(12, word12);
    m.u8(DATA_OFFSET_FIELD, static_cast<std::uint8_t>(SWEEP_DATA_OFFSET));
    m.u8(17, sweepValue);
    for (std::size_t i = 0; i < count; ++i)
        m.u16(SWEEP_DATA_OFFSET + 2 * i, static_cast<std::uint16_t>(scaled16(dbm[i], SWEEP_STEPS_PER_DB)));
    return m;
}

// Half-percent steps: 37.5 becomes 75, and 100 percent or more becomes 200.
std::uint8_t dutyByte(float percent) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(percent * 2), 0L, 200L));
}

// Whole units in two's complement: -70.4 becomes -70, which callers put on the wire as 0xBA.
std::int8_t signedByte(float value) {
    return static_cast<std::int8_t>(std::clamp(std::lround(value), -128L, 127L));
}

// Two 12-bit codes in every three bytes: an even point fills a byte and the high half of
// the next, an odd one the low half of that byte and the byte after.
std::vector<std::uint8_t> packHighDefinition(std::span<const float> dbm) {
    // Rounds up for an odd number of points: three points take 5 bytes, and the low half of the
    // last byte stays zero.
    std::vector<std::uint8_t> bytes((3 * dbm.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < dbm.size(); ++i) {
        // The offset centres the range, so codes reach from -176 dBm to just under 80 dBm. The
        // mask keeps the low 12 bits of the two's complement: -70 dBm gives -352, which is 0xEA0.
        const auto code = static_cast<unsigned>(
            std::clamp(static_cast<int>(std::lround((dbm[i] + HD_OFFSET_DB) * HD_STEPS_PER_DB)), HD_MIN_CODE,
                       HD_MAX_CODE) & 0xFFF);
        // Integer division makes neighbours share a byte: points 0 and 1 start at bytes 0 and 1.
        // Each branch therefore keeps the half of the shared byte that belongs to the other point.
        // Two codes of 0xEA0 pack to EA 0E A0.
        const std::size_t k = 3 * i / 2;
        if (i % 2 == 0) {
            bytes[k] = static_cast<std::uint8_t>(code >> 4);
            bytes[k + 1] = static_cast<std::uint8_t>((bytes[k + 1] & 0x0F) | ((code & 0x0F) << 4));
        } else {
            bytes[k] = static_cast<std::uint8_t>((bytes[k] & 0xF0) | (code >> 8));
            bytes[k + 1] = static_cast<std::uint8_t>(code);
        }
    }
    return bytes;
}

}  // namespace

Message hwFftMessage(const FftSweepFacts& facts, std::span<const float> values) {
    std::vector<std::uint8_t> data;
    if (isHighDefinition(facts.subType)) {
        // The limit is turned from bytes into points, two for every three bytes. Cutting before
        // packing means the packed data cannot exceed MAX_SWEEP_BYTES.
        data = packHighDefinition(values.first(std::min(values.size(), MAX_SWEEP_BYTES * 2 / 3)));
    } else {
        // The other subtypes use one byte per point, so here the byte limit is also the point
        // limit.
        data.resize(std::min(values.size(), MAX_SWEEP_BYTES));
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = facts.subType == FftSubType::DutyCycle ? dutyByte(values[i])
                                                              : static_cast<std::uint8_t>(signedByte(values[i]));
    }
    Message m(proto::HW_FFT_DATA, SWEEP_DATA_OFFSET);
    m.u32(STREAM_ID_OFFSET, facts.streamId);
    m.u32(8, facts.sweep);
    m.u32(12, facts.timeMs);
    m.u8(DATA_OFFSET_FIELD, static_cast<std::uint8_t>(SWEEP_DATA_OFFSET));
    m.u8(17, static_cast<std::uint8_t>(facts.subType));
    m.u16(18, static_cast<std::uint16_t>(values.size()));
    m.bytes(SWEEP_DATA_OFFSET, data);
    return m;
}

Message pvfMessage(std::uint32_t streamId, std::uint32_t centreKHz, std::uint32_t spanKHz, std::uint8_t sweepValue,
                   std::span<const float> dbm) {
    return sweepMessage(proto::PVF_DATA, streamId, centreKHz, spanKHz, sweepValue, dbm);
}

Message pvtMessage(std::uint32_t streamId, std::uint32_t centreKHz, std::uint32_t sweepUsecs, std::uint8_t sweepValue,
                   std::span<const float> dbm) {
    return sweepMessage(proto::PVT_DATA, streamId, centreKHz, sweepUsecs, sweepValue, dbm);
}

Message aqMessage(std::uint32_t streamId, std::uint32_t sequence, std::uint32_t mask,
                  std::span<const AqRangeValues> ranges) {
    Message m(proto::AQ_DATA, AQ_DATA_OFFSET);
    m.u32(STREAM_ID_OFFSET, streamId);
    m.u32(8, sequence);
    m.u32(12, mask);
    m.u8(DATA_OFFSET_FIELD, static_cast<std::uint8_t>(AQ_DATA_OFFSET));
    std::size_t at = AQ_DATA_OFFSET;
    // Values are grouped by measurement, not by range: for each set mask bit, in rising order,
    // there is one value for every range. A clear bit takes no space, so a reader needs the mask
    // to find its way.
    for (std::size_t k = 0; k < AQ_MEASUREMENTS; ++k) {
        if (!(mask & (1u << k)))
            continue;
        const bool wide = k == 1 || k == 3 || k == 4 || k == 6;
        // Two-byte groups start at an even offset. With mask 0x03 and three ranges, the one-byte
        // values sit at 20 to 22, offset 23 is skipped, and the two-byte values sit at 24, 26 and
        // 28.
        if (wide)
            at = (at + 1) & ~std::size_t{1};
        for (const AqRangeValues& r : ranges) {
            switch (k) {
            // Bits 0 and 2 both send busyPercent, in whole and in half percent: 12.5 goes out as
            // 13 and as 25.
            case 0: m.u8(at, static_cast<std::uint8_t>(signedByte(r.busyPercent))); break;
            case 1: m.u16(at, unsigned16(r.aboveFloorDb, U16_FRACTION)); break;
            case 2: m.u8(at, dutyByte(r.busyPercent)); break;
            // Counts stop at 65535; a plain cast would turn 70000 into 4464.
            case 3: m.u16(at, static_cast<std::uint16_t>(std::min(r.bursts, 0xFFFFu))); break;
            case 4: m.u16(at, static_cast<std::uint16_t>(std::min(r.transmitters, 0xFFFFu))); break;
            case 5: m.u8(at, static_cast<std::uint8_t>(signedByte(r.peakDbm))); break;
            default: m.u16(at, unsigned16(r.crestDb, U16_FRACTION)); break;
            }
            // The step must match the width written in the switch. A two-byte case missing from
            // wide would have its second byte overwritten by the next value.
            at += wide ? 2 : 1;
        }
    }
    return m;
}

Message geigerMessage(std::uint32_t streamId, std::uint32_t targetId, std::uint32_t sequence,
                      std::span<const GeigerReading> readings) {
    Message m(proto::GEIGER_DATA, GEIGER_ENTRIES_OFFSET + GEIGER_ENTRY_SIZE * readings.size());
    m.u32(STREAM_ID_OFFSET, streamId);
    m.u32(8, targetId);
    m.u32(12, sequence);
    m.u8(DATA_OFFSET_FIELD, static_cast<std::uint8_t>(GEIGER_ENTRIES_OFFSET));
    // The count field is one byte, so it can describe up to 255 readings. The entry size is sent
    // next to it.
    m.u8(17, static_cast<std::uint8_t>(readings.size()));
    m.u8(18, static_cast<std::uint8_t>(GEIGER_ENTRY_SIZE));
    for (std::size_t i = 0; i < readings.size(); ++i) {
        // The third reading starts at 36, with its level at 36, its spread at 38 and its kind at
        // 40. The last three bytes of an entry are not set here.
        const std::size_t at = GEIGER_ENTRIES_OFFSET + GEIGER_ENTRY_SIZE * i;
        m.u16(at, static_cast<std::uint16_t>(scaled16(readings[i].levelDbm, SWEEP_STEPS_PER_DB)));
        m.u16(at + 2, static_cast<std::uint16_t>(scaled16(readings[i].spreadDb, SWEEP_STEPS_PER_DB)));
        m.u8(at + 4, readings[i].kind);
    }
    return m;
}

// Sends one piece of a snapshot. The position of its first sample and the total travel with the
// piece, beside the flag that more follow. Unlike in the other messages, the data offset is a
// 16-bit field at 10, and the samples are passed on without scaling.
Message snapshotMessage(const SnapshotPieceFacts& facts, std::span<const std::uint8_t> samples) {
    Message m(proto::SNAPSHOT_DATA, SNAPSHOT_DATA_OFFSET);
    m.u32(STREAM_ID_OFFSET, facts.streamId);
    m.u8(8, facts.more ? SNAPSHOT_MORE : 0);
    m.u8(9, facts.piece);
    m.u16(10, static_cast<std::uint16_t>(SNAPSHOT_DATA_OFFSET));
    m.u32(12, facts.centreKHz);
    m.u32(16, facts.sweepUsecs);
    m.u32(20, facts.sampleRate);
    m.u32(24, facts.firstSample);
    m.u32(28, facts.totalSamples);
    m.u8(32, static_cast<std::uint8_t>(facts.referenceDbm));
    m.u8(33, facts.triggerMode);
    m.u8(34, facts.antenna);
    m.u8(35, SNAPSHOT_IQ8);
    m.u32(36, facts.timeMs);
    m.bytes(SNAPSHOT_DATA_OFFSET, samples);
    return m;
}

}  // namespace brevind
