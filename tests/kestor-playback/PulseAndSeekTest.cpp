// The recorded clock: pulses while playing, seeks forward in task-period steps, rewinds on a
// seek backwards, and the end of the recording.

#include "PlaybackTestSupport.h"

#include "session/tasks/TaskList.h"

namespace playbacktest {
namespace {

// Keeps run and reset times as offsets from START, so 15 means fifteen seconds into the recording.
class NotingTask : public kestor::KestorTask {
public:
    void run(std::time_t now) override {
        std::lock_guard guard(mutex);
        runs.push_back(now - START);
    }
    void reset(std::time_t start) override {
        std::lock_guard guard(mutex);
        resets.push_back(start - START);
    }
    // The object deletes itself, so it has to come from new, as in openWithStreams.
    void release() override { delete this; }
    // Empties the list as it returns it, so the next call shows only the runs since this one.
    std::vector<std::time_t> takeRuns() {
        std::lock_guard guard(mutex);
        return std::exchange(runs, {});
    }
    std::mutex mutex;
    std::vector<std::time_t> runs;
    std::vector<std::time_t> resets;
};

class ClockTest : public PlaybackTest {
protected:
    // Records 60 s with an AQ stream (every second from +1) and an FFT stream (every second).
    void openWithStreams(std::uint32_t seconds = 60) {
        // With seconds = 0 both sections are empty, as their range runs from 1 to 0. The AQ
        // section alone carries a state, the byte 0xAB, which a rewind hands to restore().
        RecordingLayout layout = layoutOf(seconds);
        layout.sections = {aqSection(0x0105, 1, seconds, {0xAB}), fftSection(0x0102, 1, seconds)};
        controller = open(layout);
        aqStream = controller->createEventStream(&aq);
        fftStream = controller->createStream(&fft, controller->monitoredBands[0].get());
        ASSERT_NE(aqStream, nullptr);
        ASSERT_NE(fftStream, nullptr);
        task = new NotingTask;
        tasks.add(task);
        controller->setTaskList(&tasks);
    }
    // The task list is detached and the streams closed while the controller still exists; its
    // reset comes last. The receivers are members of the fixture, so they outlive both.
    void TearDown() override {
        if (controller != nullptr) {
            controller->setTaskList(nullptr);
            aqStream->close();
            fftStream->close();
            controller.reset();
        }
        PlaybackTest::TearDown();
    }
    static std::vector<kestor::time32> timesOf(const std::vector<Delivery>& deliveries) {
        std::vector<kestor::time32> times;
        for (const Delivery& d : deliveries)
            times.push_back(d.time - static_cast<kestor::time32>(START));
        return times;
    }
    static std::vector<kestor::time32> range(int first, int last) {
        std::vector<kestor::time32> times;
        for (int t = first; t <= last; ++t)
            times.push_back(t);
        return times;
    }
    kestor::time32 offset() const { return controller->currentTime() - static_cast<kestor::time32>(START); }

