#pragma once
// A stable sort of the devices list's rows by the list's order that can be spread over short
// steps of the GUI thread: each row's sort keys are read once into an entry (its group path's
// rank in tree mode, whether it is a device, the primary column's number), runs of entries are
// sorted, then merged pairwise, a time budget's worth at a time. The rows end in the order a
// std::stable_sort by DeviceRowOrder gives them.

#include "devices/DeviceRowOrder.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

struct DeviceRow;

class DeviceRowSorter {
public:
    // Sorts `rows` from now on. The rows, the order and every row in them must stay as they are
    // until Step says it is done.
    void Start(std::vector<DeviceRow*>& rows, const DeviceRowOrder& order);
    // Works for up to the budget; true once `rows` is in order (and at once when not started).
    bool Step(std::chrono::nanoseconds budget = std::chrono::nanoseconds::max());
    // Forgets an unfinished sort.
    void Clear();

private:
    struct Entry {
        std::size_t rank;  // the group path's rank (tree mode), else 0
        bool device;
        double number;
        DeviceRow* row;
    };
    enum class Phase { Idle, Entries, Runs, Merges };
    using PathId = std::pair<const void*, long long>;

    bool less(const Entry& a, const Entry& b) const;
    std::size_t pathIdOf(const DeviceRow& row);
    void rankPaths();

    std::vector<DeviceRow*>* m_rows = nullptr;
    const DeviceRowOrder* m_order = nullptr;
    bool m_numeric = false;
    bool m_ascending = true;
    Phase m_phase = Phase::Idle;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_merged;
    std::size_t m_next = 0;   // the next row, run or pair of the phase
    std::size_t m_width = 0;  // of the runs the merge pass joins
    std::map<PathId, std::size_t> m_pathIndex;
    std::vector<const QStringList*> m_paths;
};
