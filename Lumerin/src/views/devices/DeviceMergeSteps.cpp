#include "devices/DeviceMergeSteps.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// The C library keeps small freed blocks aside (the texts' temporaries, and what the reaper
// frees) and merges them all at the next large allocation, which then takes as long as the frees
// it follows. One such allocation every few records keeps each merge of blocks short and inside
// a step's budget, where otherwise the first large allocation of a later step (or of the table's
// reset) would merge a whole merge's worth at once.
constexpr std::size_t kLargeBlock = 4096;
constexpr std::size_t kRecordsPerSettle = 32;
// A merge of blocks longer than this (the reaper freed much since the last step) is a step of
// its own when it took half the budget.
constexpr std::chrono::microseconds kLongSettle{1000};

void settleFreedBlocks()
{
    void* volatile block = std::malloc(kLargeBlock);
    std::free(block);
}

}  // namespace

void DeviceMergeSteps::Start(std::vector<PostedDeviceRecord> records)
{
    Clear();
    m_records = std::move(records);
    m_prepared.reserve(m_records.size());
    m_running = true;
}

bool DeviceMergeSteps::ScreenStep(const DeviceRowList& list, std::chrono::nanoseconds budget)
{
    QElapsedTimer clock;
    clock.start();
    while (m_next < m_records.size()) {
        PostedDeviceRecord& posted = m_records[m_next++];
        m_prepared.push_back(list.Screen(std::move(posted.record), posted.kind));
        if (m_next % kRecordsPerSettle == 0)
            settleFreedBlocks();
        if (clock.nsecsElapsed() >= budget.count())
            break;
    }
    settleFreedBlocks();
    if (!IsScreened())
        return false;
    if (!m_making && !m_made) {
        // The texts read the session and the channel manager, which change on this thread:
        // the maker gets a copy of what they answer now.
        DeviceRowContext context = list.Context();
        context.sources = context.sources.Frozen();
        m_maker.Make(std::move(m_prepared), std::move(context));
        m_prepared.clear();
        m_making = true;
    }
    return true;
}

bool DeviceMergeSteps::takeMade(bool wait)
{
    if (!m_making)
        return true;
    if (wait) {
        m_prepared = m_maker.WaitMade();
    } else {
        std::optional<std::vector<PreparedDevice>> made = m_maker.TakeMade();
        if (!made)
            return false;
        m_prepared = std::move(*made);
    }
    m_making = false;
    m_made = true;
    return true;
}

bool DeviceMergeSteps::placeStep(DeviceRowList& list, std::chrono::nanoseconds budget, const Placing& placing)
{
    if (!m_placingBegun) {
        std::size_t rows = 0;
        for (const PreparedDevice& device : m_prepared)
            rows += device.rows.size();
        list.BeginStagedMerge(rows);
        m_placingBegun = true;
    }
    QElapsedTimer clock;
    clock.start();
    while (m_placed < m_prepared.size()) {
        PreparedDevice& device = m_prepared[m_placed++];
        if (placing)
            placing(device);
        list.Apply(device);
        if (clock.nsecsElapsed() >= budget.count())
            break;
    }
    settleFreedBlocks();
    return m_placed == m_prepared.size();
}

bool DeviceMergeSteps::Step(DeviceRowList& list, std::chrono::nanoseconds budget, const Placing& placing)
{
    // What the reaper freed since the last step is merged first, inside this step's budget.
    QElapsedTimer clock;
    clock.start();
    settleFreedBlocks();
    const std::chrono::nanoseconds settled(clock.nsecsElapsed());
    if (settled >= kLongSettle && settled * 2 > budget)
        return false;
    const std::chrono::nanoseconds left = std::max(budget - settled, std::chrono::nanoseconds(0));
    if (!IsScreened()) {
        ScreenStep(list, left);
        return false;
    }
    if (!takeMade(false))
        return false;
    if (!m_placingBegun || m_placed < m_prepared.size()) {
        placeStep(list, left, placing);
        return false;
    }
    // Gathering the new flat list and sorting it are steps of their own, a budget's worth at a
    // time.
    if (!m_gathered) {
        m_gathered = list.GatherStaged(left);
        return false;
    }
    if (!m_ordered) {
        m_ordered = list.OrderStaged(left);
        return false;
    }
    return true;
}

void DeviceMergeSteps::Complete(DeviceRowList& list, const Placing& placing)
{
    while (!Step(list, std::chrono::nanoseconds::max(), placing))
        takeMade(true);
}

void DeviceMergeSteps::Finish(std::vector<std::unique_ptr<DeviceRow>> retired)
{
    m_reaper.Free(std::move(m_prepared), std::move(retired));
    Clear();
}

void DeviceMergeSteps::Clear()
{
    if (m_making)
        m_maker.Drop();
    m_records.clear();
    m_prepared.clear();
    m_next = 0;
    m_placed = 0;
    m_running = false;
    m_making = false;
    m_made = false;
    m_placingBegun = false;
    m_gathered = false;
    m_ordered = false;
}
