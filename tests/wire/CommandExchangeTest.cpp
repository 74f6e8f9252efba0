// Sending commands and pairing their replies: order, waiting, errors, time-outs and close.

#include "WireTestSupport.h"

#include "commands/Commands.h"
#include "wire/CommandExchange.h"
#include "wire/MessageTypes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace sarn::detail;
using sarn::detail::test::FakeContext;
using sarn::detail::test::LogCapture;
using sarn::detail::test::Reply;
using sarn::detail::test::SilentCallback;
using Bytes = std::vector<std::uint8_t>;

// Records which command a reply was parsed by, and when it was deleted.
class ProbeCmd : public SensorCommand {
public:
    // Every probe is an 8-byte message, whatever its type. Both pointers are borrowed, and the
    // exchange is a fixture member that outlives a test's locals, so a command given a destroyed
    // counter must be gone before that counter leaves scope.
    ProbeCmd(std::uint16_t commandType, int tag, std::vector<int>* parsed, int* destroyed = nullptr)
        : SensorCommand(commandType, 8), tag_(tag), parsed_(parsed), destroyed_(destroyed) {}
    ~ProbeCmd() override {
        if (destroyed_)
            ++*destroyed_;
    }
    // The reply's bytes are ignored and just the tag is noted, so the vector shows both which
    // commands were handed a reply and in what order.
    void parseResponse(CommandContext&, const std::uint8_t*, std::size_t) override { parsed_->push_back(tag_); }

private:
    int tag_;
    std::vector<int>* parsed_;
    int* destroyed_;
};

// Runs a real exchange without a socket: its send function records messages in the fixture, and
// tests play the receive side through deliver. Asynchronous sends can be answered on the test's
// own thread, while a synchronous send blocks its caller and so needs the second thread of
// sendAnswered.
class CommandExchangeTest : public ::testing::Test {
protected:
    // Hands the exchange a reply of exactly its length, as the receive loop does.
    void deliver(const Reply& reply, std::size_t length) {
        // The copy ends exactly at length, so a reply cut to 5 bytes has nothing readable behind
        // it. The caller's reply stays unchanged and can be delivered again.
        Bytes exact(reply.data(), reply.data() + length);
        exchange.matchResponse(reply.type(), exact.size(), exact.data());
    }
    void deliver(const Reply& reply) { deliver(reply, reply.size()); }

