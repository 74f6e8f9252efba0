#pragma once
// The counts of a device record held within its arrays. The session clamps live records, but a
// record restored from a recording may carry any count: every text reads through these.

#include <Kestor/KestorDevices.h>

#include <algorithm>

namespace recordbounds {

// -1 (no channel list reported) to NetworkDevice::MAX_CHANNELS.
inline int ChannelCount(const NetworkDevice& record)
{
    return std::clamp(record.channelCount, NetworkDevice::NO_CHANNELS, NetworkDevice::MAX_CHANNELS);
}

inline int TransmitterCount(const Interferer& record)
{
    return std::clamp(record.transmitterCount, 0, Interferer::MAX_TRNSMIT_CNT);
}

// Transmitter i, or transmitter 0 for an index outside the array.
inline const Transmitter& TransmitterAt(const Interferer& record, int index)
{
    return record.transmitters[index >= 0 && index < Interferer::MAX_TRNSMIT_CNT ? index : 0];
}

inline int SsidLength(const Bss& record)
{
    return static_cast<int>(std::min<std::uint32_t>(record.ssidLength, Bss::SSID_BYTES));
}

inline int RateCount(const Bss& record)
{
    return static_cast<int>(std::min<std::uint32_t>(record.rateCount, Bss::RATE_BYTES));
}

}  // namespace recordbounds
