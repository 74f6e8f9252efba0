/*
 * Requests power-vs-frequency sweeps from the session and turns each into a trace's data.
 * StreamParams builds the request and PvfStreams::Open keeps the resulting buffer in the trace's
 * slot. On a stream's first data message OnStreamData writes the buffer's own description back
 * into the settings; each message then copies a sweep, combines it with the last one in
 * ProcessSweep and applies the trigger. The caller keeps the returned sweep and passes it as
 * `last` next time, since average and max hold have no other memory.
 */
#include "plots/PvfStream.h"

#include "bbc/BBCManager.h"
#include "settings/CPlotSettingsPvF.h"
#include "settings/PlotTrigger.h"
#include "support/Trace.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorBuffers.h>

#include <algorithm>

namespace pvf {

namespace {

constexpr std::int64_t kHzPerKHz = 1000;

}  // namespace

std::uint32_t StreamPointCount(const CPlotSettingsPvF& settings)
{
    if (settings.GetAutoCouple())
        return kAutoCoupledPoints;
    // The count is the number of whole bandwidths in the span: 20 MHz at 100 kHz gives 200 points
    // before the limits apply. A bandwidth of 0 is caught first, as it would divide by zero.
    const std::int64_t rbw = settings.GetRBW();
    if (rbw <= 0) {
        BTraceLog(true, kTraceGraphs)
            .Trace("Power vs frequency: RBW %lld Hz cannot divide the span; %u points asked.\n",
                   static_cast<long long>(rbw), kMinPoints);
        return kMinPoints;
    }
    // Held in range while still 64-bit, so a huge span never wraps into a small count.
    const std::int64_t points = std::clamp<std::int64_t>(settings.GetFreqSpan() / rbw, kMinPoints, kMaxPoints);
    return static_cast<std::uint32_t>(points);
}

std::int32_t BandRuntimeId(const CGraphSettings& settings, const BBCManager& manager)
{
    std::int32_t runtimeId = BBCManager::kNoRuntimeId;
    // A failed lookup returns the constant and not the variable, so nothing the lookup may have
    // written gets out.
    if (!manager.GetBandRuntimeId(settings.GetBandId(), runtimeId))
        return BBCManager::kNoRuntimeId;
    return runtimeId;
}

std::int32_t BandRuntimeId(const CGraphSettings& settings)
{
    const BBCManager* manager = BBCManager::GetInstance();
    return manager != nullptr ? BandRuntimeId(settings, *manager) : BBCManager::kNoRuntimeId;
}

SwPvfStreamParams StreamParams(const CPlotSettingsPvF& settings, std::int32_t bandRuntimeId)
{
    SwPvfStreamParams params;
    params.bandId = bandRuntimeId;
    // Whole kHz only, the rest is cut off: 2,412,500,500 Hz is asked for as 2,412,500 kHz, and
    // ApplyDescription works from whole kHz too when it writes the centre back.
    params.centerKHz = settings.GetCenterFreq() / kHzPerKHz;
    // The request carries the span's low 32 bits.
    params.spanKHz = static_cast<std::int64_t>(static_cast<std::uint32_t>(settings.GetFreqSpan() / kHzPerKHz));
    params.numPoints = StreamPointCount(settings);
    params.referenceAmplitude = static_cast<int>(static_cast<std::int32_t>(settings.GetRefLevel()));
    params.levelSelector = 0;
    params.optionFlag = settings.GetStreamModeFlag() ? 1 : 0;
    params.trigger = TriggerRequest(settings.GetTriggerType(), settings.GetTriggerValue());
    return params;
}

TriggerParams TriggerRequest(std::uint32_t triggerType, float level)
{
    TriggerParams trigger;
    // Continuous switches the trigger on but leaves triggerKind at its default, which is what sets
    // it apart from single shot. Free run leaves both alone.
    switch (triggerType) {
    case PlotTrigger::kSingleShot:
        trigger.triggerOn = 1;
        trigger.triggerKind = 1;
        break;
    case PlotTrigger::kContinuous:
        trigger.triggerOn = 1;
        break;
    default:
        break;
    }
    // The level goes along for free run too, where the trigger stays off.
    trigger.triggerValue = level;
    return trigger;
}

float TriggerLineLevel(const CPlotSettingsPvF& settings)
{
    // Free run only hides the line; the stored level is kept and shows again once a trigger type
    // is chosen.
    return settings.GetTriggerType() == PlotTrigger::kFreeRun ? kHiddenTriggerLevel : settings.GetTriggerValue();
}

void ApplyDescription(CPlotSettingsPvF& settings, int trace, const SwPvfStreamParams& description)
{
    if (CPlotTraceSettings* traceSettings = settings.GetTrace(trace))
        traceSettings->SetPointCount(static_cast<std::int32_t>(description.numPoints));
    settings.SetCenterFreq(description.centerKHz * kHzPerKHz);
    // The span has to be stored before the bandwidth, which is worked out from it: 20,000 kHz over
    // 400 points gives 50,000 Hz. With 0 points the old bandwidth stays, as there is nothing to
    // divide by.
    settings.SetFreqSpan(description.spanKHz * kHzPerKHz);
    if (description.numPoints > 0)
        settings.SetRBW(settings.GetFreqSpan() / static_cast<std::int64_t>(description.numPoints));
    settings.SetTriggerState(PlotTrigger::kArmed);
}

int TraceDrawRank(std::int16_t traceType)
{
    switch (traceType) {
    case kLive: return 2;
    case kAverage: return 1;
    default: return 0;
    }
}

void ProcessSweep(std::int16_t traceType, const Sweep* last, Sweep& fresh)
{
    if (last == nullptr || traceType == kLive)
        return;
    // Points past the shorter sweep stay as they arrived, so a change of point count needs no
    // reset of the trace.
    const unsigned common = std::min(fresh.getCount(), last->getCount());
    for (unsigned i = 0; i < common; ++i) {
        const float previous = last->getPoint(i);
        const float value = fresh.getPoint(i);
        // Both tests for a missing value come before the arithmetic, so the marker for "no value"
        // is not averaged or compared. A gap in the last sweep takes the fresh point; a gap in the
        // fresh one is filled from the last.
        if (IsNoValue(previous))
            continue;
        if (IsNoValue(value)) {
            fresh.setPoint(i, previous);
            continue;
        }
        // The previous value is itself the result of the earlier sweeps, so average and max hold
        // build up from a single stored sweep.
        if (traceType == kAverage)
            fresh.setPoint(i, kAverageKeep * previous + kAverageTake * value);
        else if (traceType == kMaximumHold && previous > value)
            fresh.setPoint(i, previous);
    }
}

SweepOutcome ApplyTriggerOutcome(CPlotSettingsPvF& settings)
{
    SweepOutcome outcome;
    // Single shot marks the trigger held in the settings and reports the sweep as held. Continuous
    // reports the stream as still open and leaves the trigger state alone. Both ask for the
    // sweep's time; free run returns the default outcome.
    switch (settings.GetTriggerType()) {
    case PlotTrigger::kSingleShot:
        settings.SetTriggerState(PlotTrigger::kHeld);
        outcome = {kStateSweepHeld, true, true};
        break;
    case PlotTrigger::kContinuous:
        outcome = {kStateStreamOpen, false, true};
        break;
    default:
        break;
    }
    return outcome;
}

PvfStreams::~PvfStreams()
{
    // The slots hold plain pointers, so buffers still open have to be closed here.
    for (int trace = 0; trace < kTraces; ++trace)
        Close(trace);
}

PvfStreams::Slot* PvfStreams::SlotOf(int trace)
{
    return trace >= 0 && trace < kTraces ? &m_slots[static_cast<std::size_t>(trace)] : nullptr;
}

const PvfStreams::Slot* PvfStreams::SlotOf(int trace) const
{
    return trace >= 0 && trace < kTraces ? &m_slots[static_cast<std::size_t>(trace)] : nullptr;
}

int PvfStreams::Open(int trace, const SwPvfStreamParams& params, Kestor* session, NotificationCallback* callback,
                     bool playback)
{
    Slot* slot = SlotOf(trace);
    if (slot == nullptr)
        return kStateNoData;
    Close(trace);
    // Makes the new stream's first message apply its description. Left set, the settings would
    // keep the centre, span and bandwidth of the stream before.
    slot->firstDataSeen = false;
    slot->buffer = session != nullptr ? session->openSwPlotBuffer(&params, callback) : nullptr;
    if (slot->buffer != nullptr)
        return kStateStreamOpen;
    return playback ? kStateRefusedInPlayback : kStateNoData;
}

bool PvfStreams::Close(int trace)
{
    Slot* slot = SlotOf(trace);
    if (slot == nullptr || slot->buffer == nullptr)
        return false;
    slot->buffer->close();
    slot->buffer = nullptr;
    return true;
}

bool PvfStreams::HasBuffer(int trace) const
{
    const Slot* slot = SlotOf(trace);
    return slot != nullptr && slot->buffer != nullptr;
}

bool PvfStreams::AnyBuffer() const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return slot.buffer != nullptr; });
}

