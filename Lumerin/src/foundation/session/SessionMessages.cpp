/*
 * Turns a notification into the main window's message by type first and then code, without state,
 * so a code listed under one type gives nothing under another.
 */
#include "session/SessionMessages.h"

#include <Kestor/KestorTypes.h>

using namespace session_messages;

std::optional<SessionMessage> SessionMessageFor(int type, std::uint32_t code, std::uintptr_t value)
{
    switch (type) {
    // Errors are not filtered by code: 0x1234 gives {kSessionError, 1, 0x1234}.
    case kestor::NOTIFY_ERROR:
        return SessionMessage{kSessionError, 1, code};
    case kestor::NOTIFY_WARNING:
        switch (code) {
        case kCodeExternalAntennaDisconnected:
            return SessionMessage{kExternalAntennaDisconnected, 0, 0};
        case kCodeClassifierLoadFailed:
            return SessionMessage{kClassifierLoadFailed, 0, 0};
        case kCodeNoWifiAdapter:
        // Both codes give an identical message, so its receiver cannot tell from it which one
        // came.
        case kCodeWifiAdapterAvailable:
            return SessionMessage{kWifiAdapterChanged, 0, 0};
        default:
            return std::nullopt;
        }
    case kestor::NOTIFY_DATA:
        switch (code) {
        case kCodePlaybackPulse:
            return SessionMessage{kPlaybackPulse, 0, 0};
        case kCodeRecordStopCriteriaMet:
            return SessionMessage{kRecordStopCriteriaMet, 0, 0};
        case kCodeRecordWriteFailed:
            // value is used here only; the other messages drop it.
            return SessionMessage{kRecordWriteFailed, 0, value};
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}
