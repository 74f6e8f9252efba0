/*
 * Writes the counted captions of group nodes and counts items out of them, deleting a node once
 * its count falls below one.
 */
#include "pane/DeviceGroups.h"

#include "format/ValueText.h"

QString DeviceGroupTable::NodeText(const DeviceGroup& group)
{
    const QString text = group.caption + QStringLiteral(" [") + QString::number(group.count) + u']';
    return group.normalized ? NormalizeSpaces(text) : text;
}

void DeviceGroupTable::Release(DeviceTreeSurface& tree, TreeItemId parent, const QString& caption, int n)
{
    const auto found = m_groups.find(std::make_pair(parent, caption));
    if (found == m_groups.end())
        return;
    DeviceGroup& group = found->second;
    group.count -= n;
    // Counting 2 out of 5 leaves a caption ending in "[3]". The node is deleted before the map
    // entry is erased, because `group` refers into that entry.
    if (group.count < 1) {
        tree.Delete(group.node);
        m_groups.erase(found);
        return;
    }
    tree.SetText(group.node, NodeText(group));
}

const DeviceGroup* DeviceGroupTable::Find(TreeItemId parent, const QString& caption) const
{
    const auto found = m_groups.find(std::make_pair(parent, caption));
    return found != m_groups.end() ? &found->second : nullptr;
}
