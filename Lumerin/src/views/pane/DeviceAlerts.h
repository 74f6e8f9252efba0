#pragma once
// The alert marks of the device pane's leaves: an interferer's duty-cycle level as the channels
// view rates it against its channel summaries, a category's security level, the state picture
// and background they give, and the tooltip text. GUI thread.

#include "texts/DeviceRow.h"

#include <Kestor/KestorDevices.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class CAlertSettings;
class ChannelSummary;

namespace devicealerts {

// The channels view's summary of a channel by its runtime id; null when it has none. An empty
// function: the view holds no copy of the summaries.
using SummaryLookup = std::function<const ChannelSummary*(std::uint32_t runtimeId)>;

// The level (0 none, 1 warning, 2 alarm) of the device's duty cycle, in whole per cent (halves
// upward). With alerts per channel on, only the channels whose summary counts an in-network
// access point rate it, and only a valid duty cycle. A network never rates. At level 1 or 2
// `text` becomes string 797 or 796 with the crossed threshold; at 0 it is left alone.
int GetDeviceAlertLevel(const NetworkDevice& record, DeviceKind kind, const CAlertSettings& alerts,
                        const SummaryLookup& findSummary, QString& text);

// State pictures of bitmap 747.
inline constexpr int kNoStateImage = 0;
inline constexpr int kSecurityImage = 1;
inline constexpr int kDeviceAlertImage = 2;
inline constexpr int kBothImage = 3;
int StateImage(int deviceLevel, int securityLevel);

// The leaf's background as 0xFFRRGGBB: alarm RGB(252, 188, 188) above warning RGB(255, 255,
// 159); none else.
inline constexpr std::uint32_t kAlarmBackground = 0xFFFCBCBCu;
inline constexpr std::uint32_t kWarningBackground = 0xFFFFFF9Fu;
std::optional<std::uint32_t> AlertBackground(int deviceLevel, int securityLevel);

// The tooltip: the device alert's text, then, for a security alert, string 800 when there is
// text already and string 798.
QString ToolTipText(const QString& deviceAlertText, int securityLevel);

}  // namespace devicealerts
