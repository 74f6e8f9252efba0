// The UDP transport over loopback: binding and port search, the receive queue, time-outs,
// shutdown while the receive thread waits, use from two threads, and a caller that receives
// itself, with the address each datagram reached.

#include "SnmpTestSupport.h"

#include "engine/SnmpCodec.h"
#include "engine/SnmpTransport.h"
#include "platform/net/Socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace snmp_test;
using namespace std::chrono_literals;
namespace net = platform::net;

// Drives the UDP transport with real sockets on loopback, against plain sockets from holdPort or a
// second transport. The calls have a fixed order: Bind, then Start, and only then sending and
// receiving. After a plain Start a receive thread queues what arrives, and ReceiveDatagram and
// ReceivePdu take it from there. In Caller mode the caller waits in Receive itself, until a
// datagram, the time-out or Wake ends the wait.
constexpr std::uint32_t LOOPBACK_HOST = 0x7F000001;

// A socket holding a loopback port the way another program would (no address reuse).
net::Socket holdPort(std::uint16_t port) {
    int error = 0;
    net::Socket s = net::udpSocket(&error);
    // After a failure the socket is closed, so callers learn of a busy port from valid(). On
    // success the port stays taken for as long as the returned socket lives.
    if (!net::bindExclusive(s, net::Endpoint{LOOPBACK_HOST, port}, &error))
        s.close();
    return s;
}

// Gives back a transport that is already receiving and writes its port through the pointer, which
// must not be null. The port is 0 when none was bound.
std::unique_ptr<SnmpTransport> startedTransport(std::uint16_t* port) {
    auto transport = std::make_unique<SnmpTransport>();
    transport->SetBindAddress(LOOPBACK);
    *port = transport->Bind(0, true);
    transport->Start();
    return transport;
}

TEST(SnmpTransport, BusyPortWithoutSearchGivesZero) {
    // With port 0 the system picks a free port, which localEndpoint then reads back, so the test
    // knows one port that is certainly busy.
    net::Socket held = holdPort(0);
    ASSERT_TRUE(held.valid());
    const std::uint16_t busy = net::localEndpoint(held).port;
    SnmpTransport transport;
    transport.SetBindAddress(LOOPBACK);
    EXPECT_EQ(transport.Bind(busy, false), 0);
    held.close();
    // The same transport tries again, so a failed Bind must leave it fit for another attempt.
    EXPECT_EQ(transport.Bind(busy, false), busy);
}

TEST(SnmpTransport, SearchSkipsBusyPorts) {
    // The first base from 10000 whose six ports are free; normally 10000 itself.
    for (std::uint16_t base = 10000; base < 10600; base += 6) {
        // Five sockets take base to base + 4, so a search from base has to pass over all of them
        // and end at base + 5. They are released at the end of each round, before the next six
        // ports are tried.
        std::vector<net::Socket> held;
        for (std::uint16_t p = base; p < base + 5; ++p) {
            held.push_back(holdPort(p));
            if (!held.back().valid())
                break;
        }
        // The sixth port is tried with a temporary socket that lasts only for this condition. It
        // must be gone before Bind below, which needs that port.
        if (held.size() < 5 || !held.back().valid() || !holdPort(static_cast<std::uint16_t>(base + 5)).valid())
            continue;
        SnmpTransport transport;
        transport.SetBindAddress(LOOPBACK);
        EXPECT_EQ(transport.Bind(base, true), base + 5);
        return;
    }
    GTEST_SKIP() << "no six free ports from 10000";
}

