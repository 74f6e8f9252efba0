#pragma once
// The graph window's context menu over its drawing area: which items it shows, with what
// texts and whether they can be chosen, from the channel and the data time under the cursor;
// and the step the replay item takes. Pure decisions; the window builds the menu from them.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace graphmenu {

inline constexpr int kExportData = 32854;
inline constexpr int kShowDevices = 32876;
inline constexpr int kShowChannel = 32877;
inline constexpr int kReplayFrom = 32919;

// The views the channel items bring forward.
inline constexpr std::uint32_t kDevicesView = 32809;
inline constexpr std::uint32_t kChannelsView = 32810;

inline constexpr int kShowChannelText = 720;
inline constexpr int kShowDevicesText = 721;
inline constexpr int kNotMonitoredText = 722;

struct ChannelAtPoint {
    QString name;
    bool monitored = false;
    // The channels view is open and has a row for it.
    bool channelsViewHasRow = false;
};

struct MenuInput {
    std::optional<ChannelAtPoint> channel;
    // Seconds since 1970 of the data under the cursor; 0 for none.
    std::int64_t time = 0;
    // The time as the console shows dates.
    QString timeText;
    // Where a replay counts from: the pre-record buffer's oldest data when live, the
    // recording's start in play-back; 0 when unknown.
    std::int64_t t0 = 0;
};

struct MenuItem {
    int command = 0;
    QString text;
    bool enabled = true;
    bool operator==(const MenuItem&) const = default;
};

std::vector<MenuItem> BuildContextMenu(const MenuInput& input);

// What the replay item does: live, an instant replay from an offset into the pre-record
// buffer; in play-back, a jump to an offset from the recording's start.
struct ReplayStep {
    enum class Kind { InstantReplay, Jump };
    Kind kind = Kind::InstantReplay;
    int seconds = 0;
    bool operator==(const ReplayStep&) const = default;
};

ReplayStep ReplayStepFor(bool playback, std::int64_t time, std::int64_t t0);

}  // namespace graphmenu
