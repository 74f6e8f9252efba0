#pragma once
// The chart component's model: everything a chart shows (series, axes, constant lines, colour
// bands, backgrounds, margins, overlay texts, annotation items) and where it shows it (plot
// rectangle, value <-> pixel, hit test), with no widget: ChartWidget draws it, tests check it
// without a window. GUI thread only.
//
// Nothing here raises: an index outside the model, a count beyond the limits or a non-finite
// scale is ignored and changes nothing. Getters outside the model answer neutral values
// (kHidden, kNoColour, an empty text, false).

#include "chart/ChartTypes.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace chart {

class ChartModel
{
public:
    // What a change touches, so that a widget redraws only the layers it must.
    static constexpr unsigned kChangeData = 1;     // points, series, constant lines, point labels
    static constexpr unsigned kChangeLayer = 2;    // backgrounds, bands, axes, margins, kind, size
    static constexpr unsigned kChangeOverlay = 4;  // overlay texts, annotation items

    static constexpr int kMaxSeries = 4096;
    static constexpr int kMaxPoints = 1 << 20;
    static constexpr int kMaxCells = 1 << 22;  // series x points
    static constexpr int kMaxTicks = 1000;     // a scale giving more ticks draws no grid
    static constexpr int kOverlayTexts = 8;
    static constexpr int kMaxAnnotations = 64;
    static constexpr int kMaxConstantLines = 64;
    static constexpr int kMaxColourBands = 64;
    static constexpr int kLineHitRadius = 4;  // pixels around a line point that hit it

    ChartModel();
    ChartModel(const ChartModel&) = delete;
    ChartModel& operator=(const ChartModel&) = delete;

    // --- Data blocks: changes between begin() and the matching commit() reach the listener
    // as one notice. commit() always notifies (a commit of nothing redraws with unchanged data);
    // a change outside a block notifies at once.
    void begin();
    void commit();
    // The widget's hook; receives the kChange bits.
    void setChangeListener(std::function<void(unsigned changes)> listener);

    // --- Series and points. Every series has pointCount() points; new points are hidden with
    // their index as X value, new series visible in the default palette's colour.
    void setSeriesCount(int count);
    int seriesCount() const { return m_seriesCount; }
    void setPointCount(int count);
    int pointCount() const { return m_pointCount; }
    void setValue(int series, int point, double value);
    double value(int series, int point) const;
    void setXValue(int series, int point, double x);
    double xValue(int series, int point) const;
    void setSeriesColour(int series, Argb colour);
    Argb seriesColour(int series) const;
    void setSeriesVisible(int series, bool visible);
    bool isSeriesVisible(int series) const;
    // Lines of a higher rank are drawn over those of a lower one, equal ranks in series order
    // (the last on top); new series have rank 0.
    void setSeriesDrawRank(int series, int rank);
    int seriesDrawRank(int series) const;
    // The series in the order their lines are drawn.
    std::vector<int> seriesDrawOrder() const;
    // A bar's or slice's own colour (kNoColour: its series' colour; a slice without one takes
    // the colour of the series with its index, as a colour table). Lines keep the series colour.
    void setPointColour(int series, int point, Argb colour);
    Argb pointColour(int series, int point) const;
    // A point's own label; "%v" in it stands for the value. Pie slices without a label show the
    // chart's label format; bars and lines show only their own labels.
    void setPointLabel(int series, int point, const QString& label);
    QString pointLabel(int series, int point) const;
    void setPointLabelFormat(const QString& format);  // "%v" at construction
    QString pointLabelFormat() const { return m_labelFormat; }
    void setPointLabelColour(Argb colour);
    Argb pointLabelColour() const { return m_labelColour; }
    // The text drawn beside the point: its label (or the format for a slice) with "%v"
    // formatted ("%g"); empty for a hidden point or a point without a label.
    QString shownLabel(int series, int point) const;
    // True once any point got its own label (lets painting skip the label pass).
    bool hasPointLabels() const { return !m_pointLabels.empty(); }

