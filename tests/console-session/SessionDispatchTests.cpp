// Delivery of session events: stale sessions, operations holding events, the main window's
// lifetime, and notifying threads racing the GUI thread's session changes.
#include "SessionTestSupport.h"

#include "session/BKestorPtr.h"
#include "ui/ShellPrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Each test opens a session through a BKestorPtr, fetches the sink the fake library was given for
// it, and calls Notify on that sink as the library would. Nothing reaches the main window during
// the call: the event is posted, RunPosted lets it be handled, and window->delivered records what
// came through. Two rules decide delivery: an event counts only while the session of its sink is
// still current, and a SessionEventHold in scope delays it. The sink must therefore be fetched
// after opening, and assertions on deliveries belong after RunPosted. The last test checks the
// same rules with eight threads at once.
constexpr int kError = 1;
// The last argument of a data notification selects the message: 2 arrives as 0x8068 and 3 as
// 0x8069, both with code 0. An error arrives as 0x8065 with that argument as its code.
constexpr int kData = 3;

TEST_F(SessionHolderTest, EventOfAClosedSessionIsDropped)
{
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    // Kept beyond CloseSession on purpose: the test relies on a sink staying callable after its
    // session has ended.
    NotificationCallback* oldSink = library.SinkOf(&live);
    Notify(oldSink, kError, 0x70010000);  // posted, not yet handled
    holder.CloseSession();
    RunPosted();
    EXPECT_TRUE(window->delivered.empty());

    // Nor does a late event of the old sink reach the session that replaced it.
    ASSERT_EQ(holder.OpenSession(QStringLiteral("/rec/a.qrd")), 0);
    Notify(oldSink, kError, 0x70020000);
    Notify(library.SinkOf(&playback), kData, 2);
    RunPosted();
    ASSERT_EQ(window->delivered.size(), 1u);
    // The message tells which sink got through: 0x8068 is the playback's data event, while the old
    // sink's error would have been 0x8065.
    EXPECT_EQ(window->delivered[0].message, 0x8068);
}

TEST_F(SessionHolderTest, EventsDuringAnOperationFollowItInOrder)
{
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    NotificationCallback* sink = library.SinkOf(&live);
    {
        SessionEventHold operation;
        Notify(sink, kData, 2);
        Notify(sink, kError, 0x70030000);
        RunPosted();  // the operation lets events run in its middle
        {
            // Holds nest. The end of this inner one must release nothing, because the outer
            // operation is still running.
            SessionEventHold nested;
        }
        RunPosted();
        EXPECT_TRUE(window->delivered.empty());
        // Unlike the first two events, this one is still in the queue when the hold ends, so kept
        // and queued events have to be joined in the right order.
        Notify(sink, kData, 3);
    }
    EXPECT_TRUE(window->delivered.empty());  // not inside the operation's return
    Notify(sink, kError, 0x70040000);         // posted after the operation, delivered after its events
    RunPosted();
    const std::uint32_t number = BKestorPtr::CurrentSessionNumber();
    // Sending order 2, error, 3, error gives 0x8068, 0x8065, 0x8069, 0x8065. The session never
    // changes here, so all four carry the same number.
    const std::vector<DeliveredMessage> expected = {
        {0x8068, 0, number, true},
        {0x8065, 0x70030000, number, true},
        {0x8069, 0, number, true},
        {0x8065, 0x70040000, number, true},
    };
    EXPECT_EQ(window->delivered, expected);
}

TEST_F(SessionHolderTest, AnErrorArrivingUnderAMessageBoxWaitsForItsAnswer)
{
    // The lost-connection dialog would open over the box and hide its text: it follows it.
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    NotificationCallback* sink = library.SinkOf(&live);
    QtShellPrompts prompts;
    bool deliveredUnderTheBox = false;
    bool answered = false;
    // Ask blocks until the box is answered, so this timer is started first and fires in the event
    // loop of the box.
    QTimer::singleShot(0, [&] {
        Notify(sink, kError, 0x70050000);
        RunPosted();
        // Sampled before accept(), while the box is still up; RunPosted has just given the error
        // its chance to be delivered.
        deliveredUnderTheBox = !window->delivered.empty();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answered = true;
            box->accept();
        }
    });
    ShellPrompts::Request request;
    request.text = QStringLiteral("At most three power vs frequency plots can run at a time.");
    prompts.Ask(request);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(deliveredUnderTheBox);
    RunPosted();
    ASSERT_EQ(window->delivered.size(), 1u);
    EXPECT_EQ(window->delivered[0].code, 0x70050000u);
}

