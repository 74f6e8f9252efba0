/*
 * Draws the items of the page list and prepares its icons and layout. The base class paints each
 * item without its selected and focused states, and the dashed frame is then added on the row
 * given to SetCurrentRow, so the frame follows that row and not the list's own selection.
 */
#include "settings/SettingsIconList.h"

#include "ui/forms/LanguageResources.h"

#include <QBitmap>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

void SettingsIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);
    if (index.row() != m_currentRow) {
        return;
    }
    QPen pen(QColor::fromRgb(focused ? kFocusFrameColor : kFrameColor));
    pen.setWidth(1);
    // Dash lengths are counted in pen widths, so the width of 1 makes them pixels.
    pen.setDashPattern({static_cast<qreal>(kDash), static_cast<qreal>(kGap)});
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, hence the
    // smaller size.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

namespace settings_icons {

std::vector<QIcon> LoadImages()
{
    std::vector<QIcon> images;
    const QPixmap strip(LanguageResources::Current().BitmapPath(kBitmap));
    if (strip.isNull()) {
        return images;
    }
    // A remainder narrower than one icon is dropped: a strip 200 pixels wide gives three.
    for (int x = 0; x + kImageWidth <= strip.width(); x += kImageWidth) {
        QPixmap image = strip.copy(x, 0, kImageWidth, strip.height());
        image.setMask(image.createMaskFromColor(Qt::white, Qt::MaskInColor));
        images.emplace_back(image);
    }
    return images;
}

void SetUpList(QListWidget& list)
{
    list.setViewMode(QListView::IconMode);
    list.setIconSize(QSize(kImageWidth, kImageWidth));
    list.setGridSize(QSize(kGridSize, kGridSize));
    list.setMovement(QListView::Static);
    list.setFlow(QListView::TopToBottom);
    list.setWrapping(false);
    list.setResizeMode(QListView::Adjust);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setWordWrap(true);
}

}  // namespace settings_icons
