#pragma once
// The power-vs-frequency window's streams without its widgets: the request it makes of the
// session for a trace, what it does with each sweep the trace's buffer delivers (the first
// sweep's description into the settings, the trace kind's processing against the last sweep,
// the trigger's outcome) and the trace states it answers. The window keeps one PvfStreams and
// the traces' last sweeps; it creates the callbacks, counts the open streams and refreshes
// its panel and chart as the answers say.

#include <Kestor/KestorParams.h>
#include <Kestor/KestorSweeps.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class BBCManager;
class CGraphSettings;
class CPlotSettingsPvF;
class Kestor;
class NotificationCallback;
class SwPlotBuffer;

namespace pvf {

// Trace states the window answers (the legend's texts, window/TraceStates.h).
inline constexpr int kStateShowing = 1;
inline constexpr int kStateRefusedInPlayback = 2;
inline constexpr int kStateNoData = 3;
inline constexpr int kStateStreamOpen = 9;
inline constexpr int kStateSweepHeld = 10;

// Setting changes of this kind beside the common ones (window/SettingChange.h; 0x8071 is the
// common amplitude change, which restarts the streams here since the reference level is part
// of the request).
inline constexpr unsigned kAmplitudeChanged = 0x8071;
inline constexpr unsigned kRearm = 0x8072;
inline constexpr unsigned kTriggerLevelChanged = 0x8073;
inline constexpr unsigned kTriggerTypeChanged = 0x8074;

// Trace kinds (TraceType).
inline constexpr std::int16_t kAverage = 0;
inline constexpr std::int16_t kLive = 1;
inline constexpr std::int16_t kMaximumHold = 2;

inline constexpr std::uint32_t kAutoCoupledPoints = 151;
inline constexpr std::uint32_t kMinPoints = 16;
inline constexpr std::uint32_t kMaxPoints = 1024;

// The sensor marks a point without a value with this or more.
inline constexpr float kNoValue = 255.0F;
inline bool IsNoValue(float dBm) { return dBm >= kNoValue; }

// The average keeps 1595/2048 of the last value and takes 453/2048 of the new one.
inline constexpr float kAverageKeep = 1595.0F / 2048.0F;
inline constexpr float kAverageTake = 453.0F / 2048.0F;

// The trigger line stands here while no trigger is set: above every amplitude range.
inline constexpr float kHiddenTriggerLevel = 100.0F;

// 151 with automatic coupling; otherwise FreqSpan / RBW, held in 16 .. 1024 before it is
// narrowed. An RBW of 0 or below asks for 16 points, with a trace line.
std::uint32_t StreamPointCount(const CPlotSettingsPvF& settings);

// The session's id of the settings' band; BBCManager::kNoRuntimeId when the manager has none
// (which the session refuses rather than taking another band).
std::int32_t BandRuntimeId(const CGraphSettings& settings, const BBCManager& manager);
// The same with the program's band manager (none: kNoRuntimeId).
std::int32_t BandRuntimeId(const CGraphSettings& settings);

// The trigger of a sweep request: on for single shot and continuous, single shot flagged, the
// level; a type outside them asks for no trigger.
TriggerParams TriggerRequest(std::uint32_t triggerType, float level);

// The request of a trace's stream: centre and span in kHz, the point count, the reference
// level, the stream mode and the trigger of the settings' trigger type.
SwPvfStreamParams StreamParams(const CPlotSettingsPvF& settings, std::int32_t bandRuntimeId);

// The level of the trigger line: the trigger level, or out of sight for a free run.
float TriggerLineLevel(const CPlotSettingsPvF& settings);

// The stream's actual parameters, from its first sweep, into the settings: the trace's point
// count, centre, span and RBW = span / points (a description of 0 points keeps RBW); the
// trigger is armed.
void ApplyDescription(CPlotSettingsPvF& settings, int trace, const SwPvfStreamParams& description);

// The trace kind's processing of a new sweep against the trace's last one (null for none),
// over the points both hold; the new sweep's further points stay as received. A point without
// a value leaves the average and the maximum hold at their last value.
void ProcessSweep(std::int16_t traceType, const Sweep* last, Sweep& fresh);

// The trace kind's drawing rank: the live trace over the average over the maximum hold, so
// that in a steady scene, where the three lie on one another, the live trace is the one seen.
int TraceDrawRank(std::int16_t traceType);

// What the trigger type makes of a delivered sweep: the trace state, and for single shot the
// trigger held (the settings' trigger state becomes 2). Triggered sweeps show their time.
struct SweepOutcome {
    int traceState = kStateShowing;
    bool triggerHeld = false;
    bool showSweepTime = false;
};
SweepOutcome ApplyTriggerOutcome(CPlotSettingsPvF& settings);

// What the window does after a trace's data message.
struct StreamData {
    int traceState = kStateShowing;
    // The first sweep's description was applied: the panel re-fills 202, 214, 291 and 215 and
    // the window its axis, axis labels and information labels.
    bool descriptionApplied = false;
    // Single shot held: the panel re-fills 215 without repainting.
    bool triggerHeld = false;
    // Triggered sweeps: the time control shows FormatDateTimeValue of this.
    std::optional<std::uint32_t> sweepTime{};
    // The trace's new last sweep (processed); null when the message brought none.
    std::unique_ptr<SoftSweep> sweep{};
};

// The trace buffers of one window: opened and closed through the session, read on the GUI
// thread after each data message.
class PvfStreams {
public:
    static constexpr int kTraces = 4;

    PvfStreams() = default;
    ~PvfStreams();
    PvfStreams(const PvfStreams&) = delete;
    PvfStreams& operator=(const PvfStreams&) = delete;

    // Opens the trace's stream (closing the one it has): the state 9 when the session gave a
    // buffer, else 2 in play-back and 3 otherwise. The callback is the window's; the session
    // may notify it during the call (a refused buffer).
    int Open(int trace, const SwPvfStreamParams& params, Kestor* session, NotificationCallback* callback,
             bool playback);
    // Closes the trace's buffer; true when it had one.
    bool Close(int trace);
    bool HasBuffer(int trace) const;
    bool AnyBuffer() const;
    // The traces that have a buffer resume their single-shot streams.
    void ResumeAll();

    // The trace's data message. `last` is the trace's last sweep (null for none).
    StreamData OnStreamData(int trace, CPlotSettingsPvF& settings, const Sweep* last);

private:
    struct Slot {
        SwPlotBuffer* buffer = nullptr;
        bool firstDataSeen = false;
    };
    Slot* SlotOf(int trace);
    const Slot* SlotOf(int trace) const;

    std::array<Slot, kTraces> m_slots{};
};

}  // namespace pvf
