#pragma once
// One row of the devices list: a device's main row (it holds the record), one of an
// interferer's further transmitters (it shares the main row's record), or a group row of the
// tree mode (no record, an empty first text).

#include <Kestor/KestorDevices.h>

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace devicecolumn {
inline constexpr int kName = 0;
inline constexpr int kBssid = 1;
inline constexpr int kPower = 2;
inline constexpr int kFrequency = 3;
inline constexpr int kChannels = 4;
inline constexpr int kDetails = 5;
inline constexpr int kStartTime = 6;
inline constexpr int kUpTime = 7;
inline constexpr int kDutyCycle = 8;
inline constexpr int kAddress = 9;
inline constexpr int kSecondName = 10;
inline constexpr int kGroup = 11;
inline constexpr int kCount = 12;
}  // namespace devicecolumn

enum class DeviceKind { Bss = 0, Interferer = 1 };
// Tree mode groups rows under their category path; list mode shows the category as a column.
enum class DeviceListMode { Tree = 0, List = 1 };

struct DeviceRow {
    std::shared_ptr<NetworkDevice> record;
    DeviceKind kind = DeviceKind::Bss;
    QStringList groupPath;
    std::vector<DeviceRow*> children;  // a group row's rows, not owned
    int deviceCount = 0;               // device rows below a group row, at any depth
    std::array<QString, devicecolumn::kCount> texts;
    std::int64_t seconds = 0;          // up-time of an active device, else its duration
    float powerKey = 0.0f;
    std::int64_t frequencyKey = 0;     // kHz
    std::vector<std::int64_t> channelFreqs;  // start frequencies of the channels, Hz
    float dutyCycleKey = 0.0f;
    int rowCount = 1;                  // 1 for a network, the transmitters of an interferer
    int transmitterIndex = 0;          // 0 for a main row
    bool expanded = true;
    // The list's own marks while it places a merge aside (never shown): the row that takes this
    // one's place, or that the row goes.
    DeviceRow* replacement = nullptr;
    bool removed = false;

    const Bss& AsBss() const { return static_cast<const Bss&>(*record); }
    const Interferer& AsInterferer() const { return static_cast<const Interferer&>(*record); }
};
