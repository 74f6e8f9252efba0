#include "SnapshotCapture.h"

#include "SceneHash.h"
#include "EngineMessages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brevind {

namespace {

constexpr std::size_t PIECE_BYTES = 16384;
constexpr std::size_t CHUNK_SAMPLES = 64;  // the scene is looked at once per chunk (32 us)
constexpr double FULL_SCALE = 127.0;
constexpr std::uint64_t SALT_SAMPLES = 0x5A3;

// Rounds and saturates, so a strong signal clips at the rail instead of wrapping to the other
// sign: 200.4 becomes 127, and -1 becomes the byte 255.
std::uint8_t sampleByte(double value) {
    return static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(std::lround(value), -128L, 127L)));
}

// Each signal near the centre as a tone at its offset, over the floor's noise.
std::vector<std::uint8_t> snapshotSamples(const RadioScene& scene, std::uint32_t centreKHz, SceneTime from,
                                          std::uint32_t sweepUsecs, std::int8_t referenceDbm) {
    // Widened to 64 bits before multiplying, as the product of microseconds and sample rate soon
    // outgrows 32 bits.
    const std::size_t count = std::uint64_t{sweepUsecs} * SNAPSHOT_SAMPLE_RATE / SCENE_SECOND;
    const double halfKHz = SNAPSHOT_SAMPLE_RATE / 2000.0;
    // Levels are relative to the reference, which maps to full scale; every 20 dB below it divides
    // the amplitude by ten, so -20 dB gives 12.7.
    const double noise = FULL_SCALE * std::pow(10.0, (RadioScene::NOISE_FLOOR_DBM - referenceDbm) / 20.0);
    std::vector<std::uint8_t> iq(2 * count);
    std::vector<Emission> emissions;
    for (std::size_t first = 0; first < count; first += CHUNK_SAMPLES) {
        const SceneTime chunkTime = from + static_cast<SceneTime>(first * SCENE_SECOND / SNAPSHOT_SAMPLE_RATE);
        emissions.clear();
        scene.emissionsAt(chunkTime, emissions);
        // A signal stays while any part of its width reaches into the sampled span, even if its
        // centre lies outside; its tone is then clamped to the edge.
        std::erase_if(emissions, [&](const Emission& e) {
            return std::abs(e.centreKHz - centreKHz) > halfKHz + e.widthKHz / 2;
        });
        const std::size_t last = std::min(count, first + CHUNK_SAMPLES);
        for (std::size_t n = first; n < last; ++n) {
            // Time runs from the scene's zero and not from the chunk, so a steady tone keeps its
            // phase across chunk borders.
            const double seconds = static_cast<double>(from) / SCENE_SECOND + static_cast<double>(n) / SNAPSHOT_SAMPLE_RATE;
            const std::uint64_t h = scenehash::hashOf(scene.seed(), SALT_SAMPLES, static_cast<std::uint64_t>(from), n);
            double i = noise * (scenehash::unit(h) - 0.5) * 2;
            double q = noise * (scenehash::unit(scenehash::mix(h)) - 0.5) * 2;
            for (const Emission& e : emissions) {
                // Each signal as a tone at its offset, inside what the sample rate can hold.
                const double offsetHz = std::clamp(e.centreKHz - centreKHz, -halfKHz, halfKHz) * 1000.0;
                const double amplitude = FULL_SCALE * std::pow(10.0, (e.levelDbm - referenceDbm) / 20.0);
                const double phase = 2 * std::numbers::pi * std::fmod(offsetHz * seconds, 1.0);
                i += amplitude * std::cos(phase);
                q += amplitude * std::sin(phase);
            }
            iq[2 * n] = sampleByte(i);
            iq[2 * n + 1] = sampleByte(q);
        }
    }
    return iq;
}

}  // namespace

std::vector<Message> snapshotPieces(const RadioScene& scene, const StreamInfo& stream, SceneTime from) {
    const std::vector<std::uint8_t> iq =
        snapshotSamples(scene, stream.centreKHz, from, stream.sweepUsecs, stream.referenceDbm);
    std::vector<Message> pieces;
    SnapshotPieceFacts facts;
    facts.streamId = stream.id;
    facts.centreKHz = stream.centreKHz;
    facts.sweepUsecs = stream.sweepUsecs;
    facts.sampleRate = SNAPSHOT_SAMPLE_RATE;
    facts.totalSamples = static_cast<std::uint32_t>(iq.size() / 2);
    facts.referenceDbm = stream.referenceDbm;
    facts.triggerMode = stream.triggerMode;
    facts.antenna = stream.antenna;
    // Milliseconds of scene time, wrapping after about 49.7 days.
    facts.timeMs = static_cast<std::uint32_t>(from / 1000);
    std::size_t at = 0;
    // Runs at least once, so an empty capture still yields one piece with more false. For 20000
    // samples, 40000 bytes, the pieces hold 16384, 16384 and 7232 bytes and start at samples 0,
    // 8192 and 16384. The piece size must stay even, or an I/Q pair would be split.
    do {
        const std::size_t size = std::min(PIECE_BYTES, iq.size() - at);
        facts.firstSample = static_cast<std::uint32_t>(at / 2);
        facts.more = at + size < iq.size();
        pieces.push_back(snapshotMessage(facts, std::span<const std::uint8_t>(iq).subspan(at, size)));
        ++facts.piece;
        at += size;
    } while (at < iq.size());
    return pieces;
}

}  // namespace brevind
