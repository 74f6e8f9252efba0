/*
 * Exercises the library's entry points and the process-wide state behind them: the live session,
 * the replay session and the loaded language library. Sessions are created through initKestor,
 * then replaced, moved to the background or shut down, and the tests check which session is
 * registered and which callback it reports to. Background endings run on another thread, so those
 * tests wait for them before looking at shared state.
 */
#include "KestorFixture.h"

#include "session/KestorStrings.h"
#include "support/StatusCallback.h"

#include <thread>

namespace kestortest {
namespace {

using EntryPointsTest = KestorTest;

// The cast relies on the session being a KestorImpl, and the pointer must not be null.
NotificationCallback* applicationCallbackOf(Kestor* session) {
    return static_cast<KestorImpl*>(session)->statusForwarder().callback();
}

TEST_F(EntryPointsTest, SecondInitKeepsTheSessionAndOnlyRepointsItsCallbacks) {
    RecordingCallback first;
    RecordingCallback second;
    Kestor* session = initKestor(&first, nullptr);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->getStatus(), 2);
    EXPECT_EQ(initKestor(&second, nullptr), session);
    EXPECT_EQ(applicationCallbackOf(session), &second);
    EXPECT_EQ(kestor::liveSession(), session);
}

TEST_F(EntryPointsTest, ShutdownIgnoresForeignPointersAndFreesTextsWithTheLastSession) {
    RecordingCallback callback;
    Kestor* session = initKestor(&callback, nullptr);
    // Built directly and not registered as the live session. It lives on the stack, so
    // shutdownKestor must recognise that it is not its own and must not delete it.
    KestorImpl stranger(&callback, nullptr, false);
    shutdownKestor(&stranger);
    shutdownKestor(nullptr);
    EXPECT_EQ(kestor::liveSession(), session);
    EXPECT_TRUE(kestor::resourceLibraryLoaded());

    shutdownKestor(session);
    EXPECT_EQ(kestor::liveSession(), nullptr);
    EXPECT_FALSE(kestor::resourceLibraryLoaded());
    // Once the language library is freed, a text lookup yields an empty string instead of failing.
    EXPECT_EQ(kestor::loadKestorString(2000), u"");
}

TEST_F(EntryPointsTest, PlaybackFileReplacesTheLiveSessionFirst) {
    brevind::StandIn& standIn = startStandIn();
    RecordingCallback callback;
    KestorImpl* live = startedSession(callback);
    ASSERT_EQ(live->getStatus(), 3);
    // Waiting for the connection first gives the later count of 0 its meaning: it then shows a
    // dropped client, not one that had yet to connect.
    ASSERT_TRUE(testcommon::eventually([&] { return standIn.clientCount() == 1; }));

    // Creating a playback session does not need the recording to be readable: a missing file still
    // gives a session with status 2.
    Kestor* playback = initKestor(&callback, u"/nonexistent/recording.qrd");
    ASSERT_NE(playback, nullptr);
    EXPECT_EQ(kestor::liveSession(), playback);
    EXPECT_EQ(playback->getStatus(), 2);
    // The live session's connection is gone.
    EXPECT_TRUE(testcommon::eventually([&] { return standIn.clientCount() == 0; }));
    EXPECT_TRUE(kestor::resourceLibraryLoaded());
}

TEST_F(EntryPointsTest, ReplayWithoutPreRecordBufferLeavesTheLiveSessionAlone) {
    RecordingCallback callback;
    RecordingCallback replayCallback;
    EXPECT_EQ(enterReplay(&replayCallback, u"settings.xml", 7, nullptr), nullptr);  // no live session
    Kestor* live = initKestor(&callback, nullptr);
    // Now a live session exists but startFifo was not called, so there is nothing to replay. The
    // refusal must come before the live session's callback is touched.
    EXPECT_EQ(enterReplay(&replayCallback, u"settings.xml", 7, nullptr), nullptr);
    EXPECT_EQ(applicationCallbackOf(live), &callback);
    EXPECT_EQ(kestor::replaySession(), nullptr);
}

// A protocol error reaching the live session while it runs in the background ends it, on a
// thread of the library's, never inside the session's own delivery.
TEST_F(EntryPointsTest, ErrorEndsTheBackgroundLiveSession) {
    brevind::StandIn& standIn = startStandIn();
    RecordingCallback callback;
    startedSession(callback);
    ASSERT_TRUE(kestor::moveLiveToBackground());
    const std::size_t heardBefore = callback.types().size();
    standIn.sendSystemFault(0x0F02);
    // The fault arrives asynchronously, and the session is unregistered before its ending is
    // necessarily complete. Only after the wait below can the freed library and the log be
    // checked.
    ASSERT_TRUE(testcommon::eventually([] { return kestor::liveSession() == nullptr; }));
    kestor::waitForBackgroundShutdowns();
    EXPECT_FALSE(kestor::resourceLibraryLoaded());
    EXPECT_EQ(callback.types().size(), heardBefore);  // the console's callback heard nothing of it
    EXPECT_NE(install.readLogs().find("Background live session ended after an error."), std::string::npos);
}

TEST_F(EntryPointsTest, ErrorInTheBackgroundRacesInitKestor) {
    for (int round = 0; round < 3; ++round) {
        brevind::StandIn& standIn = startStandIn();
        RecordingCallback callback;
        startedSession(callback);
        ASSERT_TRUE(kestor::moveLiveToBackground());
        std::thread fault([&] { standIn.sendSystemFault(0x0F02); });
        // Delays of 0, 5 and 10 ms shift initKestor against the fault, so that the rounds can meet
        // different stages of the background ending.
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 5));
        Kestor* session = initKestor(&callback, nullptr);
        fault.join();
        kestor::waitForBackgroundShutdowns();
        ASSERT_TRUE(testcommon::eventually([&] { return kestor::liveSession() != nullptr; }));
        kestor::waitForBackgroundShutdowns();
        // Whichever came first, the console holds the live session and it is its callback's.
        EXPECT_EQ(kestor::liveSession(), session);
        EXPECT_EQ(applicationCallbackOf(session), &callback);
        // The session must end within the round, because its callback is local to the loop body
        // and the next initKestor would otherwise return this same session.
        shutdownKestor(session);
        standIns.stopAll();
    }
}

}  // namespace
}  // namespace kestortest
