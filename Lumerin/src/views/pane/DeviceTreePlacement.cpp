// Placing a display record in the tree, taking it out and re-placing it.
#include "pane/DisplayDevice.h"

#include "format/ValueText.h"

// Goes from the outermost level to the innermost, each group node becoming the parent of the next,
// and counts all of the device's items into each. A level without a group is passed over, so the
// next one hangs directly below the last node found.
void DisplayDevice::AddToTree(DeviceTreeContext& context)
{
    DeviceTreeSurface& tree = context.tree;
    TreeItemId parent = kTreeRoot;
    bool created = false;
    const std::uint64_t key = GetKey();
    for (int level = 0; level < kLevels; ++level) {
        if (!m_hasGroup[static_cast<std::size_t>(level)])
            continue;
        const QString& caption = m_groupTexts[static_cast<std::size_t>(level)];
        // Kept for RemoveFromTree: a group is found again by this parent and its caption.
        m_groupParents[static_cast<std::size_t>(level)] = parent;
        const TreeItemId above = parent;
        const bool network = level == kNetworkLevel;
        parent = context.groups.Add(tree, above, caption, m_itemCount, network, created, [&](const QString& text) {
            // A network node carries the device key and is placed among its parent's device items;
            // other groups carry none and are sorted by their text. FindInsertPosition relies on
            // that difference.
            if (network)
                return tree.InsertAfter(above, FindInsertPosition(context, above, caption), text, key);
            return tree.InsertSorted(above, text, std::nullopt);
        });
    }
    if (IsNetwork()) {
        for (int i = 0; i < m_itemCount; ++i) {
            Item& item = m_items[static_cast<std::size_t>(i)];
            item.handle = tree.InsertSorted(parent, item.text, key);
        }
    } else {
        const TreeItemId after = FindInsertPosition(context, parent, m_items[0].text);
        m_items[0].handle = tree.InsertAfter(parent, after, NormalizeSpaces(m_items[0].text), key);
    }
    m_inTree = true;
    // Expands the path only when a group node was made, so one more device in existing groups does
    // not reopen a collapsed branch.
    if (!created)
        return;
    for (TreeItemId node = parent; node != kTreeRoot; node = tree.Parent(node))
        tree.Expand(node);
}

void DisplayDevice::RemoveFromTree(DeviceTreeContext& context)
{
    for (int i = 0; i < m_itemCount; ++i) {
        Item& item = m_items[static_cast<std::size_t>(i)];
        if (item.handle != 0)
            context.tree.Delete(item.handle);
        // With the handle cleared, a second call finds nothing to delete.
        item.handle = 0;
    }
    // Only what was counted in is counted out, the innermost node first: deleting a node
    // deletes everything beneath it.
    if (!m_inTree)
        return;
    m_inTree = false;
    // m_groupTexts and m_itemCount must still be those used by AddToTree. With a changed caption,
    // Release would miss the old group and leave its count too high.
    for (int level = kLevels - 1; level >= 0; --level) {
        if (m_hasGroup[static_cast<std::size_t>(level)])
            context.groups.Release(context.tree, m_groupParents[static_cast<std::size_t>(level)],
                                   m_groupTexts[static_cast<std::size_t>(level)], m_itemCount);
    }
}

void DisplayDevice::UpdateInTree(DeviceTreeContext& context)
{
    Update(context);
}

TreeItemId DisplayDevice::FindInsertPosition(DeviceTreeContext& context, TreeItemId parent, const QString& text) const
{
    const DeviceTreeSurface& tree = context.tree;
    TreeItemId position = kTreeFirst;
    // Device items lead their parent's children, in case-insensitive order of their texts.
    for (TreeItemId child = tree.FirstChild(parent); child != 0; child = tree.NextSibling(child)) {
        // The first child without a key, or with one that findDevice does not know, ends the run
        // of device items.
        const std::optional<std::uint64_t> key = tree.Device(child);
        const DisplayDevice* device = key ? context.findDevice(*key) : nullptr;
        if (device == nullptr)
            break;
        // A network node is compared by its bare caption, since the text it shows also holds the
        // count.
        const QString& childText = tree.HasChildren(child) ? device->m_groupTexts[kNetworkLevel] : device->m_items[0].text;
        // An equal text is passed, so "beta" goes after "Beta" and before "gamma".
        if (CompareTreeTexts(text, childText) < 0)
            break;
        position = child;
    }
    return position;
}
