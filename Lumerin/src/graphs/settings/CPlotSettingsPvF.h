#pragma once
// Settings of the power-vs-frequency plot: the common graph settings plus automatic coupling
// of the resolution bandwidth, the resolution bandwidth itself (RBW, saved here) and the
// trigger. Saved as "SoftwarePvFGraphSettings" with three "SoftwarePvFTrace" traces.

#include "settings/CGraphSettings.h"
#include "settings/PlotTrigger.h"

#include <cstdint>

class CPlotTraceSettingsPvF : public CPlotTraceSettings {
public:
    static constexpr const char* kElement = "SoftwarePvFTrace";

    CPlotTraceSettingsPvF();
    void Save(BXmlDocument& document) const override;
};

class CPlotSettingsPvF : public CGraphSettings {
public:
    static constexpr const char* kSection = "SoftwarePvFGraphSettings";
    static constexpr int kTraceCapacity = 3;

    // dBm; also the power-vs-time and snapshot-capture default.
    static constexpr float GetDefaultTriggerValue() { return PlotTrigger::kDefaultLevel; }
    // The probe of the graph-type table: the element is this kind's section.
    static bool CanLoad(const BXmlElement& section);

    CPlotSettingsPvF();

    void Load(const BXmlElement& section) override;
    void Save(BXmlDocument& document) const override;
    int GetTraceCapacity() const override;
    bool HasTrigger() const override;
    AmplitudeBounds GetAmplitudeBounds() const override { return kPowerAmplitude; }
    bool GetAutoCouple() const override;
    void SetAutoCouple(bool on) override;
    bool HasChannelPower() const override;

    std::uint32_t GetTriggerType() const { return m_trigger.type; }
    void SetTriggerType(std::uint32_t type) { m_trigger.type = type; }
    float GetTriggerValue() const { return m_trigger.level; }
    void SetTriggerValue(float dBm) { m_trigger.level = dBm; }
    std::uint32_t GetTriggerState() const { return m_trigger.state; }
    void SetTriggerState(std::uint32_t state) { m_trigger.state = state; }
    // Sent with every stream request; not saved.
    bool GetStreamModeFlag() const { return m_streamModeFlag; }

private:
    bool m_autoCouple = true;
    PlotTrigger m_trigger;
    bool m_streamModeFlag = true;
};