TEST(SnmpTransport, SearchRangeNeverPassesTheLastPort) {
    SnmpTransport transport;
    transport.SetBindAddress(LOOPBACK);
    {
        // 65500 + 512 is past 65535: no further port is tried, though 65501 is free.
        net::Socket held = holdPort(65500);
        // Making sure that 65501 is free shows that the 0 comes from the limit on the range and
        // not from a busy neighbour.
        if (held.valid() && holdPort(65501).valid()) {
            EXPECT_EQ(transport.Bind(65500, true), 0);
        }
    }
    // From 65023 the search would run to 65536; it ends at 65535 instead of binding port 0.
    std::vector<net::Socket> wall;
    // The counter has 32 bits because a 16-bit one would wrap from 65535 to 0 and the loop would
    // not end. It takes 65535 - 65023 + 1 = 513 ports, among them 65500, which the block above has
    // released by now.
    for (std::uint32_t p = 65023; p <= 65535; ++p) {
        wall.push_back(holdPort(static_cast<std::uint16_t>(p)));
        if (!wall.back().valid())
            GTEST_SKIP() << "port " << p << " is busy";
    }
    EXPECT_EQ(transport.Bind(65023, true), 0);
}

TEST(SnmpTransport, RefusesOutOfOrderUse) {
    SnmpTransport transport;
    transport.SetBindAddress(LOOPBACK);
    // Port 0 means that any port will do, which contradicts asking for one port without a search,
    // so it is refused as a bad argument.
    EXPECT_EQ(thrownCode([&] { transport.Bind(0, false); }), 1);
    const std::uint16_t port = transport.Bind(0, true);
    ASSERT_NE(port, 0);
    const std::uint8_t byte = 1;
    // A transport that is bound but not started refuses both sending and receiving, with the same
    // code.
    EXPECT_EQ(thrownCode([&] { transport.SendTo(port, LOOPBACK, port, &byte, 1); }), 34);
    EXPECT_EQ(thrownCode([&] { transport.ReceiveDatagram(1ms); }), 34);
    transport.Start();
    EXPECT_TRUE(transport.running());
    // Once started, the set of ports is fixed. This has its own code, apart from the bad arguments
    // below.
    EXPECT_EQ(thrownCode([&] { transport.Bind(0, true); }), 23);
    EXPECT_EQ(thrownCode([&] { transport.SendTo(port, LOOPBACK, port, &byte, 0); }), 1);
    EXPECT_EQ(thrownCode([&] { transport.SendTo(port, LOOPBACK, port, nullptr, 1); }), 1);
    // The first argument names the local port to send from, and it has to be one that this
    // transport has bound.
    EXPECT_EQ(thrownCode([&] { transport.SendTo(static_cast<std::uint16_t>(port + 1), LOOPBACK, port, &byte, 1); }), 1);
}

TEST(SnmpTransport, QueuesDatagramsWithTheirSource) {
    std::uint16_t port = 0;
    auto receiver = startedTransport(&port);
    ASSERT_NE(port, 0);
    net::Socket sender = holdPort(0);
    const std::uint16_t senderPort = net::localEndpoint(sender).port;

    // An empty datagram is never queued; the largest UDP datagram arrives whole.
    std::vector<std::uint8_t> largest(65507);
    // The largest UDP payload over IPv4 is 65535 less 20 octets of IP header and 8 of UDP header,
    // which is 65507. The octets follow a pattern instead of being all alike, so that missing or
    // shifted ones show.
    for (std::size_t i = 0; i < largest.size(); ++i)
        largest[i] = static_cast<std::uint8_t>(i * 7 + 3);
    ASSERT_TRUE(net::sendTo(sender, net::Endpoint{LOOPBACK_HOST, port}, largest.data(), 0));
    ASSERT_TRUE(net::sendTo(sender, net::Endpoint{LOOPBACK_HOST, port}, largest.data(), largest.size()));
    ASSERT_TRUE(net::sendTo(sender, net::Endpoint{LOOPBACK_HOST, port}, "x", 1));

    // The empty datagram was sent first, so finding the large one at the head of the queue shows
    // that the empty one was dropped.
    std::optional<SnmpDatagram> first = receiver->ReceiveDatagram(5s);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->bytes, largest);
    EXPECT_EQ(first->sourceAddress, LOOPBACK);
    EXPECT_EQ(first->sourcePort, senderPort);
    EXPECT_EQ(first->localPort, port);
    std::optional<SnmpDatagram> second = receiver->ReceiveDatagram(5s);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->bytes, std::vector<std::uint8_t>{'x'});
    EXPECT_FALSE(receiver->ReceiveDatagram(20ms).has_value());
}

