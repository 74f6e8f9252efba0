#pragma once
// The device pane's tree (control 1162): the tree model's surface over the double-buffered tree,
// with the state pictures of bitmap 747 (1 security alert, 2 device alert, 3 both) before device
// items, alert backgrounds, tooltips asked
// of the pane, and clicks reported by item: a right click (on an item or beside all), a double
// click that never expands or collapses a node.

#include "pane/DeviceTreeSurface.h"
#include "ui/CDblBufferList.h"

#include <QIcon>
#include <QList>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

class CDeviceTreeCtrl : public CDblBufferTree, public DeviceTreeSurface {
    Q_OBJECT

public:
    static constexpr int kControlId = 1162;
    static constexpr int kStateBitmap = 747;
    static constexpr int kStateImageWidth = 15;
    static constexpr int kStateImageCount = 4;

    explicit CDeviceTreeCtrl(QWidget* parent = nullptr);
    ~CDeviceTreeCtrl() override;

    // --- DeviceTreeSurface
    TreeItemId InsertAfter(TreeItemId parent, TreeItemId after, const QString& text,
                           std::optional<std::uint64_t> device) override;
    void Delete(TreeItemId item) override;
    void DeleteAll() override;
    void SetText(TreeItemId item, const QString& text) override;
    void Expand(TreeItemId item) override;
    QString Text(TreeItemId item) const override;
    std::optional<std::uint64_t> Device(TreeItemId item) const override;
    TreeItemId Parent(TreeItemId item) const override;
    TreeItemId FirstChild(TreeItemId parent) const override;
    TreeItemId NextSibling(TreeItemId item) const override;

    // A device item's state picture (0 none to 3) and background (none: the tree's own).
    void SetLook(TreeItemId item, int stateImage, std::optional<std::uint32_t> background);
    int StateImageOf(TreeItemId item) const;
    std::optional<std::uint32_t> BackgroundOf(TreeItemId item) const;

    QTreeWidgetItem* ItemOf(TreeItemId item) const;
    TreeItemId IdOf(const QTreeWidgetItem* item) const;
    // The item under the point of the viewport; 0 when none.
    TreeItemId HitTest(const QPoint& viewportPoint) const;
    // The item's text rectangle in viewport coordinates.
    QRect TextRect(TreeItemId item) const;

    // The tooltip text of an item; empty for none.
    void SetToolTipSource(std::function<QString(TreeItemId)> source) { m_toolTipSource = std::move(source); }

signals:
    // item 0: beside every item. globalPos: where the menu opens.
    void RightClicked(TreeItemId item, const QPoint& globalPos);
    void DoubleClicked(TreeItemId item);

protected:
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Forget(QTreeWidgetItem* item);
    std::vector<QTreeWidgetItem*> ChildrenItems(TreeItemId parent) const;

    std::unordered_map<TreeItemId, QTreeWidgetItem*> m_items;
    TreeItemId m_next = 1;
    QList<QPixmap> m_stateImages;
    std::function<QString(TreeItemId)> m_toolTipSource;
};
