#pragma once
// String ids and help topics of the channel charts.

namespace charttext {

inline constexpr int kChannel = 332;
inline constexpr int kDutyCycleTitle = 524;
inline constexpr int kDevicesVsChannelTitle = 526;
inline constexpr int kActiveDevicesTitle = 527;
inline constexpr int kCategory = 534;
inline constexpr int kNoMonitoredChannel = 574;
inline constexpr int kNoSelectedChannel = 576;
inline constexpr int kCategoryCaption = 594;
inline constexpr int kChannelCaption = 717;
inline constexpr int kDutyCycleCaption = 718;
inline constexpr int kDevicesCaption = 719;
inline constexpr int kDeviceCount = 734;
inline constexpr int kDutyCycleHeading = 736;
// The remainder category's name: on a Wi-Fi sensor it is the Wi-Fi traffic.
inline constexpr int kWifiRemainder = 716;
inline constexpr int kOtherRemainder = 509;
// The duty-cycle axis: "%d%%" at the ticks, "%d%%/div" as the scale.
inline constexpr int kPercent = 238;
inline constexpr int kPercentPerDivision = 239;
// The duty-cycle type row: its category, caption and choices.
inline constexpr int kTypeCategory = 156;
inline constexpr int kTypeCaption = 180;
inline constexpr int kTypeAll = 714;
inline constexpr int kTypeInterferers = 715;
inline constexpr int kTypeTotal = 359;

inline constexpr int kDutyCycleHelp = 7;
inline constexpr int kActiveDevicesHelp = 22;
inline constexpr int kDevicesVsChannelHelp = 34;

// The chart's text number that says why it shows nothing.
inline constexpr int kStatusTextNumber = 2;

}  // namespace charttext
