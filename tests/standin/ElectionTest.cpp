#include "Commands.h"
#include "StandInFixture.h"

namespace standin_test {
namespace {

TEST(StandInElection, SecondClientIsSlaveAndLearnsTheMastersBandsTemplatesAndArchive) {
    auto standIn = startStandIn(remoteOptions());
    auto master = connectClient(*standIn, {.name = u"master"});
    ASSERT_TRUE(master);
    const std::optional<Bytes> masterId = master->receiveType(0x0206);
    ASSERT_TRUE(masterId);
    EXPECT_EQ((*masterId)[10] & 1, 1);
    ASSERT_EQ(statusOf(master->request(monitorBand(1, BAND24_CENTRE, BAND24_SPAN))), 0);
    ASSERT_EQ(statusOf(master->request(classLoad(33, {{2401000, 2423000}, {2426000, 2448000}}))), 0);
    ASSERT_EQ(statusOf(master->request(classLoad(12, {}))), 0);
    const Bytes archive = {'P', 'K', 3, 4, 1, 2, 3};
    ASSERT_EQ(statusOf(master->request(putZip(archive))), 0);

    auto slave = connectClient(*standIn, {.name = u"slave"});
    ASSERT_TRUE(slave);
    // receive() takes whatever comes next, so these reads also check the order: role, then bands,
    // then templates.
    const std::optional<Bytes> slaveId = slave->receive();
    ASSERT_TRUE(slaveId);
    EXPECT_EQ(get16(*slaveId, 2), 0x0206);
    EXPECT_EQ((*slaveId)[10] & 1, 0);
    EXPECT_EQ(get32(*slaveId, 4), master->local().address);
    EXPECT_EQ(get16(*slaveId, 8), master->local().port);

    const std::optional<Bytes> bands = slave->receive();
    ASSERT_TRUE(bands);
    ASSERT_EQ(get16(*bands, 2), 0x2211);
    ASSERT_EQ((*bands)[5], 1) << "one band";
    // Byte 4 gives the offset of the first band entry; in it the id, centre and span follow at
    // steps of 4 bytes.
    const std::size_t entry = (*bands)[4];
    EXPECT_EQ(get32(*bands, entry), 1u);
    EXPECT_EQ(get32(*bands, entry + 4), BAND24_CENTRE);
    EXPECT_EQ(get32(*bands, entry + 8), BAND24_SPAN);
    EXPECT_EQ(get32(*bands, entry + 12), 1000000u);
    EXPECT_EQ(get16(*bands, entry + 16), 534);

    const std::optional<Bytes> templates = slave->receive();
    ASSERT_TRUE(templates);
    ASSERT_EQ(get16(*templates, 2), 0x2224);
    ASSERT_EQ((*templates)[8], 2);
    const std::size_t ids = get16(*templates, 4);
    // The ids come in ascending order, though 33 was loaded before 12.
    EXPECT_EQ(get32(*templates, ids), 12u);
    EXPECT_EQ(get32(*templates, ids + 4), 33u);

    const std::optional<Bytes> zip = slave->request(simpleCommand(0x101A));
    ASSERT_TRUE(zip);
    EXPECT_EQ(Bytes(zip->begin() + 6, zip->end()), archive);
    EXPECT_EQ(statusOf(slave->request(monitorBand(5, BAND24_CENTRE, 20000))), 0x0F09) << "only the master monitors";
    // A slave works on the master's bands.
    EXPECT_EQ(statusOf(slave->request(hwFft(1, 6))), 0);

    const std::optional<Bytes> clients = master->request(simpleCommand(0x0005));
    ASSERT_EQ(statusOf(clients), 0);
    const std::size_t size = (*clients)[6];
    const std::size_t first = (*clients)[7];
    // The reply gives the entry size in byte 6 and the offset of the first entry in byte 7, so the
    // number of clients is the remaining length divided by the size.
    ASSERT_EQ((clients->size() - first) / size, 2u);
    EXPECT_EQ(get16(*clients, first + 4), master->local().port);
    EXPECT_EQ((*clients)[first + 16], 'm');
    EXPECT_EQ(get16(*clients, first + size + 4), slave->local().port);
    EXPECT_EQ((*clients)[first + size + 16], 's');

    // The master leaves: the slave takes over, keeping the bands.
    master->close();
    const std::optional<Bytes> promoted = slave->receiveType(0x0206);
    ASSERT_TRUE(promoted);
    EXPECT_EQ((*promoted)[10] & 1, 1);
    EXPECT_EQ(get32(*promoted, 4), slave->local().address);
    // The same kind of command got 0x0F09 while this client was a slave; now it opens band 5
    // beside the inherited band 1.
    EXPECT_EQ(statusOf(slave->request(monitorBand(5, 5500000, 20000))), 0);
    const std::optional<Bytes> closed = slave->request(idCommand(0x2012, 1));
    ASSERT_EQ(statusOf(closed), 0) << "the inherited band can be closed";
    // Twelve bytes and one 4-byte id: stream 6, which hwFft(1, 6) put on band 1.
    ASSERT_EQ(closed->size(), 16u);
    EXPECT_EQ(get32(*closed, 12), 6u) << "with the stream on it";
}

TEST(StandInElection, MasterKicksAClientThatThenHearsWhoKickedIt) {
    auto standIn = startStandIn(remoteOptions());
    auto master = connectClient(*standIn, {.name = u"boss"});
    ASSERT_TRUE(master);
    // Its status says it joined: a second client connecting before that could join first.
    ASSERT_TRUE(master->receiveType(0x0206));
    auto other = connectClient(*standIn);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->receiveType(0x2224));

