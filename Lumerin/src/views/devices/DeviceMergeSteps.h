#pragma once
// One merge of the devices list spread over short steps of the GUI thread: the records taken
// from the inbox are screened (the tap and the filter, see DeviceRowList::Screen) a time
// budget's worth at a time, in arrival order; their rows' texts are then made on the row
// maker's thread from a frozen copy of the texts' sources, while the GUI thread waits for
// nothing; the made rows are placed in the list's staged merge a budget's worth at a time; the
// new flat list is gathered and sorted aside in steps of their own, also a budget's worth at a
// time, and the caller then ends the staged merge, so the table still hears one notice per
// merge while no step holds the thread long. What a merge replaced is freed by a reaper thread
// the steps own. GUI thread.

#include "devices/DeviceRecordSink.h"
#include "devices/DeviceRowList.h"
#include "devices/DeviceRowMaker.h"
#include "devices/DeviceRowReaper.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class DeviceMergeSteps {
public:
    // The longest a preparing or placing step runs.
    static constexpr std::chrono::microseconds kStepBudget{4000};
    // Hears each prepared record just before it is placed.
    using Placing = std::function<void(const PreparedDevice&)>;

    // Called on the row maker's thread when a merge's rows are made: the next step may place
    // them. Set before the first Start.
    void SetRowsMadeNotice(DeviceRowMaker::MadeNotice notice) { m_maker.SetMadeNotice(std::move(notice)); }

    bool IsRunning() const { return m_running; }
    bool IsScreened() const { return m_next == m_records.size(); }
    // Whether the rows are still being made on the maker's thread: no step has anything to do
    // until the made notice. Once they are made it is false, even before a step took them: a
    // step that ends early after the notice (its budget spent on the heap) must not leave the
    // merge waiting for a notice that has already come.
    bool IsWaitingForRows() const { return m_making && !m_maker.HasMade(); }
    // Whether the list holds this merge's staged changes (from the first placing step on).
    bool IsPlacing() const { return m_placingBegun; }
    // A merge of these records begins; any unfinished one is dropped.
    void Start(std::vector<PostedDeviceRecord> records);
    // Screens records for up to the budget; true once every record is screened, when their
    // rows go to the maker at the list's context of then.
    bool ScreenStep(const DeviceRowList& list, std::chrono::nanoseconds budget = kStepBudget);
    // The merge's next step: screening, taking the made rows (nothing to do while the maker
    // works), placing (the first begins the list's staged merge), gathering or ordering; true
    // once the list waits only for DeviceRowList::EndStagedMerge.
    bool Step(DeviceRowList& list, std::chrono::nanoseconds budget = kStepBudget, const Placing& placing = {});
    // Every step left, at once (waiting for the maker when it works).
    void Complete(DeviceRowList& list, const Placing& placing = {});
    // The merge is over; its records and the rows the list retired go to the reaper.
    void Finish(std::vector<std::unique_ptr<DeviceRow>> retired);
    // Drops the merge and its records.
    void Clear();

private:
    bool placeStep(DeviceRowList& list, std::chrono::nanoseconds budget, const Placing& placing);
    // The made rows, when the maker is done (waiting for it when asked); false while it works.
    bool takeMade(bool wait);

    std::vector<PostedDeviceRecord> m_records;
    std::vector<PreparedDevice> m_prepared;
    std::size_t m_next = 0;
    std::size_t m_placed = 0;
    bool m_running = false;
    bool m_making = false;
    bool m_made = false;
    bool m_placingBegun = false;
    bool m_gathered = false;
    bool m_ordered = false;
    DeviceRowReaper m_reaper;
    DeviceRowMaker m_maker;  // after what its batches hold: stopped first
};
