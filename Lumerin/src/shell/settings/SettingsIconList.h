#pragma once
// The settings dialog's page list: large icons of bitmap 156 in one column, no selection
// highlight of its own, and a dashed frame around the current page's item (near-black while
// the list has the focus, grey otherwise).
#include <QColor>
#include <QIcon>
#include <QStyledItemDelegate>

#include <vector>

class QListWidget;

class SettingsIconDelegate : public QStyledItemDelegate {
public:
    static constexpr QRgb kFrameColor = 0x808080;
    static constexpr QRgb kFocusFrameColor = 0x101010;
    static constexpr int kDash = 5;
    static constexpr int kGap = 3;

    using QStyledItemDelegate::QStyledItemDelegate;
    // The row framed as the current page; -1 for none.
    void SetCurrentRow(int row) { m_currentRow = row; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_currentRow = -1;
};

namespace settings_icons {
constexpr int kBitmap = 156;
constexpr int kImageWidth = 64;
constexpr int kGridSize = 98;

// The icons of bitmap 156 (64 pixels wide each, white transparent); empty without the bitmap.
std::vector<QIcon> LoadImages();
// Icon mode in one static column on the 98 × 98 grid.
void SetUpList(QListWidget& list);
}  // namespace settings_icons
