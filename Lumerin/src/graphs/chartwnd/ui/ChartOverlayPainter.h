#pragma once
// Draws a chart-drawn window's overlay (channel brackets with their names and powers, channel
// group separators and names) over its chart, from the layout the window computed: the
// painted-over hook of its ChartWidget. Also measures texts in the font it draws with, for
// that layout.

#include "chartwnd/ChartOverlay.h"

#include <QFont>
#include <QFontMetrics>

class QPainter;

namespace chartwnd {

// Draws the records with dashed 1-pixel pens in their colours, texts centred on one line, on
// a transparent background, in `font`.
void PaintChartOverlay(QPainter& painter, const ChartOverlay& overlay, const QFont& font);

class FontTextMeasure : public TextMeasure {
public:
    explicit FontTextMeasure(const QFont& font);

    int Width(const QString& text) const override;
    int LineHeight() const override;
    QString Elide(const QString& text, int width) const override;

private:
    QFontMetrics m_metrics;
};

}  // namespace chartwnd
