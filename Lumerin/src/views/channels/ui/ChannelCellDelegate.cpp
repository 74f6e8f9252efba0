/*
 * Paints one list cell by reading the model's custom roles and picking a drawing: the picture for
 * a "Y", a bare fill for a row without data, or the base class's painting. Each of these draws the
 * separator last, so that a fill cannot cover it. While there are no channels, the base class
 * paints alone and no separator is drawn.
 */
#include "channels/ui/ChannelCellDelegate.h"

#include "channels/ChannelColumns.h"
#include "channels/ui/ChannelsTableModel.h"

#include "ui/forms/LanguageResources.h"

#include <QPainter>

namespace {

// Half the picture's size: a cell centre of (50, 20) puts its top left corner at (45, 16).
constexpr int kFlagHalfWidth = 5;
constexpr int kFlagHalfHeight = 4;

}  // namespace

ChannelCellDelegate::ChannelCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_flag(LanguageResources::Current().BitmapPath(kFlagBitmap))
{
}

void ChannelCellDelegate::drawSeparator(QPainter* painter, const QRect& rect) const
{
    // Save and restore keep the separator's pen from leaking into the painting of the next cell.
    painter->save();
    painter->setPen(kSeparatorColour);
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter->restore();
}

void ChannelCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_HasFocus;
    if (!m_hasChannels) {
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const bool hasData = index.data(ChannelsTableModel::kHasDataRole).toBool();
    const int columnId = index.data(ChannelsTableModel::kColumnIdRole).toInt();
    const QColor selection = option.palette.color(QPalette::Highlight);
    if (m_wifi && hasData && columnId == channelcolumn::kHasBss && index.data().toString() == QLatin1String("Y")) {
        painter->fillRect(option.rect, selected ? selection : option.palette.color(QPalette::Base));
        const QPoint centre = option.rect.center();
        painter->drawPixmap(centre.x() - kFlagHalfWidth, centre.y() - kFlagHalfHeight, m_flag);
        drawSeparator(painter, option.rect);
        return;
    }
    // Column 0 is exempt and keeps its text even in a row without data. Selection wins over the
    // grey.
    if (index.column() > 0 && !hasData) {
        painter->fillRect(option.rect, selected ? selection : kNoSummaryColour);
        drawSeparator(painter, option.rect);
        return;
    }
    QStyledItemDelegate::paint(painter, plain, index);
    drawSeparator(painter, option.rect);
}
