/*
 * Paints the overlay records over the chart and measures texts for their layout. The positions
 * come ready in ChartOverlay; only the ends of the bracket feet are worked out here.
 * FontTextMeasure should be made with the font that PaintChartOverlay later gets, or names are
 * elided and placed for the wrong widths.
 */
#include "chartwnd/ui/ChartOverlayPainter.h"

#include <QColor>
#include <QPainter>
#include <QPen>

namespace chartwnd {

namespace {

QColor ColourOf(chart::Argb argb)
{
    return QColor::fromRgba(argb);
}

void PaintBracket(QPainter& painter, const ChannelBracket& bracket)
{
    QPen pen(ColourOf(bracket.colour), 1, Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(bracket.left, bracket.top, bracket.left, bracket.bottom);
    // The feet point inwards: with left 100, right 180 and foot 5 they run from 100 to 105 and
    // from 180 to 175.
    painter.drawLine(bracket.left, bracket.top, bracket.left + bracket.foot, bracket.top);
    painter.drawLine(bracket.left, bracket.bottom, bracket.left + bracket.foot, bracket.bottom);
    painter.drawLine(bracket.right, bracket.top, bracket.right, bracket.bottom);
    painter.drawLine(bracket.right, bracket.top, bracket.right - bracket.foot, bracket.top);
    painter.drawLine(bracket.right, bracket.bottom, bracket.right - bracket.foot, bracket.bottom);
    constexpr int kOneLine = Qt::AlignCenter | Qt::TextSingleLine;
    painter.setPen(ColourOf(bracket.colour));
    painter.drawText(bracket.nameRect, kOneLine, bracket.name);
    // A bracket without a power text shows just its name, and its powerRect goes unused.
    if (!bracket.powerText.isEmpty()) {
        painter.setPen(ColourOf(bracket.powerColour));
        painter.drawText(bracket.powerRect, kOneLine, bracket.powerText);
    }
}

}  // namespace

void PaintChartOverlay(QPainter& painter, const ChartOverlay& overlay, const QFont& font)
{
    if (overlay.IsEmpty())
        return;
    // The painter is the chart's and the kind's OnAfterPaintHook draws with it next, so font, pen
    // and hints must be put back.
    painter.save();
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ChannelBracket& bracket : overlay.brackets)
        PaintBracket(painter, bracket);
    // Set after the brackets, since each of them leaves its own pen behind.
    painter.setPen(QPen(ColourOf(overlay.separatorColour), 1));
    for (const int x : overlay.separators)
        painter.drawLine(x, overlay.separatorTop, x, overlay.separatorBottom);
    painter.setPen(ColourOf(overlay.groupLabelColour));
    for (const GroupLabel& label : overlay.groupLabels)
        painter.drawText(label.rect, Qt::AlignCenter | Qt::TextSingleLine, label.text);
    painter.restore();
}

FontTextMeasure::FontTextMeasure(const QFont& font) : m_metrics(font)
{
}

int FontTextMeasure::Width(const QString& text) const
{
    return m_metrics.horizontalAdvance(text);
}

int FontTextMeasure::LineHeight() const
{
    return m_metrics.height();
}

QString FontTextMeasure::Elide(const QString& text, int width) const
{
    return m_metrics.elidedText(text, Qt::ElideRight, width);
}

}  // namespace chartwnd
