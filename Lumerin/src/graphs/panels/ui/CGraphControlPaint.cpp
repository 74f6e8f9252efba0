// The panel's own look of the grid rows, drawn in the grid's owner-draw hook.
#include "panels/ui/CGraphControl.h"

#include "ui/propgrid/CPropGridItem.h"
#include "ui/propgrid/PropGrid.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

constexpr QColor kRowColour(201, 215, 228);
constexpr QColor kCaptionColour(198, 193, 187);
// Read-only rows: a grey that still reads on the caption grey and on the row colour.
constexpr QColor kReadOnlyText(104, 100, 96);
constexpr int kMargin = PropGrid::kIndentation;  // the strip left of the captions
constexpr int kCategoryCaptionLeft = 13;
constexpr int kCaptionPadding = 4;
constexpr int kCaptionTextOffset = 3;
constexpr int kValueCellGap = 4;
constexpr int kExpandBoxLeft = 2;
constexpr int kExpandBoxSize = 9;
constexpr int kExpandSignHalf = 2;

// Counts the parents: 0 for a category, 1 for a row directly below it. Captions and expand boxes
// are indented by this.
int DepthOf(const CPropGridItem& item)
{
    int depth = 0;
    for (const QTreeWidgetItem* parent = item.parent(); parent != nullptr; parent = parent->parent())
        ++depth;
    return depth;
}

// Text too long for the box ends in an ellipsis instead of running into the next cell.
void DrawSingleLine(QPainter& painter, const QRect& box, int alignment, const QString& text)
{
    painter.drawText(box, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
}

}  // namespace

// Finds the widest caption in the grid and asks for a column that wide. Categories are measured in
// their own font. A category caption 80 pixels wide needs 13 + 80 + 4 = 97; a row below it needs
// one indentation + 3 + 80 + 4. Change these sums together with the drawing methods, or captions
// get cut.
void CGraphControl::FitCaptions()
{
    const QFontMetrics category(m_categoryFont);
    const QFontMetrics plain(m_grid->font());
    int wanted = 0;
    for (QTreeWidgetItemIterator it(m_grid); *it != nullptr; ++it) {
        const auto* item = dynamic_cast<const CPropGridItem*>(*it);
        if (item == nullptr)
            continue;
        // As DrawCategoryRow and DrawPlainRow place them, with the column's line after them.
        const int width = item->parent() == nullptr
                              ? kCategoryCaptionLeft + category.horizontalAdvance(item->GetCaption()) + kCaptionPadding
                              : DepthOf(*item) * PropGrid::kIndentation + kCaptionTextOffset +
                                    plain.horizontalAdvance(item->GetCaption()) + kCaptionPadding;
        wanted = std::max(wanted, width);
    }
    m_grid->SetCaptionWidthWanted(wanted);
}

// Paints one row in layers: background, value and caption, then the expand button. The painter's
// state is saved around it, so fonts, pens and colours set for one row do not reach the next.
void CGraphControl::DrawGridRow(PropGridRowPaint& paint, CPropGridItem& item)
{
    QPainter& painter = *paint.painter;
    const QRect row = paint.rect;
    // The caption cell ends at the grid's divider, so it follows when the divider moves.
    const QRect captionCell(row.left(), row.top(), m_grid->DividerPosition(), row.height());
    painter.save();
    painter.fillRect(row, kRowColour);
    painter.setBackgroundMode(Qt::TransparentMode);
    if (item.parent() == nullptr)
        DrawCategoryRow(painter, row, captionCell, item, paint.focused);
    else
        DrawPlainRow(painter, row, captionCell, item, paint);
    // Drawn last, because the row methods fill the area where the button lies.
    DrawExpandButton(painter, item, captionCell);
    painter.restore();
}

void CGraphControl::DrawCategoryRow(QPainter& painter, const QRect& row, const QRect& captionCell,
                                    CPropGridItem& item, bool focused)
{
    painter.fillRect(row, m_grid->LineColor());
    painter.setPen(Qt::black);
    painter.setFont(m_grid->font());
    // The cell starts a few pixels right of the divider and leaves out the row's last pixel line,
    // where plain rows have their separator.
    DrawValueCell(painter, QRect(QPoint(captionCell.right() + kValueCellGap, row.top()),
                                 QPoint(row.right(), row.bottom() - 1)),
                  item);
    // The value drawing had the painter in between, so the pen is set again before the caption.
    painter.setPen(Qt::black);
    painter.setFont(m_categoryFont);
    // Within the caption cell: the value cell's form starts at its end, so a longer caption is
    // cut short with an ellipsis (the item's tool tip holds it whole).
    const int left = row.left() + kCategoryCaptionLeft;
    // The narrower of text and cell wins. With the row at 0 and the divider at 120, the cell's
    // right edge is 119 and the limit 119 - 13 = 106: a 90 pixel caption gets 94, a 150 pixel one
    // is cut to 106.
    const int width = std::min(painter.fontMetrics().horizontalAdvance(item.GetCaption()) + kCaptionPadding,
                               captionCell.right() - left);
    const QRect box(left, row.top() + 1, width, row.height() - 2);
    DrawSingleLine(painter, box, Qt::AlignRight, item.GetCaption());
    // The focus frame goes round the caption's box and not the whole row.
    if (focused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(m_grid);
        focus.rect = box;
        m_grid->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, m_grid);
    }
}

