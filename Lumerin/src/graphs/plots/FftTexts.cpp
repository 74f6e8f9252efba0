/*
 * Picks the string-table texts for the FFT plots and puts together a channel's hover text. The
 * three name functions share text ids but read the trace type by their own window's numbering, and
 * a type outside it gives an empty string.
 */
#include "plots/FftTexts.h"

#include "plots/FftStream.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "format/DisplayTimeZone.h"
#include "ports/ChannelViewsPort.h"
#include "support/StringTable.h"

namespace fft {

namespace {

constexpr std::size_t kHoverTimeBytes = 32;

QString FftTextOf(int id)
{
    return StringTable::Instance().Text(id);
}

}  // namespace

QString RealTimeTraceName(std::int16_t traceType)
{
    switch (traceType) {
    case kCurrent: return FftTextOf(text::kCurrent);
    case kAverage: return FftTextOf(text::kAverage);
    case kMaximumHold: return FftTextOf(text::kMaximumHold);
    default: return {};
    }
}

QString DutyCycleTraceName(std::int16_t traceType)
{
    switch (traceType) {
    case kDutyCurrent: return FftTextOf(text::kCurrent);
    case kDutyMaximumHold: return FftTextOf(text::kMaximumHold);
    case kDutyMaximumOfFive: return FftTextOf(text::kMaximumOfFive);
    default: return {};
    }
}

QString SpectrogramTraceName(std::int16_t traceType)
{
    // The numbers are the spectrogram's own: 2 is the duty cycle here but max hold in
    // RealTimeTraceName, so the two functions cannot stand in for each other.
    switch (traceType) {
    case 0: return FftTextOf(text::kCurrent);
    case 1: return FftTextOf(text::kAverage);
    case 2: return FftTextOf(text::kDutyCycle);
    default: return {};
    }
}

QString PercentText(std::int64_t percent)
{
    return StringTable::Instance().Format(text::kPercent, static_cast<int>(percent));
}

QString ChannelHoverText(const BBCChannel& channel, const BBCManager& manager, std::int64_t time,
                         std::int64_t devicesTime, int sortKind)
{
    // An unmonitored channel returns here, before the time or the devices are looked at.
    if (!manager.IsMonitored(channel.GetId()))
        return StringTable::Instance().Format(text::kNotMonitored, channel.GetName());
    // A twelve-hour clock, since the text names the half of the day.
    const format::DisplayTimeZone& zone = format::DisplayTimeZone::GetInstance();
    // The text takes the clock time and the half of the day as separate arguments: 15:04:05 in the
    // display zone goes in as 03:04:05 and the afternoon mark.
    QString hover = StringTable::Instance().Format(text::kChannelAtTime, channel.GetLeastName(),
                                                   zone.Format("%I:%M:%S", time, kHoverTimeBytes),
                                                   zone.Format("%p", time, kHoverTimeBytes));
    // The devices are optional: without an installed port, or with an empty text from it, the
    // hover text ends after the time and gets no trailing line break.
    if (ChannelViewsPort* views = ChannelViewsPort::Installed()) {
        const QString devices = views->GetChannelDevicesText(channel.GetId(), devicesTime, sortKind);
        if (!devices.isEmpty())
            hover += QLatin1Char('\n') + devices;
    }
    return hover;
}

}  // namespace fft
