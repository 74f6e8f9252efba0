#pragma once
// One merge of the devices list spread over short steps of the GUI thread: the records taken
// from the inbox are prepared (texts and keys made, see DeviceRowList::Prepare) a time budget's
// worth at a time, in arrival order, and placed together at the end, so the table still hears
// one notice per merge while no step holds the thread long; what a merge replaced is freed in
// the steps of the next. GUI thread.

#include "devices/DeviceRecordSink.h"
#include "devices/DeviceRowList.h"

#include <chrono>
#include <cstddef>
#include <vector>

class DeviceMergeSteps {
public:
    // The longest a preparing step runs.
    static constexpr std::chrono::microseconds kStepBudget{4000};

    bool IsRunning() const { return m_running; }
    bool IsPrepared() const { return m_next == m_records.size(); }
    // A merge of these records begins; any unfinished one is dropped.
    void Start(std::vector<PostedDeviceRecord> records);
    // Prepares records for up to the budget; true once every record is prepared.
    bool PrepareStep(const DeviceRowList& list, std::chrono::nanoseconds budget = kStepBudget);
    // The prepared records, oldest first; the merge is over.
    std::vector<PreparedDevice> Finish();
    // What the list left of a merge's records (old texts and records): freed a record at a
    // time as the next merge prepares its own.
    void KeepSpent(std::vector<PreparedDevice> spent);
    // Drops the merge and frees its records and whatever was spent.
    void Clear();

private:
    // Leftovers freed at most per record prepared: a short merge after a long one leaves the
    // rest to the next.
    static constexpr int kSpentPerRecord = 2;

    std::vector<PostedDeviceRecord> m_records;
    std::vector<PreparedDevice> m_prepared;
    std::vector<PreparedDevice> m_spent;
    std::size_t m_next = 0;
    bool m_running = false;
};
