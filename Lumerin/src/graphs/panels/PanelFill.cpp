/*
 * Works out what the control panel's rows show (ranges, values, steps and choices) from the
 * chart's settings, the band-or-channel handle and the manager. BandOrChannel, MarkerValue and
 * ChannelIdentifier also write to the settings when a stored value cannot be shown, so rows and
 * settings agree. BandOrChannel comes before Frequency, because it places the handle whose range
 * Frequency reads and may move the centre, span or band. The remaining functions only read the
 * settings.
 */
#include "panels/PanelFill.h"

#include "bbc/BBCChannelGroup.h"
#include "bbc/BBCExtendedChannelWrpr.h"
#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "panels/BandFollowing.h"
#include "panels/FrequencyModes.h"
#include "panels/PanelStringIds.h"
#include "settings/CGraphSettings.h"
#include "settings/SaturatingMath.h"
#include "support/IntegerRounding.h"

#include <Kestor/Kestor.h>

#include <algorithm>

namespace panelfill {

namespace {

// The resolution bandwidth lies between the radio rate over the largest and the smallest FFT.
constexpr std::int64_t kLargestFftPoints = 4096;
constexpr std::int64_t kSmallestFftPoints = 32;
// The session's rate is scaled by this before the division, as the bandwidth row counts in Hz.
constexpr std::int64_t kHzPerKHz = 1000;

// Gives a band even when the manager does not know the id, so callers need no null check.
const BBCBand& BandOrFallback(const BBCChannelizationID& id, const BBCManager& manager)
{
    const BBCBand* band = manager.GetBand(id);
    return band != nullptr ? *band : manager.GetFallbackBand();
}

void FillChannelMode(CGraphSettings& settings, BBCExtendedChannelWrpr& handle, const BBCManager& manager,
                     BandOrChannelRow& row)
{
    row.captionId = panelstring::kChannel;
    row.centreReadOnly = true;
    // The handle moves to a channel near the stored centre first; the name, range and band below
    // are all read from it.
    handle.SetNearestChannel(settings.GetCenterFreq());
    row.choice.entries = manager.AddMonitoredNameConstraints();
    row.choice.value = handle.GetName();
    const BBCRFRange range = handle.GetRFRange();
    const BBCBand& subject = MonitoredBandAt(manager, range.GetCenterFreq());
    // The settings keep the id of the band around the channel, not the channel's own, and
    // ChannelModeSpanLimit later measures its room in that band.
    settings.SetBandId(subject.GetId());
    FollowBand(settings, subject);
    // The channel's full width replaces the span only when the centre has to move. A chart already
    // centred on its channel keeps the span the user chose.
    if (range.GetCenterFreq() != settings.GetCenterFreq()) {
        settings.SetCenterFreq(range.GetCenterFreq());
        settings.SetFreqSpan(range.GetWidth());
    }
}

void FillBandMode(CGraphSettings& settings, BBCExtendedChannelWrpr& handle, const BBCManager& manager,
                  BandOrChannelRow& row)
{
    row.captionId = panelstring::kBand;
    row.centreReadOnly = false;
    // An unmonitored band is replaced in the settings before the handle takes its id from them;
    // the other way round, the handle would stay on the old band.
    if (!manager.IsMonitored(settings.GetBandId())) {
        row.bandWarning = true;
        const BBCBand& fallback = manager.GetFallbackBand();
        settings.SetBandId(fallback.GetId());
        FollowBand(settings, fallback);
    }
    handle.SetId(settings.GetBandId());
    FollowBand(settings, handle);
    const BBCRFRange range = handle.GetRFRange();
    // One edge outside is enough to reset both: with a band of 100 to 200, a view of 90 to 150
    // becomes 100 to 200, not 100 to 150.
    if (settings.GetStartFreq() < range.GetStartFreq() || settings.GetStopFreq() > range.GetEndFreq())
        settings.SetStartStop(range.GetStartFreq(), range.GetEndFreq());
    row.choice.entries = manager.AddMonitoredBandConstraints();
    row.choice.value = handle.GetName();
}

}  // namespace

NumericRow ReferenceLevel(const CGraphSettings& settings)
{
    return {CGraphSettings::kMinRefLevel, CGraphSettings::kMaxRefLevel, settings.GetRefLevel()};
}

NumericRow Scale(const CGraphSettings& settings)
{
    return {CGraphSettings::kMinVScale, CGraphSettings::kMaxVScale, settings.GetVScale()};
}

NumericRow ResolutionBandwidth(const CGraphSettings& settings, Kestor* session)
{
    // Without a session or a positive rate the range stays 0 to 0 and only the stored bandwidth is
    // shown.
    NumericRow row{0, 0, settings.GetRBW()};
    const std::int64_t rate = session != nullptr ? session->getRadioRate() : 0;
    if (rate > 0) {
        // A rate of 61440 gives 61440 × 1000 / 4096 = 15000 Hz as the minimum and 61440 × 1000 /
        // 32 = 1920000 Hz as the maximum.
        row.minimum = rate * kHzPerKHz / kLargestFftPoints;
        row.maximum = rate * kHzPerKHz / kSmallestFftPoints;
    }
    return row;
}

std::int64_t ChannelModeSpanLimit(const CGraphSettings& settings, const BBCManager& manager)
{
    const BBCRFRange& band = BandOrFallback(settings.GetBandId(), manager).GetRFRange();
    const std::int64_t centre = settings.GetCenterFreq();
    // The nearer band edge decides, since the span grows evenly on both sides of the fixed centre.
    // In a band of 2400 to 2480 MHz, a centre of 2412 has 12 MHz of room, so the limit is 24 MHz
    // before rounding to the resolution bandwidth.
    const std::int64_t room = std::min(saturating::Sub(centre, band.GetStartFreq()),
                                       saturating::Sub(band.GetEndFreq(), centre));
    // A centre outside the band leaves no room at all.
    if (room <= 0)
        return 0;
    return std::max<std::int64_t>(RoundToMultiple(saturating::Add(room, room), settings.GetRBW()), 0);
}

FrequencyRows Frequency(const CGraphSettings& settings, const BBCExtendedChannelWrpr& handle,
                        const BBCManager& manager)
{
    const std::int64_t rbw = settings.GetRBW();
    const BBCRFRange range = handle.GetRFRange();
    FrequencyRows rows;
    switch (settings.GetFreqMode()) {
    case frequencymode::kStartAndStop:
        rows.first = {range.GetStartFreq(), range.GetEndFreq(), settings.GetStartFreq(), rbw, panelstring::kStart};
        rows.second = {range.GetStartFreq(), range.GetEndFreq(), settings.GetStopFreq(), rbw, panelstring::kStop};
        break;
    case frequencymode::kChannel: {
        const std::int64_t centre = settings.GetCenterFreq();
        // Minimum, maximum and value are all the centre, so the row has no other value to take.
        rows.first = {centre, centre, centre, rbw / 2, panelstring::kCentre};
        rows.second = {0, ChannelModeSpanLimit(settings, manager), settings.GetFreqSpan(),
                       saturating::Add(rbw, rbw), panelstring::kSpan};
        break;
    }
    default:
        rows.first = {range.GetStartFreq(), range.GetEndFreq(), settings.GetCenterFreq(), rbw / 2,
                      panelstring::kCentre};
        // The span steps by twice the resolution bandwidth, which moves each edge by one bandwidth
        // when the centre stays put.
        rows.second = {0, range.GetWidth(), settings.GetFreqSpan(), saturating::Add(rbw, rbw), panelstring::kSpan};
        break;
    }
    return rows;
}

BandOrChannelRow BandOrChannel(CGraphSettings& settings, BBCExtendedChannelWrpr& handle, const BBCManager& manager)
{
    // Any mode other than channel, start and stop included, is filled as a band.
    BandOrChannelRow row;
    if (settings.GetFreqMode() == frequencymode::kChannel)
        FillChannelMode(settings, handle, manager, row);
    else
        FillBandMode(settings, handle, manager, row);
    return row;
}

NumericRow MarkerValue(CGraphSettings& settings)
{
    const bool delta = settings.GetMarkerType() != 0;
    NumericRow row{settings.GetStartFreq(), settings.GetStopFreq(), 0, 1,
                   delta ? panelstring::kDeltaMarkerValue : panelstring::kMarkerValue};
    row.value = delta ? settings.GetMarkerRValue() : settings.GetMarkerValue();
    // Both ends of the view count as inside. A marker beyond them goes to the centre and is stored
    // there: in a view of 100 to 200, a marker at 250 becomes 150.
    if (row.value < row.minimum || row.value > row.maximum) {
        row.value = settings.GetCenterFreq();
        if (delta)
            settings.SetMarkerRValue(row.value);
        else
            settings.SetMarkerValue(row.value);
    }
    return row;
}

ChoiceRow MarkerType(const CGraphSettings& settings)
{
    ChoiceRow row{{LoadResString(panelstring::kMarkerTypeMain), LoadResString(panelstring::kMarkerTypeDelta)}};
    // Any nonzero type selects the delta entry, the same test MarkerValue uses to pick its stored
    // value.
    row.value = row.entries.at(settings.GetMarkerType() == 0 ? 0 : 1);
    return row;
}

QStringList TraceCaptions(int capacity)
{
    QStringList captions;
    for (int i = 0; i < capacity; ++i)
        captions << LoadResString(GetTraceLabelId(i));
    return captions;
}

ChoiceRow MarkerTrace(const CGraphSettings& settings, const QString& current)
{
    ChoiceRow row{TraceCaptions(settings.GetTraceCapacity()), current};
    // Compared unsigned, so a stored -1 is as far out of range as an index past the capacity; both
    // leave the caller's current caption in place.
    const std::uint32_t index = settings.GetMarkerTraceIndex();
    if (index < static_cast<std::uint32_t>(row.entries.size()))
        row.value = row.entries.at(static_cast<qsizetype>(index));
    return row;
}

ChoiceRow ChannelPowerTrace(const CGraphSettings& settings)
{
    // The entry for no trace comes first, so trace i sits at entry i + 1; the value is therefore
    // looked up by label, not by entry index.
    ChoiceRow row{QStringList{LoadResString(panelstring::kNoTrace)} + TraceCaptions(settings.GetTraceCapacity())};
    // The index is kept unsigned; -1 (no trace) reads back as a negative 32-bit number.
    const auto index = static_cast<std::int32_t>(settings.GetChannelPowerTraceIndex());
    row.value = index < 0 ? row.entries.front() : LoadResString(GetTraceLabelId(index));
    return row;
}

IdentifierRows ChannelIdentifier(CGraphSettings& settings, const BBCManager& manager)
{
    IdentifierRows rows;
    const BBCBand* band = manager.GetBand(settings.GetBandId());
    const BBCChannelGroup* shown = nullptr;
    const BBCChannelGroup* first = nullptr;
    if (band != nullptr) {
        for (const BBCChannelGroup* group : manager.GetMonitoredChannelGroups()) {
            // Only groups lying within the band are offered; without a known band the list stays
            // empty and the stored identifier is left alone.
            if (!group->GetRFRange().IsWithin(band->GetRFRange()))
                continue;
            rows.group.entries << group->GetName();
            if (first == nullptr)
                first = group;
            if (shown == nullptr && group->GetId() == settings.GetChannelIdentifier())
                shown = group;
        }
    }
    // The stored group is not among those offered, so the first one takes its place in the
    // settings too.
    if (shown == nullptr && first != nullptr) {
        shown = first;
        settings.SetChannelIdentifier(first->GetId());
    }
    if (shown != nullptr)
        rows.group.value = shown->GetName();
    // Locked when the view is wider than the identifier's limit or there is no group to choose; a
    // span exactly at the limit stays unlocked.
    rows.locked = settings.GetFreqSpan() > kIdentifierMaxSpan || rows.group.entries.isEmpty();
    return rows;
}

}  // namespace panelfill
