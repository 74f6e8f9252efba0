#pragma once
// Settings of the power-vs-time plot: the common graph settings plus the sweep time, the
// resolution bandwidth (RBW, saved here) and the trigger with its delay. Saved as
// "SoftwarePvTGraphSettings" with one "SoftwarePvTTrace". The range is never fitted to the band
// on load, and the marker step is the time per point.

#include "settings/CGraphSettings.h"
#include "settings/PlotTrigger.h"

#include <cstdint>

class CPlotTraceSettingsPvT : public CPlotTraceSettings {
public:
    static constexpr const char* kElement = "SoftwarePvTTrace";

    CPlotTraceSettingsPvT();
    void Save(BXmlDocument& document) const override;
};

class CPlotSettingsPvT : public CGraphSettings {
public:
    static constexpr const char* kSection = "SoftwarePvTGraphSettings";
    static constexpr int kTraceCapacity = 1;
    // The time per point before the first trace has points: the smallest marker step.
    static constexpr std::int64_t kTimePerPointWithoutPoints = 1;

    // Microseconds.
    static constexpr std::int64_t GetDefaultSweepTime() { return 5000; }
    static constexpr std::int64_t GetDefaultTriggerDelay() { return 0; }
    // The probe of the graph-type table: the element is this kind's section.
    static bool CanLoad(const BXmlElement& section);

    CPlotSettingsPvT();

    void Load(const BXmlElement& section) override;
    void Save(BXmlDocument& document) const override;
    int GetTraceCapacity() const override;
    bool HasTrigger() const override;
    AmplitudeBounds GetAmplitudeBounds() const override { return kPowerAmplitude; }
    bool GetAutoCouple() const override;
    void SetAutoCouple(bool on) override;
    // The time per point: a marker key moves the marker by one point.
    std::int64_t GetResolution() const override;

    // SweepTime / the point count of trace 0 in microseconds (truncating); 1 while trace 0 has
    // no points or the quotient is below 1.
    std::int64_t GetTimePerPoint() const;
    // The time window, in microseconds from the trigger: 0 .. SweepTime in free run, else
    // TriggerDelay -/+ SweepTime / 2.
    std::int64_t GetWindowStart() const;
    std::int64_t GetWindowEnd() const;

    std::int64_t GetSweepTime() const { return m_sweepTime; }
    void SetSweepTime(std::int64_t microseconds) { m_sweepTime = microseconds; }
    std::uint32_t GetTriggerType() const { return m_trigger.type; }
    void SetTriggerType(std::uint32_t type) { m_trigger.type = type; }
    float GetTriggerValue() const { return m_trigger.level; }
    void SetTriggerValue(float dBm) { m_trigger.level = dBm; }
    std::int64_t GetTriggerDelay() const { return m_triggerDelay; }
    void SetTriggerDelay(std::int64_t microseconds) { m_triggerDelay = microseconds; }
    std::uint32_t GetTriggerState() const { return m_trigger.state; }
    void SetTriggerState(std::uint32_t state) { m_trigger.state = state; }

private:
    std::int64_t m_sweepTime = GetDefaultSweepTime();
    PlotTrigger m_trigger;
    std::int64_t m_triggerDelay = GetDefaultTriggerDelay();
};