    // --- Axes. Tick i lies at minimum + i x majorStep; the label of tick i is drawn there (on
    // bar kinds the X label of tick p is centred under bar p). Ticks without a label show none.
    void setAxisScale(AxisId axis, const AxisScale& scale);  // ignored unless all four are finite
    AxisScale axisScale(AxisId axis) const;
    void setTickLabel(AxisId axis, int tick, const QString& text);  // tick 0 to kMaxTicks
    QString tickLabel(AxisId axis, int tick) const;
    void clearTickLabels(AxisId axis);
    void setAxisGridColour(AxisId axis, Argb colour);
    Argb axisGridColour(AxisId axis) const;
    void setAxisTextColour(AxisId axis, Argb colour);
    Argb axisTextColour(AxisId axis) const;

    // --- Constant lines and colour bands, on the amplitude axis.
    void setConstantLineCount(int count);
    int constantLineCount() const { return static_cast<int>(m_lines.size()); }
    void setConstantLine(int index, const ConstantLine& line);
    ConstantLine constantLine(int index) const;
    void setColourBandCount(int count);
    int colourBandCount() const { return static_cast<int>(m_bands.size()); }
    void setColourBand(int index, const ColourBand& band);
    ColourBand colourBand(int index) const;

    // --- Chart-wide look.
    void setOuterBackground(Argb colour);
    Argb outerBackground() const { return m_outerBackground; }
    void setPlotBackground(Argb colour);
    Argb plotBackground() const { return m_plotBackground; }
    void setMargins(const Margins& margins);  // negative margins count as 0
    Margins margins() const { return m_margins; }
    void setKind(ChartKind kind);
    ChartKind kind() const { return m_kind; }
    // Share of its slot a bar (or the side-by-side group of bars) fills: 1 to 100.
    void setBarWidthPercent(int percent);
    int barWidthPercent() const { return m_barWidthPercent; }

    // --- Overlay texts by number (0 to kOverlayTexts - 1), centred over the plot in number
    // order, in the amplitude axis' text colour. An empty text removes one.
    void setOverlayText(int number, const QString& text);
    QString overlayText(int number) const;

    // --- Annotation items, in the chart's pixels, drawn last.
    // A new item that shows nothing; -1 when kMaxAnnotations exist.
    int addAnnotation();
    int annotationCount() const { return static_cast<int>(m_annotations.size()); }
    // An 8 x 8 shape with its top-left corner at the pixel.
    void showShape(int item, QPoint topLeft, Argb colour);
    // A 300 x 25 text box, text at 13.4 points.
    void showTextBox(int item, QPoint topLeft, Argb colour, const QString& text);
    void moveAnnotation(int item, QPoint topLeft);
    void hideAnnotation(int item);
    AnnotationItem annotation(int item) const;

    // --- Geometry. The widget sets the client size; the plot is the client area less the
    // margins, and maps nothing when it is under two pixels wide or high. Axis ends that are equal
    // count as minimum and minimum + 1. Values map onto the plot's pixel centres: the X
    // minimum onto its left column, the amplitude maximum onto its top row.
    void setClientSize(QSize size);
    QSize clientSize() const { return m_clientSize; }
    QRect plotRect() const;  // empty without a plot
    bool hasPlot() const;
    // Pixel of an axis value; kNoValue without a plot or for a value that is not shown.
    double xToPixel(double x) const { return xPixelMap()(x); }
    double yToPixel(double value) const { return yPixelMap()(value); }
    // The same mappings as objects, for loops over many points.
    PixelMap xPixelMap() const;
    PixelMap yPixelMap() const;
    // Axis values at a pixel; both kNoValue off the plot.
    ChartValue pixelToValue(QPointF pixel) const;
    // Where a point is drawn: a line point itself, the top of a bar (segment); (kNoValue,
    // kNoValue) when it is hidden, off the model, or a pie slice.
    QPointF pointPixel(int series, int point) const;
    ChartHit hitTest(QPoint pixel) const;

