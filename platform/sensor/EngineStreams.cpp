/*
 * Works out, on each poll, which of a client's streams owe a message and builds those messages
 * from measurements of the scene. poll() keeps one state per stream id: snapshot streams go to
 * snapshot() on every poll, the other kinds go to due() once their grid time has come. Messages,
 * ids of disarmed single-shot sweeps and the earliest next time gather in one Output. Schedules,
 * trigger searches and sequence counters live in states_ between polls, while sweeps_ lasts for
 * one poll and lets streams of the same band share a measurement.
 */
#include "EngineStreams.h"

#include "SnapshotCapture.h"
#include "EngineMessages.h"
#include "Options.h"

#include <algorithm>
#include <cmath>

namespace brevind {

namespace {

constexpr SceneTime DEFAULT_UPDATE_US = SCENE_SECOND;
constexpr SceneTime MIN_UPDATE_US = FASTEST_UPDATE_US;
constexpr SceneTime GEIGER_INTERVAL_US = 250000;
constexpr SceneTime TRIGGER_STEP_US = 250;  // how finely a trigger level is watched
constexpr unsigned FFT_INSTANTS = 48;
constexpr unsigned AQ_INSTANTS = 96;
constexpr unsigned PVF_INSTANTS = 16;
constexpr double SNAPSHOT_TRIGGER_KHZ = 2000;  // the level trigger looks this wide around the centre
constexpr std::uint8_t TRIGGER_LEVEL = 2;
constexpr std::uint8_t TRIGGER_CLASSIFIER = 3;
constexpr std::uint8_t SWEEP_TRIGGERED = 1;

// Zero means the stream set no interval and selects the default; a shorter one than the minimum is
// raised to it, because nextOnGrid() divides by the result.
SceneTime updateOf(const StreamInfo& s) {
    return s.updateUs == 0 ? DEFAULT_UPDATE_US : std::max<SceneTime>(MIN_UPDATE_US, s.updateUs);
}

// The first grid time after now.
SceneTime nextOnGrid(SceneTime now, SceneTime interval) { return (now / interval + 1) * interval; }

// Bytes above 4 become 4 (AverageHd), so the cast yields a named sub-type whatever the client
// sent.
FftSubType subTypeOf(std::uint8_t subType) { return static_cast<FftSubType>(std::min<std::uint8_t>(subType, 4)); }

// Microseconds to whole milliseconds: 1234567 becomes 1234. The 32-bit result wraps after about
// 49.7 days of scene time.
std::uint32_t timeMs(SceneTime t) { return static_cast<std::uint32_t>(t / 1000); }

// How wide the receiver looks at the frequency of a time sweep.
double resolutionKHz(const StreamInfo& s) { return s.resolutionHz > 0 ? s.resolutionHz / 1000.0 : 1.0; }

// The interval a stream's messages come at.
SceneTime streamInterval(const StreamInfo& stream) {
    switch (stream.kind) {
    case StreamKind::Aq:
        // The band byte counts updates per report, with 0 taken as 1: an update of 200000 and a
        // band byte of 5 give one report every 1000000 microseconds.
        return updateOf(stream) * std::max<SceneTime>(1, stream.bandByte);
    case StreamKind::Geiger:
        return GEIGER_INTERVAL_US;
    case StreamKind::Snapshot:
        return MIN_UPDATE_US;
    case StreamKind::HwFft:
    case StreamKind::Pvf:
    case StreamKind::Pvt:
        break;
    }
    return updateOf(stream);
}

}  // namespace

SpectrumStreams::Output SpectrumStreams::poll(std::span<const StreamInfo> streams, SceneTime now,
                                              std::span<const LoadedTemplate> templates) {
    Output out;
    // The keys hold the sweep's end time, so old entries would only pile up. References from
    // bandSweep() die here and must not be kept across polls.
    sweeps_.clear();
    // A stream that left the list loses its state. If its id comes back later, it starts with a
    // fresh schedule and counter.
    std::erase_if(states_, [&](const auto& entry) {
        return std::none_of(streams.begin(), streams.end(), [&](const StreamInfo& s) { return s.id == entry.first; });
    });
    for (const StreamInfo& stream : streams) {
        StreamState& state = states_[stream.id];
        // An id reused for another kind must not inherit the old schedule, counter or finished
        // flag. A new id starts as HwFft by default, so this also sets its kind. Other changes to
        // a stream keep its state.
        if (state.kind != stream.kind)
            state = StreamState{stream.kind};
        const SceneTime interval = streamInterval(stream);
        if (stream.kind == StreamKind::Snapshot) {
            snapshot(stream, state, now, templates, out);
        } else if (state.next < 0) {
            // The first poll of a stream only schedules it. With an interval of 500000, a first
            // poll at 1250000 makes it due at 1500000, and one at exactly 1500000 makes it due at
            // 2000000.
            state.next = nextOnGrid(now, interval);
        } else if (now >= state.next) {
            // The grid time is passed on, not the poll time, so a late poll still measures the
            // interval that ended on the grid. Missed grid times are skipped, not caught up: due
            // at 1500000 with an interval of 500000 but polled at 2700000, the stream sends one
            // message and is next due at 3000000.
            due(stream, state, state.next, interval, out);
            state.next = nextOnGrid(now, interval);
        }
        // A finished snapshot has nothing more to send and must not wake the caller.
        if (!state.done && (out.next < 0 || state.next < out.next))
            out.next = state.next;
    }
    return out;
}

void SpectrumStreams::due(const StreamInfo& s, StreamState& state, SceneTime at, SceneTime interval, Output& out) {
    switch (s.kind) {
    case StreamKind::HwFft: {
        const SweepStatistics& sweep = bandSweep(s, at, interval);
        const FftSubType subType = subTypeOf(s.subType);
        const std::vector<float>& values = subType == FftSubType::DutyCycle ? sweep.dutyPercent
                                           : subType == FftSubType::Peak || subType == FftSubType::PeakHd
                                               ? sweep.peakDbm
                                               : sweep.averageDbm;
        // The sweep number is the grid index, not a count of messages sent, so it jumps when polls
        // skip grid times.
        out.messages.push_back(
            hwFftMessage(FftSweepFacts{s.id, static_cast<std::uint32_t>(at / interval), timeMs(at), subType}, values));
        break;
    }
    case StreamKind::Aq:
        out.messages.push_back(aqReport(s, state, at, interval));
        break;
    case StreamKind::Pvf: {
        // An unarmed trigger stays silent, and leaving here also saves the measurement.
        if (s.triggered && !s.armed)
            break;
        const FrequencyGrid grid = FrequencyGrid::across(s.centreKHz, s.spanKHz, s.points);
        const SweepStatistics sweep = measureSweep(scene_, grid, at - interval, at, static_cast<std::uint64_t>(at / interval),
                                                   PVF_INSTANTS);
        // One point at or above the trigger level is enough to fire. For a free-running sweep this
        // stays false, so its message carries a sweep value of 0.
        const bool fired = s.triggered && !sweep.peakDbm.empty() &&
                           *std::max_element(sweep.peakDbm.begin(), sweep.peakDbm.end()) >= s.triggerDbm;
        if (s.triggered && !fired)
            break;
        out.messages.push_back(pvfMessage(s.id, s.centreKHz, s.spanKHz, fired ? SWEEP_TRIGGERED : 0, sweep.peakDbm));
        // The stream is const here, so its armed flag stays as it is: the caller has to clear it
        // from this list, or the next interval can fire again.
        if (fired && s.singleShot)
            out.disarmed.push_back(s.id);
        break;
    }
    case StreamKind::Pvt: {
        // A free-running sweep ends on the grid time and reaches back by its own length, whatever
        // the update interval is.
        SceneTime from = at - s.sweepUsecs;
        if (s.triggered) {
            if (!s.armed)
                break;
            // The trigger instant is where the level first reaches the trigger in this interval;
            // the sweep starts the request's delay after it.
            SceneTime fired = -1;
            std::vector<Emission> emissions;
            // The end of the interval is left out because the next interval starts with it. The
            // search stops at the first hit, so a trigger sends at most one sweep per interval.
            for (SceneTime t = at - interval; t < at && fired < 0; t += TRIGGER_STEP_US) {
                if (heardDbm(t, s.centreKHz, resolutionKHz(s), emissions) >= s.triggerDbm)
                    fired = t;
            }
            if (fired < 0)
                break;
            from = fired + s.sweepDelayUs;
            if (s.singleShot)
                out.disarmed.push_back(s.id);
        }
        out.messages.push_back(
            pvtMessage(s.id, s.centreKHz, s.sweepUsecs, s.triggered ? SWEEP_TRIGGERED : 0, timeSweep(s, from)));
        break;
    }
    case StreamKind::Geiger:
        out.messages.push_back(geigerReading(s, state, at));
        break;
    case StreamKind::Snapshot:
        break;
    }
}

const SweepStatistics& SpectrumStreams::bandSweep(const StreamInfo& s, SceneTime at, SceneTime interval) {
    // The sub-type is not in the key: a duty-cycle and a peak stream with the same band, points
    // and interval read different fields of one measurement.
    const SweepKey key{s.centreKHz, s.spanKHz, s.points, at, interval};
    auto it = sweeps_.find(key);
    // The lookup comes first because emplace() would evaluate measureSweep() even when the key is
    // already there.
    if (it == sweeps_.end())
        it = sweeps_
                 .emplace(key, measureSweep(scene_, FrequencyGrid::across(s.centreKHz, s.spanKHz, s.points),
                                            at - interval, at, static_cast<std::uint64_t>(at / interval), FFT_INSTANTS))
                 .first;
    return it->second;
}

Message SpectrumStreams::aqReport(const StreamInfo& s, StreamState& state, SceneTime at, SceneTime interval) {
    std::vector<FrequencyRange> ranges = s.ranges;
    // Without ranges of its own the stream reports its whole span as one range: centre 2437000 and
    // span 20000 give 2427000 to 2447000.
    if (ranges.empty())
        ranges.push_back(FrequencyRange{s.centreKHz - s.spanKHz / 2, s.centreKHz + s.spanKHz / 2});
    const FrequencyGrid grid = FrequencyGrid::across(s.centreKHz, s.spanKHz, s.points);
    const SweepStatistics sweep =
        measureSweep(scene_, grid, at - interval, at, static_cast<std::uint64_t>(at / interval), AQ_INSTANTS, ranges);
    // The floor is that of one grid step's width.
    const float floorDbm = RadioScene::noiseFloorDbm(grid.stepKHz);
    std::vector<AqRangeValues> values;
    for (const RangeStatistics& r : sweep.ranges) {
        AqRangeValues v;
        v.busyPercent = r.busyPercent;
        // An average below the floor counts as 0 dB above it, so the value is not negative.
        v.aboveFloorDb = std::max(0.0f, r.averageDbm - floorDbm);
        v.bursts = r.bursts;
        v.transmitters = r.sources;
        v.peakDbm = r.peakDbm;
        v.crestDb = std::max(0.0f, r.peakDbm - r.averageDbm);
        values.push_back(v);
    }
    // The counter is raised before use, so the first report of a stream carries sequence 1.
    return aqMessage(s.id, ++state.sent, s.mask, values);
}

std::vector<float> SpectrumStreams::timeSweep(const StreamInfo& s, SceneTime from) const {
    std::vector<float> points(s.points);
    std::vector<Emission> emissions;
    const auto sweep = static_cast<std::uint64_t>(from);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The points divide the sweep evenly from its start, and its end is not sampled: 4 points
        // over 1000 microseconds lie at 0, 250, 500 and 750.
        const SceneTime t = from + static_cast<SceneTime>(s.sweepUsecs * i / std::max<std::size_t>(1, points.size()));
        emissions.clear();
        scene_.emissionsAt(t, emissions);
        // Powers add up in milliwatts, not in dBm: two equal levels of -60 dBm make about -57 dBm.
        const double noise = toMilliwatts(scene_.noiseDbm(s.centreKHz, sweep + i, resolutionKHz(s)));
        points[i] = toDbm(signalMilliwatts(emissions, s.centreKHz, resolutionKHz(s)) + noise);
    }
    return points;
}

