/*
 * Turns copied device records and the current band into pixel rectangles, labels and colours, and
 * answers what lies under a point. Layout first fixes the plot and row sizes, then places the BSS
 * bars, the interferer rows and the channel strip, all through the same frequency-to-pixel
 * mapping. The strip comes last because it reads the bars to decide which channels get a box
 * first. Bars and rows refer to their records by index, so the record vectors must stay unchanged
 * from one Layout until the next Layout or Clear; the hit test and the tooltips follow those
 * indices.
 */
#include "airtraffic/AirTrafficScene.h"

#include "airtraffic/InterfererLook.h"
#include "airtraffic/InterfererOrder.h"
#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "format/CFormat.h"
#include "texts/SsidText.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int kPlotLeft = 25;
constexpr int kPlotTop = 20;
constexpr int kPlotRightMargin = 20;
constexpr int kLabelGap = 5;
// Bars span from this far below the plot's top (plus a text line per stacked row) to this far
// above its bottom, clear of the channel strip.
constexpr int kBarInset = 24;
constexpr int kBarRowGap = 3;
// The first interferer row ends this far above the plot's bottom.
constexpr int kFirstRowInset = 31;
constexpr int kRowPadding = 8;
// Five more than kRowPadding, which leaves a gap of 5 pixels between neighbouring rows.
constexpr int kRowPitchPadding = 13;
constexpr int kBoxShrink = 2;
// Between a box and the number that stands beside it.
constexpr int kBesideGap = 3;
// Far outside any window: keeps a wild frequency's pixel within int.
constexpr std::int64_t kFarthestX = 1 << 24;

QRect Spanning(const airtraffic::PixelSpan& span, int top, int bottom)
{
    // x2 is exclusive: a span of 100 to 110 gives a width of 10 and a QRect whose right() is 109.
    return QRect(span.x1, top, span.x2 - span.x1, bottom - top);
}

QRect Shrunk(const QRect& area)
{
    return area.adjusted(kBoxShrink, kBoxShrink, -kBoxShrink, -kBoxShrink);
}

// The first of the texts (longest first) that fits the width; nothing when none does, rather
// than a cut word.
QString FittingText(const QStringList& texts, int width, const std::function<int(const QString&)>& textWidth)
{
    // Relies on the list's order, as the first fit wins. Empty texts are skipped, so an empty
    // result means that nothing fits, and callers test for just that.
    for (const QString& text : texts) {
        if (!text.isEmpty() && (!textWidth || textWidth(text) <= width))
            return text;
    }
    return {};
}

}  // namespace