TEST_F(SessionHolderTest, EventsHeldAcrossASessionChangeAreDroppedWhenStale)
{
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    NotificationCallback* liveSink = library.SinkOf(&live);
    {
        // The hold spans the session change. The live error is handled while its session is still
        // current and only kept, so its session has to be checked again on release, not just when
        // the event is taken in.
        SessionEventHold operation;
        Notify(liveSink, kError, 0x70010000);
        RunPosted();
        holder.CloseSession();
        ASSERT_EQ(holder.OpenSession(QStringLiteral("/rec/a.qrd")), 0);
        Notify(library.SinkOf(&playback), kData, 2);
        RunPosted();
    }
    RunPosted();
    ASSERT_EQ(window->delivered.size(), 1u);
    EXPECT_EQ(window->delivered[0].message, 0x8068);
}

TEST_F(SessionHolderTest, NothingIsForwardedOnceTheMainWindowIsGone)
{
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    NotificationCallback* sink = library.SinkOf(&live);
    Notify(sink, kError, 0x70010000);
    // Declared outside the block so that it outlives the window and can still be checked after the
    // window is destroyed.
    std::vector<DeliveredMessage> log;
    {
        RecordingWindow closing;
        // The error posted above is still queued when this window takes over and is then
        // destroyed, so the dispatcher must notice the loss by itself; the test does not
        // deregister the window.
        dispatcher->SetMainWindow(&closing, &closing);
        closing.onDelivery = [&log](const DeliveredMessage& m) { log.push_back(m); };
    }
    RunPosted();  // would call the destroyed window's handler
    EXPECT_TRUE(log.empty());

    // And with no dispatcher at all, a notification is simply dropped.
    dispatcher.reset();
    // There is nothing to compare here: the test passes if neither the call nor the event run
    // fails.
    Notify(sink, kError, 0x70010000);
    RunPosted();
}

TEST_F(SessionHolderTest, ErrorNotificationReturnsBeforeTheHandlerRunsOnTheGuiThread)
{
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    NotificationCallback* sink = library.SinkOf(&live);
    std::atomic<bool> notifyReturned{false};
    bool returnedBeforeHandler = false;
    window->onDelivery = [&](const DeliveredMessage&) {
        returnedBeforeHandler = notifyReturned.load();
        // A temporary holder closes the session that another holder opened, and the check on
        // holder below sees it gone: the session is shared by all holders, not owned by one.
        BKestorPtr().CloseSession();  // the main window's forced disconnect
    };
    std::thread delivery([&] {
        Notify(sink, kError, 0x70010000);
        notifyReturned = true;
    });
    // The GUI thread blocks here without running events. A Notify that waited for the handler
    // would never return and the test would hang; the handler can run only in RunPosted below.
    delivery.join();
    RunPosted();

    ASSERT_EQ(window->delivered.size(), 1u);
    EXPECT_TRUE(window->delivered[0].onGuiThread);
    EXPECT_TRUE(returnedBeforeHandler);
    EXPECT_FALSE(holder);
}

