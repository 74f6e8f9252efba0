#include "SessionFixture.h"

namespace sessiontest {

// A derived fixture's override closes its streams first and calls this last, as the sessions are
// gone afterwards.
void SessionTest::TearDown() {
    for (Sarn* s : sessions)
        shutdownSarn(s);
    sessions.clear();
    standIns.stopAll();
}

brevind::StandIn& SessionTest::startStandIn(brevind::Options options) { return standIns.start(options); }

std::vector<std::string> SessionTest::settingsFor(const brevind::StandIn& standIn) const {
    return testcommon::settingsFor(standIn);
}

Sarn* SessionTest::makeSession(RecordingCallback& callback, const char16_t* name) {
    Sarn* session = initSarn(install.path().c_str(), &callback, name, 0, nullptr);
    // ASSERT_NE cannot be used in a function that returns a value, so a failure is recorded and
    // the caller gets null; null never enters the list.
    EXPECT_NE(session, nullptr);
    if (session)
        sessions.push_back(session);
    return session;
}

Sarn* SessionTest::makeClientSession(TempInstall& clientInstall, const brevind::StandIn& standIn,
                                     const char16_t* name) {
    // Unlike makeSession, which leaves the settings to its caller, this writes them itself, before
    // the session is created.
    clientInstall.writeSettings(settingsFor(standIn));
    Sarn* session = initSarn(clientInstall.path().c_str(), &newCallback(), name, 0, nullptr);
    EXPECT_NE(session, nullptr);
    if (session)
        sessions.push_back(session);
    return session;
}

}  // namespace sessiontest
