// initKestor, shutdownKestor and enterReplay over the module state.
//
// Locks: the module mutex guards both session pointers and the background binding, and is
// held while a session is built or destroyed (destruction joins the protocol threads). The
// language library has a lock of its own (KestorStrings.cpp), taken inside this one when
// loading or freeing, so a delivery thread can read texts while a session is being ended.

#include "session/KestorImpl.h"
#include "session/KestorStrings.h"
#include "session/ModuleState.h"
#include "support/KestorLog.h"
#include "support/PrivateTempFolder.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Hands the shut-down of the live session to a thread of its own: the notification arrives
// on that session's delivery thread, which the shut-down joins.
class LiveBackgroundCallback : public NotificationCallback {
public:
    void notify() override;
};

class BackgroundShutdown {
public:
    ~BackgroundShutdown();
    void request();
    void waitIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool pending_ = false;
    bool running_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

struct ModuleState {
    std::mutex mutex;
    KestorImpl* live = nullptr;
    KestorImpl* replay = nullptr;
    // The live session while its callbacks point at the background callback; cleared when the
    // console gives it a callback again.
    KestorImpl* background = nullptr;
    LiveBackgroundCallback backgroundCallback;
    // The private folder that holds the replay session's recording: kept until that session
    // ends, even when the live session (whose buffer wrote it) ends first.
    std::shared_ptr<kestor::PrivateTempFolder> replayFolder;
    // Last: destroyed first, so its thread never outlives the state it reads.
    BackgroundShutdown shutdownWorker;
};

ModuleState& state() {
    static ModuleState instance;
    return instance;
}

// Stops the session's protocol events reaching the application, then ends it.
void deleteSession(KestorImpl* session) {
    session->rebindCallbacks(nullptr);
    delete session;
}

// Ends the session if it is one of the module's; frees the texts after the last. Module mutex held.
void shutdownLocked(ModuleState& s, Kestor* session) {
    if (session == nullptr)
        return;
    if (session == s.live) {
        if (s.background == s.live)
            s.background = nullptr;
        deleteSession(s.live);
        s.live = nullptr;
    } else if (session == s.replay) {
        deleteSession(s.replay);
        s.replay = nullptr;
        s.replayFolder.reset();
    } else {
        return;
    }
    if (s.live == nullptr && s.replay == nullptr)
        kestor::freeResourceLibrary();
}

void LiveBackgroundCallback::notify() {
    if (type == kestor::NOTIFY_ERROR)
        state().shutdownWorker.request();
}

BackgroundShutdown::~BackgroundShutdown() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void BackgroundShutdown::request() {
    std::lock_guard guard(mutex_);
    pending_ = true;
    if (!worker_.joinable())
        worker_ = std::thread(&BackgroundShutdown::run, this);
    wake_.notify_all();
}

void BackgroundShutdown::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !pending_ && !running_; });
}

void BackgroundShutdown::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return pending_ || stopping_; });
        if (stopping_)
            return;
        pending_ = false;
        running_ = true;
        lock.unlock();
        {
            ModuleState& s = state();
            std::lock_guard sessions(s.mutex);
            // Only while the live session still runs in the background: once the console
            // took it back (initKestor) or ended it, the error is its own to handle.
            if (s.background != nullptr && s.background == s.live) {
                kestorLog(kestor::LOG_LEVEL_INFO, "Background live session ended after an error.");
                shutdownLocked(s, s.live);
            }
        }
        lock.lock();
        running_ = false;
        if (!pending_)
            idle_.notify_all();
    }
}

}  // namespace

namespace kestor {

KestorImpl* liveSession() {
    std::lock_guard guard(state().mutex);
    return state().live;
}

KestorImpl* replaySession() {
    std::lock_guard guard(state().mutex);
    return state().replay;
}

bool moveLiveToBackground() {
    ModuleState& s = state();
    std::lock_guard guard(s.mutex);
    if (s.live == nullptr)
        return false;
    s.live->rebindCallbacks(&s.backgroundCallback);
    s.background = s.live;
    return true;
}

void waitForBackgroundShutdowns() { state().shutdownWorker.waitIdle(); }

}  // namespace kestor

Kestor* initKestor(NotificationCallback* callback, const char16_t* playbackFile) {
    ModuleState& s = state();
    std::lock_guard guard(s.mutex);
    const bool firstSession = s.live == nullptr && s.replay == nullptr;
    if (s.live != nullptr && playbackFile == nullptr) {
        s.live->rebindCallbacks(callback);
        s.background = nullptr;
        return s.live;
    }
    if (s.live != nullptr) {
        if (s.background == s.live)
            s.background = nullptr;
        deleteSession(s.live);
        s.live = nullptr;
    }
    s.live = new KestorImpl(callback, playbackFile, false);
    // After the session opened the library log, so that the outcome is logged.
    if (firstSession)
        kestor::loadResourceLibrary();
    return s.live;
}

void shutdownKestor(Kestor* session) {
    ModuleState& s = state();
    std::lock_guard guard(s.mutex);
    shutdownLocked(s, session);
}

Kestor* enterReplay(NotificationCallback* callback, const char16_t* settingsFile, std::uint64_t headerTag,
                    const char16_t* const* configFiles) {
    ModuleState& s = state();
    std::lock_guard guard(s.mutex);
    shutdownLocked(s, s.replay);
    if (s.live == nullptr || !s.live->hasPreRecordBuffer())
        return nullptr;
    const std::u16string path = s.live->writeReplay(settingsFile, headerTag, configFiles);
    if (path.empty())
        return nullptr;
    s.replayFolder = kestor::PrivateTempFolder::acquire();
    s.live->rebindCallbacks(&s.backgroundCallback);
    s.background = s.live;
    s.replay = new KestorImpl(callback, path.c_str(), true);
    return s.replay;
}
