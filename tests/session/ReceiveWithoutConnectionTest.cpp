// The receive path fed directly, as the receive-path fuzzer drives it: a session that is never
// opened holds no thread, frames that straddle reads are acted on once whole, and the bytes that
// end the session end it as they would on a connection.

#include "SessionFixture.h"

#include "common/ProcessThreads.h"
#include "session/SensorSarn.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sessiontest::CODE_FATAL;
using sessiontest::CODE_KICKED;
using sessiontest::RecordingCallback;

// A system fault that says another client (10.1.2.3) took the sensor.
std::vector<std::uint8_t> kickedMessage() {
    std::vector<std::uint8_t> m(16, 0);
    m[1] = 16;
    m[2] = 0x02;
    m[3] = 0x04;
    m[4] = 0x0F;
    m[5] = 0x08;
    m[8] = 10;
    m[9] = 1;
    m[10] = 2;
    m[11] = 3;
    return m;
}

class ReceiveWithoutConnection : public ::testing::Test {
protected:
    testcommon::TempInstall install;
    RecordingCallback callback;
};

TEST_F(ReceiveWithoutConnection, ASessionNeverOpenedHoldsNoThread) {
    const std::size_t before = testcommon::processThreadCount();
    Sarn* session = initSarn(install.path().c_str(), &callback, u"tester", 0, nullptr);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(testcommon::processThreadCount(), before);
    shutdownSarn(session);
}

TEST_F(ReceiveWithoutConnection, AFrameIsActedOnOnceWholeAcrossReads) {
    sarn::detail::SensorSarn session(install.path(), &callback, u"tester", 0, nullptr);
    const std::vector<std::uint8_t> kicked = kickedMessage();
    EXPECT_TRUE(session.receiveBytes(kicked.data(), 3));
    EXPECT_TRUE(session.receiveBytes(kicked.data() + 3, 7));
    EXPECT_TRUE(callback.received().empty());
    EXPECT_FALSE(session.receiveBytes(kicked.data() + 10, kicked.size() - 10));
    const auto received = callback.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].code, CODE_KICKED);
    EXPECT_EQ(received[0].peerAddress, u"10.1.2.3");
    // The session has ended: nothing more is taken.
    EXPECT_FALSE(session.receiveBytes(kicked.data(), kicked.size()));
}

TEST_F(ReceiveWithoutConnection, ALengthBelowTheHeaderEndsTheSession) {
    sarn::detail::SensorSarn session(install.path(), &callback, u"tester", 0, nullptr);
    const std::uint8_t tooShort[] = {0x00, 0x03, 0x02, 0x04, 0x00};
    EXPECT_FALSE(session.receiveBytes(tooShort, sizeof tooShort));
    const auto received = callback.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].code, CODE_FATAL);
}

}  // namespace
