#pragma once
// A graph window's settings follow the band (or band-or-channel handle) they show: with
// auto-couple its resolution bandwidth, and always its update interval.

#include "bbc/BBCManager.h"
#include "settings/CGraphSettings.h"

#include <cstdint>

template <typename BandOrHandle>
void FollowBand(CGraphSettings& settings, const BandOrHandle& source)
{
    if (settings.GetAutoCouple())
        settings.SetRBW(source.GetResolutionBandwidth());
    settings.SetUpdateInterval(source.GetUpdateInterval());
}

// The monitored band that holds the frequency, else the fallback band.
inline const BBCBand& MonitoredBandAt(const BBCManager& manager, std::int64_t frequency)
{
    const BBCBand* band = manager.GetMonitoredBandByFrequency(frequency);
    return band != nullptr ? *band : manager.GetFallbackBand();
}
