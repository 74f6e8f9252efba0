#pragma once
// Starting and stopping the local sensor service program.

#include <chrono>
#include <string>
#include <sys/types.h>

namespace platform {
class NamedEventOwner;
}

namespace sarn::detail {

class SessionLog;
struct SarnPlatformSettings;

class LocalService {
public:
    LocalService() = default;
    ~LocalService() { stop(); }
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // Starts the program with "/r /c <base>/firmware /e <event> --owner <this process>" in
    // <base>/logs and waits for its start-up event. false (with errorText) when it could not be
    // started, ended during its start-up or never signalled.
    bool start(const std::string& basePath, const std::string& programPath, unsigned short port,
               unsigned startTimeoutMs, SessionLog* sessionLog, std::string& errorText);
    // Terminates and reaps a service this object started.
    void stop();
    bool running() const { return pid_ > 0; }

private:
    // true on the event; false when the time ran out or the service ended (pid_ then -1).
    bool waitForStartUp(platform::NamedEventOwner& event, std::chrono::milliseconds timeout, int* exitStatus);

    pid_t pid_ = -1;
};

}  // namespace sarn::detail
