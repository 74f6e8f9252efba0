/*
 * Computes per-channel power from a trace and lays out the brackets that mark the channels over
 * the plot. GroupChannels copies the group's known channels into plain spans, SumChannelPowers
 * adds up the trace points inside each span, and KeepPowersWithinSpan then clears the powers of
 * channels the axis does not cover. LayoutBrackets takes spans and powers together and turns them
 * into pixel records. Spans and powers are parallel lists joined by index, so an entry may be
 * emptied but not removed.
 */
#include "chartwnd/ChannelIdentifiers.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCChannelGroup.h"
#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "window/TraceDataSource.h"

#include <algorithm>
#include <cmath>

namespace chartwnd {

namespace {

// ChannelWithinSpan and LayoutBrackets both inset by this share, so the channels that keep a power
// and those considered for a bracket are chosen by the same edges.
constexpr double kInsetShare = 0.05;
constexpr int kBracketInset = 20;   // from the plot's top and bottom
constexpr int kBracketFoot = 10;
constexpr int kNameHeight = 14;
constexpr int kPowerHeight = 20;
const QString kPowerTooWide = QStringLiteral("..");
// 10^(L / 10) as exp(L x ln 10 / 10).
const double kLn10Over10 = std::log(10.0) / 10.0;

// The points [first, last) whose X lies in [from, to); ordered is false where the layout's step
// is not positive, and then the range is empty.
struct PointRange {
    std::size_t first = 0;
    std::size_t last = 0;
    bool ordered = true;
};

// The first point at or right of x: the estimate from the layout, settled by the same
// comparison the sum makes.
std::size_t FirstPointFrom(const PointLayout& layout, std::size_t count, double x)
{
    const double estimate = std::ceil((x - layout.start) / layout.step - layout.offset);
    // The cap at 1e18 comes before the cast, because converting a double too large for size_t is
    // undefined; the outer min then limits the result to count.
    std::size_t point = estimate <= 0.0 ? 0 : std::min(count, static_cast<std::size_t>(std::min(estimate, 1e18)));
    // Rounding in the division can leave the estimate a point off, so these two loops walk to the
    // exact boundary. With start 0, step 10 and offset 0, x = 25 gives ceil(2.5) = 3, and neither
    // loop moves. The walk relies on X growing with the index.
    while (point > 0 && layout.X(point - 1) >= x)
        --point;
    while (point < count && layout.X(point) < x)
        ++point;
    return point;
}

PointRange PointsWithin(const PointLayout& layout, std::size_t count, double from, double to)
{
    PointRange range;
    // Written as a negated comparison so that a NaN step is caught too.
    if (!(layout.step > 0.0) || !std::isfinite(layout.step) || !std::isfinite(layout.start)) {
        range.ordered = false;
        return range;
    }
    range.first = FirstPointFrom(layout, count, from);
    // Keeps last from falling below first when the channel's end lies below its start; the range
    // is then empty.
    range.last = std::max(range.first, FirstPointFrom(layout, count, to));
    return range;
}

}  // namespace

// Copies names and edges, so the spans stay usable without the manager's channel objects.
std::vector<ChannelSpan> GroupChannels(const BBCManager& manager, const BBCChannelizationID& groupId)
{
    std::vector<ChannelSpan> channels;
    const BBCChannelGroup* group = manager.GetChannelGroup(groupId);
    if (group == nullptr)
        return channels;
    for (const BBCChannelizationID& id : group->GetChannelIds()) {
        const BBCChannel* channel = manager.GetChannel(id);
        // An unknown id is skipped without a placeholder, so an index in the result need not match
        // the index in the group.
        if (channel == nullptr)
            continue;
        const BBCRFRange& range = channel->GetRFRange();
        channels.push_back({channel->GetName(), channel->GetLeastName(), range.GetStartFreq(), range.GetEndFreq()});
    }
    return channels;
}

std::vector<std::optional<double>> SumChannelPowers(const std::vector<ChannelSpan>& channels,
                                                    const TraceDataSource& trace,
                                                    const PointLayout& layout, std::size_t points)
{
    std::vector<double> sums(channels.size(), 0.0);
    const std::size_t count = std::min(points, trace.pointCount());
    // Levels are converted to linear power once per point, outside the channel loop, since
    // overlapping channels read the same points again.
    std::vector<double> powers(count);
    for (std::size_t point = 0; point < count; ++point) {
        const double level = trace.valueAt(point);
        // A value that is not shown counts as zero power and leaves the sum unchanged. Two points
        // at -30 dBm give 0.001 + 0.001 = 0.002, which reads back as about -27 dBm.
        powers[point] = chart::IsShownValue(level) ? std::exp(level * kLn10Over10) : 0.0;
    }
    for (std::size_t c = 0; c < channels.size(); ++c) {
        // The half-open range gives a point exactly on the edge shared by two adjacent channels to
        // the upper one only, so its power is not counted twice.
        const PointRange range = PointsWithin(layout, count, static_cast<double>(channels[c].start),
                                              static_cast<double>(channels[c].end));
        for (std::size_t point = range.first; point < range.last; ++point)
            sums[c] += powers[point];
        if (!range.ordered) {
            // No steady step: every point is tested.
            for (std::size_t point = 0; point < count; ++point) {
                const double x = layout.X(point);
                if (x >= static_cast<double>(channels[c].start) && x < static_cast<double>(channels[c].end))
                    sums[c] += powers[point];
            }
        }
    }
    std::vector<std::optional<double>> levels(sums.size());
    for (std::size_t c = 0; c < sums.size(); ++c) {
        // The logarithm of zero is minus infinity, so a channel without any power keeps an empty
        // optional.
        if (sums[c] > 0.0)
            levels[c] = 10.0 * std::log10(sums[c]);
    }
    return levels;
}

bool ChannelWithinSpan(const ChannelSpan& channel, std::int64_t start, std::int64_t stop)
{
    // A channel from 100 to 106 MHz has an inset of 0.3 MHz, so it still counts when the span runs
    // only from 100.3 to 105.7 MHz.
    const double inset = kInsetShare * static_cast<double>(channel.end - channel.start);
    return static_cast<double>(channel.start) + inset >= static_cast<double>(start) &&
           static_cast<double>(channel.end) - inset <= static_cast<double>(stop);
}

void KeepPowersWithinSpan(std::vector<std::optional<double>>& powers, const std::vector<ChannelSpan>& channels,
                          std::int64_t start, std::int64_t stop)
{
    for (std::size_t c = 0; c < powers.size() && c < channels.size(); ++c) {
        if (!ChannelWithinSpan(channels[c], start, stop))
            powers[c].reset();
    }
}

std::vector<ChannelBracket> LayoutBrackets(const chart::ChartModel& model, const ChannelPowers& powers,
                                           std::int64_t start, std::int64_t stop, const BracketColours& colours,
                                           const TextMeasure& measure)
{
    std::vector<ChannelBracket> brackets;
    const QRect plot = model.plotRect();
    const int top = plot.top() + kBracketInset;
    const int bottom = plot.bottom() - kBracketInset;
    // With 20 pixels taken off at each end, a plot 41 pixels high or less leaves no room and gets
    // no brackets.
    if (plot.isEmpty() || bottom <= top)
        return brackets;

    // These describe the last bracket actually laid out; skipped channels do not touch them, so
    // colours alternate between visible neighbours.
    bool previousSecond = false;
    double previousEnd = 0.0;
    bool hasPrevious = false;
    for (std::size_t c = 0; c < powers.channels.size(); ++c) {
        const ChannelSpan& channel = powers.channels[c];
        if (!ChannelWithinSpan(channel, start, stop))
            continue;
        const double inset = kInsetShare * static_cast<double>(channel.end - channel.start);
        const double low = static_cast<double>(channel.start) + inset;
        const double high = static_cast<double>(channel.end) - inset;
        const double leftPixel = model.xToPixel(low);
        const double rightPixel = model.xToPixel(high);
        // A bracket that would stick out of the plot is dropped whole, not clipped.
        if (leftPixel == chart::kNoValue || rightPixel == chart::kNoValue || leftPixel < plot.left() ||
            rightPixel > plot.right())
            continue;

        ChannelBracket bracket;
        bracket.left = chart::RoundPixel(leftPixel);
        bracket.right = chart::RoundPixel(rightPixel);
        bracket.top = top;
        bracket.bottom = bottom;
        bracket.foot = kBracketFoot;
        // The inset edges are compared, so channels that merely touch do not overlap: 100 to 106
        // and 106 to 112 MHz compare 106.3 with 105.7. Three channels overlapping in a row come
        // out first, second, first.
        const bool second = hasPrevious && !previousSecond && low < previousEnd;
        bracket.colour = second ? colours.second : colours.first;
        const int width = bracket.right - bracket.left;
        bracket.name = channel.leastName;
        bracket.nameRect = QRect(bracket.left, bottom - kNameHeight, width, kNameHeight);
        // Index c counts all channels, including those skipped above, which is why it also finds
        // the right power.
        if (powers.Exist() && c < powers.powers.size() && powers.powers[c].has_value()) {
            bracket.powerText = FormatValueKind4(*powers.powers[c]);
            if (measure.Width(bracket.powerText) > width)
                bracket.powerText = kPowerTooWide;
            // The power text fills the strip between the plot's top and the bracket's top, as its
            // height equals the inset.
            bracket.powerRect = QRect(bracket.left, top - kPowerHeight, width, kPowerHeight);
            bracket.powerColour = colours.power;
        }
        brackets.push_back(bracket);
        previousSecond = second;
        previousEnd = high;
        hasPrevious = true;
    }
    return brackets;
}

}  // namespace chartwnd
