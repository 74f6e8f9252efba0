#include "devices/ui/DevicesItemDelegate.h"

#include "devices/DeviceRowList.h"
#include "devices/ui/DevicesTableModel.h"
#include "ui/UIUtilities.h"
#include "ui/controls/MaskedImages.h"
#include "ui/forms/LanguageResources.h"

#include <QPainter>

DevicesItemDelegate::DevicesItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    m_glyphs = CutMaskedImages(QImage(LanguageResources::Current().BitmapPath(kGlyphBitmap)), kGlyphWidth);
}

void DevicesItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* row = static_cast<const DeviceRow*>(index.data(DevicesTableModel::kRowRole).value<const void*>());
    if (m_treeMode && row != nullptr && index.column() == 0 && index.data(DevicesTableModel::kColumnIdRole).toInt() == 0)
        PaintTreeCell(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
    if (row == nullptr)
        return;
    painter->save();
    painter->setPen(QColor(kGridColor));
    const QRect cell = option.rect;
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
}

void DevicesItemDelegate::PaintTreeCell(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const auto& row = *static_cast<const DeviceRow*>(index.data(DevicesTableModel::kRowRole).value<const void*>());
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(cell, option.palette.color(QPalette::Base));
    const int depth = std::max<int>(1, static_cast<int>(row.groupPath.size()));
    int x = cell.left() + GlyphLeft(depth);
    const bool group = DeviceRowList::IsGroup(row);
    if (group) {
        const int glyph = row.expanded ? kExpandedGlyph : kCollapsedGlyph;
        if (glyph < m_glyphs.size())
            painter->drawPixmap(x, cell.top() + (cell.height() - m_glyphs[glyph].height()) / 2, m_glyphs[glyph]);
    } else {
        x += kDeviceIndent;
    }
    x += kTextGap;
    const QRect text(x, cell.top(), std::max(0, cell.right() - x + 1), cell.height());
    if (selected) {
        painter->fillRect(text, option.palette.color(QPalette::Highlight));
        painter->setPen(option.palette.color(QPalette::HighlightedText));
    } else {
        painter->setPen(option.palette.color(QPalette::Text));
    }
    // A group's name keeps the padding of its instance number ("Base Station      1"): normalised too.
    const QString shown = UIUtilities::NormalizeSpaces(index.data().toString());
    painter->setFont(option.font);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(shown, Qt::ElideRight, text.width()));
    painter->restore();
}
