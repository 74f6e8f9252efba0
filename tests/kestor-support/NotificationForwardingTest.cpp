// Protocol notifications and session notifications on their way to the application's callback.

#include "common/StandInRunner.h"
#include "FakeSession.h"

#include "support/SarnCallbackImpl.h"
#include "support/StatusCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using kestortest::FakeSession;
using kestortest::Seen;

// The sender writes the fields into this object and then calls notify() without arguments, so they
// have to be copied inside the call; the next send overwrites them. The vector has no lock of its
// own.
class RecordingCallback : public NotificationCallback {
public:
    void notify() override { seen.push_back(Seen{type, code, msg, word1, word2}); }
    std::vector<Seen> seen;
};

// Sets type and code and leaves the other fields as SarnNotification makes them.
SarnNotification sarnNotification(sarn::NotificationType type, std::uint32_t code) {
    SarnNotification n;
    n.type = type;
    n.code = code;
    return n;
}

TEST(NotificationTypeTest, MapsProtocolTypesToApplicationTypes) {
    const struct {
        int sarnType;
        // Types 0 to 2 map to 3 minus the type, so the order is reversed. The values outside that
        // range, 3 and -1, give 0.
        int expected;
    } cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(kestor::notificationTypeFromSarn(c.sarnType), c.expected) << c.sarnType;
}

TEST(StatusCallbackTest, SendWritesTheFieldsThenNotifies) {
    kestor::CallbackLock lock;
    RecordingCallback app;
    kestor::StatusCallback forwarder(&app, lock);
    // send() passes its type on as given, while forward() translates the protocol's type first:
    // NOTIFY_WARNING arrives as 2. The code passes through both unchanged, and forward() supplies
    // the text "Sarn event" itself.
    forwarder.send(3, 2, u"Playback Pulse");
    forwarder.forward(sarnNotification(sarn::NOTIFY_WARNING, 0x70010000));
    ASSERT_EQ(app.seen.size(), 2u);
    EXPECT_EQ(app.seen[0].type, 3);
    EXPECT_EQ(app.seen[0].code, 2u);
    EXPECT_EQ(app.seen[0].msg, u"Playback Pulse");
    EXPECT_EQ(app.seen[1].type, 2);
    EXPECT_EQ(app.seen[1].code, 0x70010000u);
    EXPECT_EQ(app.seen[1].msg, u"Sarn event");
}

TEST(StatusCallbackTest, DetachedForwarderSendsNothing) {
    kestor::CallbackLock lock;
    RecordingCallback app;
    kestor::StatusCallback forwarder(&app, lock);
    // Rebinding to null detaches the application: the send that follows returns without touching
    // app.
    forwarder.rebind(nullptr);
    forwarder.send(1, 7, u"lost");
    EXPECT_TRUE(app.seen.empty());
    kestor::StatusCallback none(nullptr, lock);
    none.send(1, 7, u"lost");  // no callback: no crash
}

TEST(SarnCallbackImplTest, ProtocolErrorsAreDroppedWhileIdle) {
    const struct {
        int status;
        sarn::NotificationType type;
        bool delivered;
        // Read only for delivered rows; the 0 in the first row is a filler. Of these rows, just
        // the error at status 2 is held back. Warnings and information pass at that same status,
        // and errors pass at 3 and 4.
        int applicationType;
    } cases[] = {
        {2, sarn::NOTIFY_ERROR, false, 0},        {2, sarn::NOTIFY_WARNING, true, 2},
        {2, sarn::NOTIFY_INFORMATION, true, 3},   {3, sarn::NOTIFY_ERROR, true, 1},
        {4, sarn::NOTIFY_ERROR, true, 1},
    };
    for (const auto& c : cases) {
        FakeSession session;
        session.status = c.status;
        kestor::CallbackLock lock;
        RecordingCallback app;
        kestor::SarnCallbackImpl callback(&session, &app, lock);
        const SarnNotification n = sarnNotification(c.type, 0x70020000);
        callback.notify(&n);
        // Asserted, since the checks below read seen[0], which a missing delivery would leave out
        // of range.
        ASSERT_EQ(app.seen.size(), c.delivered ? 1u : 0u) << "status " << c.status << " type " << c.type;
        if (c.delivered) {
            EXPECT_EQ(app.seen[0].type, c.applicationType);
            EXPECT_EQ(app.seen[0].code, 0x70020000u);
            EXPECT_EQ(app.seen[0].msg, u"Sarn event");
        }
    }
}

