#pragma once
// Settings of the duty cycle vs channel chart: the channel set and the kind of bars,
// "TypeDutyCycle": 0 every category stacked (the remainder that no category accounts for
// included), 1 the interferer categories only, 2 one total bar per channel. Only a Wi-Fi
// sensor tells categories apart: with any other sensor the type reads 2, and the stored
// choice comes back with a Wi-Fi sensor.

#include "charts/CChannelChartSettings.h"

#include <cstdint>

class CChartSettingsDCvCh : public CChannelChartSettings {
public:
    static constexpr const char* kSection = "DutyCycleVsChannelGraphSettings";
    static constexpr const char* kTypeKey = "TypeDutyCycle";
    static constexpr std::int32_t kAllCategories = 0;
    static constexpr std::int32_t kInterferersOnly = 1;
    static constexpr std::int32_t kTotal = 2;

    static bool CanLoad(const BXmlElement& section);

    CChartSettingsDCvCh() : CChannelChartSettings(kSection) {}

    void Load(const BXmlElement& section) override;
    void Save(BXmlDocument& document) const override;

    // The type for the program's sensor (the state machine's sensor type).
    std::int32_t GetTypeDutyCycle() const;
    // The type for a sensor of that type: the stored one on Wi-Fi, else the total.
    std::int32_t GetTypeDutyCycleFor(int sensorType) const;
    std::int32_t GetStoredTypeDutyCycle() const { return m_type; }
    void SetTypeDutyCycle(std::int32_t type) { m_type = type; }

private:
    std::int32_t m_type = kAllCategories;
};
