/*
 * Draws a chart in three passes from a ChartModel, which supplies the geometry, values and
 * colours. The frame pass fills the whole client area and adds bands, grid and tick labels, so on
 * a shared surface it has to come first. The data pass draws series clipped to the plot, then pie
 * slices or point labels unclipped, and counts what it drew. The overlay pass puts texts and
 * annotations on top. Line runs and pie slices are kept in member buffers that are refilled as
 * they are needed, so the data pass changes the painter object while the other two are const.
 */
#include "ui/chart/ChartPainter.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace chart {

namespace {

constexpr int kLabelGap = 4;          // between the plot and its tick labels
constexpr int kMinorTickLength = 3;
constexpr int kPointLabelGap = 2;     // between a point and its label
// A radius of 100 puts the label centres 115 from the middle.
constexpr double kPieLabelReach = 1.15;  // of the radius: where slice labels are centred
// fromRgba keeps the alpha channel, which QColor's constructor from a QRgb would ignore, so
// translucent colours stay translucent.
QColor Colour(Argb argb)
{
    return QColor::fromRgba(argb);
}

// A text's rectangle centred on a point, sized by the font.
QRect CentredTextRect(const QFontMetrics& metrics, const QString& text, QPoint centre)
{
    // Two spare pixels keep the outermost glyphs from being cut off by a rectangle of exactly the
    // advance width.
    const int width = metrics.horizontalAdvance(text) + 2;
    return {centre.x() - width / 2, centre.y() - metrics.height() / 2, width, metrics.height()};
}

// The box moved as little as it takes to lie within the client (labels at the plot's ends).
QRect KeptInside(const QRect& box, const QSize& client)
{
    // In a client 200 wide, a box 40 wide at 180 moves to 160, and one at -5 moves to 0. A box
    // larger than the client ends up at 0, so the start of its text stays visible.
    const int x = std::max(0, std::min(box.left(), client.width() - box.width()));
    const int y = std::max(0, std::min(box.top(), client.height() - box.height()));
    return {x, y, box.width(), box.height()};
}

}  // namespace

void ChartPainter::paintFrame(QPainter& painter, const ChartModel& model, const QFont& font) const
{
    const QSize client = model.clientSize();
    painter.fillRect(QRect(QPoint(0, 0), client), Colour(model.outerBackground()));
    if (!model.hasPlot())
        return;
    painter.fillRect(model.plotRect(), Colour(model.plotBackground()));
    // Bands go under the grid so that the lines stay visible across them; a pie has no axes and
    // gets neither.
    if (model.kind() != ChartKind::Pie) {
        paintBands(painter, model);
        paintGrid(painter, model);
    }
    // Set before the labels are painted, because paintTickLabels measures text with the painter's
    // current font.
    painter.setFont(font);
    paintTickLabels(painter, model);
}

void ChartPainter::paintBands(QPainter& painter, const ChartModel& model) const
{
    for (int index = 0; index < model.colourBandCount(); ++index) {
        const QRect band = model.bandRect(index);
        if (!band.isEmpty())
            painter.fillRect(band, Colour(model.colourBand(index).colour));
    }
}

