/*
 * Wraps a Qt tree so that its items are addressed by numeric ids, and gives them a picture, a
 * background and a tooltip. InsertAfter hands out an id and records it both in the item's data and
 * in m_items; ItemOf and IdOf translate between the two, and deleting must clear the map along
 * with the Qt items. Calls that change an item do nothing when its id is unknown. Input leaves as
 * signals with an id: RightClicked may carry 0 for no item, DoubleClicked does not.
 */
#include "pane/ui/CDeviceTreeCtrl.h"

#include "ui/KeyboardContextMenu.h"
#include "ui/UIUtilities.h"
#include "ui/controls/MaskedImages.h"
#include "ui/forms/FormLoader.h"
#include "ui/forms/LanguageResources.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QToolTip>

namespace {

// Data kept in column 0 of an item: its id, its device's key and the number of its picture. Items
// without a device have no key stored, which is how Device() tells them apart.
constexpr int kHandleRole = Qt::UserRole + 1;
constexpr int kDeviceRole = Qt::UserRole + 2;
constexpr int kStateImageRole = Qt::UserRole + 3;

}  // namespace

CDeviceTreeCtrl::CDeviceTreeCtrl(QWidget* parent) : CDblBufferTree(parent)
{
    setObjectName(FormLoader::ControlName(kControlId));
    setHeaderHidden(true);
    setColumnCount(1);
    // The least indent that still shows the levels: one state picture's width.
    setIndentation(kStateImageWidth);
    setIconSize(QSize(kStateImageWidth, kStateImageWidth));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(false);
    // Without a bitmap the picture list stays empty and items get no icon, but SetLook still
    // records their picture numbers.
    const QString path = LanguageResources::Current().BitmapPath(kStateBitmap);
    if (!path.isEmpty())
        m_stateImages = CutMaskedImages(QImage(path), kStateImageWidth);
    // State 0 shows no picture; an empty one keeps the texts of all device items aligned.
    if (!m_stateImages.isEmpty()) {
        QPixmap none(m_stateImages.front().size());
        none.fill(Qt::transparent);
        m_stateImages.front() = none;
    }
    UIUtilities::CreateToolTip(this);
}

CDeviceTreeCtrl::~CDeviceTreeCtrl() = default;

// Deleted items are gone from the map, so an outdated id gives null and not a dangling pointer.
QTreeWidgetItem* CDeviceTreeCtrl::ItemOf(TreeItemId item) const
{
    const auto found = m_items.find(item);
    return found != m_items.end() ? found->second : nullptr;
}

// 0 stands for no item: a null pointer gives it, and so does an item without a stored id.
TreeItemId CDeviceTreeCtrl::IdOf(const QTreeWidgetItem* item) const
{
    return item != nullptr ? item->data(0, kHandleRole).toULongLong() : 0;
}

TreeItemId CDeviceTreeCtrl::InsertAfter(TreeItemId parent, TreeItemId after, const QString& text,
                                        std::optional<std::uint64_t> device)
{
    QTreeWidgetItem* parentItem = parent == kTreeRoot ? invisibleRootItem() : ItemOf(parent);
    // An unknown parent inserts nothing, and the caller gets 0 instead of an id.
    if (parentItem == nullptr)
        return 0;
    QTreeWidgetItem* afterItem = after == kTreeFirst ? nullptr : ItemOf(after);
    // Behind an item in row 2 the new one gets row 3. kTreeFirst, an unknown id or an item under a
    // different parent all give row 0. Qt reports a null parent for top-level items, not the
    // invisible root, hence the nullptr in the comparison.
    const int row = afterItem != nullptr && afterItem->parent() == (parent == kTreeRoot ? nullptr : parentItem)
                        ? parentItem->indexOfChild(afterItem) + 1
                        : 0;
    auto* item = new QTreeWidgetItem();
    const TreeItemId id = m_next++;
    item->setText(0, text);
    item->setData(0, kHandleRole, QVariant::fromValue<qulonglong>(id));
    // Only device items get the key and the empty picture. No picture number is stored yet, and a
    // missing one reads as 0, which matches that picture.
    if (device) {
        item->setData(0, kDeviceRole, QVariant::fromValue<qulonglong>(*device));
        if (!m_stateImages.isEmpty())
            item->setIcon(0, QIcon(m_stateImages.front()));
    }
    parentItem->insertChild(row, item);
    m_items.emplace(id, item);
    return id;
}

// Takes the item and everything below it out of the map without deleting anything. It reads the
// ids from the items, so it must run while they still exist.
void CDeviceTreeCtrl::Forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    m_items.erase(IdOf(item));
}

void CDeviceTreeCtrl::Delete(TreeItemId item)
{
    QTreeWidgetItem* found = ItemOf(item);
    if (found == nullptr)
        return;
    Forget(found);
    // The destructor also removes the item from its parent and deletes its children, which is why
    // Forget had to cover the whole subtree.
    delete found;
}

void CDeviceTreeCtrl::DeleteAll()
{
    // m_next is not reset, so an id kept from before finds nothing instead of a new item.
    m_items.clear();
    clear();
}

void CDeviceTreeCtrl::SetText(TreeItemId item, const QString& text)
{
    if (QTreeWidgetItem* found = ItemOf(item))
        found->setText(0, text);
}

void CDeviceTreeCtrl::Expand(TreeItemId item)
{
    if (QTreeWidgetItem* found = ItemOf(item))
        found->setExpanded(true);
}

QString CDeviceTreeCtrl::Text(TreeItemId item) const
{
    const QTreeWidgetItem* found = ItemOf(item);
    return found != nullptr ? found->text(0) : QString();
}

