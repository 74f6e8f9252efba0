#pragma once
// A temporary installation folder with the protocol settings a test needs, a sensor stand-in
// run in-process, and a callback that records what the library tells it.

#include <Sarn/Sarn.h>

#include "StandIn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sessiontest {

struct Received {
    sarn::NotificationType type;
    std::uint32_t code;
    std::u16string peerAddress;
};

class RecordingCallback : public SarnCallback {
public:
    void notify(const SarnNotification* n) override {
        std::function<void(const SarnNotification&)> hook;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(Received{n->type, n->code, std::u16string(n->peerAddress)});
            hook = onNotify;
        }
        cv_.notify_all();
        if (hook)
            hook(*n);
    }

    // Waits for a notification with that code.
    bool waitFor(std::uint32_t code, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] {
            for (auto& r : received_)
                if (r.code == code)
                    return true;
            return false;
        });
    }

    std::vector<Received> received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

    std::function<void(const SarnNotification&)> onNotify;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Received> received_;
};

// A base folder under the temporary folder, removed at the end.
class TempInstall {
public:
    TempInstall();
    ~TempInstall();
    const std::filesystem::path& path() const { return path_; }
    // Writes config/sarn.conf from key = value lines.
    void writeSettings(const std::vector<std::string>& lines) const;
    std::string readLogs() const;  // every file of the logs folder, concatenated

private:
    std::filesystem::path path_;
};

// Copies the packed classifier set beside the test programs into the installation.
void installClassifierSet(const TempInstall& install);
// How many commands of that type the stand-in has received.
std::size_t commandsOf(const brevind::StandIn& standIn, std::uint16_t type);

// Waits until the predicate holds, polling; false when the time ran out.
bool eventually(const std::function<bool()>& predicate, std::chrono::milliseconds timeout = std::chrono::seconds(20));

class SessionTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts a stand-in on 127.0.0.2 (or as given) on a free port.
    brevind::StandIn& startStandIn(brevind::Options options = {});
    // Settings that point the library at the stand-in, with short keep-alive intervals.
    std::vector<std::string> settingsFor(const brevind::StandIn& standIn) const;
    Sarn* makeSession(RecordingCallback& callback, const char16_t* name = u"tester");

    TempInstall install;
    std::vector<std::unique_ptr<brevind::StandIn>> standIns;
    std::vector<Sarn*> sessions;
};

}  // namespace sessiontest