    EXPECT_EQ(statusOf(other->request(kick(master->local().address, 0, 0))), 0x0F09) << "a slave may not kick";
    const std::optional<Bytes> reply = master->request(kick(other->local().address, other->local().port, 0));
    ASSERT_TRUE(reply);
    EXPECT_EQ(get16(*reply, 4), 0);

    const std::optional<Bytes> fault = other->receiveType(0x0204);
    ASSERT_TRUE(fault);
    EXPECT_EQ(get16(*fault, 4), 0x0F08);
    EXPECT_EQ(get32(*fault, 8), master->local().address);
    // The name is UTF-16, low byte first: of "boss" the b is at 12 and 13, and the fourth letter
    // starts at 12 + 3 * 2 = 18.
    EXPECT_EQ((*fault)[12], 'b');
    EXPECT_EQ((*fault)[13], 0);
    EXPECT_EQ((*fault)[18], 's');
    EXPECT_TRUE(other->waitClosed());
}

TEST(StandInElection, KickWithTheMasterFlagHandsOverTheMasterRole) {
    auto standIn = startStandIn(remoteOptions());
    auto master = connectClient(*standIn);
    ASSERT_TRUE(master);
    ASSERT_TRUE(master->receiveType(0x0206));
    auto other = connectClient(*standIn);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->receiveType(0x0206));

    // The third argument is the flag: 1 hands over the role, where 0 in the test before closed the
    // other client's connection.
    ASSERT_EQ(statusOf(master->request(kick(other->local().address, other->local().port, 1))), 0);
    const std::optional<Bytes> demoted = master->receiveType(0x0206);
    ASSERT_TRUE(demoted);
    EXPECT_EQ((*demoted)[10] & 1, 0);
    const std::optional<Bytes> promoted = other->receiveType(0x0206);
    ASSERT_TRUE(promoted);
    EXPECT_EQ((*promoted)[10] & 1, 1);
}

TEST(StandInElection, OlderSensorsServeOneClientWithoutElection) {
    brevind::Options options = remoteOptions();
    options.version = 0x0100FFFF;
    auto standIn = startStandIn(options);
    auto only = connectClient(*standIn, {});
    ASSERT_TRUE(only);
    const std::optional<Bytes> first = only->request(simpleCommand(0x0000));
    ASSERT_TRUE(first);
    // A reply has its command's type plus 0x0100, so Poll, 0x0000, is answered by 0x0100; a role
    // message sent first would show here as 0x0206.
    EXPECT_EQ(get16(*first, 2), 0x0100) << "no master-ID message before it";
    EXPECT_EQ(statusOf(only->request(simpleCommand(0x0005))), 0x0F00) << "no ClientList";
    EXPECT_EQ(statusOf(only->request(monitorBand(1, BAND24_CENTRE, BAND24_SPAN))), 0) << "the only client is master";

    const std::optional<Bytes> discovery = discover(REMOTE_SENSOR, standIn->port());
    ASSERT_TRUE(discovery);
    RawClient second;
    ASSERT_TRUE(second.connect(REMOTE_SENSOR, standIn->port()));
    // The first client is still connected, so the second gets a refusal in its reply rather than a
    // place as slave.
    EXPECT_EQ(second.handshake({}, macOf(*discovery)).status, 0x0F01);
}

}  // namespace
}  // namespace standin_test
