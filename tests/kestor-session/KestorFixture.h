#pragma once
// Sessions of the session library against in-process sensor stand-ins, each test in a
// temporary installation of its own, with the language library beside the test programs.

#include "session/KestorImpl.h"
#include "session/ModulePaths.h"
#include "session/ModuleState.h"

#include "common/StandInRunner.h"
#include "common/TempInstall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace kestortest {

// Records what the session tells the application.
class RecordingCallback : public NotificationCallback {
public:
    void notify() override {
        std::lock_guard guard(mutex_);
        types_.push_back(type);
        codes_.push_back(code);
    }
    std::vector<int> types() {
        std::lock_guard guard(mutex_);
        return types_;
    }

private:
    std::mutex mutex_;
    std::vector<int> types_;
    std::vector<std::uint32_t> codes_;
};

// The folder of the test programs, where libKestor.so and its language library are built.
inline std::string binaryFolder() { return std::string(TEST_BINARY_DIR) + "/bin"; }

class KestorTest : public ::testing::Test {
protected:
    void SetUp() override {
        testcommon::installClassifierSet(install);
        kestor::setProgramFolder(install.path().string());
        kestor::setLibraryModulePath(binaryFolder() + "/libKestor.so");
    }

    void TearDown() override {
        kestor::waitForBackgroundShutdowns();
        for (Kestor* session : {static_cast<Kestor*>(kestor::replaySession()),
                                static_cast<Kestor*>(kestor::liveSession())})
            shutdownKestor(session);
        for (KestorImpl* session : extraSessions)
            delete session;
        standIns.stopAll();
        kestor::setProgramFolder({});
        kestor::setLibraryModulePath({});
    }

    // A stand-in whose port the installation's settings name.
    brevind::StandIn& startStandIn(brevind::Options options = testcommon::everyRadioOptions()) {
        brevind::StandIn& standIn = standIns.start(options);
        install.writeSettings(testcommon::settingsFor(standIn));
        return standIn;
    }

    // The live session, started against the stand-in at 127.0.0.2.
    KestorImpl* startedSession(RecordingCallback& callback) {
        auto* session = static_cast<KestorImpl*>(initKestor(&callback, nullptr));
        bool master = false;
        EXPECT_EQ(session->startSensor(&master, u"127.0.0.2", nullptr), 0);
        EXPECT_TRUE(master);
        return session;
    }

    // Duty-cycle messages every 2 s instead of every 20 s.
    void writeShortAqInterval() { testcommon::writeShortAqInterval(install); }

    // A started live session with the stand-in's 2.4 GHz band set up as band 0 (status 4),
    // without the session's own requests, so that a test can open its own on the band.
    KestorImpl* monitoringWifi(RecordingCallback& callback) {
        KestorImpl* session = startedSession(callback);
        const kestor::RfRange wifi(2400000000, 2483500000, nullptr);
        EXPECT_EQ(session->setUpBands(&wifi, 1), 1);
        return session;
    }

    testcommon::TempInstall install;
    testcommon::StandInRunner standIns;
    std::vector<KestorImpl*> extraSessions;  // second clients, made directly
};

}  // namespace kestortest
