#pragma once
// What the interference power chart shows of the session's devices: per selected channel the
// peak power of each category in dBm, the peak of all of them (-100), the strongest in-network
// access point (-1000) with its name, every other access point under the known access points
// (-7), the power access points spill onto neighbouring channels under the ad-hoc category (-2),
// and on an RFID sensor the last reader seen with its band's channel group. Also the legend it
// draws and the texts of hover and export.
//
// Powers start at -100 dBm; a value of exactly -100 counts as no power, and a cross needs a
// power above the -93 dBm floor.

#include "charts/CategoryTable.h"
#include "charts/PowerPerChannel.h"

#include <QString>

#include <functional>
#include <map>
#include <span>
#include <vector>

class BBCBand;
class BBCManager;
class CChannelSetSettings;

namespace channelcharts {

inline constexpr int kAllPowerKey = -100;
inline constexpr int kInNetworkPowerKey = -1000;
inline constexpr int kOtherAccessPointKey = -7;
inline constexpr int kAdjacentPowerKey = -2;
inline constexpr float kNoPower = -100.0f;
inline constexpr float kFloorDbm = -93.0f;
// Chart units are dBm + 100: the amplitude axis runs from -100 dBm (0) to 0 dBm (100).
inline constexpr double kChartOffset = 100.0;
// No reader category in the session (always so on a Wi-Fi sensor).
inline constexpr int kNoReaderCategory = -1;

struct InterferencePower {
    std::map<int, PowerRow> powers;
    // The display name of the strongest in-network access point by position.
    std::map<int, QString> accessPointNames;
    // The last reader's power; 0 for none.
    float readerPower = 0.0f;
    const BBCBand* readerBand = nullptr;
    // The channel group of the reader's band; -1 for none.
    int readerGroup = -1;

    // The key's row; null when nothing made it.
    const PowerRow* Row(int key) const;
};

struct PowerSources {
    const ChannelPositions& positions;
    const BBCManager& manager;
    const CChannelSetSettings& channelSet;
    int readerCategory = kNoReaderCategory;
    // A network's display name.
    std::function<QString(const Bss&)> nameOf;
};

InterferencePower BuildInterferencePower(std::span<const Interferer> interferers, std::span<const Bss> networks,
                                         const PowerSources& sources);

// A category the legend shows, in table order: its key, table index and legend text.
struct DrawnCategory {
    int key = 0;
    int tableIndex = 0;
    QString text;
    bool operator==(const DrawnCategory&) const = default;
};
std::vector<DrawnCategory> DrawnCategories(const InterferencePower& data, const CategoryTable& table);

// "name: -50.0 dBm" over a cross.
QString CrossHoverText(const QString& accessPoint, float power);
// "Channel: name\nInterference: -60.0 dBm\n-----" and each drawn category with power there,
// strongest first.
QString ColumnHoverText(const QString& channel, const InterferencePower& data, const std::vector<DrawnCategory>& drawn,
                        int position);

// The export: "Channel,first,Interference (dBm)" and the drawn categories' names, then a row per
// known channel. The first field is the cross's power when there are crosses, else the reader's
// (the heading names it); empty when there is neither, so every row keeps the header's fields.
QString InterferencePowerExportText(const InterferencePower& data, const std::vector<DrawnCategory>& drawn,
                                    const ChannelPositions& positions, bool hasCrosses, const QString& readerName);

}  // namespace channelcharts
