#pragma once
// The channel-run texts of the device views and of the SNMP traps, one table for both: each
// case is a device's channel list by least name and the text its runs give, written with "-"
// as the run mark and ", " as the separator. "?" stands for an id of no channel; the list is
// read against the default 2.4 GHz set, which leaves channels 12 and 13 defined but
// unmonitored.

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testcommon {

// An id the manager gives no channel.
inline constexpr std::uint32_t kNoChannelId = 0xFFF0;

struct ChannelRunCase {
    std::vector<std::string> names;
    std::string expected;
};

inline const std::vector<ChannelRunCase>& ChannelRunCases()
{
    static const std::vector<ChannelRunCase> cases = {
        {{"1", "2", "3", "6"}, "1-3, 6"},
        {{"6"}, "6"},
        {{"?", "6"}, "6"},                    // nothing written yet: no separator
        {{"12", "6", "?", "11"}, "6, 11"},    // an unmonitored channel is skipped like an unknown id
        {{"1", "?", "2"}, "1, 2"},            // an unknown id ends a run
        {{"9", "10", "11", "12", "13"}, "9-11"},  // a run stops where the monitored set ends
        {{"12", "13"}, ""},
    };
    return cases;
}

// The expected text with the console's own run mark and separator.
// The case's names the manager knows: all but the "?".
inline bool AllChannelsKnown(const ChannelRunCase& c, const std::vector<std::uint32_t>& ids)
{
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if ((ids[i] == kNoChannelId) != (c.names[i] == "?"))
            return false;
    }
    return true;
}

inline std::string ChannelRunText(const std::string& expected, const std::string& runMark, const std::string& separator)
{
    std::string text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected.compare(i, 2, ", ") == 0) {
            text += separator;
            ++i;
        } else if (expected[i] == '-') {
            text += runMark;
        } else {
            text += expected[i];
        }
    }
    return text;
}

// The runtime ids of the case's list: the 2.4 GHz channel of each least name, monitored or not;
// "?" is kNoChannelId, and so is a name the manager does not know.
inline std::vector<std::uint32_t> ChannelRunIds(const BBCManager& manager, const ChannelRunCase& c)
{
    std::vector<std::uint32_t> ids;
    for (const std::string& name : c.names) {
        std::uint32_t found = kNoChannelId;
        for (std::uint32_t id = 1; name != "?" && id < kNoChannelId; ++id) {
            const BBCChannel* channel = manager.GetChannelByRuntimeId(static_cast<std::uint16_t>(id));
            if (channel != nullptr && channel->GetLeastName().toStdString() == name &&
                channel->GetRFRange().GetStartFreq() < 3'000'000'000) {
                found = id;
                break;
            }
        }
        ids.push_back(found);
    }
    return ids;
}

}  // namespace testcommon
