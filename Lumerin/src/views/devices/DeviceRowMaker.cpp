/*
 * Hands batches from an owner to a worker thread through one waiting slot and one finished slot,
 * both guarded by m_lock. Each hand-over or drop raises m_handed, and a finished batch is kept
 * only while its number still equals it, so a late result cannot displace a newer request.
 * Discarded records gather in m_toFree, which the worker empties with the lock released.
 */
#include "devices/DeviceRowMaker.h"

#include <utility>

DeviceRowMaker::DeviceRowMaker() : m_thread([this] { run(); })
{
}

DeviceRowMaker::~DeviceRowMaker()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
        // Batch numbers start at 1, so 0 matches none: the maker stops before its next device and
        // the join need not wait for the whole batch.
        m_wanted.store(0);
    }
    m_wake.notify_one();
    m_thread.join();
}

void DeviceRowMaker::Make(std::vector<PreparedDevice> devices, DeviceRowContext context)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        // Goes before the assignment, which would otherwise destroy an untaken batch's records on
        // the calling thread.
        releaseHeld();
        m_waiting = Batch{std::move(devices), std::move(context), ++m_handed};
        m_wanted.store(m_handed);
    }
    m_wake.notify_one();
}

std::optional<std::vector<PreparedDevice>> DeviceRowMaker::TakeMade()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_made)
        return std::nullopt;
    std::vector<PreparedDevice> devices = std::move(m_made->devices);
    // Moving the devices out leaves the optional engaged; without the reset HasMade would still
    // answer true.
    m_made.reset();
    return devices;
}

bool DeviceRowMaker::HasMade() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_made.has_value();
}

std::vector<PreparedDevice> DeviceRowMaker::WaitMade()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_madeWake.wait(hold, [this] { return m_made || (!m_waiting && m_working == 0); });
    if (!m_made)
        return {};
    std::vector<PreparedDevice> devices = std::move(m_made->devices);
    m_made.reset();
    return devices;
}

void DeviceRowMaker::Drop()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        releaseHeld();
        // Uses up a number without a batch: if batch 3 is in work, m_handed becomes 4 and run()
        // discards 3.
        m_wanted.store(++m_handed);
    }
    m_wake.notify_one();
}

void DeviceRowMaker::releaseHeld()
{
    for (std::optional<Batch>* held : {&m_waiting, &m_made}) {
        if (*held)
            m_toFree.push_back(std::move((*held)->devices));
        held->reset();
    }
}

void DeviceRowMaker::run()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stopping || m_waiting || !m_toFree.empty(); });
        if (m_stopping)
            return;  // what is left goes with the members
        std::vector<std::vector<PreparedDevice>> toFree = std::move(m_toFree);
        m_toFree.clear();
        std::optional<Batch> batch = std::move(m_waiting);
        // A moved-from optional still holds a value, so without the reset the wait would pass
        // again at once with a hollow batch.
        m_waiting.reset();
        // Set under the same lock that emptied m_waiting, so WaitMade cannot take a batch in work
        // for none.
        m_working = batch ? batch->number : 0;
        // Made and freed outside the lock: the owner may hand over or drop meanwhile.
        hold.unlock();
        toFree.clear();
        if (batch)
            for (PreparedDevice& device : batch->devices) {
                if (!isWanted(batch->number))
                    break;
                DeviceRowList::MakeRows(device, batch->context);
            }
        hold.lock();
        m_working = 0;
        // m_wanted merely ends the work early; this comparison under the lock decides whether the
        // result counts.
        if (batch && batch->number == m_handed) {
            m_made = std::move(batch);
            // The mutex is not recursive, so it is released before the notice, which may then call
            // HasMade or TakeMade.
            hold.unlock();
            m_madeWake.notify_all();
            if (m_notice)
                m_notice();
            hold.lock();
        } else if (batch) {
            // Dropped or replaced while being made: freed here, outside the lock.
            hold.unlock();
            batch.reset();
            hold.lock();
        }
        // An owner waiting for a batch dropped meanwhile hears that none is being made.
        m_madeWake.notify_all();
    }
}
