/*
 * Runs the maintenance thread with very long and very short periods and checks what its tasks
 * wrote to a shared journal. The thread waits out a period, reads the clock once and runs the
 * tasks in list order, until it is stopped. The task list owns its tasks and ends them through
 * release, so each task is made with new, and the journal is declared before the list because
 * release still writes to it.
 */
#include "session/tasks/MaintenanceThread.h"
#include "session/tasks/TaskList.h"

#include "common/StandInRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace kestortest {
namespace {

using kestor::KestorTask;
using kestor::MaintenanceThread;
using kestor::TaskList;

// Appends (its index, the time it was given) to a shared journal; counts its release.
class JournalTask : public KestorTask {
public:
    struct Journal {
        std::mutex mutex;
        std::vector<std::pair<int, std::time_t>> runs;
        std::atomic<int> released{0};
        // Takes the lock itself, so it must not be called with the mutex held: one thread cannot
        // lock a std::mutex twice.
        std::size_t size() {
            std::lock_guard guard(mutex);
            return runs.size();
        }
    };
    JournalTask(int index, Journal& journal) : index_(index), journal_(journal) {}

    void run(std::time_t now) override {
        std::lock_guard guard(journal_.mutex);
        journal_.runs.emplace_back(index_, now);
    }
    void reset(std::time_t) override {}
    void release() override {
        ++journal_.released;
        delete this;
    }

private:
    int index_;
    Journal& journal_;
};

TEST(MaintenanceThreadTest, StopWithinThePeriodRunsNothing) {
    JournalTask::Journal journal;
    {
        TaskList tasks;
        tasks.add(new JournalTask(0, journal));
        MaintenanceThread thread(std::chrono::seconds(15));
        ASSERT_TRUE(thread.start(&tasks));
        EXPECT_TRUE(thread.running());
        thread.stop();  // returns at once, not after the period
        EXPECT_FALSE(thread.running());
        thread.stop();  // twice is harmless
    }
    // The first run comes a full period after the start, so an earlier stop leaves the journal
    // empty.
    EXPECT_EQ(journal.size(), 0u);
    EXPECT_EQ(journal.released, 1);
}

TEST(MaintenanceThreadTest, StopWithoutStartAndStartWithoutTasksAreHarmless) {
    MaintenanceThread thread(std::chrono::milliseconds(1));
    thread.stop();
    EXPECT_FALSE(thread.start(nullptr));
    EXPECT_FALSE(thread.running());
}

TEST(MaintenanceThreadTest, ShortPeriodRunsEveryTaskInOrderWithOneTime) {
    JournalTask::Journal journal;
    TaskList tasks;
    for (int i = 0; i < 3; ++i)
        tasks.add(new JournalTask(i, journal));
    std::atomic<std::time_t> clock{1000};
    // fetch_add returns the old value, so the rounds get 1000, 1007, 1014 and so on. Journal entry
    // 7, for example, is task 1 of round 2 and must carry 1014.
    MaintenanceThread thread(std::chrono::milliseconds(5), [&clock] { return clock.fetch_add(7); });
    ASSERT_TRUE(thread.start(&tasks));
    // Twelve entries are four full rounds; the thread may have gone further by the time stop takes
    // effect.
    ASSERT_TRUE(testcommon::eventually([&] { return journal.size() >= 12; }, std::chrono::seconds(10)));
    thread.stop();
    std::lock_guard guard(journal.mutex);
    ASSERT_EQ(journal.runs.size() % 3, 0u);  // a stop never cuts a round short
    for (std::size_t i = 0; i < journal.runs.size(); ++i) {
        EXPECT_EQ(journal.runs[i].first, static_cast<int>(i % 3));
        // One clock read per round, handed to every task.
        EXPECT_EQ(journal.runs[i].second, 1000 + 7 * static_cast<std::time_t>(i / 3));
    }
}

TEST(MaintenanceThreadTest, ThreadRestartsAfterAStop) {
    JournalTask::Journal journal;
    TaskList tasks;
    tasks.add(new JournalTask(0, journal));
    MaintenanceThread thread(std::chrono::milliseconds(2));
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(thread.start(&tasks));
        EXPECT_FALSE(thread.start(&tasks));  // already running
        // Read after the start, so growth past it proves that the newly started thread ran the
        // task.
        const std::size_t before = journal.size();
        ASSERT_TRUE(testcommon::eventually([&] { return journal.size() > before; }, std::chrono::seconds(10)));
        thread.stop();
    }
}

}  // namespace
}  // namespace kestortest
