#pragma once
// A merge of the devices list built aside, so it can be spread over many short steps: until it
// ends, the list's flat list, its groups' counts and every row in it stay as a view last saw
// them. A row a record replaces is a new row (the old one is marked with its replacement), a row
// that goes is only marked, and both stay alive until the end hands them back. The list keeps
// one for its life and hands it each change of a merge while it stages one; what it builds
// aside keeps its room from one merge to the next, so a merge does not allocate its tables and
// lists again (each a step's worth of fresh memory). GUI thread only.

#include "devices/DeviceRowList.h"
#include "devices/DeviceRowSorter.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class DeviceStagedMerge {
public:
    explicit DeviceStagedMerge(DeviceRowList& list) : m_list(list) {}
    DeviceStagedMerge(const DeviceStagedMerge&) = delete;
    DeviceStagedMerge& operator=(const DeviceStagedMerge&) = delete;

    // A merge begins; rows: how many rows it will place, to make room for what it replaces.
    void Begin(std::size_t rows);

    // The changes of the merge, as the list makes them, all before the gathering begins.
    // A kept row's place in the map goes to `filled` (with the old row's own texts); returns it.
    DeviceRow* KeepRow(const DeviceRowKey& key, DeviceRow* row, std::unique_ptr<DeviceRow> filled);
    // The row of `key` leaves the map but lives until the end.
    void RetireRow(const DeviceRowKey& key);
    // A group the list no longer holds, kept alive until the end.
    void RetireGroup(DeviceRow* group);
    void CountDevices(DeviceRow* group, int delta);
    void InsertRow(DeviceRow* row);
    void DeleteRow(DeviceRow* row);
    void ClearPlaceholder();
    // A child leaves `group` (it is marked removed, and the gathering drops it from the
    // children); true when none of the group's children is left.
    bool LeaveGroup(DeviceRow* group);

    // The new flat list built aside, for up to the budget; true once done.
    bool Gather(std::chrono::nanoseconds budget = std::chrono::nanoseconds::max());
    // ... and sorted (gathered first when that is still to do), the same way.
    bool Order(std::chrono::nanoseconds budget = std::chrono::nanoseconds::max());
    // Puts the new flat list and the groups' counts in place with one notice (a reset, when
    // anything changed); hands back the rows replaced or removed, for the caller to free.
    std::vector<std::unique_ptr<DeviceRow>> End();
    // Forgets the merge (the rows it kept go with it), keeping the room it took.
    void Clear();

private:
    // The row that now stands for `row` (null when it went).
    static DeviceRow* successor(DeviceRow* row);

    DeviceRowList& m_list;
    bool m_placeholderGoes = false;
    std::vector<DeviceRow*> m_inserted;  // in the order they came
    std::unordered_map<DeviceRow*, int> m_countChange;
    std::unordered_map<DeviceRow*, int> m_childrenGone;       // by group, still in its children
    std::unordered_map<DeviceRow*, DeviceRow*> m_origins;      // a row made in the merge: the row it stands for
    std::vector<std::unique_ptr<DeviceRow>> m_retired;
    std::vector<DeviceRow*> m_shown;
    bool m_gathered = false;
    bool m_ordered = false;
    // Where the gathering and the ordering stand between their steps.
    bool m_gatherBegun = false;
    std::vector<DeviceRow*> m_gatherGroups;
    std::vector<DeviceRow*> m_gatherChildren;  // the group's under way
    std::size_t m_gatherGroupAt = 0;
    std::size_t m_gatherChildAt = 0;
    std::size_t m_gatherRowAt = 0;  // in the rows shown, then in the rows that came
    bool m_orderBegun = false;
    DeviceRowSorter m_sorter;
};
