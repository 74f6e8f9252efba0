#pragma once
// One cell of the channels table: its text, alert level and alert text, from a channel's
// summary. Alerts come from the alert settings (off unless the sensor is Wi-Fi); the channel's
// name from the band/channel manager. Either may be missing (tests, no session): then no
// alert is raised and every name is "N/A".

#include <QString>

#include <cstdint>

class BBCManager;
class CAlertSettings;
class ChannelSummary;

struct ChannelCellInfo {
    QString text;
    // CAlertSettings::kLevelNone, kLevelLow or kLevelHigh.
    int alertLevel = 0;
    // The summary counts an in-network AP, an interferer or an overlapping network.
    bool hasData = false;
    std::int32_t runtimeId = 0;
    QString alertText;
};

struct ChannelCellSources {
    const BBCManager* channels = nullptr;
    CAlertSettings* alerts = nullptr;

    // The program's manager and alert settings.
    static ChannelCellSources Current();

    // The channel's short name, or "N/A" when the runtime id names no channel.
    QString ChannelName(std::int32_t runtimeId) const;
};

namespace channelcells {

// The text of the pseudo column -1 for every summary.
inline constexpr char kHasDataText[] = "Has Data";

bool SummaryHasData(const ChannelSummary& summary);
ChannelCellInfo FormatCell(const ChannelSummary& summary, int columnId, const ChannelCellSources& sources);

}  // namespace channelcells
