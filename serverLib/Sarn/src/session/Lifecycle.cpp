// initSarn and shutdownSarn: making the live session and ending it from any thread.

#include "session/SensorSarn.h"

#include "support/HostInfo.h"
#include "support/Text.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <pwd.h>
#include <unistd.h>

namespace sarn::detail {

// Called by shutdownSarn so that the process-wide owner pointer in OpenSensor.cpp does not outlive
// the session it points to.
void forgetLocalOwner(SensorSarn* session);

namespace {

// Finishes sessions shut down from one of their own threads: that thread cannot join
// itself, so the reaper joins it once it has left and then frees the session. The reaper
// thread itself is joined when the library unloads.
class Reaper {
public:
    static Reaper& instance() {
        static Reaper reaper;
        return reaper;
    }

    // Takes over both the session and the thread to join. The worker starts with the first
    // retirement, so a process that never shuts down from a session thread gets no extra thread.
    void retire(SensorSarn* session, std::thread thread) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!worker_.joinable())
            worker_ = std::thread([this] { run(); });
        queue_.push_back(Item{session, std::move(thread)});
        cv_.notify_one();
    }

    ~Reaper() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            cv_.notify_one();
        }
        if (worker_.joinable())
            worker_.join();
    }

private:
    struct Item {
        SensorSarn* session;
        std::thread thread;
    };

    // The queue is drained before stopping_ is looked at, so sessions queued ahead of the
    // destructor are still joined and freed.
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            while (!queue_.empty()) {
                Item item = std::move(queue_.front());
                queue_.pop_front();
                // The lock is dropped while joining and deleting, which may take long; otherwise
                // another thread's retire would block until this session is gone.
                lock.unlock();
                if (item.thread.joinable())
                    item.thread.join();
                delete item.session;
                lock.lock();
            }
            if (stopping_)
                return;
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Item> queue_;
    std::thread worker_;
    bool stopping_ = false;
};

std::u16string loggedOnUserName() {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return toU16(pw->pw_name);
    const char* user = std::getenv("USER");
    return toU16(user ? user : "");
}

}  // namespace

}  // namespace sarn::detail

using namespace sarn::detail;

// The log is opened before the callback is checked. A null callback gives nullptr, and so does a
// std::exception thrown while the session is being built.
Sarn* initSarn(const char* basePath, SarnCallback* callback, const char16_t* clientName, std::uint16_t archiveSize,
               const void* archive) {
    std::string base = (basePath && *basePath) ? basePath : ".";
    // Trailing slashes go, but a lone one stays: "/data//" becomes "/data", while "/" remains the
    // root.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    openLibraryLog(base);
    if (!callback)
        return nullptr;
    log(nullptr, LOG_INFO, 0xF0000000, "Initializing Sarn version %s", versionText(sarn::LIBRARY_VERSION).c_str());
    log(nullptr, LOG_INFO, 0xF0000000, "initSarn(\"%s\", %s)", base.c_str(), "*cb");
    logHostDescription();

    // Reads at most 32 units of the caller's name, so a longer one is cut there. A null name falls
    // back to the logged-on user.
    std::u16string name = clientName ? std::u16string(clientName, u16len(clientName, 32)) : loggedOnUserName();
    try {
        auto* session = new SensorSarn(base, callback, name.c_str(), archiveSize, archive);
        setCurrentSessionLog(session->sessionLog());
        return session;
    } catch (const std::exception& e) {
        log(nullptr, LOG_ERROR, 0xF8050000, "initSarn failed, %s", e.what());
        return nullptr;
    }
}

// The pointer is dead to the caller once this returns, even when the reaper frees the session
// later. A null pointer or another kind of Sarn ends in the plain delete.
void shutdownSarn(Sarn* sarn) {
    auto* session = dynamic_cast<SensorSarn*>(sarn);
    if (!session) {
        delete sarn;
        return;
    }
    log(session->sessionLog(), LOG_INFO, 0xF0000000, "shutdownSarn");
    // A joinable result is the calling thread itself, which still runs inside the session, so
    // deleting here would free the object under it.
    std::thread caller = session->stopForShutdown();
    forgetLocalOwner(session);
    if (caller.joinable())
        Reaper::instance().retire(session, std::move(caller));
    else
        delete session;
}
