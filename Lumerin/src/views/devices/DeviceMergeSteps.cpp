#include "devices/DeviceMergeSteps.h"

#include <QElapsedTimer>

#include <utility>

void DeviceMergeSteps::Start(std::vector<PostedDeviceRecord> records)
{
    m_records.clear();
    m_prepared.clear();
    m_next = 0;
    m_records = std::move(records);
    m_prepared.reserve(m_records.size());
    m_running = true;
}

bool DeviceMergeSteps::PrepareStep(const DeviceRowList& list, std::chrono::nanoseconds budget)
{
    QElapsedTimer clock;
    clock.start();
    while (m_next < m_records.size()) {
        // The last merge's leftovers go as this one's rows come: each freed block is reused
        // at once, where freeing them all together would leave the heap to sort them again.
        for (int i = 0; i < kSpentPerRecord && m_spent.size() > m_records.size() - m_next; ++i)
            m_spent.pop_back();
        PostedDeviceRecord& posted = m_records[m_next++];
        m_prepared.push_back(list.Prepare(std::move(posted.record), posted.kind));
        if (clock.nsecsElapsed() >= budget.count())
            break;
    }
    return IsPrepared();
}

std::vector<PreparedDevice> DeviceMergeSteps::Finish()
{
    std::vector<PreparedDevice> prepared = std::move(m_prepared);
    m_prepared.clear();
    m_records.clear();
    m_next = 0;
    m_running = false;
    return prepared;
}

void DeviceMergeSteps::KeepSpent(std::vector<PreparedDevice> spent)
{
    if (m_spent.empty()) {
        m_spent = std::move(spent);
        return;
    }
    for (PreparedDevice& device : spent)
        m_spent.push_back(std::move(device));
}

void DeviceMergeSteps::Clear()
{
    m_records.clear();
    m_prepared.clear();
    m_spent.clear();
    m_next = 0;
    m_running = false;
}