TEST(SarnCallbackImplTest, DetachedCallbackGetsNothing) {
    FakeSession session;
    session.status = 3;
    kestor::CallbackLock lock;
    RecordingCallback app;
    const SarnNotification n = sarnNotification(sarn::NOTIFY_INFORMATION, 1);
    {
        kestor::SarnCallbackImpl callback(&session, &app, lock);
        // Detaching is not final: the same object delivers again after a second rebind, so the
        // count goes from 0 to 1.
        callback.rebind(nullptr);
        callback.notify(&n);
        EXPECT_TRUE(app.seen.empty());
        callback.rebind(&app);
        callback.notify(&n);
        EXPECT_EQ(app.seen.size(), 1u);
    }
    // Without a session there is no status to ask for, and the notification is dropped even though
    // a callback is bound. The count stays at the 1 from the block above.
    kestor::SarnCallbackImpl withoutSession(nullptr, &app, lock);
    withoutSession.notify(&n);
    EXPECT_EQ(app.seen.size(), 1u);
}

// Counts notifications whose fields do not belong together.
class ConsistencyCallback : public NotificationCallback {
public:
    // The three senders use distinct type, code and text, so a field left over from another sender
    // matches none of the three sets and is counted in mixed.
    void notify() override {
        const bool fromA = type == 1 && code == 111 && std::u16string(msg) == u"from A";
        const bool fromB = type == 2 && code == 222 && std::u16string(msg) == u"from B";
        const bool fromSarn = type == 3 && code == 333 && std::u16string(msg) == u"Sarn event";
        if (!fromA && !fromB && !fromSarn)
            ++mixed;
        ++calls;
    }
    int mixed = 0;  // written only inside notify, which the session's lock serialises
    int calls = 0;
};

TEST(StatusCallbackTest, ConcurrentSendersNeverMixFields) {
    FakeSession session;
    session.status = 4;
    kestor::CallbackLock lock;
    ConsistencyCallback app;
    // Both forwarders write into the same callback object and must share this one lock. With a
    // lock each, a protocol notification could overwrite the fields between another sender's
    // writes and its notify().
    kestor::StatusCallback forwarder(&app, lock);
    kestor::SarnCallbackImpl sarnCallback(&session, &app, lock);
    constexpr int ROUNDS = 5000;
    std::thread a([&] {
        for (int i = 0; i < ROUNDS; ++i)
            forwarder.send(1, 111, u"from A");
    });
    std::thread b([&] {
        for (int i = 0; i < ROUNDS; ++i)
            forwarder.send(2, 222, u"from B");
    });
    std::thread c([&] {
        const SarnNotification n = sarnNotification(sarn::NOTIFY_INFORMATION, 333);
        for (int i = 0; i < ROUNDS; ++i)
            sarnCallback.notify(&n);
    });
    a.join();
    b.join();
    c.join();
    // Read after the joins, so plain ints are enough. The total of 15000 also shows that no send
    // was lost while waiting for the lock.
    EXPECT_EQ(app.mixed, 0);
    EXPECT_EQ(app.calls, 3 * ROUNDS);
}

TEST(StatusCallbackTest, RebindWhileSendingNeverReachesTheOldCallbackAfterwards) {
    // Counted atomically: the test reads the counts while the sender runs.
    struct CountingCallback : NotificationCallback {
        void notify() override { ++calls; }
        std::atomic<int> calls{0};
    };
    kestor::CallbackLock lock;
    CountingCallback first;
    CountingCallback second;
    kestor::StatusCallback forwarder(&first, lock);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        while (!stop)
            forwarder.send(3, 1, u"tick");
    });
    // Rebound while sends reach the first callback; watched until the second has had some.
    ASSERT_TRUE(testcommon::eventually([&] { return first.calls > 0; }, std::chrono::seconds(10)));
    // Once rebind() has returned, no send may still be on its way into the first callback. The
    // count taken next must therefore already be final, and it is compared again after the sender
    // has ended.
    forwarder.rebind(&second);
    const int firstCount = first.calls;
    // Kept in a variable and checked after the join: an assertion that left the test here would
    // destroy a thread that is still joinable, which ends the process.
    const bool secondReached = testcommon::eventually([&] { return second.calls > 0; }, std::chrono::seconds(10));
    stop = true;
    sender.join();
    EXPECT_TRUE(secondReached);
    EXPECT_EQ(first.calls, firstCount);
}

}  // namespace
