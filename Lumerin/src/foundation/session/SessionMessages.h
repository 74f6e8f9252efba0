#pragma once
// The messages a session's notifications become for the main window, and which
// notification (type, code) gives which message with which parameters.

#include <cstdint>
#include <optional>

namespace session_messages {

constexpr int kSessionError = 0x8065;                // any error; lParam carries the code
constexpr int kExternalAntennaDisconnected = 0x8066;
constexpr int kClassifierLoadFailed = 0x8067;
constexpr int kPlaybackPulse = 0x8068;               // once per played second
constexpr int kRecordStopCriteriaMet = 0x8069;
constexpr int kWifiAdapterChanged = 0x806A;          // adapter lost or back
constexpr int kRecordWriteFailed = 0x806B;           // lParam carries the error number

constexpr int kFirst = kSessionError;
constexpr int kLast = kRecordWriteFailed;

// Notification codes the console reacts to.
constexpr std::uint32_t kCodeExternalAntennaDisconnected = 0x60010000;
constexpr std::uint32_t kCodeClassifierLoadFailed = 0x01002000;
constexpr std::uint32_t kCodeNoWifiAdapter = 0x50010000;
constexpr std::uint32_t kCodeWifiAdapterAvailable = 0x50020000;
constexpr std::uint32_t kCodePlaybackPulse = 2;
constexpr std::uint32_t kCodeRecordStopCriteriaMet = 3;
constexpr std::uint32_t kCodeRecordWriteFailed = 4;

}  // namespace session_messages

struct SessionMessage {
    int number = 0;
    std::uintptr_t wParam = 0;
    std::uintptr_t lParam = 0;

    friend bool operator==(const SessionMessage&, const SessionMessage&) = default;
};

// The message for a notification, or none when the console ignores it. value: the
// notification's second data word.
std::optional<SessionMessage> SessionMessageFor(int type, std::uint32_t code, std::uintptr_t value = 0);
