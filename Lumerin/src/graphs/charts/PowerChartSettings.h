#pragma once
// Settings of the interference power and SNR charts: those of devices vs channel (the channel
// set only) under each kind's own section. The SNR window writes its dB per division into the
// settings' VScale, which the section does not keep.

#include "charts/CChannelChartSettings.h"

class CChartSettingsPvCh : public CChartSettingsDvCh {
public:
    static constexpr const char* kSection = "InterferencePowerGraphSettings";

    static bool CanLoad(const BXmlElement& section);

    CChartSettingsPvCh() : CChartSettingsDvCh(kSection) {}
};

class CChartSettingsSNR : public CChartSettingsDvCh {
public:
    static constexpr const char* kSection = "SNRGraphSettings";

    static bool CanLoad(const BXmlElement& section);

    CChartSettingsSNR() : CChartSettingsDvCh(kSection) {}
};