TEST(SnmpTransport, ReceiveWaitsForItsTimeOut) {
    std::uint16_t port = 0;
    auto transport = startedTransport(&port);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(transport->ReceiveDatagram(80ms).has_value());
    // The steady clock does not jump when the system time is set, and the wait may run longer than
    // asked but not shorter.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 80ms);

    SnmpPdu pdu;
    // The three places for the local port and the sender may be null when a caller does not need
    // them.
    EXPECT_FALSE(transport->ReceivePdu(pdu, nullptr, nullptr, nullptr, 10ms));
}

TEST(SnmpTransport, DestructionEndsTheWaitingThread) {
    std::uint16_t port = 0;
    auto transport = startedTransport(&port);
    // A datagram taken from the receive thread: it has been through its loop and waits in poll,
    // which has no time-out, so only the wake-up can end it.
    net::Socket sender = holdPort(0);
    ASSERT_TRUE(net::sendTo(sender, net::Endpoint{LOOPBACK_HOST, port}, "w", 1));
    ASSERT_TRUE(transport->ReceiveDatagram(5s).has_value());
    const auto start = std::chrono::steady_clock::now();
    // This runs the destructor while the receive thread waits, and the time it takes is what the
    // test measures.
    transport.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(SnmpTransport, PdusTravelBetweenTransports) {
    std::uint16_t agentPort = 0;
    std::uint16_t managerPort = 0;
    auto agent = startedTransport(&agentPort);
    auto manager = startedTransport(&managerPort);

    SnmpPdu request;
    request.community = "public";
    request.requestId = 4711;
    request.AddVarBind(SnmpVarBind("1.3.6.1.2.1.1.3.0"));
    request.VarBind(0).SetNullValue();
    ASSERT_TRUE(manager->SendPdu(managerPort, LOOPBACK, agentPort, request));

    SnmpPdu received;
    std::uint16_t localPort = 0;
    SnmpIpAddress from{};
    std::uint16_t fromPort = 0;
    ASSERT_TRUE(agent->ReceivePdu(received, &localPort, &from, &fromPort, 5s));
    EXPECT_EQ(received, request);
    EXPECT_EQ(localPort, agentPort);
    EXPECT_EQ(from, LOOPBACK);
    EXPECT_EQ(fromPort, managerPort);

    // A datagram that is no message: the codec's error, the source still known, then the next.
    const std::uint8_t junk[] = {0x30, 0x05, 0x02};
    // The junk claims five octets of content and holds one. It is sent ahead of a good request, to
    // show that one bad datagram does not hold up the next.
    ASSERT_TRUE(manager->SendTo(managerPort, LOOPBACK, agentPort, junk, sizeof junk));
    ASSERT_TRUE(manager->SendPdu(managerPort, LOOPBACK, agentPort, request));
    // Cleared so that the check below proves the source port was written by this call, even though
    // the call ends in an exception.
    fromPort = 0;
    EXPECT_EQ(thrownCode([&] { agent->ReceivePdu(received, nullptr, nullptr, &fromPort, 5s); }), 2);
    EXPECT_EQ(received.flags, SnmpPdu::DECODE_FAILED);
    EXPECT_EQ(fromPort, managerPort);
    // The bad datagram left the queue when its decode failed, so this call gets the request behind
    // it. The flag from the failure is gone too, or the PDUs would not be equal.
    ASSERT_TRUE(agent->ReceivePdu(received, nullptr, nullptr, nullptr, 5s));
    EXPECT_EQ(received, request);
}

TEST(SnmpTransport, SendAndReceiveFromTwoThreads) {
    std::uint16_t port = 0;
    auto transport = startedTransport(&port);
    // More than 256 datagrams, so the number in each needs both of its octets.
    constexpr int COUNT = 400;
    constexpr int BATCH = 40;
    std::atomic<int> received{0};
    std::thread sender([&] {
        for (int i = 0; i < COUNT; ++i) {
            // Stay a batch ahead of the reader at most, so no datagram is lost to a full buffer.
            while (i - received.load() >= BATCH)
                std::this_thread::sleep_for(1ms);
            const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)};
            // The transport sends to its own port, so sending on this thread runs alongside
            // receiving on the other. The low octet goes first: 300 is sent as 2C 01.
            transport->SendTo(port, LOOPBACK, port, bytes, sizeof bytes);
        }
    });
    int next = 0;
    while (next < COUNT) {
        std::optional<SnmpDatagram> d = transport->ReceiveDatagram(5s);
        if (!d)
            break;
        // Shifting binds tighter than the bitwise or, so 2C 01 gives 0x2C | 0x100 = 300. The
        // comparison also checks that the datagrams come in the order sent.
        EXPECT_EQ(d->bytes[0] | d->bytes[1] << 8, next);
        // Raising the count after each datagram is what lets the sender go on once it is 40 ahead.
        received.store(++next);
    }
    sender.join();
    EXPECT_EQ(next, COUNT);
}

