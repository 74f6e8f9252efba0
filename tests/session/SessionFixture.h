#pragma once
// Protocol sessions against in-process sensor stand-ins in a temporary installation, and a
// callback that records what the library tells it.

#include <Sarn/Sarn.h>

#include "common/StandInRunner.h"
#include "common/TempInstall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sessiontest {

constexpr std::uint32_t LOCALHOST = 0x7F000001;
// The codes a session's end is reported with: a lost connection or broken stream, and another
// client taking the sensor.
constexpr std::uint32_t CODE_FATAL = 0x10010000;
constexpr std::uint32_t CODE_KICKED = 0x70010000;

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

using testcommon::commandsOf;
using testcommon::eventually;
using testcommon::installClassifierSet;
using testcommon::TempInstall;

class SessionTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts a stand-in on 127.0.0.2 (or as given) on a free port.
    brevind::StandIn& startStandIn(brevind::Options options = testcommon::everyRadioOptions());
    // Settings that point the library at the stand-in, with short keep-alive intervals.
    std::vector<std::string> settingsFor(const brevind::StandIn& standIn) const;
    Sarn* makeSession(RecordingCallback& callback, const char16_t* name = u"tester");
    // A session of another client in an installation of its own, pointed at the stand-in.
    Sarn* makeClientSession(TempInstall& clientInstall, const brevind::StandIn& standIn, const char16_t* name);
    // A callback that outlives every session of the test: a session's receive thread may still
    // be inside a notification when the test body ends, and sessions end in TearDown.
    RecordingCallback& newCallback() { return callbacks.emplace_back(); }

    std::deque<RecordingCallback> callbacks;
    TempInstall install;
    testcommon::StandInRunner standIns;
    std::vector<Sarn*> sessions;
};

}  // namespace sessiontest
