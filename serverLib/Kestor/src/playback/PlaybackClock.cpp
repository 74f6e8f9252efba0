// The pulse thread and its controls: one mutex, one condition variable and pending flags read
// in the order quit, play, pause, seek; repeats of one control coalesce.

#include "playback/PlaybackController.h"

#include "playback/PlaybackStream.h"
#include "session/tasks/TaskList.h"
#include "support/KestorLog.h"
#include "support/StatusCallback.h"

#include <algorithm>

namespace kestor {

namespace {

constexpr int PULSE_NOTIFY_TYPE = 3;
constexpr std::uint32_t PULSE_NOTIFY_CODE = 2;
constexpr char16_t PULSE_TEXT[] = u"Playback Pulse";

}  // namespace

// Only sets a flag and returns; the pulse thread acts on it later. A play asked before that thread
// exists stays pending until it starts.
void PlaybackController::play() {
    std::lock_guard guard(controlMutex_);
    playPending_ = true;
    controlWake_.notify_one();
}

void PlaybackController::pause() {
    std::lock_guard guard(controlMutex_);
    pausePending_ = true;
    controlWake_.notify_one();
}

// Takes an offset from the recording's start and blocks until the pulse thread has done the seek.
// With start 1000 and stop 1060, 90 seconds gives 1060; the sum is made in 64 bits so that it
// cannot overflow.
void PlaybackController::seek(std::int32_t seconds) {
    std::unique_lock guard(controlMutex_);
    // Without a running pulse thread nobody would ever finish the wait below.
    if (!pulseThread_.joinable() || threadEnded_)
        return;
    // Never past the end: the pulses stop there.
    const std::int64_t target = std::min<std::int64_t>(std::int64_t{recordStartTime} + seconds, stopTime);
    seekTarget_ = static_cast<time32>(target);
    seekPending_ = true;
    // If seeks 4 and 5 are both asked while the thread is busy, only the target of 5 is run;
    // seeksDone_ then becomes 5 and releases both callers.
    const std::uint64_t asked = ++seeksAsked_;
    controlWake_.notify_one();
    // From the pulse thread's own deliveries it cannot wait for itself: the seek follows.
    if (std::this_thread::get_id() == pulseThreadId_.load())
        return;
    seekDone_.wait(guard, [&] { return seeksDone_ >= asked || threadEnded_; });
}

// The pulse thread reads pause before seek, so it is already paused when the seek ends and no
// pulses restart from the beginning.
void PlaybackController::stop() {
    pause();
    seek(0);
}

void PlaybackController::stopPulseThread() {
    if (!pulseThread_.joinable())
        return;
    {
        std::lock_guard guard(controlMutex_);
        quitPending_ = true;
        controlWake_.notify_one();
    }
    // Joined with controlMutex_ released, because the thread needs that mutex to read the quit
    // flag and to leave its loop.
    pulseThread_.join();
}

// Hands out one signal per call and clears only its flag. With play and seek both pending, this
// call returns PLAY and the next returns SEEK without waiting.
PlaybackController::Signal PlaybackController::waitForSignal(bool timed, std::int32_t& seekTarget,
                                                             std::uint64_t& seekNumber) {
    std::unique_lock guard(controlMutex_);
    const auto pending = [&] { return quitPending_ || playPending_ || pausePending_ || seekPending_; };
    if (!timed)
        controlWake_.wait(guard, pending);
    else if (!controlWake_.wait_for(guard, pulseInterval_, pending))
        return Signal::TIMEOUT;
    if (quitPending_) {
        quitPending_ = false;
        return Signal::QUIT;
    }
    if (playPending_) {
        playPending_ = false;
        return Signal::PLAY;
    }
    if (pausePending_) {
        pausePending_ = false;
        return Signal::PAUSE;
    }
    seekPending_ = false;
    seekTarget = seekTarget_;
    // Read under the same lock as the target, so the number covers exactly the seeks that this
    // target replaces.
    seekNumber = seeksAsked_;
    return Signal::SEEK;
}

// timed is true while pulses run. paused remembers the last play or pause, so that a seek knows
// whether pulses go on after it.
void PlaybackController::pulseLoop() {
    pulseThreadId_ = std::this_thread::get_id();
    bool timed = false;
    bool paused = false;
    for (;;) {
        std::int32_t target = 0;
        std::uint64_t seekNumber = 0;
        const Signal signal = waitForSignal(timed, target, seekNumber);
        if (signal == Signal::QUIT)
            break;
        switch (signal) {
        case Signal::TIMEOUT: {
            const time32 now = currentTime_.load() + 1;
            // Stored before process(), which reads the current time from this member.
            currentTime_ = now;
            process(now);
            // At or after the end: a recording whose stop lies before a pulse ends too.
            if (now >= stopTime)
                timed = false;
            if (forwarder_ != nullptr)
                forwarder_->send(PULSE_NOTIFY_TYPE, PULSE_NOTIFY_CODE, PULSE_TEXT);
            break;
        }
        case Signal::PLAY:
            timed = currentTime_.load() < stopTime;
            paused = false;
            break;
        case Signal::PAUSE:
            timed = false;
            paused = true;
            break;
        default: {
            // Runs without controlMutex_, so deliveries made during the seek can call play(),
            // pause() or seek(), which take it.
            seekTo(target);
            timed = !paused && currentTime_.load() < stopTime;
            std::lock_guard guard(controlMutex_);
            seeksDone_ = std::max(seeksDone_, seekNumber);
            seekDone_.notify_all();
            break;
        }
        }
    }
    std::lock_guard guard(controlMutex_);
    // Set under the lock and then announced, so a seek still waiting when the thread quits returns
    // instead of hanging.
    threadEnded_ = true;
    seekDone_.notify_all();
}

// Going back, or to the current second, replays from the start. With start 1000, now 1100 and
// target 1040, the time returns to 1000 and then steps through 1015, 1030 and 1040, running tasks
// at 1000, 1015 and 1030.
void PlaybackController::seekTo(time32 target) {
    if (target <= currentTime_.load()) {
        currentTime_ = recordStartTime;
        resetTasks(recordStartTime);
        rewindAll();
        process(target);
    }
    // Step by the tasks' 15-second boundaries, so that they run as they did while recording.
    while (currentTime_.load() < target) {
        const std::int64_t current = currentTime_.load();
        const std::int64_t elapsed = current - recordStartTime;
        // The double remainder stays within 0 to 14 even for a negative elapsed time, so the step
        // is 1 to 15 and the loop moves on each pass: 40 elapsed gives 5, 30 gives 15.
        const std::int64_t toBoundary = TASK_PERIOD_SECONDS - ((elapsed % TASK_PERIOD_SECONDS) + TASK_PERIOD_SECONDS) % TASK_PERIOD_SECONDS;
        currentTime_ = static_cast<time32>(std::min<std::int64_t>(current + toBoundary, target));
        process(target);
    }
}

void PlaybackController::rewindAll() {
    std::lock_guard guard(streamLock_);
    takeAddedStreams();
    pulseHoldsStreams_ = true;
    for (const auto& stream : streams_)
        stream->rewind();
    pulseHoldsStreams_ = false;
}

void PlaybackController::process(time32 target) {
    const time32 now = currentTime_.load();
    {
        std::lock_guard guard(streamLock_);
        takeAddedStreams();
        pulseHoldsStreams_ = true;
        // Streams created inside a delivery go to addedStreams_, so streams_ does not change under
        // this loop.
        for (const auto& stream : streams_)
            stream->advance(now, target);
        pulseHoldsStreams_ = false;
        // Streams closed inside their own deliveries go now.
        if (interfererStream_ != nullptr && interfererStream_->closed())
            interfererStream_ = nullptr;
        std::erase_if(streams_, [](const auto& s) { return s->closed(); });
    }
    const std::int64_t elapsed = std::int64_t{now} - recordStartTime;
    if (elapsed % TASK_PERIOD_SECONDS == 0)
        runTasks(now);
}

void PlaybackController::runTasks(time32 now) {
    // Held while the tasks run, so once setTaskList() returns in another thread, the old list is
    // no longer in use here.
    std::lock_guard guard(taskLock_);
    if (tasks_ == nullptr)
        return;
    kestorLog(LOG_LEVEL_INFO, "PlaybackController: Process TaskList: %d startTime: %d", now, recordStartTime);
    tasks_->runAll(now);
}

void PlaybackController::resetTasks(time32 start) {
    std::lock_guard guard(taskLock_);
    if (tasks_ != nullptr)
        tasks_->resetAll(start);
}

void PlaybackController::setTaskList(const TaskList* tasks) {
    std::lock_guard guard(taskLock_);
    tasks_ = tasks;
}

}  // namespace kestor
