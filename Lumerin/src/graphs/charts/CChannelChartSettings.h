#pragma once
// Settings of the channel charts (devices vs channel, active devices, duty cycle vs channel and
// the charts built on devices vs channel): no traces, the channel identifier off, and the
// chart's channel set, which holds the selected channels in their display positions. The
// section holds the channel set's lists only: the common graph keys are neither written nor
// read for these kinds.

#include "settings/CChannelSetSettings.h"
#include "settings/CGraphSettings.h"

#include <memory>

class CChannelChartSettings : public CGraphSettings {
public:
    const char* Section() const { return m_section; }
    CChannelSetSettings& ChannelSet() const { return *m_channelSet; }

    void Load(const BXmlElement& section) override;
    // The section element around the channel set's lists.
    void Save(BXmlDocument& document) const override;
    int GetTraceCapacity() const override;

protected:
    // section: the kind's element name, a literal.
    explicit CChannelChartSettings(const char* section);

    // The channel set's lists into the element open in the document.
    void SaveChannelSet(BXmlDocument& document) const;

private:
    const char* m_section;
    std::unique_ptr<CChannelSetSettings> m_channelSet;
};

// The devices vs channel chart's settings; the interference power and SNR charts derive their
// own from it under their section names.
class CChartSettingsDvCh : public CChannelChartSettings {
public:
    static constexpr const char* kSection = "DevicesVsChannelGraphSettings";

    // The probe of the graph-type table.
    static bool CanLoad(const BXmlElement& section);

    CChartSettingsDvCh() : CChannelChartSettings(kSection) {}

protected:
    explicit CChartSettingsDvCh(const char* section) : CChannelChartSettings(section) {}
};

// The active-devices chart's settings.
class CChartSettingsDevices : public CChannelChartSettings {
public:
    static constexpr const char* kSection = "ActiveDevicesGraphSettings";

    static bool CanLoad(const BXmlElement& section);

    CChartSettingsDevices() : CChannelChartSettings(kSection) {}
};