std::optional<std::uint64_t> CDeviceTreeCtrl::Device(TreeItemId item) const
{
    const QTreeWidgetItem* found = ItemOf(item);
    if (found == nullptr)
        return std::nullopt;
    const QVariant key = found->data(0, kDeviceRole);
    // Tests whether a key is stored, not whether it is zero, so a key of 0 still counts as a
    // device.
    return key.isValid() ? std::optional<std::uint64_t>(key.toULongLong()) : std::nullopt;
}

TreeItemId CDeviceTreeCtrl::Parent(TreeItemId item) const
{
    const QTreeWidgetItem* found = ItemOf(item);
    return found != nullptr ? IdOf(found->parent()) : kTreeRoot;
}

TreeItemId CDeviceTreeCtrl::FirstChild(TreeItemId parent) const
{
    const QTreeWidgetItem* parentItem = parent == kTreeRoot ? invisibleRootItem() : ItemOf(parent);
    return parentItem != nullptr && parentItem->childCount() > 0 ? IdOf(parentItem->child(0)) : 0;
}

TreeItemId CDeviceTreeCtrl::NextSibling(TreeItemId item) const
{
    const QTreeWidgetItem* found = ItemOf(item);
    if (found == nullptr)
        return 0;
    const QTreeWidgetItem* parentItem = found->parent() != nullptr ? found->parent() : invisibleRootItem();
    // The last of three children has index 2, so next is 3 and the result is 0. The cast is needed
    // only because indexOfChild takes a non-const pointer; the item is not changed.
    const int next = parentItem->indexOfChild(const_cast<QTreeWidgetItem*>(found)) + 1;
    return next < parentItem->childCount() ? IdOf(parentItem->child(next)) : 0;
}

void CDeviceTreeCtrl::SetLook(TreeItemId item, int stateImage, std::optional<std::uint32_t> background)
{
    QTreeWidgetItem* found = ItemOf(item);
    if (found == nullptr)
        return;
    // Writes only what differs, which spares repaints when the same look is set again. A number
    // outside the picture list is recorded but leaves the icon as it was.
    if (found->data(0, kStateImageRole).toInt() != stateImage) {
        found->setData(0, kStateImageRole, stateImage);
        if (stateImage >= 0 && stateImage < m_stateImages.size())
            found->setIcon(0, QIcon(m_stateImages.at(stateImage)));
    }
    // An invalid variant removes the background, and the item is painted in the tree's normal
    // colours again.
    const QVariant brush = background ? QVariant(QBrush(QColor::fromRgb(*background))) : QVariant();
    if (found->data(0, Qt::BackgroundRole) != brush)
        found->setData(0, Qt::BackgroundRole, brush);
}

int CDeviceTreeCtrl::StateImageOf(TreeItemId item) const
{
    const QTreeWidgetItem* found = ItemOf(item);
    return found != nullptr ? found->data(0, kStateImageRole).toInt() : 0;
}

std::optional<std::uint32_t> CDeviceTreeCtrl::BackgroundOf(TreeItemId item) const
{
    const QTreeWidgetItem* found = ItemOf(item);
    if (found == nullptr)
        return std::nullopt;
    const QVariant brush = found->data(0, Qt::BackgroundRole);
    if (!brush.isValid())
        return std::nullopt;
    // The colour comes back with full alpha whatever was set: 0x00FF8000 given to SetLook returns
    // as 0xFFFF8000.
    return brush.value<QBrush>().color().rgb();
}

TreeItemId CDeviceTreeCtrl::HitTest(const QPoint& viewportPoint) const
{
    return IdOf(itemAt(viewportPoint));
}

QRect CDeviceTreeCtrl::TextRect(TreeItemId item) const
{
    const QTreeWidgetItem* found = ItemOf(item);
    return found != nullptr ? visualItemRect(found) : QRect();
}

bool CDeviceTreeCtrl::viewportEvent(QEvent* event)
{
    // Tooltips are answered here completely, with true returned in both cases, so the base class
    // does not show one of its own.
    if (event->type() != QEvent::ToolTip)
        return CDblBufferTree::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const TreeItemId item = HitTest(help->pos());
    const QString text = item != 0 && m_toolTipSource ? m_toolTipSource(item) : QString();
    if (text.isEmpty()) {
        // Removes a tip still showing from another item when the mouse now rests on a group or on
        // empty space.
        QToolTip::hideText();
        event->ignore();
    } else {
        // The item's rectangle limits the tip, so Qt hides it once the mouse leaves the item.
        QToolTip::showText(help->globalPos(),
                           UIUtilities::WrapToolTipText(text, font(), UIUtilities::kToolTipMaxWidth), viewport(),
                           TextRect(item));
    }
    return true;
}

void CDeviceTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // The keyboard asks for the current item's menu, opened at that item.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // Carries 0 when the tree has no current item.
        emit RightClicked(IdOf(currentItem()), KeyboardMenuPoint(*this));
        event->accept();
        return;
    }
    // The viewport passes its own events on: the position is the viewport's.
    const TreeItemId item = HitTest(event->pos());
    // The hit item becomes the selection; beside all items the selection goes.
    setCurrentItem(ItemOf(item));
    if (item == 0)
        clearSelection();
    // Sent after the current item is set, because CDevicePane::RunCommand drops a device command
    // whose item is not the current one.
    emit RightClicked(item, event->globalPos());
    event->accept();
}

void CDeviceTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not the tree's own handling: a double click never expands or collapses.
    event->accept();
    // Double clicks with other buttons are swallowed too, as the event has already been accepted.
    if (event->button() != Qt::LeftButton)
        return;
    const TreeItemId item = HitTest(event->position().toPoint());
    if (item != 0)
        emit DoubleClicked(item);
}
