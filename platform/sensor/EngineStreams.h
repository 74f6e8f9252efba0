#pragma once
// What one client's spectrum streams send and when: a hardware FFT sweep per band update, a
// duty-cycle report per band-byte updates, power-versus-frequency and -time sweeps free
// running or when their trigger fires while armed, Geiger readings four times a second and
// one snapshot capture per snapshot stream. Times run on a grid of each stream's interval
// from the scene's start, so the streams of one band sweep together.

#include "Message.h"
#include "RadioScene.h"
#include "StreamTable.h"
#include "SweepMeasure.h"
#include "Templates.h"

#include <cstdint>
#include <map>
#include <span>
#include <tuple>
#include <vector>

namespace brevind {

class SpectrumStreams {
public:
    explicit SpectrumStreams(const RadioScene& scene) : scene_(scene) {}

    struct Output {
        std::vector<Message> messages;
        std::vector<std::uint32_t> disarmed;  // single-shot sweeps sent: armed no more
        SceneTime next = -1;                  // when a stream is next due; -1: none
    };

    Output poll(std::span<const StreamInfo> streams, SceneTime now, std::span<const LoadedTemplate> templates);

private:
    struct StreamState {
        StreamKind kind = StreamKind::HwFft;
        SceneTime next = -1;
        std::uint32_t sent = 0;
        SceneTime checkedUntil = -1;   // snapshot: trigger looked for up to here
        SceneTime captureFrom = -1;    // snapshot: the capture starts here
        bool done = false;
    };
    using SweepKey = std::tuple<std::uint32_t, std::uint32_t, std::uint16_t, SceneTime, SceneTime>;

    void due(const StreamInfo& stream, StreamState& state, SceneTime at, SceneTime interval, Output& out);
    void snapshot(const StreamInfo& stream, StreamState& state, SceneTime now,
                  std::span<const LoadedTemplate> templates, Output& out);
    const SweepStatistics& bandSweep(const StreamInfo& stream, SceneTime at, SceneTime interval);
    Message aqReport(const StreamInfo& stream, StreamState& state, SceneTime at, SceneTime interval);
    std::vector<float> timeSweep(const StreamInfo& stream, SceneTime from) const;
    // What a level trigger at that frequency hears at the instant: the signals and the noise.
    // emissions: scratch space, reused from one instant to the next.
    float heardDbm(SceneTime at, double centreKHz, double binKHz, std::vector<Emission>& emissions) const;
    Message geigerReading(const StreamInfo& stream, StreamState& state, SceneTime at) const;

    const RadioScene& scene_;
    std::map<std::uint32_t, StreamState> states_;
    std::map<SweepKey, SweepStatistics> sweeps_;  // this poll's band sweeps, shared by sub-types
};

}  // namespace brevind
