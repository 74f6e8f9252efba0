// The notification sinks on the session's threads: what each posts, at most one data notice
// pending, and windows opening and closing while eight threads notify.
#include "WindowFixture.h"

#include "window/GraphWindowMessages.h"

#include <QCoreApplication>

#include <atomic>
#include <random>
#include <thread>

using namespace wintest;

namespace {

// Receives the posted messages as (message, wParam, lParam).
class MessageLog : public QObject {
public:
    struct Message {
        int message;
        qintptr wParam;
        qintptr lParam;
        bool operator==(const Message&) const = default;
    };
    bool event(QEvent* event) override
    {
        if (event->type() < QEvent::User)
            return QObject::event(event);
        const auto* posted = static_cast<const GraphWindowEvent*>(event);
        messages.push_back({posted->Message(), posted->WParam(), posted->LParam()});
        return true;
    }
    std::vector<Message> Take()
    {
        QCoreApplication::sendPostedEvents(this);
        return std::exchange(messages, {});
    }
    std::vector<Message> messages;
};

void Notify(NotificationCallback& sink, int type, std::uint32_t code)
{
    sink.type = type;
    sink.code = code;
    sink.notify();
}

TEST(GraphWindowSinks, PlotSinkPostsStopsAlwaysAndOneDataNoticeAtATime)
{
    using M = MessageLog::Message;
    MessageLog log;
    CGraphWnd::PlotWndCallback sink(&log, 2);
    Notify(sink, kestor::NOTIFY_ERROR, 0x40000000);
    Notify(sink, kestor::NOTIFY_ERROR, 1);
    Notify(sink, kestor::NOTIFY_DATA, 7);
    Notify(sink, kestor::NOTIFY_DATA, 8);  // a burst: the first notice is still pending
    Notify(sink, kestor::NOTIFY_WARNING, 9);
    EXPECT_EQ(log.Take(), (std::vector<M>{{0x8064, 2, 0x40000000}, {0x8064, 2, 1}, {0x8063, 2, 7}}));

    sink.NoticeTaken();
    Notify(sink, kestor::NOTIFY_WARNING, 3);
    Notify(sink, kestor::NOTIFY_ERROR, 0);
    EXPECT_EQ(log.Take(), (std::vector<M>{{0x8063, 2, 3}, {0x8064, 2, 0}}));
}

TEST(GraphWindowSinks, ChartSinkPostsItsMessageWithNoWords)
{
    using M = MessageLog::Message;
    MessageLog log;
    CGraphWnd::ChartWndCallback sink(&log, graphmsg::kBssNotify);
    Notify(sink, kestor::NOTIFY_ERROR, 0x40000000);
    Notify(sink, kestor::NOTIFY_DATA, 12);
    EXPECT_EQ(log.Take(), (std::vector<M>{{0x80C9, 0, 0}}));
    sink.NoticeTaken();
    sink.word1 = 0x1234;
    Notify(sink, kestor::NOTIFY_DATA, 12);
    EXPECT_EQ(log.Take(), (std::vector<M>{{0x80C9, 0, 0}}));
}

// The buffers the notifying threads reach, as the session would hold them.
class BufferTable {
public:
    void Add(const std::shared_ptr<FakeStreamBuffer>& buffer)
    {
        std::lock_guard lock(m_lock);
        m_buffers.push_back(buffer);
    }
    void Clear()
    {
        std::lock_guard lock(m_lock);
        m_buffers.clear();
    }
    std::shared_ptr<FakeStreamBuffer> Pick(std::mt19937& random)
    {
        std::lock_guard lock(m_lock);
        if (m_buffers.empty())
            return nullptr;
        return m_buffers[std::uniform_int_distribution<std::size_t>(0, m_buffers.size() - 1)(random)];
    }

private:
    std::mutex m_lock;
    std::vector<std::shared_ptr<FakeStreamBuffer>> m_buffers;
};

}  // namespace

TEST_F(WindowTest, WindowsOpenAndCloseWhileEightThreadsNotify)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 30;
    constexpr int kWindowsPerRound = 3;
    BufferTable table;
    std::atomic<bool> stop{false};
    std::atomic<long> delivered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t));
            while (!stop.load()) {
                const std::shared_ptr<FakeStreamBuffer> buffer = table.Pick(random);
                if (!buffer) {
                    std::this_thread::yield();
                    continue;
                }
                // Mostly data; now and then an end with a code the window ignores.
                const bool end = random() % 50 == 0;
                if (buffer->Notify(end ? kestor::NOTIFY_ERROR : kestor::NOTIFY_DATA, end ? 2 : 0))
                    delivered.fetch_add(1);
            }
        });
    }

    long handled = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (int w = 0; w < kWindowsPerRound; ++w) {
            TestKind& window = AddWindow("w" + std::to_string(w), QRect(10 + 300 * w, 10, 280, 200));
            for (int n = 0; n < 3; ++n) {
                window.StartStream(n);
                table.Add(window.buffers[static_cast<std::size_t>(n)]);
            }
        }
        QTest::qWait(2);
        QApplication::processEvents();
        for (const auto& window : windows) {
            for (const int count : window->dataHandled)
                handled += count;
        }
        // The windows go with notices still queued for them; closing their buffers waits for a
        // notification in flight.
        windows.clear();
        table.Clear();
    }
    stop.store(true);
    for (std::thread& thread : threads)
        thread.join();
    QApplication::processEvents();

    EXPECT_GT(delivered.load(), 0);
    EXPECT_GT(handled, 0);
    // At most one data notice per sink at a time: far fewer handled than delivered.
    EXPECT_LE(handled, delivered.load());
}
