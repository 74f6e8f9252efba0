/*
 * Stores a chart's contents and reports each kind of change as a bit mask to one listener. Setters
 * check their index or count, store the value and pass their kChange bits to changed(), which
 * holds them back while a begin() block is open and otherwise delivers them at once. Per-point
 * data lives in flat series-major arrays that resize() rebuilds together, so one cell index serves
 * them all. Getters go through the same index checks and answer neutral values outside the model.
 * Counts therefore have to be set before the elements they make room for, or the element setters
 * do nothing.
 */
#include "chart/ChartModel.h"

#include "format/CFormat.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <type_traits>

namespace chart {

namespace {

// Colours of series the window has not coloured yet.
constexpr std::array<Argb, 8> kDefaultPalette = {0xFF0000FF, 0xFFFF0000, 0xFF008000, 0xFFFF8000,
                                                 0xFF800080, 0xFF008080, 0xFFFF00FF, 0xFF804000};

// Wraps round the palette, so series 8 gets the colour of series 0. The index must not be
// negative.
Argb DefaultColour(int index)
{
    return kDefaultPalette[static_cast<std::size_t>(index) % kDefaultPalette.size()];
}

// The element at a checked index, or null: the indexed setters and getters go through it.
template <typename Container>
auto* At(Container& items, int index)
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. The pointer is good only until the container is resized.
    return index >= 0 && static_cast<std::size_t>(index) < items.size() ? &items[static_cast<std::size_t>(index)] : nullptr;
}

// The element's copy, or a default one outside the container.
template <typename Container>
auto CopyAt(const Container& items, int index)
{
    // The default is the value-initialised element type: 0 for a colour (kNoColour), a rank or a
    // visibility flag, an empty text, a hidden constant line.
    const auto* item = At(items, index);
    return item != nullptr ? *item : std::remove_cvref_t<decltype(*item)>{};
}

// Returns whether the count was accepted, so that a caller notifies only then. Added items are
// default ones; shrinking drops the tail for good, and growing again doesn't bring it back.
template <typename Item>
bool ResizeList(std::vector<Item>& items, int count, int limit)
{
    if (count < 0 || count > limit)
        return false;
    items.resize(static_cast<std::size_t>(count));
    return true;
}

// Checks finiteness alone: equal ends and steps of 0 or below pass, and are left to the geometry
// and tick counting.
bool IsFiniteScale(const AxisScale& scale)
{
    return std::isfinite(scale.minimum) && std::isfinite(scale.maximum) && std::isfinite(scale.majorStep) &&
           std::isfinite(scale.minorStep);
}

}  // namespace

ChartModel::ChartModel() : m_labelFormat(QStringLiteral("%v")) {}

void ChartModel::begin()
{
    ++m_blockDepth;
}

// Blocks nest: an inner commit only adds its bit to m_pending, and the outermost one delivers
// everything collected. Without an open block the depth stays at 0 and the notice goes out
// directly.
void ChartModel::commit()
{
    if (m_blockDepth > 0)
        --m_blockDepth;
    // Set before changed(0), which would otherwise return without a notice when the block changed
    // nothing.
    m_pending |= kChangeData;
    changed(0);
}

// Replaces the earlier listener and doesn't call the new one. Bits still pending in an open block
// go to whichever listener is set when it ends.
void ChartModel::setChangeListener(std::function<void(unsigned)> listener)
{
    m_listener = std::move(listener);
}

void ChartModel::changed(unsigned what)
{
    m_pending |= what;
    if (m_blockDepth > 0 || m_pending == 0)
        return;
    // Cleared before the call, so a listener that changes the model starts a fresh mask and isn't
    // told the same bits again. Without a listener the bits are dropped.
    const unsigned pending = m_pending;
    m_pending = 0;
    if (m_listener)
        m_listener(pending);
}

// Guards each use of cell(), whose result alone can't reveal a bad point: with 3 points per
// series, (0, 3) would give cell 3, which is (1, 0).
bool ChartModel::inModel(int series, int point) const
{
    return series >= 0 && series < m_seriesCount && point >= 0 && point < m_pointCount;
}

