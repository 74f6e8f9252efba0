#pragma once
// The group nodes of the device tree (supercategory, category, network), each with the number of
// device items counted into it. A node is keyed by its parent node and caption, so that equal
// captions under different parents or at different levels stay apart: deleting one node never
// takes another device's items with it. The pane owns one table for its tree.

#include "pane/DeviceTreeSurface.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

struct DeviceGroup {
    TreeItemId node = 0;
    int count = 0;
    QString caption;
    bool normalized = false;  // the text's runs of spaces collapsed (network nodes)
};

class DeviceGroupTable {
public:
    // "%s [%d]", with runs of spaces collapsed for a network node.
    static QString NodeText(const DeviceGroup& group);

    // Counts n items more into the node of the caption below `parent`; a new node is made when
    // there is none (`created` is then set) by `insert`, which places the item of the text.
    template <typename Insert>
    TreeItemId Add(DeviceTreeSurface& tree, TreeItemId parent, const QString& caption, int n, bool normalized,
                   bool& created, Insert insert);
    // Counts n items out of the node; the node goes with its last item.
    void Release(DeviceTreeSurface& tree, TreeItemId parent, const QString& caption, int n);

    const DeviceGroup* Find(TreeItemId parent, const QString& caption) const;
    std::size_t Size() const { return m_groups.size(); }
    void Clear() { m_groups.clear(); }

private:
    std::map<std::pair<TreeItemId, QString>, DeviceGroup> m_groups;
};

template <typename Insert>
TreeItemId DeviceGroupTable::Add(DeviceTreeSurface& tree, TreeItemId parent, const QString& caption, int n,
                                 bool normalized, bool& created, Insert insert)
{
    const auto key = std::make_pair(parent, caption);
    if (auto found = m_groups.find(key); found != m_groups.end()) {
        DeviceGroup& group = found->second;
        group.count += n;
        tree.SetText(group.node, NodeText(group));
        return group.node;
    }
    DeviceGroup group{0, n, caption, normalized};
    group.node = insert(NodeText(group));
    m_groups.emplace(key, group);
    created = true;
    return group.node;
}
