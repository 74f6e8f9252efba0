#pragma once
// Enumerations and small helpers shared by every part of the protocol library's API.

#include <Sarn/SarnExport.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace sarn {

enum RequestType : int {
    REQUEST_NONE = 0,
    MONITORED_BAND = 1,
    HW_FFT = 2,
    PVF = 3,
    PVT = 4,
    AQ = 5,
    INTERFERER = 6,
    WIFI802_EVENT = 7,
    GEIGER_COUNTER = 8,
    WIFI802_PERIODIC = 9,
    SNAPSHOT_BUFFER = 10,
};

// Results of opening a sensor; 19-24 are added by the recording reader.
enum OpenStatus : int {
    OPEN_CONNECTED = 0,
    OPEN_CONNECTING = 1,
    OPEN_LIBRARY_NOT_READY = 2,
    OPEN_INVALID_ADDRESS = 3,
    OPEN_NO_DISCOVERY_REPLY = 4,
    OPEN_SENSOR_HELD = 5,
    OPEN_HELD_BY_OTHER_CLIENT = 6,
    OPEN_LOCAL_SERVICE_IN_USE = 7,
    OPEN_LOCAL_SERVICE_START_FAILED = 8,
    OPEN_SOCKET_FAILURE = 9,
    OPEN_SEND_FAILED = 10,
    OPEN_RECEIVE_FAILED = 11,
    OPEN_MALFORMED_REPLY = 12,
    OPEN_SESSION_LIMIT = 13,
    OPEN_CONNECT_ERROR = 14,
    OPEN_UNSUPPORTED_VERSION = 15,
    OPEN_BAD_SIGNATURE = 16,
    OPEN_RX_THREAD_FAILED = 17,
    OPEN_INITIAL_QUERIES_FAILED = 18,
};

enum NotificationType : int {
    NOTIFY_INFORMATION = 0,
    NOTIFY_WARNING = 1,
    NOTIFY_ERROR = 2,
};

enum TriggerMode : int {
    NO_TRIGGER = 0,
    VIDEO = 1,
    RSSI = 2,
    CLASSIFIER = 3,
};

// 0-2 select the 8-bit FFT message, 3 and 4 the 12-bit high-definition one.
enum HwFftSubType : int {
    HWFFT_SUBTYPE_0 = 0,
    HWFFT_SUBTYPE_1 = 1,
    HWFFT_SUBTYPE_2 = 2,
    HWFFT_HD_SUBTYPE_3 = 3,
    HWFFT_HD_SUBTYPE_4 = 4,
};

// An antenna number, used as a bit index into a radio band's antenna mask.
enum AntennaSelect : int {
    DEFAULT_ANTENNA = 0,
    ANTENNA_1 = 1,
    ANTENNA_2 = 2,
    EXTERNAL_ANTENNA = 3,
};

// "Monitored Band", "HwFFT Stream", ...; "Illegal Request Type" for anything else.
SARN_EXPORT const char* requestTypeName(int type);

// Version words are printed "%u.%u.%u" of (v >> 24, (v >> 16) & 0xFF, v & 0xFFFF).
constexpr std::uint32_t LIBRARY_VERSION = 0x03010045;
constexpr std::uint32_t CLIENT_VSP_MIN = 0x01000001;
constexpr std::uint32_t CLIENT_VSP_MAX = 0x01010000;
constexpr std::uint16_t DEFAULT_SENSOR_PORT = 37540;

// Signature of the transfer function handed to the diskIO serialisers:
// fileRead or fileWrite (or std::fread itself); the direction is read from it.
using IoFunc = std::size_t (*)(void* buffer, std::size_t size, std::size_t count, std::FILE* file);
SARN_EXPORT std::size_t fileRead(void* buffer, std::size_t size, std::size_t count, std::FILE* file);
SARN_EXPORT std::size_t fileWrite(void* buffer, std::size_t size, std::size_t count, std::FILE* file);
SARN_EXPORT bool isReading(IoFunc io);

}  // namespace sarn

SARN_EXPORT extern const std::uint32_t _sarnVerNo;

// Writes "%u.%u.%u" of the version into buffer (at most 13 units and a terminator;
// bufferUnits of at least 14 always fits). Returns buffer.
SARN_EXPORT char16_t* getSarnVersionString(char16_t* buffer, std::uint32_t version);
