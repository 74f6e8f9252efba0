#pragma once
// The device lists of a busy site for the air-traffic picture's test and benchmark: interferers
// each on two channels two apart, of varied duty cycle and age, and networks each on one
// channel, spread over the given channels in turn. Header only.

#include "common/DeviceRecordBuilders.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testcommon {

inline void FillBusySite(const std::vector<std::uint32_t>& channelIds, int interfererCount, int networkCount,
                         std::vector<Interferer>& interferers, std::vector<Bss>& networks)
{
    const auto channelAt = [&](int i) { return channelIds[static_cast<std::size_t>(i) % channelIds.size()]; };
    for (int i = 0; i < interfererCount; ++i) {
        Interferer record = MakeInterferer(static_cast<std::uint64_t>(i + 1), {channelAt(i), channelAt(i + 2)});
        record.hasLevel16 = i % 7 != 0 ? 1 : 0;
        record.level16 = static_cast<float>(i % 97);
        record.firstSeen = 1'700'000'000 - i;
        interferers.push_back(record);
    }
    for (int i = 0; i < networkCount; ++i)
        networks.push_back(MakeBss("network-" + std::to_string(i), static_cast<std::uint8_t>(i), {channelAt(i)}));
}

}  // namespace testcommon
