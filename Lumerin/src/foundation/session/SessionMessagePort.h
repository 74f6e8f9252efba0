#pragma once
// What the main window does with the session messages; the dispatcher calls it on the GUI
// thread, only while the main window exists and only for the current session.

#include <cstdint>

class SessionMessagePort {
public:
    virtual ~SessionMessagePort() = default;

    virtual void OnSessionError(std::uint32_t code) = 0;
    virtual void OnExternalAntennaDisconnected() = 0;
    virtual void OnClassifierLoadFailed() = 0;
    virtual void OnPlaybackPulse() = 0;
    virtual void OnRecordStopCriteriaMet() = 0;
    virtual void OnWifiAdapterChanged() = 0;
    // A recording could not be written (error: the system's error number); the session goes on.
    virtual void OnRecordWriteFailed(int error) = 0;
};
