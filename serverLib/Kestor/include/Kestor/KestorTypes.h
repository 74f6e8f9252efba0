#pragma once
// Enumerations, the time type and limits shared by every part of the session library's API.

#include <Kestor/KestorExport.h>

#include <cstdint>

namespace kestor {

// Seconds since 1970 UTC in 32 bits, as the protocol library's message time stamps, the
// exported records and recordings keep them.
using time32 = std::int32_t;

enum StreamStatus : int {
    STREAM_OPEN_NO_DATA = 0,
    STREAM_NOT_OPEN = 1,  // no request, failed, refused, disabled or ended
    STREAM_DATA_AVAILABLE = 2,
    STREAM_OUT_OF_RESOURCES = 3,  // software sweep buffers only
};

enum HeatMapType : int {
    PROBABILITY_MAP = 0,
    SIGNAL_STRENGTH_MAP = 1,
};

// What a device-finder stream follows: 0 a Wi-Fi station (the instance id carries its MAC in
// the low six bytes and its channel in MHz in the top two); any other value is a sensor
// counter target id, carried in the low 32 bits of the instance id.
enum DeviceType : int {
    WIFI_STATION = 0,
};

// Types of the NotificationCallback type word.
enum NotificationKind : int {
    NOTIFY_NONE = 0,
    NOTIFY_ERROR = 1,
    NOTIFY_WARNING = 2,
    NOTIFY_DATA = 3,  // information or data
};

}  // namespace kestor
