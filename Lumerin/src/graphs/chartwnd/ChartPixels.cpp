/*
 * Maps window pixels to frequencies and channels. PixelToFrequency and ChannelAtPixel scale the
 * horizontal position across the plot themselves, while FindChannelAt asks the model for the X
 * value and passes it to ChannelHoldingFrequency.
 */
#include "chartwnd/ChartPixels.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCChannelizationID.h"
#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "settings/CChannelSetSettings.h"
#include "settings/CGraphSettings.h"

namespace chartwnd {

// Returns 0 outside the plot. With the plot from pixel 10 to 110 and a span of 100 to 200 MHz, x =
// 60 gives 150 MHz.
std::int64_t PixelToFrequency(const chart::ChartModel& model, const CGraphSettings& settings, int x, int y)
{
    const QRect plot = model.plotRect();
    const int width = plot.right() - plot.left();
    if (width <= 0 || !plot.contains(x, y))
        return 0;
    const std::int64_t start = settings.GetStartFreq();
    const std::int64_t stop = settings.GetStopFreq();
    // long double holds every 64-bit frequency exactly, and the product may need more than 64
    // bits; the result lies between start and stop, so it fits again.
    const long double offset = static_cast<long double>(x - plot.left()) *
                               (static_cast<long double>(stop) - static_cast<long double>(start)) / width;
    return static_cast<std::int64_t>(static_cast<long double>(start) + offset);
}

const BBCChannel* FindChannelAt(const chart::ChartModel& model, const BBCManager& manager, int x, int y)
{
    const chart::ChartValue value = model.pixelToValue(QPointF(x, y));
    if (!value.IsValid())
        return nullptr;
    return ChannelHoldingFrequency(manager, format::TruncateToInt64(value.x));
}

// Monitored channels take precedence where channels overlap. The nearest channel need not contain
// the frequency, so its range is checked in both lookups.
const BBCChannel* ChannelHoldingFrequency(const BBCManager& manager, std::int64_t frequency)
{
    const BBCChannel* monitored = manager.FindNearestMonitoredChannel(frequency);
    if (monitored != nullptr && monitored->GetRFRange().Contains(frequency))
        return monitored;
    const BBCChannel* any = manager.FindNearestChannel(frequency, false);
    return any != nullptr && any->GetRFRange().Contains(frequency) ? any : nullptr;
}

const BBCChannel* ChannelAtPixel(const chart::ChartModel& model, const BBCManager& manager,
                                 const CChannelSetSettings& channelSet, int x, int y)
{
    const QRect plot = model.plotRect();
    const int width = plot.right() - plot.left();
    if (width <= 0 || !plot.contains(x, y))
        return nullptr;
    // Divides the plot into equal slices, one per selected channel, regardless of bandwidth. With
    // 8 channels over 400 pixels, offset 125 gives 1000 / 400, so index 2. The cast widens the
    // product to 64 bits.
    const auto index = static_cast<std::int64_t>(x - plot.left()) * channelSet.GetSelectedChannelCount() / width;
    const QString id = channelSet.GetChannelIdAt(static_cast<int>(index));
    return id.isEmpty() ? nullptr : manager.GetChannel(BBCChannelizationID(QStringView(id)));
}

}  // namespace chartwnd