float SpectrumStreams::heardDbm(SceneTime at, double centreKHz, double binKHz,
                                std::vector<Emission>& emissions) const {
    emissions.clear();
    scene_.emissionsAt(at, emissions);
    // The receiver hears the noise too: a level below the floor fires at once.
    const double noise = toMilliwatts(scene_.noiseDbm(centreKHz, static_cast<std::uint64_t>(at), binKHz));
    return toDbm(signalMilliwatts(emissions, centreKHz, binKHz) + noise);
}

Message SpectrumStreams::geigerReading(const StreamInfo& s, StreamState& state, SceneTime at) const {
    // A target off the air gives a reading without measurement at the floor.
    GeigerReading reading{0, RadioScene::NOISE_FLOOR_DBM, GEIGER_NO_MEASUREMENT};
    for (std::size_t i = 0; i < scene_.devices().size(); ++i) {
        const Presence presence = scene_.devicePresence(i, at);
        // The id depends on the device's appearance at this instant, so a target is matched only
        // while it shows the appearance its id was made from. The loop runs on after a match, so a
        // later match would replace an earlier one.
        if (presence.onAir && RadioScene::deviceId(i, presence.appearance) == s.targetId) {
            // The scene's transmitters keep their level: the reading does not spread.
            const DeviceReport report = scene_.deviceReport(i, at);
            // front() needs at least one transmitter in the report of a device that is on air.
            reading = GeigerReading{1, report.transmitters.front().levelDbm, 0};
        }
    }
    return geigerMessage(s.id, s.targetId, ++state.sent, {&reading, 1});
}