// Eight library threads notify through whatever sinks the library has handed out, as a
// library would (one notifier at a time per sink), while the GUI thread opens, replaces and
// closes sessions and lets events run.
TEST_F(SessionHolderTest, ThreadsNotifyingWhileSessionsChange)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 60;

    struct SinkSlot {
        std::mutex fill;  // the library's serialisation of filling and notifying
        BKestorPtr::Callback* sink = nullptr;
    };
    std::mutex sinksLock;
    std::vector<std::shared_ptr<SinkSlot>> sinks;  // every sink handed out so far
    std::mutex sentLock;
    std::map<std::uint32_t, std::uint32_t> sentBy;  // code -> sink's session number

    // Replaces the default action so that every sink is recorded before the open returns. An empty
    // file name gives the live session, any other the playback.
    ON_CALL(library, Init).WillByDefault([&](NotificationCallback* sink, const std::u16string& file) {
        auto slot = std::make_shared<SinkSlot>();
        slot->sink = static_cast<BKestorPtr::Callback*>(sink);
        const std::lock_guard<std::mutex> guard(sinksLock);
        sinks.push_back(slot);
        return file.empty() ? static_cast<Kestor*>(&live) : static_cast<Kestor*>(&playback);
    });
    ON_CALL(library, EnterReplay).WillByDefault([&](NotificationCallback* sink, auto&&...) {
        auto slot = std::make_shared<SinkSlot>();
        slot->sink = static_cast<BKestorPtr::Callback*>(sink);
        const std::lock_guard<std::mutex> guard(sinksLock);
        sinks.push_back(slot);
        return static_cast<Kestor*>(&replay);
    });

    std::atomic<bool> stop{false};
    std::atomic<std::uint32_t> finalNumber{0};
    std::atomic<int> sentToFinal{0};
    std::vector<std::thread> threads;
    // A failed ASSERT returns from the test early, and destroying a joinable std::thread
    // terminates the program. Being declared after the threads, this object is destroyed before
    // them and joins them first.
    struct Joiner {
        std::atomic<bool>& stop;
        std::vector<std::thread>& threads;
        ~Joiner()
        {
            stop = true;
            for (std::thread& thread : threads)
                thread.join();
        }
    } joiner{stop, threads};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::uint32_t counter = 0;
            while (!stop.load()) {
                std::shared_ptr<SinkSlot> slot;
                {
                    const std::lock_guard<std::mutex> guard(sinksLock);
                    if (!sinks.empty()) {
                        // Mostly the newest sink, sometimes an older one still notifying.
                        const std::size_t pick = (counter % 4 == 0) ? counter % sinks.size() : sinks.size() - 1;
                        // With five sinks, counter 8 picks index 8 % 5 = 3, while counter 9 picks
                        // the newest, index 4.
                        slot = sinks[pick];
                    }
                }
                if (slot) {
                    // The top byte is the thread and the low 24 bits its own count: the first code
                    // of thread 3 is 0x03000001. Codes stay unique and rise within a thread as
                    // long as the count fits in 24 bits.
                    const std::uint32_t code = (static_cast<std::uint32_t>(t) << 24) | (++counter & 0xFFFFFF);
                    {
                        const std::lock_guard<std::mutex> guard(sentLock);
                        // Recorded before Notify, so every code that can be delivered already has
                        // its sender in the map.
                        sentBy[code] = slot->sink->SessionNumber();
                    }
                    {
                        // The lock belongs to one sink, so notifications through different sinks
                        // still run in parallel.
                        const std::lock_guard<std::mutex> fill(slot->fill);
                        Notify(slot->sink, kError, code);
                    }
                    // Only a measure of progress: events sent before finalNumber is set below are
                    // missed here, but sentBy has them.
                    if (slot->sink->SessionNumber() == finalNumber.load())
                        ++sentToFinal;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
    }

    BKestorPtr holder;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_EQ(holder.OpenSession(), 0);
        QCoreApplication::processEvents();
        {
            // Replay replaces the live session under a hold, so live events still waiting become
            // stale before they are released.
            SessionEventHold operation;
            ASSERT_EQ(holder.EnterReplay(QStringLiteral("s.xml"), 1, {}), 0);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        holder.CloseSession();
        QCoreApplication::processEvents();
        ASSERT_EQ(holder.OpenSession(QStringLiteral("/rec/a.qrd")), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QCoreApplication::processEvents();
        holder.CloseSession();
    }
    // The last session stays open: every one of its events must arrive.
    ASSERT_EQ(holder.OpenSession(), 0);
    finalNumber = BKestorPtr::CurrentSessionNumber();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Running events while waiting mixes delivery with sending. The deadline keeps a stall from
    // hanging the test.
    while (sentToFinal.load() < 400 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents();
    // Once the threads are joined nothing more can be posted, so the final RunPosted empties the
    // queue and the maps can be read without locks.
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    // Leaves joiner nothing to join a second time.
    threads.clear();
    RunPosted();

    std::set<std::uint32_t> deliveredFinal;
    std::map<int, std::uint32_t> lastPerThread;
    for (const DeliveredMessage& m : window->delivered) {
        const std::uint32_t sender = sentBy.at(m.code);
        ASSERT_EQ(sender, m.currentNumber) << "an event reached a session that did not send it";
        ASSERT_TRUE(m.onGuiThread);
        // Per thread and session, codes rise: nothing overtakes.
        const int thread = static_cast<int>(m.code >> 24);
        if (sender == finalNumber.load()) {
            // Strictly greater also rejects a duplicate. The entry starts at 0, below even the
            // first code of thread 0, which is 1.
            ASSERT_GT(m.code, lastPerThread[thread]);
            lastPerThread[thread] = m.code;
            deliveredFinal.insert(m.code);
        }
    }
    std::size_t sentFinal = 0;
    for (const auto& [code, number] : sentBy)
        sentFinal += number == finalNumber.load() ? 1 : 0;
    EXPECT_GT(sentFinal, 0u);
    // Codes are unique and senders were checked above, so equal sizes mean that each event sent to
    // the last session arrived.
    EXPECT_EQ(deliveredFinal.size(), sentFinal) << "events of the current session were lost";
}

}  // namespace
