#pragma once
// The device pane's menu of one device (menu 155): find the device, its classifier summary, the
// three categories of a network, and the export. What it offers depends on the device and on
// where the session's data comes from.

#include "texts/DeviceRow.h"

#include <vector>

namespace devicemenu {

inline constexpr int kFindDevice = 32802;
inline constexpr int kClassifierSummary = 32803;
inline constexpr int kKnownCategory = 32915;      // -7
inline constexpr int kInNetworkCategory = 32916;  // -6
inline constexpr int kUnknownCategory = 32917;    // -3
inline constexpr int kExportData = 32854;
inline constexpr int kSeparator = 0;

inline constexpr int kKnownApCategory = -7;
inline constexpr int kInNetworkApCategory = -6;
inline constexpr int kUnknownApCategory = -3;
inline constexpr int kAdHocCategory = -2;

struct Entry {
    int command = kSeparator;
    bool enabled = true;
    bool checked = false;
};

struct Input {
    DeviceKind kind = DeviceKind::Bss;
    int category = 0;
    bool active = true;
    bool canFind = false;
    bool finderAvailable = true;
    bool remoteSensor = false;
    bool slaveSession = false;
    bool playback = false;
};

// The menu as the device leaf offers it.
std::vector<Entry> Build(const Input& input);

// The category a command sets; 0 for another command.
int CategoryOf(int command);

}  // namespace devicemenu
