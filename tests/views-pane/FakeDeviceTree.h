/*
 * Keeps each item as a node in a map keyed by its handle, while the order of siblings lives in
 * separate vectors of handles, one in each node and one for the top level. Inserting and deleting
 * update both, so a listed handle has a node and a node's parent is the root or another node.
 * Lookups by an unknown handle return an empty or zero answer instead of failing, and deletes of
 * one are tallied, so a test can find a model that holds on to dead handles.
 */
#pragma once
// A device tree without a window for the tree model's tests: items in plain vectors, handles
// never reused, every change counted, and a text picture of the whole tree.

#include "pane/DeviceTreeSurface.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

namespace panetest {

class FakeDeviceTree : public DeviceTreeSurface {
public:
    // InsertAfter fills this by position, so the order of the fields matters.
    struct Node {
        TreeItemId parent = kTreeRoot;
        QString text;
        std::optional<std::uint64_t> device;
        std::vector<TreeItemId> children;
        bool expanded = false;
    };

    // Returns 0 and adds nothing when the parent is unknown; the call still counts as a change.
    TreeItemId InsertAfter(TreeItemId parent, TreeItemId after, const QString& text,
                           std::optional<std::uint64_t> device) override
    {
        ++changes;
        std::vector<TreeItemId>* siblings = ChildrenOf(parent);
        if (siblings == nullptr)
            return 0;
        const TreeItemId id = m_next++;
        // The siblings pointer stays valid here, since inserting into a std::map doesn't move its
        // other nodes.
        m_nodes[id] = Node{parent, text, device, {}, false};
        // With siblings 1 and 2, inserting 3 after 1 gives 1, 3, 2. An unknown handle finds the
        // end, so the new item is appended.
        auto position = after == kTreeFirst ? siblings->begin() : std::find(siblings->begin(), siblings->end(), after);
        if (position != siblings->end() && after != kTreeFirst)
            ++position;
        siblings->insert(position, id);
        return id;
    }
    // Removes the item with everything below it. An unknown handle is counted in staleDeletes and
    // otherwise ignored.
    void Delete(TreeItemId item) override
    {
        ++changes;
        const auto found = m_nodes.find(item);
        if (found == m_nodes.end()) {
            ++staleDeletes;
            return;
        }
        // Unlinked before Erase, which destroys the node that found points to. The descendants
        // need no unlinking, as their lists go with their parents.
        if (std::vector<TreeItemId>* siblings = ChildrenOf(found->second.parent))
            siblings->erase(std::remove(siblings->begin(), siblings->end(), item), siblings->end());
        Erase(item);
    }
    // The handle counter is not reset, so handles from before stay unknown afterwards.
    void DeleteAll() override
    {
        ++changes;
        m_nodes.clear();
        m_top.clear();
    }
    void SetText(TreeItemId item, const QString& text) override
    {
        ++changes;
        if (auto found = m_nodes.find(item); found != m_nodes.end())
            found->second.text = text;
    }
    void Expand(TreeItemId item) override
    {
        ++changes;
        if (auto found = m_nodes.find(item); found != m_nodes.end())
            found->second.expanded = true;
    }
    QString Text(TreeItemId item) const override
    {
        const auto found = m_nodes.find(item);
        return found != m_nodes.end() ? found->second.text : QString();
    }
    std::optional<std::uint64_t> Device(TreeItemId item) const override
    {
        const auto found = m_nodes.find(item);
        return found != m_nodes.end() ? found->second.device : std::nullopt;
    }
    // An unknown item also gives the root, so this can't tell a top-level item from a deleted one.
    TreeItemId Parent(TreeItemId item) const override
    {
        const auto found = m_nodes.find(item);
        return found != m_nodes.end() ? found->second.parent : kTreeRoot;
    }
    TreeItemId FirstChild(TreeItemId parent) const override
    {
        const std::vector<TreeItemId>* children = ChildrenOf(parent);
        return children != nullptr && !children->empty() ? children->front() : 0;
    }
    TreeItemId NextSibling(TreeItemId item) const override
    {
        const auto found = m_nodes.find(item);
        if (found == m_nodes.end())
            return 0;
        // Dereferenced without a check: the parent of an existing node exists, and its list holds
        // the item, so the search below can't reach the end.
        const std::vector<TreeItemId>& siblings = *ChildrenOf(found->second.parent);
        const auto at = std::find(siblings.begin(), siblings.end(), item);
        return at + 1 != siblings.end() ? *(at + 1) : 0;
    }

    bool Exists(TreeItemId item) const { return m_nodes.count(item) != 0; }
    bool Expanded(TreeItemId item) const { return Exists(item) && m_nodes.at(item).expanded; }
    // Counts items at every depth, not just the top level.
    std::size_t Size() const { return m_nodes.size(); }

    // One line per item, two spaces of indent per depth; "*" marks an expanded node, "#" an
    // item with a device.
    QStringList Picture() const
    {
        QStringList lines;
        Draw(kTreeRoot, 0, lines);
        return lines;
    }
    // The item of the text (first found), 0 when none.
    TreeItemId FindText(const QString& text) const
    {
        // The map runs in handle order and handles grow, so among equal texts the item inserted
        // first wins.
        for (const auto& [id, node] : m_nodes) {
            if (node.text == text)
                return id;
        }
        return 0;
    }

    // Counts calls that change the tree, including those that found no item.
    int changes = 0;
    int staleDeletes = 0;

private:
    // Maps the root to the top-level list and an unknown handle to null. The pointer is good until
    // that node is erased.
    std::vector<TreeItemId>* ChildrenOf(TreeItemId parent)
    {
        if (parent == kTreeRoot)
            return &m_top;
        const auto found = m_nodes.find(parent);
        return found != m_nodes.end() ? &found->second.children : nullptr;
    }
    const std::vector<TreeItemId>* ChildrenOf(TreeItemId parent) const
    {
        // Shares the lookup above, which modifies nothing; the result is const again for the
        // caller.
        return const_cast<FakeDeviceTree*>(this)->ChildrenOf(parent);
    }
    // Erases the children first, then the node. The parent's list is left to the caller.
    void Erase(TreeItemId item)
    {
        const std::vector<TreeItemId> children = m_nodes[item].children;
        for (TreeItemId child : children)
            Erase(child);
        m_nodes.erase(item);
    }
    // Writes a node before its children, so the lines read top to bottom as on screen. An item at
    // depth 1 gets two spaces, as in "  Office #".
    void Draw(TreeItemId parent, int depth, QStringList& lines) const
    {
        for (TreeItemId child : *ChildrenOf(parent)) {
            const Node& node = m_nodes.at(child);
            lines << QString(depth * 2, u' ') + node.text + (node.expanded ? QStringLiteral(" *") : QString()) +
                         (node.device ? QStringLiteral(" #") : QString());
            Draw(child, depth + 1, lines);
        }
    }

    std::map<TreeItemId, Node> m_nodes;
    std::vector<TreeItemId> m_top;
    // Starts at 1 because 0 means no item.
    TreeItemId m_next = 1;
};

}  // namespace panetest
