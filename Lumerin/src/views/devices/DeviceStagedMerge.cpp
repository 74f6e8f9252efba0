#include "devices/DeviceStagedMerge.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace {

// Rows a staged step handles between two looks at the clock.
constexpr std::size_t kRowsPerClockLook = 64;

}  // namespace

void DeviceStagedMerge::Begin(std::size_t rows)
{
    Clear();
    // A merge of a long backlog replaces rows many times over: what it keeps grows to that
    // size at once, not by doublings in the middle of a placing step.
    m_retired.reserve(rows);
    m_origins.reserve(std::min(rows, m_list.m_rows.size()));
}

void DeviceStagedMerge::Clear()
{
    m_placeholderGoes = false;
    m_inserted.clear();
    m_countChange.clear();
    m_childrenGone.clear();
    m_origins.clear();
    m_retired.clear();
    m_shown.clear();
    m_gathered = false;
    m_ordered = false;
    m_gatherBegun = false;
    m_gatherGroups.clear();
    m_gatherChildren.clear();
    m_gatherGroupAt = 0;
    m_gatherChildAt = 0;
    m_gatherRowAt = 0;
    m_orderBegun = false;
    m_sorter.Clear();
}

DeviceRow* DeviceStagedMerge::KeepRow(const DeviceRowKey& key, DeviceRow* row, std::unique_ptr<DeviceRow> filled)
{
    // The old row stays as the view knows it until the merge ends; the new one takes its place
    // in the map now, and in its group's children when the merge is gathered.
    views::KeepOwnTexts(*filled, *row);
    DeviceRow* fresh = filled.get();
    std::unique_ptr<DeviceRow>& slot = m_list.m_rows[key];
    m_retired.push_back(std::move(slot));
    slot = std::move(filled);
    row->replacement = fresh;
    // A row this merge made already stands for the row the list holds: that one points at the
    // newest at once, so finding a row's successor takes one step however often its device came.
    DeviceRow* origin = row;
    if (const auto made = m_origins.find(row); made != m_origins.end()) {
        origin = made->second;
        m_origins.erase(made);
        origin->replacement = fresh;
    }
    m_origins.emplace(fresh, origin);
    m_list.m_mergeChanged = true;
    return fresh;
}

void DeviceStagedMerge::RetireRow(const DeviceRowKey& key)
{
    const auto at = m_list.m_rows.find(key);
    if (at == m_list.m_rows.end())
        return;
    m_retired.push_back(std::move(at->second));
    m_list.m_rows.erase(at);
}

void DeviceStagedMerge::RetireGroup(DeviceRow* group)
{
    m_retired.emplace_back(group);
}

void DeviceStagedMerge::CountDevices(DeviceRow* group, int delta)
{
    m_countChange[group] += delta;
}

void DeviceStagedMerge::InsertRow(DeviceRow* row)
{
    m_inserted.push_back(row);
    m_list.m_mergeChanged = true;
}

void DeviceStagedMerge::DeleteRow(DeviceRow* row)
{
    row->removed = true;
    m_list.m_mergeChanged = true;
}

void DeviceStagedMerge::ClearPlaceholder()
{
    if (m_placeholderGoes)
        return;
    m_placeholderGoes = true;
    m_list.m_mergeChanged = true;
}

bool DeviceStagedMerge::LeaveGroup(DeviceRow* group)
{
    // Finding the child would walk every child of a large group, which may still hold it as
    // the row it replaced: only the children gone are counted.
    return static_cast<std::size_t>(++m_childrenGone[group]) >= group->children.size();
}

DeviceRow* DeviceStagedMerge::successor(DeviceRow* row)
{
    while (row->replacement)
        row = row->replacement;
    return row->removed ? nullptr : row;
}

bool DeviceStagedMerge::Gather(std::chrono::nanoseconds budget)
{
    if (m_gathered)
        return true;
    if (!m_list.m_mergeChanged) {
        m_gathered = true;
        return true;
    }
    QElapsedTimer clock;
    clock.start();
    std::size_t looked = 0;
    const auto spent = [&] { return ++looked % kRowsPerClockLook == 0 && clock.nsecsElapsed() >= budget.count(); };
    const std::vector<DeviceRow*>& listShown = m_list.m_shown;
    if (!m_gatherBegun) {
        m_gatherBegun = true;
        if (m_list.IsTreeMode())
            for (DeviceRow* group : std::as_const(m_list.m_groups))
                m_gatherGroups.push_back(group);
        m_shown.reserve(listShown.size() + m_inserted.size());
    }
    // Children replaced in the merge are their replacements from now on: each group's new
    // children are gathered aside and take the old ones' place at once, so the group is whole
    // between two steps.
    while (m_gatherGroupAt < m_gatherGroups.size()) {
        std::vector<DeviceRow*>& children = m_gatherGroups[m_gatherGroupAt]->children;
        while (m_gatherChildAt < children.size()) {
            if (DeviceRow* now = successor(children[m_gatherChildAt++]))
                m_gatherChildren.push_back(now);
            if (spent())
                return false;
        }
        children.swap(m_gatherChildren);
        m_gatherChildren.clear();
        ++m_gatherGroupAt;
        m_gatherChildAt = 0;
    }
    // The flat list as a merge in place leaves it before its sort: the rows shown, each in its
    // place or its replacement's, then the rows that came, in the order they came.
    const std::size_t total = listShown.size() + m_inserted.size();
    while (m_gatherRowAt < total) {
        DeviceRow* row = m_gatherRowAt < listShown.size() ? listShown[m_gatherRowAt]
                                                          : m_inserted[m_gatherRowAt - listShown.size()];
        ++m_gatherRowAt;
        if (DeviceRow* now = successor(row))
            m_shown.push_back(now);
        if (spent())
            return false;
    }
    m_gathered = true;
    return true;
}

bool DeviceStagedMerge::Order(std::chrono::nanoseconds budget)
{
    if (m_ordered)
        return true;
    if (!Gather(budget))
        return false;
    if (!m_list.m_mergeChanged) {
        m_ordered = true;
        return true;
    }
    if (!m_orderBegun) {
        m_orderBegun = true;
        m_sorter.Start(m_shown, m_list.m_order);
    }
    m_ordered = m_sorter.Step(budget);
    return m_ordered;
}

std::vector<std::unique_ptr<DeviceRow>> DeviceStagedMerge::End()
{
    if (!m_ordered)
        Order();
    if (m_list.m_mergeChanged) {
        DeviceListListener* listener = m_list.m_listener;
        if (listener)
            listener->BeginReset();
        m_list.m_shown.swap(m_shown);
        for (const auto& [group, change] : m_countChange)
            group->deviceCount += change;
        if (m_placeholderGoes)
            m_list.m_placeholder = false;
        if (listener)
            listener->EndReset();
    }
    return std::move(m_retired);
}