// Points inside both the old and the new size keep their data. An unchanged size returns without a
// notice; a size beyond the limits changes nothing.
void ChartModel::resize(int seriesCount, int pointCount)
{
    // Multiplied as long long because both limits together give 2^32 cells, more than an int
    // holds.
    if (seriesCount < 0 || pointCount < 0 || seriesCount > kMaxSeries || pointCount > kMaxPoints ||
        static_cast<long long>(seriesCount) * pointCount > kMaxCells)
        return;
    if (seriesCount == m_seriesCount && pointCount == m_pointCount)
        return;
    // Cells move when the point count changes: going from 3 to 4 points, (1, 0) moves from cell 3
    // to cell 4. Hence new arrays filled point by point instead of a plain vector resize.
    const std::size_t cells = static_cast<std::size_t>(seriesCount) * static_cast<std::size_t>(pointCount);
    std::vector<double> values(cells, kHidden);
    std::vector<double> xValues(cells);
    // Colours and labels stay unallocated if no point has its own. A resize to 0 cells also
    // returns them to that state.
    std::vector<Argb> colours(m_pointColours.empty() ? 0 : cells, kNoColour);
    std::vector<QString> labels(m_pointLabels.empty() ? 0 : cells);
    for (int s = 0; s < seriesCount; ++s) {
        for (int p = 0; p < pointCount; ++p) {
            const std::size_t to = static_cast<std::size_t>(s) * static_cast<std::size_t>(pointCount) +
                                   static_cast<std::size_t>(p);
            xValues[to] = p;
            if (!inModel(s, p))
                continue;
            // cell() and inModel() still work with the old counts here, which is why the members
            // are updated only after the copy.
            const auto from = static_cast<std::size_t>(cell(s, p));
            values[to] = m_values[from];
            xValues[to] = m_xValues[from];
            if (!colours.empty())
                colours[to] = m_pointColours[from];
            if (!labels.empty())
                labels[to] = std::move(m_pointLabels[from]);
        }
    }
    m_values = std::move(values);
    m_xValues = std::move(xValues);
    m_pointColours = std::move(colours);
    m_pointLabels = std::move(labels);
    // Runs only when series are added; the resizes below it cut the lists when series are removed.
    for (int s = m_seriesCount; s < seriesCount; ++s) {
        m_seriesColours.push_back(DefaultColour(s));
        m_seriesVisible.push_back(1);
    }
    m_seriesColours.resize(static_cast<std::size_t>(seriesCount));
    m_seriesVisible.resize(static_cast<std::size_t>(seriesCount));
    m_seriesDrawRanks.resize(static_cast<std::size_t>(seriesCount), 0);
    m_seriesCount = seriesCount;
    m_pointCount = pointCount;
    changed(kChangeData);
}

void ChartModel::setSeriesCount(int count)
{
    resize(count, m_pointCount);
}

void ChartModel::setPointCount(int count)
{
    resize(m_seriesCount, count);
}

void ChartModel::setValue(int series, int point, double value)
{
    if (!inModel(series, point))
        return;
    m_values[static_cast<std::size_t>(cell(series, point))] = value;
    changed(kChangeData);
}

double ChartModel::value(int series, int point) const
{
    return inModel(series, point) ? m_values[static_cast<std::size_t>(cell(series, point))] : kHidden;
}

void ChartModel::setXValue(int series, int point, double x)
{
    if (!inModel(series, point))
        return;
    m_xValues[static_cast<std::size_t>(cell(series, point))] = x;
    changed(kChangeData);
}

double ChartModel::xValue(int series, int point) const
{
    return inModel(series, point) ? m_xValues[static_cast<std::size_t>(cell(series, point))] : kHidden;
}

void ChartModel::setSeriesColour(int series, Argb colour)
{
    if (Argb* at = At(m_seriesColours, series)) {
        *at = colour;
        changed(kChangeData);
    }
}

Argb ChartModel::seriesColour(int series) const
{
    return CopyAt(m_seriesColours, series);
}

void ChartModel::setSeriesVisible(int series, bool visible)
{
    if (char* at = At(m_seriesVisible, series)) {
        *at = visible ? 1 : 0;
        changed(kChangeData);
    }
}

bool ChartModel::isSeriesVisible(int series) const
{
    return CopyAt(m_seriesVisible, series) != 0;
}

// An unchanged rank sends no notice, unlike the colour and visibility setters.
void ChartModel::setSeriesDrawRank(int series, int rank)
{
    if (int* at = At(m_seriesDrawRanks, series); at != nullptr && *at != rank) {
        *at = rank;
        changed(kChangeData);
    }
}

int ChartModel::seriesDrawRank(int series) const
{
    return CopyAt(m_seriesDrawRanks, series);
}

