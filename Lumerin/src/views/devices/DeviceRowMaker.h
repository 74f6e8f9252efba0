#pragma once
// Makes the rows' texts of a merge's screened records (DeviceRowList::MakeRows) on a thread of
// its own, the costliest part of a merge, so the GUI thread only screens and places. Its owner
// hands over one batch at a time with a context whose sources are frozen, and takes the batch
// back once made; the maker hears nothing of the list. A notice, called on the maker's thread,
// tells when a batch is made. The destructor stops and joins the thread.

#include "devices/DeviceRowList.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class DeviceRowMaker {
public:
    using MadeNotice = std::function<void()>;

    DeviceRowMaker();
    ~DeviceRowMaker();
    DeviceRowMaker(const DeviceRowMaker&) = delete;
    DeviceRowMaker& operator=(const DeviceRowMaker&) = delete;

    // Called on the maker's thread after each batch is made; set before the first Make.
    void SetMadeNotice(MadeNotice notice) { m_notice = std::move(notice); }
    // Makes the rows of `devices` at `context`, whose sources must be frozen; a batch not yet
    // taken is dropped.
    void Make(std::vector<PreparedDevice> devices, DeviceRowContext context);
    // The batch, once made (nothing while it is being made or when none was handed over).
    std::optional<std::vector<PreparedDevice>> TakeMade();
    // Whether the batch handed over last is made and not taken yet; its notice may be on its way.
    bool HasMade() const;
    // The batch, waiting for it to be made; empty when none was handed over.
    std::vector<PreparedDevice> WaitMade();
    // Drops the batch; what was made of it is freed on the maker's thread.
    void Drop();

private:
    struct Batch {
        std::vector<PreparedDevice> devices;
        DeviceRowContext context;
        std::uint64_t number = 0;
    };

    void run();
    // Under m_lock: the batch waiting and the one made but not taken go to be freed.
    void releaseHeld();
    // Whether the batch numbered `number` is still the one wanted.
    bool isWanted(std::uint64_t number) const { return m_wanted.load(std::memory_order_relaxed) == number; }

    MadeNotice m_notice;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;      // the maker: a batch to make or to free, or stopping
    std::condition_variable m_madeWake;  // the owner: a batch is made
    // Under m_lock: the batch waiting for the maker, the number of the one it works on, the one
    // made, and what is left to free.
    std::optional<Batch> m_waiting;
    std::uint64_t m_working = 0;
    std::optional<Batch> m_made;
    std::vector<std::vector<PreparedDevice>> m_toFree;
    std::uint64_t m_handed = 0;
    bool m_stopping = false;
    // The number of the batch wanted: the maker stops a batch that is no longer wanted.
    std::atomic<std::uint64_t> m_wanted{0};
    std::thread m_thread;  // last: starts once the rest exists
};