TEST(SnmpTransport, TheCallerReceivesWithTheAddressReachedAndWakeEndsItsWait) {
    // On every address: a datagram to 127.0.0.5 says so, and the answer leaves from there.
    SnmpTransport transport;
    const std::uint16_t port = transport.Bind(0, true);
    ASSERT_NE(port, 0);
    transport.Start(SnmpReceiveMode::Caller);
    net::Socket manager = holdPort(0);
    const net::Endpoint managerAt = net::localEndpoint(manager);
    // On Linux every address that starts with 127 reaches the local host, so this one needs no
    // setting up and still differs from the usual loopback address.
    ASSERT_TRUE(net::sendTo(manager, net::Endpoint{0x7F000005, port}, "ab", 2));

    SnmpDatagram datagram;
    ASSERT_TRUE(transport.Receive(datagram, 5s));
    EXPECT_EQ(datagram.bytes, (std::vector<std::uint8_t>{'a', 'b'}));
    EXPECT_EQ(datagram.localAddress, (SnmpIpAddress{127, 0, 0, 5}));
    EXPECT_EQ(datagram.localPort, port);
    EXPECT_EQ(datagram.sourcePort, managerAt.port);
    const std::uint8_t reply = 'c';
    ASSERT_TRUE(
        transport.SendFrom(port, datagram.localAddress, datagram.sourceAddress, datagram.sourcePort, &reply, 1));
    net::Endpoint from;
    std::uint8_t got = 0;
    ASSERT_EQ(net::waitReadable(manager.fd(), 5s), net::Wait::Ready);
    ASSERT_EQ(net::receiveFrom(manager, &got, 1, &from), 1);
    // The answer has to come from the address the manager wrote to, since a manager that checks
    // the source would drop it otherwise. SendFrom takes that address from the datagram received.
    EXPECT_EQ(from.address, 0x7F000005u);
    EXPECT_EQ(got, 'c');

    EXPECT_FALSE(transport.Receive(datagram, 20ms));
    std::thread waker([&] {
        std::this_thread::sleep_for(50ms);
        transport.Wake();
    });
    const auto start = std::chrono::steady_clock::now();
    // False stands for a time-out as well as for a wake-up, so only the time tells them apart:
    // about 50 ms here against 5 s.
    EXPECT_FALSE(transport.Receive(datagram, 5s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // The thread uses the transport, so it must have ended before the transport is destroyed at
    // the end of the test.
    waker.join();
}

}  // namespace
