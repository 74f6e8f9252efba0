#include "devices/DeviceRowReaper.h"

#include <pthread.h>
#include <sched.h>

#include <utility>

DeviceRowReaper::DeviceRowReaper() : m_thread([this] { run(); })
{
}

DeviceRowReaper::~DeviceRowReaper()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DeviceRowReaper::Free(std::vector<PreparedDevice> spent, std::vector<std::unique_ptr<DeviceRow>> rows)
{
    if (spent.empty() && rows.empty())
        return;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_batches.push_back(Batch{std::move(spent), std::move(rows)});
    }
    m_wake.notify_one();
}

void DeviceRowReaper::run()
{
    // Freeing can wait: the thread runs when the processor would otherwise idle, never in the
    // GUI thread's way.
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stopping || !m_batches.empty(); });
        if (m_batches.empty())
            return;  // stopping, and everything handed over is freed
        std::vector<Batch> batches = std::move(m_batches);
        m_batches.clear();
        // Freed outside the lock: the owner may hand over the next batch meanwhile.
        hold.unlock();
        batches.clear();
        hold.lock();
    }
}