void ChartPainter::paintGrid(QPainter& painter, const ChartModel& model) const
{
    const QRect plot = model.plotRect();
    // Width 0 makes a cosmetic pen, one pixel wide whatever the painter's scaling.
    QPen grid(Colour(model.axisGridColour(AxisId::Amplitude)), 0, Qt::DotLine);
    painter.setPen(grid);
    for (int tick = 0; tick < model.majorTickCount(AxisId::Amplitude); ++tick) {
        const int y = RoundPixel(model.yToPixel(model.majorTickValue(AxisId::Amplitude, tick)));
        painter.drawLine(plot.left(), y, plot.right(), y);
    }
    painter.setPen(QPen(grid.color(), 0));
    for (int tick = 0; tick < model.minorTickCount(AxisId::Amplitude); ++tick) {
        const int y = RoundPixel(model.yToPixel(model.minorTickValue(AxisId::Amplitude, tick)));
        // Both ends of the line are drawn, hence the -1: a length of 3 covers left, left + 1 and
        // left + 2.
        painter.drawLine(plot.left(), y, plot.left() + kMinorTickLength - 1, y);
    }

    grid.setColor(Colour(model.axisGridColour(AxisId::X)));
    painter.setPen(grid);
    for (int tick = 0; tick < model.majorTickCount(AxisId::X); ++tick) {
        const int x = RoundPixel(model.xToPixel(model.majorTickValue(AxisId::X, tick)));
        painter.drawLine(x, plot.top(), x, plot.bottom());
    }
    painter.setPen(QPen(grid.color(), 0));
    for (int tick = 0; tick < model.minorTickCount(AxisId::X); ++tick) {
        const int x = RoundPixel(model.xToPixel(model.minorTickValue(AxisId::X, tick)));
        painter.drawLine(x, plot.bottom() - kMinorTickLength + 1, x, plot.bottom());
    }

    // The border comes last so that it covers the ends of the grid lines and ticks.
    painter.setPen(QPen(Colour(model.axisGridColour(AxisId::Amplitude)), 0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's size, so a plot 100 wide is
    // drawn as 99 to keep the border inside it.
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
}

void ChartPainter::paintTickLabels(QPainter& painter, const ChartModel& model) const
{
    const QRect plot = model.plotRect();
    const QFontMetrics metrics(painter.font());
    painter.setPen(Colour(model.axisTextColour(AxisId::Amplitude)));
    if (model.kind() != ChartKind::Pie) {
        for (int tick = 0; tick < model.majorTickCount(AxisId::Amplitude); ++tick) {
            const QString text = model.tickLabel(AxisId::Amplitude, tick);
            if (text.isEmpty())
                continue;
            const int y = RoundPixel(model.yToPixel(model.majorTickValue(AxisId::Amplitude, tick)));
            const int width = metrics.horizontalAdvance(text) + 2;
            // The box ends 4 pixels before the plot. With the plot at 50 and a width of 30 it
            // starts at 50 - 4 - 30 = 16; a label too wide for the margin is pushed back to 0 and
            // may then reach into the plot.
            const QRect box = KeptInside(QRect(plot.left() - kLabelGap - width, y - metrics.height() / 2, width, metrics.height()),
                                         model.clientSize());
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
    }
    painter.setPen(Colour(model.axisTextColour(AxisId::X)));
    if (model.kind() == ChartKind::Pie)
        return;
    for (int tick = 0; tick < model.majorTickCount(AxisId::X); ++tick) {
        const QString text = model.tickLabel(AxisId::X, tick);
        if (text.isEmpty())
            continue;
        // The label's position is asked for separately from the tick's, so a label need not sit on
        // its grid line.
        const int x = RoundPixel(model.xLabelPixel(tick));
        const QRect box = KeptInside(CentredTextRect(metrics, text, QPoint(x, plot.bottom() + kLabelGap + metrics.height() / 2)),
                                     model.clientSize());
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

void ChartPainter::paintData(QPainter& painter, const ChartModel& model, const QFont& font)
{
    // Reset before the early return, so that a chart without a plot doesn't report the count of an
    // earlier paint.
    m_drawnItems = 0;
    if (!model.hasPlot())
        return;
    painter.save();
    // The clip lasts until the restore below. Series and constant lines can't leave the plot,
    // while pie and point labels, drawn afterwards, may.
    painter.setClipRect(model.plotRect());
    switch (model.kind()) {
    case ChartKind::Lines:
        paintLines(painter, model);
        break;
    case ChartKind::Bars:
    case ChartKind::StackedBars:
        paintBars(painter, model);
        break;
    case ChartKind::Pie:
        break;
    }
    // Drawn after the series, so the constant lines lie on top of them.
    paintConstantLines(painter, model);
    painter.restore();

    painter.setFont(font);
    if (model.kind() == ChartKind::Pie)
        paintPie(painter, model);
    else if (model.hasPointLabels())
        paintPointLabels(painter, model);
}

void ChartPainter::paintLines(QPainter& painter, const ChartModel& model)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect plot = model.plotRect();
    for (const int series : model.seriesDrawOrder()) {
        // Refills the shared buffer for this series; the vertices and run offsets used below are
        // valid until the next series is built.
        BuildLineRuns(model, series, m_runs);
        // Vertices outside the plot are not counted, since the clip hides them.
        m_drawnItems += static_cast<int>(std::count_if(m_runs.vertices.begin(), m_runs.vertices.end(),
                                                       [&plot](const QPoint& vertex) { return plot.contains(vertex); }));
        painter.setPen(QPen(Colour(model.seriesColour(series)), 0));
        for (int run = 0; run < m_runs.runCount(); ++run) {
            const QPoint* vertices = m_runs.vertices.data() + m_runs.runBegin(run);
            // A polyline of one vertex draws nothing, so an isolated point needs a call of its own
            // to be seen.
            if (m_runs.runSize(run) == 1)
                painter.drawPoint(*vertices);
            else
                painter.drawPolyline(vertices, m_runs.runSize(run));
        }
    }
}

void ChartPainter::paintBars(QPainter& painter, const ChartModel& model)
{
    for (int point = 0; point < model.pointCount(); ++point) {
        // Series are the inner loop, so where bars of one point overlap, the later series covers
        // the earlier.
        for (int series = 0; series < model.seriesCount(); ++series) {
            const QRect bar = model.barRect(series, point);
            if (bar.isEmpty())
                continue;
            painter.fillRect(bar, Colour(model.drawnColour(series, point)));
            ++m_drawnItems;
        }
    }
}

void ChartPainter::paintPie(QPainter& painter, const ChartModel& model)
{
    model.pieSlices(m_slices);
    m_drawnItems = static_cast<int>(m_slices.size());
    if (m_slices.empty())
        return;
    const QRectF circle = model.pieCircle();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Outlining in the plot's background colour leaves a thin gap between neighbouring slices.
    painter.setPen(QPen(Colour(model.plotBackground()), 1));
    for (const ChartModel::PieSlice& slice : m_slices) {
        painter.setBrush(Colour(slice.colour));
        // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock: 90
        // degrees become 1440.
        painter.drawPie(circle, static_cast<int>(std::lround(slice.startDegrees * 16)),
                        static_cast<int>(std::lround(slice.spanDegrees * 16)));
    }
    painter.restore();

    // Labels just outside the rim, at each slice's middle.
    const QFontMetrics metrics(painter.font());
    painter.setPen(Colour(model.pointLabelColour()));
    const double reach = circle.width() / 2.0 * kPieLabelReach;
    for (const ChartModel::PieSlice& slice : m_slices) {
        const QString text = model.shownLabel(0, slice.point);
        if (text.isEmpty())
            continue;
        const double middle = (slice.startDegrees + slice.spanDegrees / 2.0) * std::numbers::pi / 180.0;
        // Pixel rows grow downwards, so the sine is subtracted. A slice from 0 to 90 degrees has
        // its middle at 45; with radius 100 its label is centred about 81 right of and 81 above
        // the centre.
        const QPoint centre(RoundPixel(circle.center().x() + reach * std::cos(middle)),
                            RoundPixel(circle.center().y() - reach * std::sin(middle)));
        painter.drawText(CentredTextRect(metrics, text, centre), Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

void ChartPainter::paintConstantLines(QPainter& painter, const ChartModel& model) const
{
    const QRect plot = model.plotRect();
    const QFontMetrics metrics(painter.font());
    for (int index = 0; index < model.constantLineCount(); ++index) {
        const ConstantLine line = model.constantLine(index);
        const double at = model.yToPixel(line.value);
        // kNoValue is a marker passed through unchanged, so exact comparison works; such a line
        // has no position and is skipped with its label.
        if (at == kNoValue)
            continue;
        const int y = RoundPixel(at);
        // Widths up to 1 become the cosmetic pen 0; a width of 3 stays 3.
        painter.setPen(QPen(Colour(line.colour), std::max(line.width, 1) == 1 ? 0 : line.width,
                            line.dashed ? Qt::DashLine : Qt::SolidLine));
        painter.drawLine(plot.left(), y, plot.right(), y);
        if (!line.label.isEmpty()) {
            // The label sits above its line with a gap of 2 pixels and ends 4 pixels short of the
            // plot's right edge.
            const QRect box(plot.left(), y - metrics.height() - kPointLabelGap, plot.width() - kLabelGap, metrics.height());
            painter.drawText(box, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, line.label);
        }
    }
}

void ChartPainter::paintPointLabels(QPainter& painter, const ChartModel& model) const
{
    const QFontMetrics metrics(painter.font());
    painter.setPen(Colour(model.pointLabelColour()));
    for (int series = 0; series < model.seriesCount(); ++series) {
        if (!model.isSeriesVisible(series))
            continue;
        for (int point = 0; point < model.pointCount(); ++point) {
            const QString text = model.shownLabel(series, point);
            const QPointF at = model.pointPixel(series, point);
            if (text.isEmpty() || at.x() == kNoValue)
                continue;
            // Above the point, or below the end of a bar that reaches down.
            const bool below = model.kind() != ChartKind::Lines && model.value(series, point) < 0.0;
            // Half the text height plus the gap, measured to the label's centre: a font 14 high
            // gives 2 + 7 = 9, leaving 2 pixels between text and point.
            const int offset = kPointLabelGap + metrics.height() / 2;
            const QPoint centre(RoundPixel(at.x()), RoundPixel(at.y()) + (below ? offset : -offset));
            painter.drawText(CentredTextRect(metrics, text, centre), Qt::AlignCenter | Qt::TextSingleLine, text);
        }
    }
}

void ChartPainter::paintOverlays(QPainter& painter, const ChartModel& model, const QFont& font) const
{
    painter.setFont(font);
    // Texts go first, so annotations stay visible where the two overlap.
    paintOverlayTexts(painter, model);
    paintAnnotations(painter, model, font);
}

void ChartPainter::paintOverlayTexts(QPainter& painter, const ChartModel& model) const
{
    QStringList lines;
    for (int number = 0; number < ChartModel::kOverlayTexts; ++number) {
        const QString text = model.overlayText(number);
        // Empty texts are dropped before joining, so they leave no blank lines and the block stays
        // centred.
        if (!text.isEmpty())
            lines.append(text);
    }
    if (lines.isEmpty())
        return;
    // Without a plot the whole client area is used, so a message can still be shown on an
    // otherwise empty chart.
    const QRect area = model.hasPlot() ? model.plotRect() : QRect(QPoint(0, 0), model.clientSize());
    painter.setPen(Colour(model.axisTextColour(AxisId::Amplitude)));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, lines.join(QLatin1Char('\n')));
}

void ChartPainter::paintAnnotations(QPainter& painter, const ChartModel& model, const QFont& font) const
{
    QFont boxFont(font);
    boxFont.setPointSizeF(kTextBoxPointSize);
    for (int item = 0; item < model.annotationCount(); ++item) {
        const AnnotationItem annotation = model.annotation(item);
        switch (annotation.kind) {
        case AnnotationKind::None:
            break;
        case AnnotationKind::Shape:
            // Annotation corners are used directly as pixels; they don't pass through the axis
            // scaling.
            painter.fillRect(QRect(annotation.topLeft, QSize(kShapeSize, kShapeSize)), Colour(annotation.colour));
            break;
        case AnnotationKind::TextBox:
            painter.setFont(boxFont);
            painter.setPen(Colour(annotation.colour));
            painter.drawText(QRect(annotation.topLeft, QSize(kTextBoxWidth, kTextBoxHeight)),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, annotation.text);
            // Puts the caller's font back, so the smaller box font doesn't outlast this item.
            painter.setFont(font);
            break;
        }
    }
}

}  // namespace chart
