/*
 * Turns one interferer record into what its row shows: a frequency span, a fill colour and texts.
 * The name and category from GetDeviceTexts are joined by InterfererLabel, and InterfererLabels
 * puts that label ahead of its shorter forms. Nothing is kept between calls, but GetDeviceTexts
 * takes the record as non-const, because the naming may change it.
 */
#include "airtraffic/InterfererLook.h"

#include "bbc/BBCChannel.h"
#include "format/CFormat.h"
#include "format/ValueText.h"
#include "texts/DeviceNames.h"
#include "texts/DeviceRowTexts.h"
#include "texts/RecordBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kHzPerKHz = 1000;
constexpr double kPercent = 100.0;
// Colour mode 3 runs from fillEmpty at this level ...
constexpr double kWeakestDbm = -90.0;
// ... to fillFull this many dB above it.
constexpr double kPowerRampDb = 60.0;

// fillEmpty moved the fraction (0 to 1) of the way to fillFull, each component truncated.
std::uint32_t Blend(const CAirTrafficDisplayColorScheme& scheme, double fraction)
{
    using namespace airtraffic;
    // With the default colours a fraction of 0.5 gives red 251 - 35 * 0.5 = 233.5, cut to 233,
    // green 125 and blue 102.
    const auto component = [fraction](int empty, int full) {
        const double value = empty - (empty - full) * fraction;
        return std::clamp(static_cast<int>(value), 0, 255);
    };
    return Rgb(component(Red(scheme.fillEmpty), Red(scheme.fillFull)),
               component(Green(scheme.fillEmpty), Green(scheme.fillFull)),
               component(Blue(scheme.fillEmpty), Blue(scheme.fillFull)));
}

}  // namespace

namespace airtraffic {

std::optional<BBCRFRange> GetInterfererRange(const Interferer& record, const DeviceTextSources& sources)
{
    if (record.hasValueA != 0 && record.hasValueB != 0) {
        // Unsigned kHz from the wire: wrapping arithmetic keeps a hostile value defined.
        const std::uint64_t startKHz = record.valueA - record.valueB / 2;
        // The second argument is the width, not the end: a centre of 2,437,000 kHz and a width of
        // 20,000 kHz give a start of 2,427,000,000 Hz and a width of 20,000,000 Hz.
        return BBCRFRange(static_cast<std::int64_t>(startKHz * kHzPerKHz),
                          static_cast<std::int64_t>(record.valueB * kHzPerKHz));
    }
    // The span is made once at the end, not widened channel by channel.
    bool any = false;
    std::int64_t start = 0;
    std::int64_t end = 0;
    const int count = recordbounds::ChannelCount(record);
    for (int i = 0; i < count; ++i) {
        const BBCChannel* channel = sources.Channel(record.channelIds[i]);
        if (channel == nullptr)
            continue;
        const BBCRFRange& range = channel->GetRFRange();
        // The first known channel sets both ends; taking the minimum with the initial 0 would
        // stretch the span down to 0 Hz.
        start = any ? std::min(start, range.GetStartFreq()) : range.GetStartFreq();
        end = any ? std::max(end, range.GetEndFreq()) : range.GetEndFreq();
        any = true;
    }
    if (!any)
        return std::nullopt;
    BBCRFRange span;
    span.SetStartEnd(start, end);
    return span;
}

std::uint32_t ComputeFillColor(const Interferer& record, int colorMode, const CAirTrafficDisplayColorScheme& scheme)
{
    constexpr double kMidpoint = 0.5;
    if (colorMode == kColorDutyCycle) {
        if (record.hasLevel16 == 0)
            return Blend(scheme, kMidpoint);
        // NaN has to go before the clamp, which would let it through to Blend, where converting it
        // to int is undefined.
        const double dutyCycle = std::isnan(record.level16) ? 0.0 : record.level16;
        return Blend(scheme, std::clamp(dutyCycle / kPercent, 0.0, 1.0));
    }
    if (colorMode == kColorPowerLevel) {
        if (record.hasDbm8 == 0)
            return Blend(scheme, kMidpoint);
        const double level = std::isnan(record.dbm8) ? kWeakestDbm : record.dbm8;
        // -60 dBm gives 30 / 60 = 0.5, the same colour as a record without a level.
        return Blend(scheme, std::clamp((level - kWeakestDbm) / kPowerRampDb, 0.0, 1.0));
    }
    return scheme.fillFull;
}

DeviceTexts GetDeviceTexts(Interferer& record, const DeviceTextSources& sources)
{
    if (sources.session == nullptr)
        return {QStringLiteral("Name not available."), QString()};
    views::InterfererNaming naming = views::NameInterferer(record, sources);
    return {std::move(naming.name), std::move(naming.group)};
}

QString InterfererLabel(const DeviceTexts& texts)
{
    return texts.category + QStringLiteral(": ") + texts.name;
}

QStringList InterfererLabels(const DeviceTexts& texts)
{
    QStringList labels = {InterfererLabel(texts), texts.name};
    // Device names pad their numbers ("Oven     1 @ ..."): the short forms read as single words.
    const QString shortName = NormalizeSpaces(texts.name.section(QStringLiteral(" @ "), 0, 0));
    // A name with neither " @ " nor padding comes out unchanged and is not listed twice.
    if (shortName != texts.name)
        labels.push_back(shortName);
    const QString last = shortName.section(u' ', -1);
    bool number = false;
    // Only the success flag matters; the converted value is dropped.
    last.toInt(&number);
    // A short name that is itself just a number, such as "7", is already in the list.
    if (number && last != shortName)
        labels.push_back(last);
    return labels;
}

QString InterfererToolTip(const QString& label, const Interferer& record, kestor::time32 sessionTime)
{
    QString tip = label;
    if (record.hasLevel16 != 0)
        tip += format::FormatC("\nDuty Cycle: %.2f%%", static_cast<double>(record.level16));
    // The average power is read only when there is a transmitter, the same condition OrderValue
    // uses for sorting.
    if (recordbounds::TransmitterCount(record) >= 1)
        tip += format::FormatC("\nPower: %.2f dBm", static_cast<double>(record.getAvgPower()));
    if (record.active == 1)
        tip += QStringLiteral("\nOn time: ") + views::UpTimeText(views::UpTimeSeconds(sessionTime, record.firstSeen));
    return tip;
}

}  // namespace airtraffic
