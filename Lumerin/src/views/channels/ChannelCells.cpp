/*
 * Turns one channel summary and a column id into a finished table cell. FormatCell fills in the
 * text through cellText, then asks the alert settings for a level: the channel column is rated on
 * the whole summary, the other rated columns on the single value columnCheck picks. Values that
 * mean "nothing measured" become the shared "N/A" text. Nothing is kept between calls, and without
 * alert settings a cell has its text but no alert.
 */
#include "channels/ChannelCells.h"

#include "channels/ChannelColumns.h"

#include "alerts/CAlertSettings.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "support/StringTable.h"
#include "texts/DeviceTextSources.h"
#include "texts/ViewStringIds.h"

#include <Kestor/KestorDataSets.h>

namespace {

constexpr std::int64_t kWholeMegahertzAbove = 2000000000;
constexpr std::int64_t kHzPerMHz = 1000000;
// The weakest interference power shown: one above the summary's "none" value.
constexpr float kWeakestShownInterference = ChannelSummary::NO_INTERFERENCE_DBM + 1.0f;
// The second value of a check; the alert settings do not look at it.
constexpr double kUpperBound = 1000.0;
// Handed to the threshold check in place of the in-network AP count for the columns whose check
// does not use that count.
constexpr int kNoCount = -1;

QString notAvailable()
{
    return StringText(viewtext::kNotAvailable);
}

// Only a negative count reads "N/A"; zero is a real count and is shown as "0".
QString countText(int count)
{
    return count < 0 ? notAvailable() : QString::number(count);
}

QString oneDecimal(double value)
{
    return QString::asprintf("%.1f", value);
}

// Up to and including 2 GHz the text keeps two decimals, above it whole megahertz: 13560000 gives
// "13.56", 2000000000 gives "2000.00" and 2412000000 gives "2412". The integer division drops any
// fraction, so 2412500000 also gives "2412". Zero stands for no frequency.
QString frequencyText(std::int64_t hz)
{
    if (hz == 0)
        return notAvailable();
    if (hz <= kWholeMegahertzAbove)
        return QString::asprintf("%.2f", static_cast<double>(hz) / 1e6);
    return QString::asprintf("%lld", static_cast<long long>(hz / kHzPerMHz));
}

// The alert check of a column: kind, value and whether the channel's in-network AP count goes
// with it. Column 0 rates the whole row; columns 1 and 2 raise none.
struct ColumnCheck {
    int kind;
    double value;
    bool withCount;
};

// The kinds run in column order from the duty cycle on, so each is its column id less 3: SNR,
// column 6, is kind 3. On false the check is left as it came in, and the caller must not use it.
bool columnCheck(const ChannelSummary& summary, int columnId, ColumnCheck& check)
{
    using namespace channelcolumn;
    switch (columnId) {
    case kTotalDutyCycle: check = {0, static_cast<double>(summary.measuredDutyCycle), true}; return true;
    case kTrustedBssMaxPower: check = {1, static_cast<double>(summary.inNetworkApPower), false}; return true;
    case kInterfererMaxPower: check = {2, static_cast<double>(summary.maxInterferencePower), true}; return true;
    case kSnr: check = {3, static_cast<double>(summary.signalMargin), true}; return true;
    case kTrustedApCount: check = {4, static_cast<double>(summary.inNetworkApCount), false}; return true;
    case kKnownApCount: check = {5, static_cast<double>(summary.knownApCount), false}; return true;
    case kUnknownApCount: check = {6, static_cast<double>(summary.otherApCount), false}; return true;
    case kInterfererCount: check = {7, static_cast<double>(summary.interfererCount), true}; return true;
    case kAdHocCount: check = {8, static_cast<double>(summary.adHocBssCount), false}; return true;
    default: return false;
    }
}

QString cellText(const ChannelSummary& summary, int columnId, const ChannelCellSources& sources)
{
    using namespace channelcolumn;
    switch (columnId) {
    case kHasDataColumn: return QString::fromLatin1(channelcells::kHasDataText);
    case kChannel: return sources.ChannelName(summary.channelNumber);
    case kFrequency: return frequencyText(summary.centerFrequencyHz);
    case kHasBss: return summary.wifiPresent != 0 ? QStringLiteral("Y") : QString();
    case kTotalDutyCycle: return countText(summary.measuredDutyCycle);
    // A power of exactly 0 counts as no in-network AP power.
    case kTrustedBssMaxPower:
        return summary.inNetworkApPower == 0.0f ? notAvailable() : oneDecimal(summary.inNetworkApPower);
    // The comparison is false for a NaN as well, so an unusable power from a recording also reads
    // "N/A".
    case kInterfererMaxPower:
        return summary.maxInterferencePower >= kWeakestShownInterference ? oneDecimal(summary.maxInterferencePower)
                                                                          : notAvailable();
    // The margin is shown only while the channel has an in-network AP, even if the summary carries
    // a value.
    case kSnr:
        return summary.inNetworkApCount != 0 && summary.signalMargin != ChannelSummary::NO_SIGNAL_MARGIN_DB
                   ? oneDecimal(summary.signalMargin)
                   : notAvailable();
    case kTrustedApCount: return countText(summary.inNetworkApCount);
    case kKnownApCount: return countText(summary.knownApCount);
    case kUnknownApCount: return countText(summary.otherApCount);
    case kInterfererCount: return countText(summary.interfererCount);
    case kAdHocCount: return countText(summary.adHocBssCount);
    default: return {};
    }
}

}  // namespace

