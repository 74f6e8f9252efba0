// Opening a sensor against the stand-in: signed remote sessions, refusals, master and slave,
// kicks, signatures and keep-alive.

#include "SessionFixture.h"

#include <Sarn/OwnClient.h>
#include <Sarn/Sarn.h>
#include <Sarn/TextConversion.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <thread>

namespace sessiontest {
namespace {

TEST_F(SessionTest, SignedRemoteSessionStaysAliveThroughKeepAlives) {
    brevind::StandIn& standIn = startStandIn();
    install.writeSettings(settingsFor(standIn));
    RecordingCallback& callback = newCallback();
    Sarn* session = makeSession(callback);
    bool master = false;
    ASSERT_EQ(session->openSensor(&master, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
    EXPECT_TRUE(master);

    // Pings every 200 ms, each followed by its signature and one more: the sensor checks them all.
    EXPECT_TRUE(eventually([&] { return commandsOf(standIn, 0x0003) >= 5; }));
    // The level set here has to come back as debugLevel in the status below, which proves the
    // value made the round trip.
    EXPECT_TRUE(session->setDebug(2));
    SensorStatus* status = session->getSensorStatus();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->debugLevel, 2u);
    EXPECT_EQ(status->vspVersion, 0x01010000u);
    EXPECT_EQ(std::u16string(status->address), u"127.0.0.2");
    status->release();

    // The band list ends with a null pointer and carries no count, so the loop below walks to the
    // terminator.
    RadioBand** bands = session->getRadioBands(false);
    ASSERT_NE(bands, nullptr);
    int count = 0;
    while (bands[count])
        ++count;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(bands[0]->leftKHz, 2400000u);
    // A healthy session stays quiet: pings, status queries and the debug change must not have
    // produced a single notification.
    EXPECT_TRUE(callback.received().empty());
    // Opening again changes nothing.
    EXPECT_EQ(session->openSensor(&master, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
}

// A sensor on another port than the configured one is reached through "ADDRESS:PORT", and the
// status names the port used.
TEST_F(SessionTest, AnAddressWithAPortReachesASensorOnThatPort) {
    brevind::StandIn& standIn = startStandIn();
    std::vector<std::string> settings = settingsFor(standIn);
    const std::uint16_t configured = standIn.port() == 65535 ? 65534 : static_cast<std::uint16_t>(standIn.port() + 1);
    // Replaces entry 0 in place, so the test relies on settingsFor keeping its port line first in
    // the list.
    settings[0] = "sensorPort = " + std::to_string(configured);
    install.writeSettings(settings);
    RecordingCallback& callback = newCallback();
    Sarn* session = makeSession(callback);
    bool master = false;
    // Fails first with the plain address, which proves that the configured port is really used;
    // otherwise the success below could not be credited to the port in the address. The same
    // session is then reused for the second attempt.
    EXPECT_EQ(session->openSensor(&master, u"127.0.0.2", nullptr, false), sarn::OPEN_NO_DISCOVERY_REPLY);
    const std::u16string withPort = u"127.0.0.2:" + sarn::detail::toU16(std::to_string(standIn.port()));
    ASSERT_EQ(session->openSensor(&master, withPort.c_str(), nullptr, false), sarn::OPEN_CONNECTED);
    SensorStatus* status = session->getSensorStatus();
    ASSERT_NE(status, nullptr);
    // The port and the address come back separately: the suffix given to openSensor must not
    // remain in the address text.
    EXPECT_EQ(status->port, standIn.port());
    EXPECT_EQ(std::u16string(status->address), u"127.0.0.2");
    status->release();
}

TEST_F(SessionTest, OpenRefusals) {
    struct Case {
        const char* name;
        std::optional<std::uint16_t> refuse;
        std::optional<std::uint32_t> version;
        const char16_t* address;
        sarn::OpenStatus expected;
    };
    const Case cases[] = {
        {"session limit", 0x0F01, std::nullopt, u"127.0.0.2", sarn::OPEN_SESSION_LIMIT},
        {"other status", 0x0F04, std::nullopt, u"127.0.0.2", sarn::OPEN_CONNECT_ERROR},
        {"too new", std::nullopt, 0x01020000, u"127.0.0.2", sarn::OPEN_UNSUPPORTED_VERSION},
        {"bad address", std::nullopt, std::nullopt, u"300.1.1.1", sarn::OPEN_INVALID_ADDRESS},
        {"bad port", std::nullopt, std::nullopt, u"127.0.0.2:70000", sarn::OPEN_INVALID_ADDRESS},
        {"silent address", std::nullopt, std::nullopt, u"127.0.0.9", sarn::OPEN_NO_DISCOVERY_REPLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        brevind::Options options;
        options.faults.refuseConnect = c.refuse;
        options.faults.replyVersion = c.version;
        brevind::StandIn& standIn = startStandIn(options);
        install.writeSettings(settingsFor(standIn));
        RecordingCallback& callback = newCallback();
        // Made with initSarn and not makeSession, because the loop shuts the session down itself
        // each round and it must not stay in the fixture's sessions list.
        Sarn* session = initSarn(install.path().c_str(), &callback, u"tester", 0, nullptr);
        ASSERT_NE(session, nullptr);
        bool master = false;
        EXPECT_EQ(session->openSensor(&master, c.address, nullptr, false), c.expected);
        // A failed open leaves the session usable for another attempt.
        SensorStatus* status = session->getSensorStatus();
        // A non-fatal check with its own null test: an ASSERT would leave the function here and
        // skip the shutdown and stop that end the round.
        EXPECT_NE(status, nullptr);
        if (status)
            status->release();
        shutdownSarn(session);
        standIns.back()->stop();
    }
}

TEST_F(SessionTest, SecondClientBecomesSlaveWithTheMastersBands) {
    brevind::StandIn& standIn = startStandIn();
    install.writeSettings(settingsFor(standIn));
    RecordingCallback& firstCallback = newCallback();
    RecordingCallback& secondCallback = newCallback();
    Sarn* first = makeSession(firstCallback, u"first");
    bool master = false;
    ASSERT_EQ(first->openSensor(&master, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
    ASSERT_TRUE(master);
    RadioBand** bands = first->getRadioBands(false);
    ASSERT_NE(bands, nullptr);
    // Overrides nothing, so the band is monitored with the request's defaults.
    struct : SarnMonBandRequest {
    } request;
    MonitoredBand* band = bands[0]->beginMonitoring(&request);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->getLeftBandEdgeKHz(), 2400000u);
    EXPECT_EQ(band->getNumPoints(), 534u);

    Sarn* second = makeSession(secondCallback, u"second");
    ASSERT_EQ(second->openSensor(&master, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
    // The variable still held true from the first open, so false here shows that the second open
    // wrote it.
    EXPECT_FALSE(master);
    // Passing true asks for the bands cloned from the master's monitoring, false for the sensor's
    // own. The master monitors one band, hence one entry and then the terminator.
    RadioBand** cloned = second->getRadioBands(true);
    ASSERT_NE(cloned, nullptr);
    ASSERT_NE(cloned[0], nullptr);
    EXPECT_EQ(cloned[1], nullptr);
    // The clone covers the master's band around its centre.
    EXPECT_NEAR(static_cast<double>(cloned[0]->leftKHz), 2400000.0, 2.0);
    // A slave may not monitor the sensor's own bands.
    struct : SarnMonBandRequest {
    } slaveRequest;
    EXPECT_EQ(second->getRadioBands(false)[0]->beginMonitoring(&slaveRequest), nullptr);
    MonitoredBand* slaveBand = cloned[0]->beginMonitoring(&slaveRequest);
    ASSERT_NE(slaveBand, nullptr);
    EXPECT_EQ(slaveBand->getNumPoints(), band->getNumPoints());
    slaveBand->close();

    unsigned clientCount = 0;
    VspClient* clients = first->getClients(&clientCount);
    ASSERT_NE(clients, nullptr);
    ASSERT_EQ(clientCount, 2u);
    // Each session finds its own connection in the list, and the other's is not its own.
    EXPECT_NE(isOwnClient(first, clients[0]), isOwnClient(first, clients[1]));
    // Comparing two booleans for inequality means exactly one session claims each entry. If entry
    // 0 is the first session's, the pairs are true/false and then false/true.
    for (unsigned i = 0; i < clientCount; ++i)
        EXPECT_NE(isOwnClient(first, clients[i]), isOwnClient(second, clients[i])) << i;
    clients->release();
    band->close();
}

TEST_F(SessionTest, KickEndsTheKickedSessionWithItsNotification) {
    brevind::StandIn& standIn = startStandIn();
    install.writeSettings(settingsFor(standIn));
    RecordingCallback& callback = newCallback();
    Sarn* session = makeSession(callback);
    bool master = false;
    ASSERT_EQ(session->openSensor(&master, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
    standIn.kickAll();
    // Fatal on purpose: received.front() below needs at least one notification. Taking the front
    // also requires the kick to be the first thing reported.
    ASSERT_TRUE(callback.waitFor(0x70010000));
    auto received = callback.received();
    EXPECT_EQ(received.front().type, sarn::NOTIFY_ERROR);
    EXPECT_FALSE(received.front().peerAddress.empty());
    // Every operation of the closed session now fails.
    EXPECT_EQ(session->getSensorStatus(), nullptr);
    EXPECT_FALSE(session->setDebug(1));
    // Unlike a failed open, a kick is final for the session object: even a new open is refused.
    EXPECT_EQ(session->openSensor(&master, u"127.0.0.2", nullptr, false), sarn::OPEN_LIBRARY_NOT_READY);
}

TEST_F(SessionTest, BadOrMissingSignaturesEndTheSession) {
    struct Case {
        const char* name;
        bool omit;
        std::optional<unsigned> corrupt;
    };
    for (const Case& c : {Case{"corrupted", false, 4u}, Case{"missing", true, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        brevind::Options options;
        options.faults.omitSignatures = c.omit;
        options.faults.corruptSignature = c.corrupt;
        brevind::StandIn& standIn = startStandIn(options);
        auto settings = settingsFor(standIn);
        // With signatures left out there is no wrong one to detect, so the session can only end on
        // a time limit; one second keeps that case short.
        settings.push_back("maxUnsignedMs = 1000");
        install.writeSettings(settings);
        RecordingCallback& callback = newCallback();
        Sarn* session = initSarn(install.path().c_str(), &callback, u"tester", 0, nullptr);
        bool master = false;
        sarn::OpenStatus status = session->openSensor(&master, u"127.0.0.2", nullptr, false);
        // Either outcome is accepted, since the bad signature may be noticed during the handshake
        // or only after it. What must hold on both paths is the log text checked below.
        if (status == sarn::OPEN_CONNECTED) {
            EXPECT_TRUE(callback.waitFor(0x10010000));
            EXPECT_EQ(session->getSensorStatus(), nullptr);
        } else {
            // The signatures failed during the handshake already: the open itself fails.
            EXPECT_EQ(status, sarn::OPEN_INITIAL_QUERIES_FAILED);
        }
        EXPECT_NE(install.readLogs().find("Invalid Sensor Signature"), std::string::npos);
        shutdownSarn(session);
        standIns.back()->stop();
    }
}

TEST_F(SessionTest, ShutdownFromInsideTheFatalNotification) {
    brevind::StandIn& standIn = startStandIn();
    install.writeSettings(settingsFor(standIn));
    RecordingCallback& callback = newCallback();
    // The callback shuts this session down, so it is created outside the fixture's list to avoid a
    // second shutdown.
    Sarn* session = initSarn(install.path().c_str(), &callback, u"tester", 0, nullptr);
    std::atomic<bool> shutting{false};
    std::atomic<bool> shut{false};
    callback.onNotify = [&](const SarnNotification& n) {
        // exchange returns the previous value, so only the first matching notification sees false
        // and goes on. A repeat, even from another thread, cannot call shutdownSarn again on the
        // same session.
        if (n.code == 0x10010000 && !shutting.exchange(true)) {
            shutdownSarn(session);
            shut = true;
        }
    };
    bool master = false;
    ASSERT_EQ(session->openSensor(&master, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
    standIn.sendSystemFault(0x0F02);
    // The callback returns only after shutdownSarn has; the library's receive thread is then
    // joined and the session freed by the library itself.
    EXPECT_TRUE(eventually([&] { return shut.load(); }));
    // shut turns true while the callback is still running, so the pause gives it time to return
    // before the locals it captured by reference disappear.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace sessiontest