    // Ticks the grid draws: 0 when the step is 0 or below or would give over kMaxTicks.
    int majorTickCount(AxisId axis) const;
    int minorTickCount(AxisId axis) const;
    double majorTickValue(AxisId axis, int tick) const;
    double minorTickValue(AxisId axis, int tick) const;
    // The pixel at which the X label of tick `tick` is centred (under the bar on bar kinds).
    double xLabelPixel(int tick) const;

    // The plot rows whose centres lie within colour band `index` (its ends in either order);
    // empty when none does.
    QRect bandRect(int index) const;
    // Bar kinds: the pixels (series, point) fills within the plot; empty when not drawn. A
    // pixel belongs to a bar when its centre lies in the bar's value span, so a bar of 0 is
    // empty and a bar rising from the axis minimum stands on the plot's frame; a bar narrower
    // than a pixel keeps the column of its centre.
    QRect barRect(int series, int point) const;
    // Pie: the circle and the slices, angles in degrees as QPainter takes them (counter-
    // clockwise from three o'clock, spans negative: clockwise). No slices when the positive
    // values sum to 0.
    struct PieSlice
    {
        int point = 0;
        double startDegrees = 0.0;
        double spanDegrees = 0.0;
        Argb colour = 0;
    };
    QRectF pieCircle() const;
    // Fills `slices` (cleared first; its capacity is kept for the next frame).
    void pieSlices(std::vector<PieSlice>& slices) const;
    // The colour a point is drawn in: its own, else its series' (a slice: the colour table's).
    Argb drawnColour(int series, int point) const;

private:
    struct AxisState
    {
        AxisScale scale;
        std::vector<QString> labels;  // by tick, grown on demand
        Argb gridColour = 0xFF808080;
        Argb textColour = 0xFF000000;
    };

    void changed(unsigned what);
    bool inModel(int series, int point) const;
    int cell(int series, int point) const { return series * m_pointCount + point; }
    void resize(int seriesCount, int pointCount);
    AxisState& axisState(AxisId axis) { return axis == AxisId::X ? m_xAxis : m_amplitudeAxis; }
    const AxisState& axisState(AxisId axis) const { return axis == AxisId::X ? m_xAxis : m_amplitudeAxis; }
    // Effective ends: equal ends widen by 1.
    double axisLow(AxisId axis) const;
    double axisHigh(AxisId axis) const;
    int tickCount(AxisId axis, double step) const;
    // The value span of bar (series, point): from the baseline 0, or stacked on the series
    // before it; false when not drawn.
    bool barValueSpan(int series, int point, double& from, double& to) const;
    // Axis spans; 0 when the axis maps nothing (a span too small or too large for doubles).
    double axisSpan(AxisId axis) const;
    int visibleSeriesCount() const;
    int visibleSeriesBefore(int series) const;
    ChartHit hitLinePoint(QPoint pixel) const;
    ChartHit hitBar(QPoint pixel) const;
    ChartHit hitPie(QPoint pixel) const;

    std::function<void(unsigned)> m_listener;
    int m_blockDepth = 0;
    unsigned m_pending = 0;

    int m_seriesCount = 0;
    int m_pointCount = 0;
    std::vector<double> m_values;   // series-major: cell(series, point)
    std::vector<double> m_xValues;
    std::vector<Argb> m_pointColours;     // empty until a point gets its own colour
    std::vector<QString> m_pointLabels;   // empty until a point gets its own label
    std::vector<Argb> m_seriesColours;
    std::vector<char> m_seriesVisible;
    std::vector<int> m_seriesDrawRanks;
    QString m_labelFormat;
    Argb m_labelColour = 0xFF000000;

    AxisState m_amplitudeAxis;
    AxisState m_xAxis;
    std::vector<ConstantLine> m_lines;
    std::vector<ColourBand> m_bands;
    Argb m_outerBackground = 0xFFFFFFFF;
    Argb m_plotBackground = 0xFFFFFFFF;
    Margins m_margins;
    ChartKind m_kind = ChartKind::Lines;
    int m_barWidthPercent = 50;
    std::array<QString, kOverlayTexts> m_overlayTexts;
    std::vector<AnnotationItem> m_annotations;
    QSize m_clientSize;
};

}  // namespace chart