ChannelCellSources ChannelCellSources::Current()
{
    return {BBCManager::GetInstance(), CAlertSettings::GetInstance()};
}

QString ChannelCellSources::ChannelName(std::int32_t runtimeId) const
{
    const DeviceTextSources names{nullptr, channels};
    // A negative id is turned away before the cast, which would otherwise make it a large unsigned
    // id: -1 would become 4294967295.
    const BBCChannel* channel = runtimeId >= 0 ? names.Channel(static_cast<std::uint32_t>(runtimeId)) : nullptr;
    return channel != nullptr ? channel->GetLeastName() : notAvailable();
}

namespace channelcells {

// Known, unknown and ad-hoc counts are not part of the sum, so a channel whose only nonzero count
// is one of those has no data here.
bool SummaryHasData(const ChannelSummary& summary)
{
    // Counts restored from a recording are unchecked: add them wide.
    return static_cast<std::int64_t>(summary.inNetworkApCount) + summary.interfererCount +
               summary.overlappingBssCount >=
           1;
}

ChannelCellInfo FormatCell(const ChannelSummary& summary, int columnId, const ChannelCellSources& sources)
{
    ChannelCellInfo info;
    info.hasData = SummaryHasData(summary);
    info.runtimeId = summary.channelNumber;
    info.text = cellText(summary, columnId, sources);
    // The alert level stays at its default of 0 on this path; text, runtime id and data flag are
    // already filled in.
    if (sources.alerts == nullptr)
        return info;
    // This column skips the single-value check below, and its alert text is kept whatever level
    // comes back.
    if (columnId == channelcolumn::kChannel) {
        info.alertLevel = sources.alerts->EvaluateChannelSummary(summary, info.alertText);
        return info;
    }
    ColumnCheck check{};
    if (!columnCheck(summary, columnId, check))
        return info;
    const int count = check.withCount ? summary.inNetworkApCount : kNoCount;
    info.alertLevel = sources.alerts->CheckThreshold(check.kind, check.value, kUpperBound, count, info.alertText);
    // The check is handed the text to write to, so it is emptied here to keep a cell without an
    // alert from carrying a message.
    if (info.alertLevel == CAlertSettings::kLevelNone)
        info.alertText.clear();
    return info;
}

}  // namespace channelcells
