/*
 * Adds to the surface's basic operations a search for the last child and an insertion in
 * alphabetical order, both by walking the siblings.
 */
#include "pane/DeviceTreeSurface.h"

int CompareTreeTexts(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

TreeItemId DeviceTreeSurface::LastChild(TreeItemId parent) const
{
    // Stays kTreeFirst for a parent without children, which InsertAfter accepts as its position.
    TreeItemId last = kTreeFirst;
    for (TreeItemId child = FirstChild(parent); child != 0; child = NextSibling(child))
        last = child;
    return last;
}

TreeItemId DeviceTreeSurface::InsertSorted(TreeItemId parent, const QString& text, std::optional<std::uint64_t> device)
{
    TreeItemId after = kTreeFirst;
    for (TreeItemId child = FirstChild(parent); child != 0; child = NextSibling(child)) {
        // Equal texts are passed, so a newcomer follows them.
        if (CompareTreeTexts(Text(child), text) > 0)
            break;
        after = child;
    }
    return InsertAfter(parent, after, text, device);
}
