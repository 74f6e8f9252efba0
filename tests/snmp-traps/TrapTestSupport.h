#pragma once
// A trap context over plain maps, and helpers to make interferer records.

#include "common/DeviceRecordBuilders.h"
#include "traps/TrapContext.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

class FakeTrapContext : public TrapContext {
public:
    std::int64_t dataTime = 0;
    int sensorState = sensor_state::LIVE;
    int sensorType = kSensorTypeWifi;
    std::map<std::uint32_t, std::string> leastNames;     // runtime id -> least name
    std::set<std::uint32_t> monitored;
    std::map<std::uint32_t, std::uint32_t> nextOf;       // runtime id -> the id it follows

    std::int64_t GetDataTime() override { return dataTime; }
    int GetSensorState() override { return sensorState; }
    int GetSensorType() override { return sensorType; }
    std::optional<std::string> GetChannelLeastName(std::uint32_t id) override
    {
        const auto found = leastNames.find(id);
        return found == leastNames.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool IsMonitoredChannel(std::uint32_t id) override { return monitored.count(id) != 0; }
    bool IsNextChannel(std::uint32_t id, std::uint32_t previous) override
    {
        const auto found = nextOf.find(id);
        return found != nextOf.end() && found->second == previous;
    }
    // "<id>" for every id, so that a test sees which string went where.
    std::string Text(int id) override
    {
        // Appended, not "<" + text: GCC 12's -Wrestrict takes that insertion at the front for an overlap.
        std::string text = "<";
        text.append(std::to_string(id)).push_back('>');
        return text;
    }
};

using testcommon::MakeInterferer;
