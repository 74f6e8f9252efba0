/*
 * Paints a list cell in two layers: the content first, then the grid lines over its right and
 * bottom edges. The model supplies the row as a pointer through a role, and that row decides
 * whether the content is a tree cell, a plain text or something left to the base class. Both text
 * paths go through the same text painter, and shortened tree names are cached as well, so
 * repainting does not lay them out anew. Painting is const, which is why these caches are mutable.
 */
#include "devices/ui/DevicesItemDelegate.h"

#include "devices/DeviceRowList.h"
#include "devices/ui/DevicesTableModel.h"
#include "ui/UIUtilities.h"
#include "ui/controls/MaskedImages.h"
#include "ui/forms/LanguageResources.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

DevicesItemDelegate::DevicesItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    m_glyphs = CutMaskedImages(QImage(LanguageResources::Current().BitmapPath(kGlyphBitmap)), kGlyphWidth);
}

void DevicesItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* row = static_cast<const DeviceRow*>(index.data(DevicesTableModel::kRowRole).value<const void*>());
    // Both the position and the column id must be 0. The placeholder has no row, so it is painted
    // as an ordinary cell and gets no grid.
    if (m_treeMode && row != nullptr && index.column() == 0 && index.data(DevicesTableModel::kColumnIdRole).toInt() == 0)
        PaintTreeCell(painter, option, index);
    else
        PaintCell(painter, option, index);
    if (row == nullptr)
        return;
    // The lines right of the cell and below it, as rectangles a pixel wide: the same pixels,
    // without a line's stroking.
    const QRect cell = option.rect;
    const QColor grid(kGridColor);
    // right() and bottom() are the last pixels inside the cell, so the lines do not spill into its
    // neighbours.
    painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), grid);
    painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), grid);
}

void DevicesItemDelegate::PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (!PlainCellText::IsPlain(cell)) {
        // The base class gets the untouched option, because it fills in its own copy from the
        // index.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style draws nothing else for such a cell: no background, check, icon or focus frame.
    const QStyle* style = cell.widget != nullptr ? cell.widget->style() : QApplication::style();
    // The focus frame margin plus one is the text inset of Qt's common style, so these texts line
    // up with cells the style draws.
    m_plainText.Paint(*painter, cell, style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1);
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
    // For a cell starting at 0 and a path length of 2, the glyph is at 12. A group's text then
    // starts at 12 + 14 = 26 and a device's at 12 + 6 + 14 = 32.
    int x = cell.left() + GlyphLeft(depth);
    const bool group = DeviceRowList::IsGroup(row);
    if (group) {
        const int glyph = row.expanded ? kExpandedGlyph : kCollapsedGlyph;
        // If the bitmap gave too few glyphs, the row is drawn without one and the text keeps its
        // place.
        if (glyph < m_glyphs.size())
            painter->drawPixmap(x, cell.top() + (cell.height() - m_glyphs[glyph].height()) / 2, m_glyphs[glyph]);
    } else {
        x += kDeviceIndent;
    }
    x += kTextGap;
    // right() is inclusive, hence the + 1: a cell from 0 to 99 with text at 32 leaves 68 pixels. A
    // column narrower than the indent gives width 0.
    const QRect text(x, cell.top(), std::max(0, cell.right() - x + 1), cell.height());
    if (selected) {
        // Only the text area is highlighted; the indent and the glyph stay on the base colour.
        painter->fillRect(text, option.palette.color(QPalette::Highlight));
        painter->setPen(option.palette.color(QPalette::HighlightedText));
    } else {
        painter->setPen(option.palette.color(QPalette::Text));
    }
    m_plainText.PaintLine(*painter, text, TreeText(index.data().toString(), text.width(), option.font), option.font);
    painter->restore();
}

const QString& DevicesItemDelegate::TreeText(const QString& name, int width, const QFont& font) const
{
    // The font is not part of the cache key, so texts elided for another font have to be dropped.
    if (font != m_treeTextFont) {
        m_treeTexts.clear();
        m_treeTextFont = font;
    }
    const TreeTextKey key{name, width};
    if (const QString* kept = m_treeTexts.object(key))
        return *kept;
    // A group's name keeps the padding of its instance number ("Base Station      1"): normalised too.
    auto* shown = new QString(QFontMetrics(font).elidedText(UIUtilities::NormalizeSpaces(name), Qt::ElideRight, width));
    // The cache takes ownership and may delete the text on a later insert or clear, so callers
    // must use the returned reference at once. Returning it here relies on a capacity of at least
    // one.
    m_treeTexts.insert(key, shown);
    return *shown;
}
