#include "devices/DeviceMergeSteps.h"

#include <QElapsedTimer>

#include <utility>

void DeviceMergeSteps::Start(std::vector<PostedDeviceRecord> records)
{
    Clear();
    m_records = std::move(records);
    m_prepared.reserve(m_records.size());
    m_running = true;
}

bool DeviceMergeSteps::PrepareStep(const DeviceRowList& list, std::chrono::nanoseconds budget)
{
    QElapsedTimer clock;
    clock.start();
    while (m_next < m_records.size()) {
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
    Clear();
    return prepared;
}

void DeviceMergeSteps::Clear()
{
    m_records.clear();
    m_prepared.clear();
    m_next = 0;
    m_running = false;
}
