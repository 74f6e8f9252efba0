#include "ui/frames/GraphTypeTable.h"

std::array<GraphTypeEntry, kGraphTypeCount>& GraphTypeTable()
{
    // Real-time FFT, FFT duty cycle, swept spectrogram, power vs time, power vs frequency, duty
    // cycle vs time, duty cycle vs channel, devices vs channel, devices vs time, active devices,
    // interference power, SNR.
    static std::array<GraphTypeEntry, kGraphTypeCount> table = {{
        {32783}, {32784}, {32785}, {32788}, {32787}, {32799},
        {32798}, {32796}, {32797}, {32795}, {32800}, {32801},
    }};
    return table;
}

GraphTypeEntry* FindGraphType(std::uint32_t commandId)
{
    for (GraphTypeEntry& entry : GraphTypeTable()) {
        if (entry.commandId == commandId)
            return &entry;
    }
    return nullptr;
}
