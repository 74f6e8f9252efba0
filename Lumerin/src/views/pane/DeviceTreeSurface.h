#pragma once
// The tree the device pane draws into, as the tree model sees it: items named by handles that
// are never reused, so a handle whose item went (with a deleted parent, say) finds nothing and
// changes nothing. An item may carry the key of the device it belongs to. The pane's widget
// implements it; the tests use a plain one.

#include <QString>

#include <cstdint>
#include <optional>

using TreeItemId = std::uint64_t;
// As a parent: the tree's root. As the item to insert after: before every child.
inline constexpr TreeItemId kTreeRoot = 0;
inline constexpr TreeItemId kTreeFirst = 0;

class DeviceTreeSurface {
public:
    virtual ~DeviceTreeSurface() = default;

    // A new item below `parent`, right after the child `after` (kTreeFirst: before all).
    virtual TreeItemId InsertAfter(TreeItemId parent, TreeItemId after, const QString& text,
                                   std::optional<std::uint64_t> device) = 0;
    // Deletes the item and everything beneath it.
    virtual void Delete(TreeItemId item) = 0;
    virtual void DeleteAll() = 0;
    virtual void SetText(TreeItemId item, const QString& text) = 0;
    // Shows the item's children.
    virtual void Expand(TreeItemId item) = 0;

    virtual QString Text(TreeItemId item) const = 0;
    virtual std::optional<std::uint64_t> Device(TreeItemId item) const = 0;
    // kTreeRoot for an item at the top and for one that does not exist.
    virtual TreeItemId Parent(TreeItemId item) const = 0;
    // 0 when there is none.
    virtual TreeItemId FirstChild(TreeItemId parent) const = 0;
    virtual TreeItemId NextSibling(TreeItemId item) const = 0;

    bool HasChildren(TreeItemId item) const { return FirstChild(item) != 0; }
    bool IsEmpty() const { return FirstChild(kTreeRoot) == 0; }
    TreeItemId LastChild(TreeItemId parent) const;
    // A new item in the tree's own order: after the last child whose text does not come after
    // it, comparing texts without regard to case.
    TreeItemId InsertSorted(TreeItemId parent, const QString& text, std::optional<std::uint64_t> device);
};

// The tree's alphabetical order.
int CompareTreeTexts(const QString& a, const QString& b);