std::vector<int> ChartModel::seriesDrawOrder() const
{
    std::vector<int> order(static_cast<std::size_t>(m_seriesCount));
    std::iota(order.begin(), order.end(), 0);
    // Stability keeps equal ranks in series order: ranks 1, 0, 1 give the order 1, 0, 2, so series
    // 2 is drawn last, on top.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return seriesDrawRank(a) < seriesDrawRank(b); });
    return order;
}

void ChartModel::setPointColour(int series, int point, Argb colour)
{
    if (!inModel(series, point))
        return;
    // The first colour allocates the whole grid, sized like m_values so that the same cell index
    // fits.
    if (m_pointColours.empty())
        m_pointColours.assign(m_values.size(), kNoColour);
    m_pointColours[static_cast<std::size_t>(cell(series, point))] = colour;
    changed(kChangeData);
}

Argb ChartModel::pointColour(int series, int point) const
{
    if (!inModel(series, point) || m_pointColours.empty())
        return kNoColour;
    return m_pointColours[static_cast<std::size_t>(cell(series, point))];
}

void ChartModel::setPointLabel(int series, int point, const QString& label)
{
    if (!inModel(series, point))
        return;
    // An empty label allocates the grid too, and hasPointLabels() is true from then on.
    if (m_pointLabels.empty())
        m_pointLabels.resize(m_values.size());
    m_pointLabels[static_cast<std::size_t>(cell(series, point))] = label;
    changed(kChangeData);
}

QString ChartModel::pointLabel(int series, int point) const
{
    if (!inModel(series, point) || m_pointLabels.empty())
        return {};
    return m_pointLabels[static_cast<std::size_t>(cell(series, point))];
}

void ChartModel::setPointLabelFormat(const QString& format)
{
    m_labelFormat = format;
    changed(kChangeData);
}

void ChartModel::setPointLabelColour(Argb colour)
{
    m_labelColour = colour;
    changed(kChangeData);
}

QString ChartModel::shownLabel(int series, int point) const
{
    // Off the model value() answers kHidden, so this one test covers bad indexes, hidden points
    // and non-finite values.
    const double shown = value(series, point);
    if (!IsShownValue(shown))
        return {};
    QString text = pointLabel(series, point);
    if (text.isEmpty() && m_kind == ChartKind::Pie)
        text = m_labelFormat;
    // Replaces every "%v" in the text: the label "%v max" on a value of 2.5 becomes "2.5 max".
    if (text.contains(QLatin1String("%v")))
        text.replace(QLatin1String("%v"), format::FormatC("%g", shown));
    return text;
}

Argb ChartModel::drawnColour(int series, int point) const
{
    const Argb own = pointColour(series, point);
    if (own != kNoColour)
        return own;
    // With one series and three slices, slice 0 takes the colour of series 0, while slices 1 and 2
    // take palette entries 1 and 2.
    if (m_kind == ChartKind::Pie)
        return point < m_seriesCount ? seriesColour(point) : DefaultColour(point);
    return seriesColour(series);
}

void ChartModel::setAxisScale(AxisId axis, const AxisScale& scale)
{
    if (!IsFiniteScale(scale))
        return;
    axisState(axis).scale = scale;
    // A new scale moves both the grid and the points, so both layers are named.
    changed(kChangeLayer | kChangeData);
}

AxisScale ChartModel::axisScale(AxisId axis) const
{
    return axisState(axis).scale;
}

void ChartModel::setTickLabel(AxisId axis, int tick, const QString& text)
{
    if (tick < 0 || tick > kMaxTicks)
        return;
    std::vector<QString>& labels = axisState(axis).labels;
    // Clearing a label past the end needs no storage, since tickLabel() answers an empty text
    // there anyway. Setting tick 5 on an empty list makes six entries, the first five empty.
    if (static_cast<std::size_t>(tick) >= labels.size()) {
        if (text.isEmpty())
            return;
        labels.resize(static_cast<std::size_t>(tick) + 1);
    }
    labels[static_cast<std::size_t>(tick)] = text;
    changed(kChangeLayer);
}

QString ChartModel::tickLabel(AxisId axis, int tick) const
{
    return CopyAt(axisState(axis).labels, tick);
}

void ChartModel::clearTickLabels(AxisId axis)
{
    axisState(axis).labels.clear();
    changed(kChangeLayer);
}

void ChartModel::setAxisGridColour(AxisId axis, Argb colour)
{
    axisState(axis).gridColour = colour;
    changed(kChangeLayer);
}

