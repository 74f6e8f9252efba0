#pragma once
// String ids of the channels view (Lumerin/res/strings/views-channels.inc; 360 is the views'
// shared "N/A", 32810 the view's command text).

namespace channeltext {

inline constexpr int kViewTitle = 32810;
inline constexpr int kNoMonitoredChannels = 364;
inline constexpr int kNoMonitoredChannelsHint = 365;
inline constexpr int kNoMonitoredChannelsAction = 366;
inline constexpr int kAddColumnMenu = 694;  // the header menu's sub-menu
inline constexpr int kExportCommand = 32854;
inline constexpr int kShowDevicesCommand = 32879;
inline constexpr int kRemoveColumnCommand = 32882;
inline constexpr int kResetColumnsCommand = 32883;

}  // namespace channeltext