// Moves a snapshot stream through three stages kept in its state: look for the trigger, wait until
// the capture time has passed, send the pieces and finish. Later polls return at once.
void SpectrumStreams::snapshot(const StreamInfo& s, StreamState& state, SceneTime now,
                               std::span<const LoadedTemplate> templates, Output& out) {
    if (state.done)
        return;
    // The search starts at the first poll, so a level reached before the stream existed does not
    // fire.
    if (state.checkedUntil < 0)
        state.checkedUntil = now;
    if (state.captureFrom < 0) {
        SceneTime fired = -1;
        if (s.triggerMode == TRIGGER_LEVEL) {
            std::vector<Emission> emissions;
            // Each poll resumes where the last one stopped, so a level between two polls is found
            // at its own time however late the poll comes.
            for (SceneTime t = state.checkedUntil; t < now && fired < 0; t += TRIGGER_STEP_US) {
                if (heardDbm(t, s.centreKHz, SNAPSHOT_TRIGGER_KHZ, emissions) >= s.triggerDbm)
                    fired = t;
            }
        } else if (s.triggerMode == TRIGGER_CLASSIFIER) {
            // Unlike the level trigger, this one looks only at the present instant: a device
            // described by a template must be on air now and its reported range must include the
            // centre, edges counted.
            for (const LoadedTemplate& t : templates)
                for (std::size_t i = 0; i < scene_.devices().size() && fired < 0; ++i)
                    if (describes(t.body, scene_.devices()[i]) && scene_.devicePresence(i, now).onAir) {
                        const DeviceReport report = scene_.deviceReport(i, now);
                        if (report.lowKHz <= s.centreKHz && report.highKHz >= s.centreKHz)
                            fired = now;
                    }
        } else {
            // Every other trigger mode fires at once, on the first poll.
            fired = now;
        }
        state.checkedUntil = now;
        // Once set, the start is fixed and the search above is not run again.
        if (fired >= 0)
            state.captureFrom = fired + s.triggerDelayUs;
    }
    state.next = now + MIN_UPDATE_US;
    // The capture is sent once it has been recorded whole.
    if (state.captureFrom >= 0 && now >= state.captureFrom + s.sweepUsecs) {
        for (Message& piece : snapshotPieces(scene_, s, state.captureFrom))
            out.messages.push_back(std::move(piece));
        state.done = true;
    }
}

}  // namespace brevind