Argb ChartModel::axisGridColour(AxisId axis) const
{
    return axisState(axis).gridColour;
}

void ChartModel::setAxisTextColour(AxisId axis, Argb colour)
{
    axisState(axis).textColour = colour;
    // The overlay bit is there because overlay texts use the amplitude axis' text colour; it's
    // sent for either axis.
    changed(kChangeLayer | kChangeOverlay);
}

Argb ChartModel::axisTextColour(AxisId axis) const
{
    return axisState(axis).textColour;
}

void ChartModel::setConstantLineCount(int count)
{
    if (ResizeList(m_lines, count, kMaxConstantLines))
        changed(kChangeData);
}

void ChartModel::setConstantLine(int index, const ConstantLine& line)
{
    if (ConstantLine* at = At(m_lines, index)) {
        *at = line;
        changed(kChangeData);
    }
}

ConstantLine ChartModel::constantLine(int index) const
{
    return CopyAt(m_lines, index);
}

void ChartModel::setColourBandCount(int count)
{
    if (ResizeList(m_bands, count, kMaxColourBands))
        changed(kChangeLayer);
}

void ChartModel::setColourBand(int index, const ColourBand& band)
{
    if (ColourBand* at = At(m_bands, index)) {
        *at = band;
        changed(kChangeLayer);
    }
}

ColourBand ChartModel::colourBand(int index) const
{
    return CopyAt(m_bands, index);
}

void ChartModel::setOuterBackground(Argb colour)
{
    m_outerBackground = colour;
    changed(kChangeLayer);
}

void ChartModel::setPlotBackground(Argb colour)
{
    m_plotBackground = colour;
    changed(kChangeLayer);
}

void ChartModel::setMargins(const Margins& margins)
{
    m_margins = {std::max(margins.left, 0), std::max(margins.right, 0), std::max(margins.top, 0),
                 std::max(margins.bottom, 0)};
    changed(kChangeLayer | kChangeData);
}

void ChartModel::setKind(ChartKind kind)
{
    m_kind = kind;
    changed(kChangeLayer | kChangeData);
}

void ChartModel::setBarWidthPercent(int percent)
{
    m_barWidthPercent = std::clamp(percent, 1, 100);
    changed(kChangeData);
}

void ChartModel::setOverlayText(int number, const QString& text)
{
    if (QString* at = At(m_overlayTexts, number)) {
        *at = text;
        changed(kChangeOverlay);
    }
}

QString ChartModel::overlayText(int number) const
{
    return CopyAt(m_overlayTexts, number);
}

// The returned index stays good for the model's lifetime, as items are never erased. No notice is
// sent because a new item shows nothing.
int ChartModel::addAnnotation()
{
    if (annotationCount() >= kMaxAnnotations)
        return -1;
    m_annotations.emplace_back();
    return annotationCount() - 1;
}

// Replaces the whole item, so a text box turned into a shape loses its text.
void ChartModel::showShape(int item, QPoint topLeft, Argb colour)
{
    if (AnnotationItem* at = At(m_annotations, item)) {
        *at = {AnnotationKind::Shape, topLeft, colour, QString()};
        changed(kChangeOverlay);
    }
}

void ChartModel::showTextBox(int item, QPoint topLeft, Argb colour, const QString& text)
{
    if (AnnotationItem* at = At(m_annotations, item)) {
        *at = {AnnotationKind::TextBox, topLeft, colour, text};
        changed(kChangeOverlay);
    }
}

void ChartModel::moveAnnotation(int item, QPoint topLeft)
{
    if (AnnotationItem* at = At(m_annotations, item)) {
        at->topLeft = topLeft;
        changed(kChangeOverlay);
    }
}

// Resets the item but keeps its slot: it still counts towards kMaxAnnotations, and showShape() or
// showTextBox() can fill it again.
void ChartModel::hideAnnotation(int item)
{
    if (AnnotationItem* at = At(m_annotations, item)) {
        *at = {};
        changed(kChangeOverlay);
    }
}

AnnotationItem ChartModel::annotation(int item) const
{
    return CopyAt(m_annotations, item);
}

void ChartModel::setClientSize(QSize size)
{
    // Repeated reports of the same size cause no redraw.
    if (size == m_clientSize)
        return;
    m_clientSize = size;
    changed(kChangeLayer | kChangeData);
}

}  // namespace chart
