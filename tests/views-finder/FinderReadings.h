#pragma once
// A device-finder reading as the stream hands it out, for the area's tests.

#include <Kestor/KestorDataSets.h>

#include <cstdint>

namespace findertest {

inline DeviceTxValue Reading(int kind, float level, float variation, std::int64_t time)
{
    DeviceTxValue value;
    value.kind = kind;
    value.first = level;
    value.second = variation;
    value.time = static_cast<kestor::time32>(time);
    return value;
}

}  // namespace findertest
