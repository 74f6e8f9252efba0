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

constexpr double kInsetShare = 0.05;
constexpr int kBracketInset = 20;   // from the plot's top and bottom
constexpr int kBracketFoot = 10;
constexpr int kNameHeight = 14;
constexpr int kPowerHeight = 20;
const QString kPowerTooWide = QStringLiteral("..");

}  // namespace

std::vector<ChannelSpan> GroupChannels(const BBCManager& manager, const BBCChannelizationID& groupId)
{
    std::vector<ChannelSpan> channels;
    const BBCChannelGroup* group = manager.GetChannelGroup(groupId);
    if (group == nullptr)
        return channels;
    for (const BBCChannelizationID& id : group->GetChannelIds()) {
        const BBCChannel* channel = manager.GetChannel(id);
        if (channel == nullptr)
            continue;
        const BBCRFRange& range = channel->GetRFRange();
        channels.push_back({channel->GetName(), channel->GetLeastName(), range.GetStartFreq(), range.GetEndFreq()});
    }
    return channels;
}

std::vector<double> SumChannelPowers(const std::vector<ChannelSpan>& channels, const TraceDataSource& trace,
                                     const PointLayout& layout, std::size_t points)
{
    std::vector<double> sums(channels.size(), 0.0);
    const std::size_t count = std::min(points, trace.pointCount());
    for (std::size_t point = 0; point < count; ++point) {
        const double level = trace.valueAt(point);
        if (!chart::IsShownValue(level))
            continue;
        const double frequency = layout.X(point);
        const double power = std::pow(10.0, level / 10.0);
        for (std::size_t c = 0; c < channels.size(); ++c) {
            if (frequency >= static_cast<double>(channels[c].start) && frequency < static_cast<double>(channels[c].end))
                sums[c] += power;
        }
    }
    for (double& sum : sums) {
        if (sum > 0.0)
            sum = 10.0 * std::log10(sum);
    }
    return sums;
}

std::vector<ChannelBracket> LayoutBrackets(const chart::ChartModel& model, const ChannelPowers& powers,
                                           std::int64_t start, std::int64_t stop, const BracketColours& colours,
                                           const TextMeasure& measure)
{
    std::vector<ChannelBracket> brackets;
    const QRect plot = model.plotRect();
    const int top = plot.top() + kBracketInset;
    const int bottom = plot.bottom() - kBracketInset;
    if (plot.isEmpty() || bottom <= top)
        return brackets;

    bool previousSecond = false;
    double previousEnd = 0.0;
    bool hasPrevious = false;
    for (std::size_t c = 0; c < powers.channels.size(); ++c) {
        const ChannelSpan& channel = powers.channels[c];
        const double inset = kInsetShare * static_cast<double>(channel.end - channel.start);
        const double low = static_cast<double>(channel.start) + inset;
        const double high = static_cast<double>(channel.end) - inset;
        if (low < static_cast<double>(start) || high > static_cast<double>(stop))
            continue;
        const double leftPixel = model.xToPixel(low);
        const double rightPixel = model.xToPixel(high);
        if (leftPixel == chart::kNoValue || rightPixel == chart::kNoValue || leftPixel < plot.left() ||
            rightPixel > plot.right())
            continue;

        ChannelBracket bracket;
        bracket.left = chart::RoundPixel(leftPixel);
        bracket.right = chart::RoundPixel(rightPixel);
        bracket.top = top;
        bracket.bottom = bottom;
        bracket.foot = kBracketFoot;
        const bool second = hasPrevious && !previousSecond && low < previousEnd;
        bracket.colour = second ? colours.second : colours.first;
        const int width = bracket.right - bracket.left;
        bracket.name = channel.leastName;
        bracket.nameRect = QRect(bracket.left, bottom - kNameHeight, width, kNameHeight);
        if (powers.Exist() && c < powers.powers.size() && powers.powers[c] != 0.0) {
            bracket.powerText = FormatValueKind4(powers.powers[c]);
            if (measure.Width(bracket.powerText) > width)
                bracket.powerText = kPowerTooWide;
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