    AqReceiver aq{0x0105, sarn::AQ};
    FftReceiver fft{0x0102, sarn::HW_FFT};
    SarnStream* aqStream = nullptr;
    SarnStream* fftStream = nullptr;
    kestor::TaskList tasks;
    NotingTask* task = nullptr;
    std::unique_ptr<kestor::PlaybackController> controller;
};

TEST_F(ClockTest, TwentySecondsPlayAsTwentyPulsesThenStop) {
    openWithStreams(20);
    controller->play();
    ASSERT_TRUE(pulses.waitFor(20));
    // Ten more pulse intervals, 50 ms, give a twenty-first pulse time to show.
    std::this_thread::sleep_for(FAST_PULSE * 10);
    EXPECT_EQ(pulses.count(), 20);
    EXPECT_EQ(offset(), 20);
    EXPECT_EQ(timesOf(aq.deliveries()), range(1, 20));
    EXPECT_EQ(timesOf(fft.deliveries()), range(1, 20));
    // Tasks run at multiples of 15 s, and 20 s of play crosses just one.
    EXPECT_EQ(task->takeRuns(), (std::vector<std::time_t>{15}));
    controller->play();  // at the end: nothing more
    std::this_thread::sleep_for(FAST_PULSE * 5);
    EXPECT_EQ(pulses.count(), 20);
}

TEST_F(ClockTest, NoPulseWhenStopEqualsStart) {
    openWithStreams(0);
    controller->play();
    std::this_thread::sleep_for(FAST_PULSE * 10);
    EXPECT_EQ(pulses.count(), 0);
    EXPECT_EQ(offset(), 0);
}

TEST_F(ClockTest, SeekToZeroRestoresStatesRunsTasksOnceAndStartsPulses) {
    openWithStreams();
    // The clock is at 0 already, yet the seek counts as a rewind: both streams restore, the FFT
    // one with an empty state, and the task is reset and run at 0.
    controller->seek(0);
    EXPECT_EQ(aq.restoredStates(), (std::vector<std::vector<std::uint8_t>>{{0xAB}}));
    EXPECT_EQ(fft.restoredStates(), (std::vector<std::vector<std::uint8_t>>{{}}));
    EXPECT_EQ(task->resets, (std::vector<std::time_t>{0}));
    EXPECT_EQ(task->takeRuns(), (std::vector<std::time_t>{0}));
    // A seek before any play starts the pulses.
    EXPECT_TRUE(pulses.waitFor(3));

    controller->stop();  // pause, then back to the start: stays paused
    // Read after stop() has returned, so an unchanged count later shows that no pulse came while
    // paused.
    const int counted = pulses.count();
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(aq.restoredStates().size(), 2u);
    std::this_thread::sleep_for(FAST_PULSE * 10);
    EXPECT_EQ(pulses.count(), counted);
}

TEST_F(ClockTest, FortySecondsAheadStepsThroughTaskBoundaries) {
    openWithStreams();
    // Without this pause the seek would start the pulses, as seek(0) does in the test above, and
    // the clock could run past 40.
    controller->pause();
    controller->seek(40);
    EXPECT_EQ(offset(), 40);
    // The way to 40 crosses 15 and 30 and ends before 45. There is no run at 0, since that one
    // comes with a rewind.
    EXPECT_EQ(task->takeRuns(), (std::vector<std::time_t>{15, 30}));
    EXPECT_TRUE(task->resets.empty());
    EXPECT_EQ(timesOf(aq.deliveries()), range(1, 40));
    EXPECT_EQ(timesOf(fft.deliveries()), range(1, 40));
    EXPECT_TRUE(aq.restoredStates().empty());  // forward: no rewind

    // Backwards: every stream rewinds and replays from the start up to the target.
    aq.clear();
    fft.clear();
    // The lists were just cleared, so they show only the replay of 1 to 10. The target lies before
    // the first boundary at 15, which leaves the single run at 0 made by the rewind.
    controller->seek(10);
    EXPECT_EQ(offset(), 10);
    EXPECT_EQ(aq.restoredStates().size(), 1u);
    EXPECT_EQ(timesOf(aq.deliveries()), range(1, 10));
    EXPECT_EQ(timesOf(fft.deliveries()), range(1, 10));
    EXPECT_EQ(task->resets, (std::vector<std::time_t>{0}));
    EXPECT_EQ(task->takeRuns(), (std::vector<std::time_t>{0}));
    std::this_thread::sleep_for(FAST_PULSE * 5);
    EXPECT_EQ(pulses.count(), 0);  // paused before the seeks
}

TEST_F(ClockTest, SeekPastTheEndStopsAtTheEnd) {
    openWithStreams(30);
    // The target 100 is cut to the recording's 30 s. With the clock at the end no pulse follows,
    // although a seek without a pause before it otherwise starts them.
    controller->seek(100);
    EXPECT_EQ(offset(), 30);
    EXPECT_EQ(timesOf(aq.deliveries()), range(1, 30));
    std::this_thread::sleep_for(FAST_PULSE * 10);
    EXPECT_EQ(pulses.count(), 0);
    EXPECT_EQ(offset(), 30);
}

}  // namespace
}  // namespace playbacktest
