/*
 * Builds the entries of a graph's context menu from plain input, and works out the replay step for
 * a chosen time. It holds no state.
 */
#include "window/GraphContextMenu.h"

#include "support/StringTable.h"

#include <algorithm>
#include <limits>

namespace graphmenu {

namespace {

int ClampToInt(std::int64_t seconds)
{
    // Clamped while still 64 bits wide, since a plain cast could change the sign of a large
    // difference.
    return static_cast<int>(std::clamp<std::int64_t>(seconds, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

std::vector<MenuItem> BuildContextMenu(const MenuInput& input)
{
    const StringTable& strings = StringTable::Instance();
    std::vector<MenuItem> items;
    items.push_back({kExportData, strings.Text(kExportData), true});
    if (input.channel) {
        const ChannelAtPoint& channel = *input.channel;
        if (!channel.monitored) {
            items.push_back({kShowDevices, strings.Format(kNotMonitoredText, channel.name), false});
        } else {
            items.push_back({kShowDevices, strings.Format(kShowDevicesText, channel.name), channel.channelsViewHasRow});
            items.push_back({kShowChannel, strings.Format(kShowChannelText, channel.name), true});
        }
    }
    if (input.time != 0) {
        const QString text = strings.Text(kReplayFrom) + QLatin1Char(' ') + input.timeText;
        // The entry is enabled only for a time after a known t0; 0 stands for unset in both.
        items.push_back({kReplayFrom, text, input.t0 != 0 && input.time > input.t0});
    }
    return items;
}

ReplayStep ReplayStepFor(bool playback, std::int64_t time, std::int64_t t0)
{
    if (playback)
        return {ReplayStep::Kind::Jump, ClampToInt(time - t0)};
    // For time 50 and t0 80, playback jumps by -30, while instant replay starts at 0.
    return {ReplayStep::Kind::InstantReplay, ClampToInt(std::max<std::int64_t>(0, time - t0))};
}

}  // namespace graphmenu
