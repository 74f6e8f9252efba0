/*
 * Keeps the process's single table of graph kinds and finds rows in it in table order, by command
 * id or by asking each row's probe about a settings section.
 */
#include "ports/GraphTypeTable.h"

std::array<GraphTypeEntry, kGraphTypeCount>& GraphTypeTable()
{
    using namespace graphcommand;
    // Rows name only their command id, so the function pointers start null and
    // FindGraphTypeForSection passes over rows without a probe.
    static std::array<GraphTypeEntry, kGraphTypeCount> table = {{
        {kRealTimeFft}, {kFftDutyCycle}, {kSweptSpectrogram}, {kPowerVsTime}, {kPowerVsFrequency},
        {kDutyCycleVsTime}, {kDutyCycleVsChannel}, {kDevicesVsChannel}, {kDevicesVsTime}, {kActiveDevices},
        {kInterferencePower}, {kSnr},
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

const GraphTypeEntry* FindGraphTypeForSection(const BXmlElement& section)
{
    for (const GraphTypeEntry& entry : GraphTypeTable()) {
        if (entry.canLoad != nullptr && entry.canLoad(section))
            return &entry;
    }
    return nullptr;
}
