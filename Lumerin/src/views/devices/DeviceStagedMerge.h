#pragma once
// A merge of the devices list built aside, so it can be spread over many short steps: until it
// ends, the list's flat list, its groups' counts and every row in it stay as a view last saw
// them. A row a record replaces is a new row (the old one is marked with its replacement), a row
// that goes is only marked, and both stay alive until the end hands them back. The list hands
// each change of a merge to this class while it stages one; GUI thread only.

#include "devices/DeviceRowList.h"

#include <memory>
#include <unordered_map>
#include <vector>

class DeviceStagedMerge {
public:
    explicit DeviceStagedMerge(DeviceRowList& list) : m_list(list) {}
    DeviceStagedMerge(const DeviceStagedMerge&) = delete;
    DeviceStagedMerge& operator=(const DeviceStagedMerge&) = delete;

    // The changes of the merge, as the list makes them.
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
    // Takes `row` from a group's children, which may still hold it as the row it replaced.
    static void RemoveChild(std::vector<DeviceRow*>& children, const DeviceRow* row);

    // The new flat list built aside.
    void Gather();
    // ... and sorted (gathered first when that is still to do).
    void Order();
    // Puts the new flat list and the groups' counts in place with one notice (a reset, when
    // anything changed); hands back the rows replaced or removed, for the caller to free.
    std::vector<std::unique_ptr<DeviceRow>> End();

private:
    // The row that now stands for `row` (null when it went).
    static DeviceRow* successor(DeviceRow* row);

    DeviceRowList& m_list;
    bool m_placeholderGoes = false;
    std::vector<DeviceRow*> m_inserted;  // in the order they came
    std::unordered_map<DeviceRow*, int> m_countChange;
    std::vector<std::unique_ptr<DeviceRow>> m_retired;
    std::vector<DeviceRow*> m_shown;
    bool m_gathered = false;
    bool m_ordered = false;
};
