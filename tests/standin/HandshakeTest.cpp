/*
 * Runs the handshake by hand through connectRaw, then checks what the sensor does with good, wrong
 * and missing signatures, with versions it does not share, and with its own fault switches. The
 * tests look at the handshake result and then at what follows on the connection, since a refusal
 * can come in either: as a status in the reply, or as a 0x0204 fault after a reply that accepted.
 */
#include "Commands.h"
#include "StandInFixture.h"

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <functional>

namespace standin_test {
namespace {

struct Connected {
    std::unique_ptr<brevind::StandIn> standIn;
    RawClient client;
    HandshakeResult result;
};

// Fills c instead of returning it, because ASSERT macros need a void function. It asks for a reply
// but not for status 0, so tests of refused connects can use it too. The handshake takes the MAC
// from the discovery reply, hence the order of the calls.
void connectRaw(Connected& c, const brevind::Options& options, const ConnectSettings& settings) {
    c.standIn = startStandIn(options);
    const std::optional<Bytes> discovery = discover(c.standIn->address(), c.standIn->port());
    ASSERT_TRUE(discovery);
    ASSERT_TRUE(c.client.connect(c.standIn->address(), c.standIn->port()));
    c.result = c.client.handshake(settings, macOf(*discovery));
    ASSERT_TRUE(c.result.replied);
}

TEST(StandInHandshake, SignaturesChainInBothDirections) {
    Connected c;
    connectRaw(c, remoteOptions(), {});
    EXPECT_EQ(c.result.status, 0);
    EXPECT_EQ(c.result.version, 0x01010000u);
    EXPECT_TRUE(c.result.sig1Valid);

    const std::optional<Bytes> masterId = c.client.receive();
    ASSERT_TRUE(masterId) << "signature failed: " << c.client.signatureFailed();
    EXPECT_EQ(get16(*masterId, 2), 0x0206);
    EXPECT_EQ((*masterId)[10] & 1, 1);
    for (int i = 0; i < 3; ++i) {
        const std::optional<Bytes> reply = c.client.request(simpleCommand(0x0000));
        ASSERT_TRUE(reply) << "reply " << i << ", signature failed: " << c.client.signatureFailed();
        EXPECT_EQ(get16(*reply, 4), 0);
    }
    // A keep-alive SYSSIGN covers no message of its own.
    ASSERT_TRUE(c.client.send(simpleCommand(0x0003, 8)));
    ASSERT_TRUE(c.client.sendSignature());
    EXPECT_TRUE(c.client.receiveType(0x0103));
    EXPECT_TRUE(c.client.request(simpleCommand(0x0000)));
}

TEST(StandInHandshake, WrongConfirmGetsAnAuthenticationFaultAndTheConnectionCloses) {
    Connected c;
    connectRaw(c, remoteOptions(), {.corruptConfirm = true});
    // The reply accepts the connect, and the wrong confirm shows only in the fault after it.
    EXPECT_EQ(c.result.status, 0);
    const std::optional<Bytes> fault = c.client.receive();
    ASSERT_TRUE(fault);
    EXPECT_EQ(get16(*fault, 2), 0x0204);
    EXPECT_EQ(get16(*fault, 4), 0x0F04);
    EXPECT_TRUE(c.client.waitClosed());
    EXPECT_EQ(c.standIn->clientCount(), 0u);
}

TEST(StandInHandshake, CommandWithABadSignatureIsNotRun) {
    Connected c;
    connectRaw(c, remoteOptions(), {});
    ASSERT_TRUE(c.client.receiveType(0x0206));
    ASSERT_TRUE(c.client.send(idCommand(0x1010, 7), /*corruptSignature=*/true));
    const std::optional<Bytes> next = c.client.receive();
    ASSERT_TRUE(next);
    EXPECT_EQ(get16(*next, 2), 0x0204) << "the fault comes instead of the Restart reply";
    EXPECT_EQ(get16(*next, 4), 0x0F04);
    EXPECT_TRUE(c.client.waitClosed());
    EXPECT_TRUE(c.standIn->restartArguments().empty());
}

TEST(StandInHandshake, RefusedConnects) {
    struct Case {
        const char* what;
        std::function<void(brevind::Options&)> configure;
        ConnectSettings settings;
        std::uint16_t status;
    };
    // configure changes the sensor and settings the client. In the version case the client offers
    // 0x01020000 to 0x01030000, all above the sensor's 0x01010000.
    const Case cases[] = {
        {"unsigned client of a network sensor", [](brevind::Options&) {}, {.sign = false}, 0x0F04},
        {"signing client of the local service", [](brevind::Options& o) { o.mode = brevind::Mode::LocalService;
                                                                            o.listenAddress = LOCALHOST; },
         {.sign = true}, 0x0F04},
        {"no common version", [](brevind::Options&) {},
         {.lowestVersion = 0x01020000, .highestVersion = 0x01030000}, 0x0F05},
        {"refusal switch", [](brevind::Options& o) { o.faults.refuseConnect = 0x0F02; }, {}, 0x0F02},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        brevind::Options options = remoteOptions();
        test.configure(options);
        Connected c;
        connectRaw(c, options, test.settings);
        EXPECT_EQ(c.result.status, test.status);
        EXPECT_TRUE(c.client.waitClosed());
    }
}

TEST(StandInHandshake, CorruptSignatureSwitchSpoilsTheChosenSignature) {
    brevind::Options options = remoteOptions();
    // The number counts signatures from the handshake on: 0 is the one in the connect reply, 1 the
    // SYSSIGN after the role message, 2 the one after the Poll reply. With 2, therefore, the first
    // two pass and the Poll fails.
    options.faults.corruptSignature = 0;
    Connected first;
    connectRaw(first, options, {});
    EXPECT_FALSE(first.result.sig1Valid);

    options.faults.corruptSignature = 2;
    Connected second;
    connectRaw(second, options, {});
    EXPECT_TRUE(second.result.sig1Valid);
    EXPECT_TRUE(second.client.receiveType(0x0206)) << "first SYSSIGN intact";
    EXPECT_FALSE(second.client.request(simpleCommand(0x0000)));
    EXPECT_TRUE(second.client.signatureFailed());
}

TEST(StandInHandshake, SigningSecretsComeFromTheKeysFile) {
    const std::filesystem::path keys =
        std::filesystem::temp_directory_path() / ("standin-keys-" + std::to_string(::getpid()));
    std::ofstream(keys) << "key = 000102030405060708090a0b0c0d0e0f\n";
    std::filesystem::permissions(keys, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    brevind::Options options = remoteOptions();
    options.keysPath = keys.string();
    Connected c;
    connectRaw(c, options, {});
    EXPECT_EQ(c.result.status, 0);
    EXPECT_FALSE(c.result.sig1Valid) << "the client holds the built-in key, the sensor another";

    // perm_options::add keeps the owner's rights; group read is the one change that makes the next
    // start fail.
    std::filesystem::permissions(keys, std::filesystem::perms::group_read, std::filesystem::perm_options::add);
    brevind::StandIn refused(options);
    std::string error;
    EXPECT_FALSE(refused.start(&error));
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    std::filesystem::remove(keys);
}

}  // namespace
}  // namespace standin_test