    // Sends synchronously while a second thread, once the command is pending, runs answer
    // under the critical section as the receive thread would.
    bool sendAnswered(SensorCommand& command, const std::function<void()>& answer) {
        // Locked before the responder starts, so the responder cannot look at the pending list
        // until sendSync gives up the mutex to wait.
        std::unique_lock<std::mutex> lock(criticalSection);
        // Commands may already be waiting, so the responder looks for growth and not for a
        // non-zero count. With one asynchronous command queued, it answers when the count goes
        // from 1 to 2.
        const std::size_t alreadyPending = exchange.pendingCount();
        std::thread responder([&] {
            // Gives up after 10000 sleeps of at least 1 ms, so a command that never becomes
            // pending cannot keep the thread running for good.
            for (int tries = 0; tries < 10000; ++tries) {
                {
                    // This inner scope ends before the sleep. Sleeping with the mutex held would
                    // keep sendSync from taking it back.
                    std::lock_guard<std::mutex> section(criticalSection);
                    if (exchange.pendingCount() > alreadyPending) {
                        // Runs with the mutex held, so several deliveries in one answer are all
                        // finished before the waiting sender can continue.
                        answer();
                        return;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        const bool result = exchange.sendSync(command, lock);
        // sendSync must hand the lock back held, whether it succeeded or failed.
        EXPECT_TRUE(lock.owns_lock());
        // Must come before the join: a responder that is still polling needs this mutex to finish,
        // and joining it with the lock held would deadlock.
        lock.unlock();
        responder.join();
        return result;
    }

    LogCapture log;
    FakeContext context;
    std::mutex criticalSection;
    std::vector<Bytes> sent;
    std::vector<bool> signFlags;
    int failWith = 0;  // errno of a failing send; 0: sends succeed
    // Declared last, so it is built after the context and the members its send function captures,
    // and destroyed before them.
    CommandExchange exchange{context, [this](const std::uint8_t* bytes, std::size_t length, bool sign) {
                                 if (failWith != 0) {
                                     // The exchange puts the system's text for errno into its log
                                     // line, so errno has to be set before false is returned.
                                     errno = failWith;
                                     return false;
                                 }
                                 sent.emplace_back(bytes, bytes + length);
                                 signFlags.push_back(sign);
                                 return true;
                             }};
};

// The replies come as POLL, POLL, PING for commands sent as POLL, PING, POLL. Each goes to the
// oldest pending command of its own type, which gives the tags 1, 3, 2; the PING in between holds
// up neither POLL.
TEST_F(CommandExchangeTest, RepliesOfOneTypePairWithCommandsInSendingOrder) {
    std::vector<int> parsed;
    int destroyed = 0;
    ASSERT_TRUE(exchange.sendAsync(std::make_unique<ProbeCmd>(msg::POLL, 1, &parsed, &destroyed)));
    ASSERT_TRUE(exchange.sendAsync(std::make_unique<ProbeCmd>(msg::PING, 2, &parsed, &destroyed)));
    ASSERT_TRUE(exchange.sendAsync(std::make_unique<ProbeCmd>(msg::POLL, 3, &parsed, &destroyed)));
    ASSERT_EQ(sent.size(), 3u);
    // The length 8 and the type 0x0000 come first, two bytes each with the high byte first, then
    // four body bytes left at zero.
    EXPECT_EQ(sent[0], (Bytes{0x00, 0x08, 0x00, 0x00, 0, 0, 0, 0}));
    EXPECT_EQ(signFlags, (std::vector<bool>{true, true, true}));

    deliver(Reply(msg::POLL, 8));
    EXPECT_EQ(parsed, (std::vector<int>{1}));
    EXPECT_EQ(destroyed, 1);
    deliver(Reply(msg::POLL, 8));
    deliver(Reply(msg::PING, 8));
    EXPECT_EQ(parsed, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(exchange.pendingCount(), 0u);
}

TEST_F(CommandExchangeTest, TwoAsynchronousPollsEachWriteTheStatusLine) {
    ASSERT_TRUE(exchange.sendAsync(std::make_unique<SysPollCmd>()));
    ASSERT_TRUE(exchange.sendAsync(std::make_unique<SysPollCmd>()));
    // The uptime is read from offset 32. The two replies carry different values, so the checks
    // show that each was parsed when it arrived.
    deliver(Reply(msg::POLL, 48).u32(32, 100));
    EXPECT_EQ(context.status.uptimeSecs, 100u);
    EXPECT_EQ(exchange.pendingCount(), 1u);
    deliver(Reply(msg::POLL, 48).u32(32, 200));
    EXPECT_EQ(context.status.uptimeSecs, 200u);
    EXPECT_EQ(context.statusLines, 2);
}

TEST_F(CommandExchangeTest, SynchronousSendWaitsForTheReplyFromAnotherThread) {
    GetClientsCmd clients;
    // The message has 8 bytes in front and two records of 80, the size written at byte 6, which
    // makes two clients. The second record is left unfilled and still counts.
    Reply reply(msg::CLIENT_LIST, 8 + 2 * 80);
    reply.u8(6, 80).u8(7, 8).bytes(8, {192, 168, 0, 9});
    EXPECT_TRUE(sendAnswered(clients, [&] { deliver(reply); }));
    EXPECT_EQ(clients.status, STATUS_ACCEPTED);
    ASSERT_EQ(clients.clients.size(), 2u);
    EXPECT_EQ(clients.clients[0].address[0], u'1');
    EXPECT_EQ(exchange.pendingCount(), 0u);
    EXPECT_EQ(sent.size(), 1u);
}

// A completed synchronous command is out of the list at once: a reply of the same type that
// arrives before its sender wakes belongs to the next command.
TEST_F(CommandExchangeTest, CompletedSynchronousCommandIsNotMatchedAgain) {
    std::vector<int> parsed;
    // A count that cannot occur here, so the later check for 0 also fails if the answer never ran.
    std::size_t pendingAfterReply = 99;
    ProbeCmd first(msg::POLL, 1, &parsed);
    EXPECT_TRUE(sendAnswered(first, [&] {
        deliver(Reply(msg::POLL, 8));
        pendingAfterReply = exchange.pendingCount();
        exchange.sendAsync(std::make_unique<ProbeCmd>(msg::POLL, 2, &parsed));
        // An error status, which would replace the first command's accepted status if that command
        // were still listed. It goes to the second command instead, and since error replies are
        // not parsed, the tags stay at 1.
        deliver(Reply(msg::POLL, 8, 0x2F14));
    }));
    EXPECT_EQ(pendingAfterReply, 0u);
    EXPECT_EQ(first.status, STATUS_ACCEPTED);
    EXPECT_EQ(parsed, (std::vector<int>{1}));
    EXPECT_EQ(exchange.pendingCount(), 0u);
}

TEST_F(CommandExchangeTest, SynchronousCommandPendingAtCloseFails) {
    std::vector<int> parsed;
    int destroyed = 0;
    ProbeCmd waiting(msg::RADIO_INFO, 1, &parsed);
    {
        // The scope ends before sendAnswered, which locks the same mutex. A std::mutex cannot be
        // locked twice by one thread.
        std::lock_guard<std::mutex> section(criticalSection);
        exchange.sendAsync(std::make_unique<ProbeCmd>(msg::POLL, 2, &parsed, &destroyed));
    }
    // Closing treats the two kinds differently: the asynchronous command belongs to the exchange
    // and is deleted, while the synchronous one belongs to its caller and just gets a status and
    // is woken.
    EXPECT_FALSE(sendAnswered(waiting, [&] { exchange.closeAll(); }));
    EXPECT_EQ(waiting.status, STATUS_CONNECTION_CLOSED);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(exchange.pendingCount(), 0u);
    EXPECT_TRUE(parsed.empty());
    // Being woken by the close must not be reported as a time-out.
    EXPECT_EQ(log.text().find("No response to"), std::string::npos);
}

TEST_F(CommandExchangeTest, SynchronousCommandWithoutReplyTimesOut) {
    // Nobody answers in this test, so the wait runs its full length; 20 ms keeps that short, and
    // the number reappears in the log line.
    exchange.setSyncTimeout(std::chrono::milliseconds(20));
    std::vector<int> parsed;
    ProbeCmd lost(msg::POLL, 1, &parsed);
    std::unique_lock<std::mutex> lock(criticalSection);
    EXPECT_FALSE(exchange.sendSync(lost, lock));
    EXPECT_TRUE(lock.owns_lock());
    EXPECT_EQ(lost.status, STATUS_CONNECTION_CLOSED);
    EXPECT_EQ(exchange.pendingCount(), 0u);
    EXPECT_TRUE(log.has('E', 0xD80B0000, "No response to Sensor Poll Command within 20 ms"));

    // The late reply finds no command.
    deliver(Reply(msg::POLL, 8));
    // The timed-out command is a local of the sender, so the exchange must drop its pointer before
    // sendSync returns. The probe is still alive here, which lets a wrong match show up as a tag.
    EXPECT_TRUE(parsed.empty());
    EXPECT_EQ(lost.status, STATUS_CONNECTION_CLOSED);
    EXPECT_TRUE(log.has('W', 0x18070000, "Unsolicited Poll Command Response, status = Command accepted"));
}

TEST_F(CommandExchangeTest, MonitorBandErrorReplyShowsItsValuesRoundedToThousands) {
    Reply reply(msg::MONITOR_BAND, 28, 0x2F12);
    // The values at 12, 16 and 20 are divided by 1000 and rounded to nearest: 2441500 gives 2442,
    // 83499 gives 83 and 35500 gives 36. The 534 and the 42 are shown as they are.
    reply.u8(6, 42).u32(12, 2441500).u32(16, 83499).u32(20, 35500).u16(24, 534);
    const std::string line =
        "MonitorBand Error: CF=2442 Span=83 Dwell=36 Pts=534 RadioUsage=42%, status = Unsupported Frequency";

    MonBandCmd synchronous(MonBandParams{7});
    EXPECT_FALSE(sendAnswered(synchronous, [&] { deliver(reply); }));
    EXPECT_EQ(synchronous.status, 0x2F12);
    EXPECT_FALSE(synchronous.opened);
    EXPECT_TRUE(log.has('W', 0xD80D2F12, line));

    exchange.sendAsync(std::make_unique<MonBandCmd>(MonBandParams{7}));
    deliver(reply);
    // The same reply logs 0x180D2F12 for an asynchronous command and 0xD80D2F12 for a synchronous
    // one. The low 16 bits are the reply's status.
    EXPECT_TRUE(log.has('W', 0x180D2F12, line));

    // Too short to hold the values: the plain error line.
    exchange.sendAsync(std::make_unique<MonBandCmd>(MonBandParams{7}));
    // The last value takes bytes 24 and 25, so 25 bytes cut it in half and 26 are needed for the
    // detailed line.
    deliver(reply, 25);
    EXPECT_TRUE(log.has('W', 0x180D2F12, "MonitorBand sensor command error response, status = Unsupported Frequency"));
}

TEST_F(CommandExchangeTest, ErrorReplyIsLoggedAndNotParsed) {
    std::vector<int> parsed;
    exchange.sendAsync(std::make_unique<ProbeCmd>(msg::PVF, 1, &parsed));
    deliver(Reply(msg::PVF, 22, 0x2F14));
    EXPECT_TRUE(parsed.empty());
    EXPECT_EQ(exchange.pendingCount(), 0u);
    EXPECT_TRUE(log.has('W', 0x180D2F14, "PVF sensor command error response, status = Invalid Value"));
    // A plain error status is just logged; the next test shows the status that also notifies.
    EXPECT_TRUE(context.notifications.empty());
}

TEST_F(CommandExchangeTest, OutOfResourcesNotifiesTheCommandsTarget) {
    std::vector<int> parsed;
    SilentCallback callback;
    auto targeted = std::make_unique<ProbeCmd>(msg::HW_FFT, 1, &parsed);
    // Set before the move, after which the exchange owns the command and targeted is null.
    targeted->target = &callback;
    exchange.sendAsync(std::move(targeted));
    exchange.sendAsync(std::make_unique<ProbeCmd>(msg::AQ, 2, &parsed));
    deliver(Reply(msg::HW_FFT, 20, STATUS_OUT_OF_RESOURCES));
    deliver(Reply(msg::AQ, 16, STATUS_OUT_OF_RESOURCES));
    ASSERT_EQ(context.notifications.size(), 2u);
    EXPECT_EQ(context.notifications[0].target, &callback);
    EXPECT_EQ(context.notifications[0].type, sarn::NOTIFY_WARNING);
    EXPECT_EQ(context.notifications[0].code, 0x40000000u);
    EXPECT_EQ(context.notifications[1].target, nullptr);  // the session's callback
    EXPECT_TRUE(parsed.empty());
    EXPECT_TRUE(log.has('W', 0x180D2F13, "HwFFT sensor command error response, status = Out of Resources"));
}

TEST_F(CommandExchangeTest, UnsolicitedReplies) {
    // A close message has a meaning without a pending command, so the context receives the whole
    // message, marked as not solicited and with no expected id. The HwFFT reply further down is
    // merely logged.
    Reply close = Reply(msg::CLOSE_STREAM, 12).u32(8, 0x0000000B);
    deliver(close);
    ASSERT_EQ(context.closed.size(), 1u);
    EXPECT_EQ(context.closed[0].message, Bytes(close.data(), close.data() + close.size()));
    EXPECT_EQ(context.closed[0].expectedId, 0u);
    EXPECT_FALSE(context.closed[0].solicited);

    deliver(Reply(msg::HW_FFT, 20, 0x2F10));
    EXPECT_TRUE(log.has('W', 0x18072F10, "Unsolicited HwFFT Command Response, status = Invalid Stream ID"));
}

TEST_F(CommandExchangeTest, FailedSendIsLoggedAndNothingWaits) {
    failWith = EPIPE;
    // Taken from the same helper the log uses, since the wording of system errors differs between
    // platforms.
    const std::string reason = systemErrorText(EPIPE);
    std::vector<int> parsed;
    int destroyed = 0;
    EXPECT_FALSE(exchange.sendAsync(std::make_unique<ProbeCmd>(msg::POLL, 1, &parsed, &destroyed)));
    // sendAsync takes ownership even when it fails, so the command is deleted at once and not left
    // to the caller.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(log.has('E', 0x180A0000, "Send of Sensor Poll Command failed, communication err, " + reason));

    ProbeCmd synchronous(msg::RESTART, 2, &parsed);
    std::unique_lock<std::mutex> lock(criticalSection);
    // Called without a responder: a failed send must return at once and not wait for a reply.
    EXPECT_FALSE(exchange.sendSync(synchronous, lock));
    EXPECT_EQ(synchronous.status, STATUS_CONNECTION_CLOSED);
    EXPECT_TRUE(log.has('E', 0xD80A0000, "Send of Sensor Restart Command failed, communication err, " + reason));
    EXPECT_EQ(exchange.pendingCount(), 0u);
}

TEST_F(CommandExchangeTest, CommandThatCannotBeOneMessageIsNotSent) {
    const Bytes archive(PutZipCmd::MAX_ARCHIVE_BYTES + 1, 0);
    EXPECT_FALSE(exchange.sendAsync(std::make_unique<PutZipCmd>(archive.data(), archive.size())));
    EXPECT_TRUE(sent.empty());
    // failWith is 0 and nothing reached the send function, so EMSGSIZE comes from the exchange
    // itself.
    EXPECT_TRUE(log.has('E', 0x180A0000,
                        "Send of Sensor PutZip Command failed, communication err, " + systemErrorText(EMSGSIZE)));
}

TEST_F(CommandExchangeTest, ReplyTooShortForAStatusFailsItsCommand) {
    std::vector<int> parsed;
    exchange.sendAsync(std::make_unique<ProbeCmd>(msg::POLL, 1, &parsed));
    // Five bytes are one short of holding a status; the 6-byte replies in the last test are
    // enough. The command is still removed, or the next POLL reply would be paired with it.
    deliver(Reply(msg::POLL, 8), 5);
    EXPECT_TRUE(parsed.empty());
    EXPECT_EQ(exchange.pendingCount(), 0u);
    EXPECT_TRUE(log.has('W', 0x180D0F07, "Malformed Poll Command response"));
}

TEST_F(CommandExchangeTest, MalformedReplyFailsASynchronousCommand) {
    GetClientsCmd clients;
    // A record size of 0 cannot divide the body into clients. The status says accepted, so it is
    // the malformed flag that makes sendSync return false.
    EXPECT_FALSE(sendAnswered(clients, [&] { deliver(Reply(msg::CLIENT_LIST, 100).u8(6, 0).u8(7, 8)); }));
    EXPECT_TRUE(clients.malformed);
    EXPECT_TRUE(clients.clients.empty());
}

TEST_F(CommandExchangeTest, CommandsWithoutAReplyHandler) {
    exchange.sendAsync(std::make_unique<SetSmcAntCmd>(0, 1));
    exchange.sendAsync(std::make_unique<SnapshotBufferCmd>(SnapshotBufferParams{}));
    // The plain base class has no reply handling of its own, so its accepted reply is logged. The
    // two commands before it have their replies accepted silently.
    exchange.sendAsync(std::make_unique<SensorCommand>(msg::HW_FFT, 24));
    deliver(Reply(msg::SET_ANTENNA, 6));
    deliver(Reply(msg::SNAPSHOT_BUFFER, 6));
    deliver(Reply(msg::HW_FFT, 6));
    const std::string text = log.text();
    EXPECT_EQ(text.find("SetAntenna Command received"), std::string::npos);
    EXPECT_EQ(text.find("SnapshotBuffer Command received"), std::string::npos);
    EXPECT_TRUE(log.has('W', 0x18070000, "HwFFT Command received without a response handler, status = Command accepted"));
}

}  // namespace
