#include "devices/DeviceStagedMerge.h"

#include <algorithm>
#include <utility>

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

void DeviceStagedMerge::RemoveChild(std::vector<DeviceRow*>& children, const DeviceRow* row)
{
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](DeviceRow* child) { return child == row || successor(child) == row; }),
                   children.end());
}

DeviceRow* DeviceStagedMerge::successor(DeviceRow* row)
{
    while (row->replacement)
        row = row->replacement;
    return row->removed ? nullptr : row;
}

void DeviceStagedMerge::Gather()
{
    m_gathered = true;
    if (!m_list.m_mergeChanged)
        return;
    // Children replaced in the merge are their replacements from now on.
    if (m_list.IsTreeMode())
        for (DeviceRow* group : std::as_const(m_list.m_groups)) {
            auto& children = group->children;
            for (DeviceRow*& child : children)
                child = successor(child);
            children.erase(std::remove(children.begin(), children.end(), nullptr), children.end());
        }
    // The flat list as a merge in place leaves it before its sort: the rows shown, each in its
    // place or its replacement's, then the rows that came, in the order they came.
    m_shown.clear();
    m_shown.reserve(m_list.m_shown.size() + m_inserted.size());
    for (const std::vector<DeviceRow*>* rows : {&m_list.m_shown, &m_inserted})
        for (DeviceRow* row : *rows)
            if (DeviceRow* now = successor(row))
                m_shown.push_back(now);
}

void DeviceStagedMerge::Order()
{
    if (!m_gathered)
        Gather();
    m_ordered = true;
    if (m_list.m_mergeChanged)
        m_list.sortRows(m_shown);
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