void PvfStreams::ResumeAll()
{
    // Wakes the open buffers only; the trigger state in the settings is not changed here.
    for (Slot& slot : m_slots) {
        if (slot.buffer != nullptr)
            slot.buffer->resumeStream();
    }
}

StreamData PvfStreams::OnStreamData(int trace, CPlotSettingsPvF& settings, const Sweep* last)
{
    StreamData data;
    Slot* slot = SlotOf(trace);
    if (slot == nullptr || slot->buffer == nullptr)
        return data;
    if (!slot->firstDataSeen) {
        // Null for a buffer refused at the library's limit or disabled when the session stopped.
        const SwPvfStreamParams* description = slot->buffer->getStreamParams();
        // firstDataSeen stays false on this path, so the next message tries for the description
        // again.
        if (description == nullptr) {
            data.traceState = kStateNoData;
            return data;
        }
        // Has to run before ApplyTriggerOutcome below: it sets the trigger to armed, and in the
        // other order it would overwrite the held state of a single shot's first sweep.
        ApplyDescription(settings, trace, *description);
        slot->firstDataSeen = true;
        data.descriptionApplied = true;
    }
    // An early return from here on keeps descriptionApplied, so the caller learns of the new
    // settings even when no sweep came with them.
    const int size = slot->buffer->size();
    if (size <= 0) {
        data.traceState = kStateNoData;
        return data;
    }
    auto sweep = std::make_unique<SoftSweep>(static_cast<unsigned>(size));
    // A newer sweep may have arrived since size(): the copy sizes the sweep to what it copied.
    if (slot->buffer->cpySweep(sweep.get()) <= 0) {
        data.traceState = kStateNoData;
        return data;
    }
    CPlotTraceSettings* traceSettings = settings.GetTrace(trace);
    // A trace reset from its panel dropped its point count; its next sweep gives it back.
    if (traceSettings != nullptr && traceSettings->GetPointCount() == 0)
        traceSettings->SetPointCount(static_cast<std::int32_t>(sweep->getCount()));
    // A trace without settings is treated as live: its sweep passes through unchanged.
    ProcessSweep(traceSettings != nullptr ? traceSettings->GetTraceType() : kLive, last, *sweep);
    // Reached only with a copied sweep, so an empty message cannot turn a single shot to held.
    const SweepOutcome outcome = ApplyTriggerOutcome(settings);
    data.traceState = outcome.traceState;
    data.triggerHeld = outcome.triggerHeld;
    if (outcome.showSweepTime)
        data.sweepTime = sweep->getTimeStamp();
    // The move comes last, because the time above is still read from the sweep.
    data.sweep = std::move(sweep);
    return data;
}

}  // namespace pvf