// Draws a row below a category. The value is drawn first in the row's text colour; the caption's
// colour is settled after that, so a selection highlights the caption cell and not the value.
void CGraphControl::DrawPlainRow(QPainter& painter, const QRect& row, const QRect& captionCell, CPropGridItem& item,
                                 const PropGridRowPaint& paint)
{
    const QPalette& palette = m_grid->palette();
    // Read-only rows in a dark grey: in the grey of the caption cell their captions would vanish.
    QColor text = item.GetReadOnly() ? kReadOnlyText : m_grid->TextColor();
    painter.setFont(m_grid->font());
    painter.setPen(text);
    DrawValueCell(painter, QRect(QPoint(captionCell.right() + kValueCellGap, row.top()),
                                 QPoint(row.right(), row.bottom() - 1)),
                  item);
    // A selected row loses its highlight when it does not have the focus. A read-only row that is
    // highlighted takes the highlight's text colour instead of its grey.
    if (paint.selected && paint.focused) {
        painter.fillRect(captionCell, palette.color(QPalette::Highlight));
        text = palette.color(QPalette::HighlightedText);
    } else {
        painter.fillRect(captionCell, kCaptionColour);
    }
    // The strip is filled after the caption cell, so it covers the left end of the caption colour
    // or the highlight.
    painter.fillRect(QRect(row.left(), row.top(), kMargin, row.height()), m_grid->LineColor());
    painter.setPen(m_grid->LineColor());
    painter.drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    painter.drawLine(captionCell.right(), row.top(), captionCell.right(), row.bottom());
    // The lines above were drawn in the line colour, so the pen must return to the text colour for
    // the caption.
    painter.setPen(text);
    const int left = row.left() + DepthOf(item) * PropGrid::kIndentation + kCaptionTextOffset;
    DrawSingleLine(painter, QRect(QPoint(left, row.top()), QPoint(captionCell.right() - 1, row.bottom())),
                   Qt::AlignLeft, item.GetCaption());
}

void CGraphControl::DrawValueCell(QPainter& painter, const QRect& valueCell, CPropGridItem& item)
{
    // Rows with an embedded form place it over their cell here, and draw nothing else.
    if (item.OnDrawItemValue(painter, valueCell))
        return;
    DrawSingleLine(painter, valueCell, Qt::AlignLeft, item.GetValue());
}

// Draws a small box with a minus when the row is open and a plus when it is closed. Rows without
// children get none.
void CGraphControl::DrawExpandButton(QPainter& painter, CPropGridItem& item, const QRect& captionRect)
{
    if (item.childCount() == 0)
        return;
    painter.save();
    // With a narrow caption column the box is cut at the divider instead of being drawn over the
    // value.
    painter.setClipRect(captionRect);
    const int depth = DepthOf(item);
    // Categories and their direct rows share the same place in the left strip; deeper rows move
    // right by one indentation per further level.
    const int left = captionRect.left() + kExpandBoxLeft + (depth > 1 ? (depth - 1) * PropGrid::kIndentation : 0);
    // The odd size gives the box a middle pixel. In a row from 0 to 19 the centre is 9, so the box
    // runs from 5 to 13 and the sign lies on 9.
    const int top = captionRect.center().y() - (kExpandBoxSize - 1) / 2;
    const QRect box(left, top, kExpandBoxSize, kExpandBoxSize);
    if (item.parent() != nullptr)
        painter.fillRect(box, m_grid->BackColor());
    painter.setPen(m_grid->TextColor());
    painter.setBrush(Qt::NoBrush);
    // An outline drawn with a one pixel pen reaches one pixel beyond the rectangle's width and
    // height, so both are reduced to stay inside the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QPoint centre = box.center();
    painter.drawLine(centre.x() - kExpandSignHalf, centre.y(), centre.x() + kExpandSignHalf, centre.y());
    // The upright stroke turns the minus into a plus.
    if (!item.isExpanded())
        painter.drawLine(centre.x(), centre.y() - kExpandSignHalf, centre.x(), centre.y() + kExpandSignHalf);
    painter.restore();
}
