/*
 * Lays out and paints legend entries in a grid whose shape follows from the entry count and the
 * column rule alone. Painting, hit testing and text cutting all go through cellRect(), so they
 * agree on where an entry lies. Nothing of the layout is stored: it is worked out anew on each
 * call, and the setters only ask Qt for a new layout or a repaint.
 */
#include "chart/ui/LegendBlock.h"

#include "ui/controls/CLabel.h"
#include "ui/mainwindow/TabCaption.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QStringList>

#include <algorithm>

namespace chart {

LegendBlock::LegendBlock(QWidget* parent)
    : QWidget(parent), m_background(palette().color(QPalette::Base)), m_text(palette().color(QPalette::Text))
{
    // Qt no longer clears the background before a paint, so paintEvent() has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LegendBlock::setEntries(std::vector<LegendEntry> entries)
{
    if (entries == m_entries)
        return;
    // Compared before the move below replaces the old entries.
    const bool rowsChange = entries.size() != m_entries.size();
    m_entries = std::move(entries);
    // A screen reader reads the legend's entries, whole, by its accessible name.
    QStringList texts;
    for (const LegendEntry& entry : m_entries)
        texts.append(entry.text);
    setAccessibleName(texts.join(QStringLiteral("; ")));
    if (rowsChange)
        updateGeometry();
    update();
}

void LegendBlock::setColumnRule(ColumnRule rule)
{
    // columnCount() is a divisor in rowCount() and cellRect(), so a column count below 1 is raised
    // to 1. A negative row limit becomes 0, which means no limit.
    m_rule = {std::max(rule.columns, 1), std::max(rule.maxRows, 0)};
    updateGeometry();
    update();
}

void LegendBlock::setColours(const QColor& background, const QColor& text)
{
    m_background = background;
    m_text = text;
    update();
}

int LegendBlock::columnCount() const
{
    const int entries = static_cast<int>(m_entries.size());
    if (m_rule.maxRows == 0)
        return m_rule.columns;
    // The division rounds up: 9 entries at 4 rows at most need (9 + 3) / 4 = 3 columns, even when
    // the rule asks for 2.
    return std::max(m_rule.columns, (entries + m_rule.maxRows - 1) / m_rule.maxRows);
}

int LegendBlock::rowCount() const
{
    const int columns = columnCount();
    return (static_cast<int>(m_entries.size()) + columns - 1) / columns;
}

QRect LegendBlock::cellRect(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return {};
    const int columns = columnCount();
    const int column = index % columns;
    // Columns share the width; the last one takes what the division leaves.
    const int left = width() * column / columns;
    // Uses the formula of the next column's left edge, so neighbouring cells meet without gap or
    // overlap: a width of 100 in 3 columns has edges at 0, 33, 66 and 100.
    const int right = width() * (column + 1) / columns;
    return {left, (index / columns) * kRowHeight, right - left, kRowHeight};
}

QRect LegendBlock::textRect(int index) const
{
    return cellRect(index).adjusted(CLabel::kMarkerTextGap, 0, 0, 0);
}

QString LegendBlock::shownText(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return {};
    // Depends on the current font and cell width, so the same entry may be cut at one widget width
    // and whole at another.
    return ElideAfterWholeWord(m_entries[static_cast<std::size_t>(index)].text, QFontMetrics(font()),
                               textRect(index).width());
}

int LegendBlock::entryAt(const QPoint& point) const
{
    // Places in the last row that no entry fills belong to no cell, so a point there gives -1.
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        if (cellRect(index).contains(point))
            return index;
    }
    return -1;
}

QString LegendBlock::cutText(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return {};
    const QString& text = m_entries[static_cast<std::size_t>(index)].text;
    // An entry counts as cut when the shown text differs from the stored one, which leaves the
    // cutting rule in one place.
    return shownText(index) == text ? QString() : text;
}

int LegendBlock::heightForWidth(int) const
{
    // The width is ignored because the number of rows comes from the entries and the rule, not
    // from the space available.
    return rowCount() * kRowHeight;
}

QSize LegendBlock::sizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const LegendEntry& entry : m_entries)
        widest = std::max(widest, metrics.horizontalAdvance(entry.text));
    // Columns are equally wide, so each gets room for the widest text.
    return {columnCount() * (CLabel::kMarkerTextGap + widest), rowCount() * kRowHeight};
}

void LegendBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        const QRect cell = cellRect(index);
        // The square as a CLabel marker draws it: framed in the text colour.
        const QRect marker(cell.left() + CLabel::kMarkerInset, cell.top() + CLabel::kMarkerInset, CLabel::kMarkerWidth,
                           cell.height() - 2 * CLabel::kMarkerInset);
        // The full square in the text colour goes first; the inner one, a pixel smaller on each
        // side, leaves it visible as the frame.
        painter.fillRect(marker, m_text);
        painter.fillRect(marker.adjusted(1, 1, -1, -1), QColor::fromRgba(m_entries[static_cast<std::size_t>(index)].marker));
        painter.setPen(m_text);
        painter.drawText(textRect(index), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText(index));
    }
}

}  // namespace chart
