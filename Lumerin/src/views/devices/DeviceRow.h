#pragma once
// One row of the devices list: a device's main row, one of its transmitter rows, or (tree
// mode) a group row. A device's main row and transmitter rows share its record, so a new
// record handed to every row before the old one goes never leaves a row on a freed record.

#include "devices/DevicesColumns.h"

#include <Kestor/KestorDevices.h>

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct DeviceRow {
    enum Kind { kBss = 0, kInterferer = 1 };

    // Null for a group row.
    std::shared_ptr<const NetworkDevice> record;
    int kind = kBss;
    // Tree mode: the group names above a device row; a group row's path ends with its name.
    QStringList groupPath;
    // A group row's rows, in the order they joined.
    std::vector<DeviceRow*> children;
    // Device rows below a group row, at any depth.
    int deviceCount = 0;
    std::array<QString, devicescolumns::kCount> texts;
    // Up-time of an active device, duration of an ended one.
    int seconds = 0;
    float powerKey = 0.0f;
    std::int64_t frequencyKey = 0;  // kHz
    std::vector<std::int64_t> channelFreqs;  // Hz
    float dutyCycleKey = 0.0f;
    // 1 for a BSS, the transmitter count for an interferer.
    int rowCount = 1;
    // 0 for a main row, i for transmitter row i.
    int transmitterIndex = 0;
    // A group row's state; groups start expanded.
    bool expanded = true;

    // A group row has no name of its own in column 0.
    bool IsGroup() const { return texts[devicescolumns::kName].isEmpty(); }
    const QString& GroupName() const { return groupPath.back(); }
};

// Rows are keyed by the device's uniqueId and the transmitter index, so that no id layout can
// make two devices' transmitter rows collide.
struct DeviceRowKey {
    std::uint64_t uniqueId = 0;
    int transmitterIndex = 0;

    bool operator==(const DeviceRowKey&) const = default;
};

struct DeviceRowKeyHash {
    std::size_t operator()(const DeviceRowKey& key) const noexcept
    {
        return std::hash<std::uint64_t>()(key.uniqueId) ^ (static_cast<std::size_t>(key.transmitterIndex) * 0x9E3779B97F4A7C15ull);
    }
};
