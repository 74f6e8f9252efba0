#pragma once
// The stream messages of the spectrum engine, laid out byte by byte: hardware FFT sweeps,
// power-versus-frequency and power-versus-time sweeps, duty-cycle (AQ) reports, Geiger
// readings and snapshot-buffer pieces. Each carries its stream id at offset 4.

#include "Message.h"
#include "Protocol.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace brevind {

// Hardware FFT sub-types: 0 the duty cycle of each point (percent, half-percent steps), 1 and
// 3 the peak power, 2 and 4 the average power (dBm; 1 and 2 in whole dB, 3 and 4 in the
// 12-bit high-definition form, 1/16 dB steps).
enum class FftSubType : std::uint8_t { DutyCycle = 0, Peak = 1, Average = 2, PeakHd = 3, AverageHd = 4 };

struct FftSweepFacts {
    std::uint32_t streamId = 0;
    std::uint32_t sweep = 0;    // counts the band's sweeps
    std::uint32_t timeMs = 0;   // scene time of the sweep's end
    FftSubType subType = FftSubType::Peak;
};

// values: percent for the duty-cycle sub-type, dBm for the others. The high-definition form
// packs two 12-bit codes (dBm + 48, in 1/16 dB) in every three bytes.
Message hwFftMessage(const FftSweepFacts& facts, std::span<const float> values);

// Power-versus-frequency (centre, span) or power-versus-time (centre, sweep time); points in
// dBm, 1/128 dB steps. sweepValue is 1 when a trigger made the sweep.
Message pvfMessage(std::uint32_t streamId, std::uint32_t centreKHz, std::uint32_t spanKHz, std::uint8_t sweepValue,
                   std::span<const float> dbm);
Message pvtMessage(std::uint32_t streamId, std::uint32_t centreKHz, std::uint32_t sweepUsecs, std::uint8_t sweepValue,
                   std::span<const float> dbm);

// The seven duty-cycle measurements of one range:
// 0 busy time (percent, signed byte), 1 average power above the floor (dB, u16/256),
// 2 busy time (percent, half-percent steps), 3 bursts (u16), 4 transmitters heard (u16),
// 5 peak power (dBm, signed byte), 6 peak above average (dB, u16/256).
struct AqRangeValues {
    float busyPercent = 0;
    float aboveFloorDb = 0;
    unsigned bursts = 0;
    unsigned transmitters = 0;
    float peakDbm = -128;
    float crestDb = 0;
};

constexpr std::size_t AQ_MEASUREMENTS = 7;

// One value per range for every measurement in the mask, the overall range first.
Message aqMessage(std::uint32_t streamId, std::uint32_t sequence, std::uint32_t mask,
                  std::span<const AqRangeValues> ranges);

// The spread of a reading that carries no measurement.
constexpr float GEIGER_NO_MEASUREMENT = 255.0f;

struct GeigerReading {
    std::uint8_t kind = 0;  // 1 the target heard, 0 not heard
    float levelDbm = 0;
    float spreadDb = 0;     // how far the level varied, in dB
};

Message geigerMessage(std::uint32_t streamId, std::uint32_t targetId, std::uint32_t sequence,
                      std::span<const GeigerReading> readings);

struct SnapshotPieceFacts {
    std::uint32_t streamId = 0;
    bool more = false;  // further pieces of this capture follow
    std::uint8_t piece = 0;
    std::uint32_t centreKHz = 0;
    std::uint32_t sweepUsecs = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t firstSample = 0;
    std::uint32_t totalSamples = 0;
    std::int8_t referenceDbm = 0;
    std::uint8_t triggerMode = 0;
    std::uint8_t antenna = 0;
    std::uint32_t timeMs = 0;
};

// samples: interleaved 8-bit I and Q.
Message snapshotMessage(const SnapshotPieceFacts& facts, std::span<const std::uint8_t> samples);

}  // namespace brevind
