/*
 * Lays out the channel axis: it picks how many labels fit, takes the names from the chart's
 * positions and writes them to the chart model. ChannelLabels returns one entry per position, so
 * an entry's index is also its tick number in ApplyChannelLabels.
 */
#include "charts/ChannelAxis.h"

#include "charts/ChannelPositions.h"

#include "bbc/BBCChannel.h"

namespace channelcharts {

int LabelStep(int pixelsPerChannel)
{
    if (pixelsPerChannel < 5)
        return 10;
    if (pixelsPerChannel < 10)
        return 5;
    if (pixelsPerChannel < 20)
        return 2;
    return 1;
}

std::vector<QString> ChannelLabels(const ChannelPositions& positions, int plotWidth)
{
    const int count = positions.Count();
    std::vector<QString> labels(static_cast<std::size_t>(count));
    if (count == 0)
        return labels;
    // The empty case has returned above, so this never divides by zero. A plot of 300 pixels with
    // 25 channels gives 12 pixels each and step 2: positions 0, 2, 4 and so on are labelled.
    const int step = LabelStep(plotWidth / count);
    for (int p = 0; p < count; p += step) {
        if (const BBCChannel* channel = positions.ChannelAt(p))
            labels[static_cast<std::size_t>(p)] = channel->GetLeastName();
    }
    return labels;
}

void ApplyChannelScale(chart::ChartModel& model, int count)
{
    model.setAxisScale(chart::AxisId::X, {0.0, count > 0 ? static_cast<double>(count) : 1.0, 1.0, 1.0});
}

void ApplyChannelLabels(chart::ChartModel& model, const std::vector<QString>& labels)
{
    model.begin();
    // Cleared first, since empty labels are skipped below and would otherwise leave an earlier
    // text on their tick.
    model.clearTickLabels(chart::AxisId::X);
    for (std::size_t p = 0; p < labels.size(); ++p) {
        if (!labels[p].isEmpty())
            model.setTickLabel(chart::AxisId::X, static_cast<int>(p), labels[p]);
    }
    model.commit();
}

}  // namespace channelcharts
