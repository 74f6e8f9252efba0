#pragma once
// Shared pieces of the session holder tests: a main window port that logs what reaches it,
// and a fixture with a dispatcher, that window and the fake library with three sessions.

#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "session/SessionEventDispatcher.h"
#include "session/SessionMessagePort.h"

#include <QObject>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

struct DeliveredMessage {
    int message = 0;
    std::uint32_t code = 0;          // the error code for 0x8065, the error number for 0x806B, else 0
    std::uint32_t currentNumber = 0; // the holder's session number when it arrived
    bool onGuiThread = false;

    friend bool operator==(const DeliveredMessage&, const DeliveredMessage&) = default;
};

void PrintTo(const DeliveredMessage& message, std::ostream* out);
void PrintTo(const SessionMessage& message, std::ostream* out);

class RecordingWindow : public QObject, public SessionMessagePort {
public:
    void OnSessionError(std::uint32_t code) override { Record(0x8065, code); }
    void OnExternalAntennaDisconnected() override { Record(0x8066, 0); }
    void OnClassifierLoadFailed() override { Record(0x8067, 0); }
    void OnPlaybackPulse() override { Record(0x8068, 0); }
    void OnRecordStopCriteriaMet() override { Record(0x8069, 0); }
    void OnWifiAdapterChanged() override { Record(0x806A, 0); }
    void OnRecordWriteFailed(int error) override { Record(0x806B, static_cast<std::uint32_t>(error)); }

    std::vector<DeliveredMessage> delivered;
    std::function<void(const DeliveredMessage&)> onDelivery;  // runs inside the handler

private:
    void Record(int message, std::uint32_t code);
};

class SessionHolderTest : public ::testing::Test {
protected:
    SessionHolderTest();
    ~SessionHolderTest() override;

    // Fills the sink as the library does and notifies through it.
    static void Notify(NotificationCallback* sink, int type, std::uint32_t code);
    // Runs the posted events.
    static void RunPosted();

    std::unique_ptr<SessionEventDispatcher> dispatcher = std::make_unique<SessionEventDispatcher>();
    std::unique_ptr<RecordingWindow> window = std::make_unique<RecordingWindow>();
    ::testing::NiceMock<testcommon::FakeKestor> live;
    ::testing::NiceMock<testcommon::FakeKestor> playback;
    ::testing::NiceMock<testcommon::FakeKestor> replay;
    ::testing::NiceMock<testcommon::FakeSessionLibrary> library;
};
