#pragma once
// Frees what the merges of the devices list leave behind (the rows a merge replaced or removed,
// the spent prepared records) on a thread of its own, so the GUI thread does not spend its
// steps on it. Its owner hands over whole batches that nothing reads again; the texts they
// still share with rows in the list are implicitly shared, so letting go of them from this
// thread is safe. The destructor frees whatever is left, then stops and joins the thread.

#include "devices/DeviceRowList.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DeviceRowReaper {
public:
    DeviceRowReaper();
    ~DeviceRowReaper();
    DeviceRowReaper(const DeviceRowReaper&) = delete;
    DeviceRowReaper& operator=(const DeviceRowReaper&) = delete;

    // Any thread but the reaper's; the batch is the reaper's from now on.
    void Free(std::vector<PreparedDevice> spent, std::vector<std::unique_ptr<DeviceRow>> rows);

private:
    struct Batch {
        std::vector<PreparedDevice> spent;
        std::vector<std::unique_ptr<DeviceRow>> rows;
    };

    void run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Batch> m_batches;  // under m_lock
    bool m_stopping = false;       // under m_lock
    std::thread m_thread;          // last: starts once the rest exists
};