namespace airtraffic {

PlotArea PlotArea::Of(QSize size, int textHeight)
{
    // The bottom leaves one text line with a gap on either side. A picture of 800 by 600 with text
    // 15 high gets the edges 25, 20, 780 and 575.
    return PlotArea{kPlotLeft, kPlotTop, size.width() - kPlotRightMargin,
                    size.height() - kLabelGap - textHeight - kLabelGap};
}

PixelSpan FrequencyToX(const BBCRFRange& range, const BBCBand* band, const PlotArea& plot)
{
    if (band == nullptr || plot.Width() <= 0)
        return {};
    const BBCRFRange& bandRange = band->GetRFRange();
    // Whole hertz per pixel, rounded down, so positions can run past plot.right: 1000 Hz over 300
    // pixels gives 3 Hz per pixel, and the band's end lands 333 pixels from the left edge. A band
    // with fewer hertz than the plot has pixels gives 0, which the next test catches before it is
    // used as a divisor.
    const std::int64_t hzPerPixel = bandRange.GetWidth() / plot.Width();
    if (hzPerPixel <= 0)
        return {};
    const auto toX = [&](std::int64_t frequency) {
        const std::int64_t x = (frequency - bandRange.GetStartFreq()) / hzPerPixel + plot.left;
        // A range that starts below the band is cut at the plot's left edge; on the right there is
        // no cut at the plot's edge.
        return static_cast<int>(std::clamp<std::int64_t>(x, plot.left, kFarthestX));
    };
    return {toX(range.GetStartFreq()), toX(range.GetEndFreq())};
}

void AirTrafficScene::Clear()
{
    // Records and boxes go together, since a box left behind would index into an emptied vector.
    bssRecords.clear();
    interfererRecords.clear();
    m_bssBars.clear();
    m_rows.clear();
    m_channels.clear();
    m_interferersInBand = 0;
}

void AirTrafficScene::Layout(const CAirTrafficDisplayColorScheme& scheme, const SceneInputs& inputs)
{
    m_plot = PlotArea::Of(inputs.size, inputs.textHeight);
    m_stripHeight = scheme.stripSize;
    // Kept because tooltips are made later, when the inputs are gone.
    m_sessionTime = inputs.sessionTime;
    m_rowHeight = inputs.textHeight + kRowPadding;
    m_rowPitch = inputs.textHeight + kRowPitchPadding;
    // The old results are dropped before the early return below, so a picture without an axis has
    // no bars, rows or channel boxes left to hit.
    m_bssBars.clear();
    m_rows.clear();
    m_channels.clear();
    m_interferersInBand = 0;
    m_bandSpan = {};
    // A plot of no width would divide by zero in every position.
    m_hasAxis = inputs.band != nullptr && m_plot.Width() > 0;
    if (!m_hasAxis)
        return;
    // Without the buffers the devices are left out, but the channel strip is still laid out.
    if (inputs.connected) {
        LayoutBssBars(inputs);
        LayoutInterfererRows(scheme, inputs);
    }
    LayoutChannelStrip(inputs);
}

void AirTrafficScene::LayoutBssBars(const SceneInputs& inputs)
{
    const BBCRFRange& bandRange = inputs.band->GetRFRange();
    int row = 0;
    int previousRight = 0;
    // The limit counts bars, not records: inactive records and those outside the band use up none
    // of it.
    for (int i = 0; i < static_cast<int>(bssRecords.size()) && m_bssBars.size() < kMostBssBars; ++i) {
        const Bss& record = bssRecords[static_cast<std::size_t>(i)];
        if (record.active == 0)
            continue;
        const BBCChannel* channel = inputs.sources.Channel(record.channelId);
        // Overlapping the band is enough for a bar, whereas the strip takes only channels that lie
        // wholly within it.
        if (channel == nullptr || !channel->GetRFRange().Overlaps(bandRange))
            continue;
        const PixelSpan span = FrequencyToX(channel->GetRFRange(), inputs.band, m_plot);
        // A bar reaching back over the one drawn just before stacks above it.
        row = span.x1 <= previousRight ? row + 1 : 0;
        // Only the bar just before is compared, so the stacking depends on the order of the
        // records. The first bar gets row 0, because x1 is at least plot.left and previousRight
        // starts at 0.
        previousRight = span.x2;
        // Each stacked row starts one text line and 3 pixels lower, which keeps the label lines
        // apart: with text 15 high and the plot's top at 20, the tops are 44, 62 and 80.
        const int top = m_plot.top + kBarInset + (inputs.textHeight + kBarRowGap) * row;
        BssBar bar;
        bar.area = Spanning(span, top, m_plot.bottom - kBarInset);
        bar.box = Shrunk(bar.area);
        // The index into bssRecords, which differs from the bar's own position once a record has
        // been skipped.
        bar.record = i;
        const QString& channelName = channel->GetLeastName();
        // Without a valid MAC the channel stands in for the network's name, as in "BSS on 6 (Ch.
        // 6)".
        bar.label = record.macValid != 0 ? views::DecodeSsid(record) : QStringLiteral("BSS on ") + channelName;
        bar.label += QStringLiteral(" (Ch. ") + channelName + u')';
        m_bssBars.push_back(std::move(bar));
    }
}

void AirTrafficScene::PlaceBesideTheBox(InterfererRow& row, const QString& text, int width) const
{
    if (text.isEmpty())
        return;
    row.shown = text;
    // QRect::right() is the last pixel inside, hence the 1. A box at 100 that is 10 wide puts the
    // text at 113; if the text is 30 wide and the plot ends at 130, it goes to the left instead,
    // at 100 - 3 - 30 = 67.
    const int right = row.box.right() + 1 + kBesideGap;
    const int left = right + width <= m_plot.right ? right : row.box.left() - kBesideGap - width;
    row.textArea = QRect(left, row.box.top(), width, row.box.height());
}

void AirTrafficScene::LayoutInterfererRows(const CAirTrafficDisplayColorScheme& scheme, const SceneInputs& inputs)
{
    const BBCRFRange& bandRange = inputs.band->GetRFRange();
    std::vector<const Interferer*> inBand;
    // Runs parallel to interfererRecords, with unused entries for skipped records, so a record's
    // index finds its range again after the ordering.
    std::vector<BBCRFRange> ranges(interfererRecords.size());
    for (std::size_t i = 0; i < interfererRecords.size(); ++i) {
        const Interferer& record = interfererRecords[i];
        if (record.active == 0)
            continue;
        const std::optional<BBCRFRange> range = GetInterfererRange(record, inputs.sources);
        if (!range || !range->Overlaps(bandRange))
            continue;
        ranges[i] = *range;
        inBand.push_back(&record);
    }
    // Only the rows shown need their place: the others are counted, not ordered.
    m_interferersInBand = static_cast<int>(inBand.size());
    const std::vector<const Interferer*> ordered = OrderInterferers(inBand, inputs.order, kMostInterfererRows);

    const int shown = static_cast<int>(ordered.size());
    for (int k = 0; k < shown; ++k) {
        // The ordered pointers lead into interfererRecords, so subtracting its start gives the
        // index. This holds only while the vector is not resized and the ordering returns the same
        // pointers it was given.
        const auto index = static_cast<std::size_t>(ordered[static_cast<std::size_t>(k)] - interfererRecords.data());
        Interferer& record = interfererRecords[index];
        // Rows grow upwards from the first in order. With text 15 high and the plot's bottom at
        // 575, row 0 spans 521 to 544 and row 1 spans 493 to 516.
        const int bottom = m_plot.bottom - kFirstRowInset - k * m_rowPitch;
        InterfererRow row;
        row.area = Spanning(FrequencyToX(ranges[index], inputs.band, m_plot), bottom - m_rowHeight, bottom);
        row.box = Shrunk(row.area);
        row.record = static_cast<int>(index);
        row.color = ComputeFillColor(record, inputs.colorMode, scheme);
        const DeviceTexts texts = GetDeviceTexts(record, inputs.sources);
        // The full label is kept for the tooltip, whatever shorter text the box shows.
        row.label = InterfererLabel(texts);
        const QStringList labels = InterfererLabels(texts);
        row.shown = FittingText(labels, row.box.width(), inputs.textWidth);
        row.textArea = row.box;
        // Not even the shortest text, the last in the list, fits the box. Without a width function
        // there is nothing to measure, and the text stays in the box.
        if (row.shown.isEmpty() && inputs.textWidth)
            PlaceBesideTheBox(row, labels.back(), inputs.textWidth(labels.back()));
        m_rows.push_back(std::move(row));
    }
}

void AirTrafficScene::LayoutChannelStrip(const SceneInputs& inputs)
{
    const BBCRFRange& bandRange = inputs.band->GetRFRange();
    // Set before the return below, so the band's span is known even without a source of channels.
    m_bandSpan = FrequencyToX(bandRange, inputs.band, m_plot);
    if (inputs.sources.channels == nullptr)
        return;
    // One row of boxes holds no overlapping channels (2.4 GHz, or 34, 38... beside 36, 40... at
    // 5 GHz): the networks' channels go first, so that every bar stands over its own box, then
    // the other channels the sensor watches in the band, in frequency order. Before monitoring
    // starts the defined channels stand in.
    std::vector<const BBCChannel*> strip;
    // Takes a channel only if it is clear of all those placed before, so the order of the calls
    // decides who gets a box. With 22 MHz wide channels, a network on 3 keeps out 1 to 7; if 1 to
    // 13 are watched and lie in the band, the strip becomes 3, 8 and 13.
    const auto place = [&](const BBCChannel* channel) {
        if (channel == nullptr || !channel->GetRFRange().IsWithin(bandRange))
            return;
        const BBCRFRange& range = channel->GetRFRange();
        const bool overlaps = std::any_of(strip.begin(), strip.end(), [&](const BBCChannel* placed) {
            const BBCRFRange& other = placed->GetRFRange();
            // Strict comparisons let channels that merely touch stand side by side. A second
            // network on the same channel overlaps the first one's box and adds none.
            return range.GetStartFreq() < other.GetEndFreq() && other.GetStartFreq() < range.GetEndFreq();
        });
        if (!overlaps)
            strip.push_back(channel);
    };
    for (const BssBar& bar : m_bssBars)
        place(inputs.sources.Channel(bssRecords[static_cast<std::size_t>(bar.record)].channelId));
    // A copy of the pointers, so that filtering and sorting leave the manager's own list as it is.
    std::vector<const BBCChannel*> watched(inputs.sources.channels->GetMonitoredChannels().begin(),
                                           inputs.sources.channels->GetMonitoredChannels().end());
    // Must come before the sort, whose comparison dereferences the pointers. It also makes the
    // empty test below mean "none watched in this band" rather than "none watched at all".
    std::erase_if(watched, [&](const BBCChannel* channel) {
        return channel == nullptr || !channel->GetRFRange().IsWithin(bandRange);
    });
    const auto byStart = [](const BBCChannel* a, const BBCChannel* b) {
        return a->GetRFRange().GetStartFreq() < b->GetRFRange().GetStartFreq();
    };
    std::stable_sort(watched.begin(), watched.end(), byStart);
    // The defined channels are neither filtered nor sorted here: place() turns away null and
    // out-of-band entries, and the list's own order decides between overlapping ones.
    if (watched.empty())
        watched.assign(inputs.sources.channels->GetChannelList().begin(), inputs.sources.channels->GetChannelList().end());
    for (const BBCChannel* channel : watched)
        place(channel);
    // The networks' channels were placed first, so the strip is put back in frequency order. The
    // labelling below needs neighbours in the vector to be neighbours on the screen.
    std::sort(strip.begin(), strip.end(), byStart);
    std::vector<QString> shortNames;
    for (const BBCChannel* channel : strip) {
        ChannelBox box;
        box.span = FrequencyToX(channel->GetRFRange(), inputs.band, m_plot);
        box.textSpan = box.span;
        box.name = channel->GetName();
        box.shown = FittingText({box.name, channel->GetLeastName()}, InsideFrame(box.span), inputs.textWidth);
        // Filled in step with m_channels, as the labelling uses one index for both.
        shortNames.push_back(channel->GetLeastName());
        m_channels.push_back(std::move(box));
    }
    LabelEveryFewChannels(shortNames, inputs.textWidth);
}

int AirTrafficScene::InsideFrame(PixelSpan span)
{
    return span.x2 - span.x1 - 2;  // inside the box's one-pixel frame
}

void AirTrafficScene::LabelEveryFewChannels(const std::vector<QString>& shortNames,
                                            const std::function<int(const QString&)>& textWidth)
{
    // An empty strip also counts as all fitting and returns here.
    const bool allFit = std::all_of(m_channels.begin(), m_channels.end(), [](const ChannelBox& box) {
        return !box.shown.isEmpty();
    });
    if (allFit || !textWidth)
        return;
    // Boxes too narrow for their numbers: every step-th box is numbered, its number centred over
    // it and the boxes beside it; a box between them keeps a number that fits its own box and
    // stays clear of theirs.
    const std::size_t count = m_channels.size();
    const auto centre = [this](std::size_t i) { return (m_channels[i].span.x1 + m_channels[i].span.x2) / 2; };
    // Looks for the smallest step at which every numbered box has room. If none up to the number
    // of boxes will do, the labels stay as they were.
    for (std::size_t step = 2; step <= count; ++step) {
        bool fits = true;
        for (std::size_t i = 0; i < count && fits; i += step) {
            const int width = m_channels[i].span.x2 - m_channels[i].span.x1;
            // Takes the neighbours to be as wide as the box itself. With boxes 10 wide and a
            // number 24 wide, step 2 offers 18 and fails, while step 3 offers 28 and fits.
            fits = textWidth(shortNames[i]) <= InsideFrame({0, static_cast<int>(step) * width});
        }
        if (!fits)
            continue;
        std::vector<PixelSpan> extents(count);
        for (std::size_t i = 0; i < count; i += step) {
            // Half the text, plus a pixel to make up for the rounding and keep a little space.
            const int half = textWidth(shortNames[i]) / 2 + 1;
            extents[i] = {centre(i) - half, centre(i) + half};
        }
        for (std::size_t i = 0; i < count; ++i) {
            ChannelBox& box = m_channels[i];
            if (i % step == 0) {
                // Widens the span by half of the extra room on each side: at step 3 a box 10 wide
                // gains 10 left and right, 30 in all. The short name replaces a whole name even
                // where that had fitted.
                const int spread = static_cast<int>(step - 1) * (box.span.x2 - box.span.x1) / 2;
                box.shown = shortNames[i];
                box.textSpan = {box.span.x1 - spread, box.span.x2 + spread};
                continue;
            }
            const int half = textWidth(box.shown) / 2 + 1;
            const PixelSpan own{centre(i) - half, centre(i) + half};
            const auto clashes = [&](std::size_t j) {
                return j < count && j % step == 0 && own.x1 < extents[j].x2 && extents[j].x1 < own.x2;
            };
            // Here i is at least 1, since box 0 is always numbered and skipped above, so i - 1
            // cannot wrap round. A neighbour past the end is ruled out by clashes().
            if (clashes(i - 1) || clashes(i + 1))
                box.shown.clear();
        }
        return;
    }
}

std::optional<DeviceHit> AirTrafficScene::Hit(QPoint point, bool wholeArea) const
{
    const auto rectOf = [wholeArea](const auto& shape) -> const QRect& { return wholeArea ? shape.area : shape.box; };
    // Rows are tried before bars, so an interferer wins over any BSS bar behind it.
    for (const InterfererRow& row : m_rows) {
        if (rectOf(row).contains(point))
            return DeviceHit{kInterfererKind, row.record};
    }
    const auto sizeOf = [&](const BssBar& bar) {
        // 64 bits wide because a bar may reach far outside the window: 16,777,216 pixels times a
        // height of 600 would overflow an int.
        return static_cast<std::int64_t>(rectOf(bar).width()) * rectOf(bar).height();
    };
    const BssBar* smallest = nullptr;
    for (const BssBar& bar : m_bssBars) {
        // The strict comparison lets the earlier of two equally large bars win. Preferring the
        // smallest keeps a narrow bar reachable inside a wide one.
        if (rectOf(bar).contains(point) && (smallest == nullptr || sizeOf(bar) < sizeOf(*smallest)))
            smallest = &bar;
    }
    if (smallest == nullptr)
        return std::nullopt;
    return DeviceHit{kBssKind, smallest->record};
}

std::optional<DeviceHit> AirTrafficScene::DeviceAt(QPoint point) const
{
    // Uses the shrunk boxes, so the 2-pixel rim that still gives a tooltip does not count here.
    return Hit(point, false);
}

QString AirTrafficScene::ToolTipAt(QPoint point) const
{
    const std::optional<DeviceHit> hit = Hit(point, true);
    if (!hit) {
        // The strip's boxes may show a short name or none: the tooltip names the channel whole.
        const int stripTop = m_plot.bottom - kStripGap;
        // The strip's lower edge is exclusive, and its height is the one the last Layout took from
        // the scheme.
        if (point.y() < stripTop || point.y() >= stripTop + m_stripHeight)
            return {};
        for (const ChannelBox& channel : m_channels) {
            if (point.x() >= channel.span.x1 && point.x() < channel.span.x2)
                return channel.name;
        }
        return {};
    }
    if (hit->kind == kInterfererKind) {
        for (const InterfererRow& row : m_rows) {
            // The hit carries only the record's index, so the row is looked up again for its
            // label. at() throws if the records were shortened after the layout.
            if (row.record == hit->record)
                return InterfererToolTip(row.label, interfererRecords.at(static_cast<std::size_t>(row.record)), m_sessionTime);
        }
    }
    for (const BssBar& bar : m_bssBars) {
        if (bar.record == hit->record) {
            const Bss& record = bssRecords.at(static_cast<std::size_t>(bar.record));
            return bar.label + format::FormatC("\nPower: %.2f dBm", static_cast<double>(record.getAvgPower()));
        }
    }
    return {};
}

}  // namespace airtraffic
