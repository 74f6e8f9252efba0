// Setting up monitoring: which bands to ask the session for, registering the channels, and
// matching what the session then monitors to the definitions.

#include "bbc/BBCChannelGroup.h"
#include "bbc/BBCChannelPlan.h"
#include "bbc/BBCManager.h"
#include "bbc/BBCSessionSource.h"
#include "support/Trace.h"

#include <Kestor/Kestor.h>

#include <algorithm>

namespace {

// Turns the open session and the settings into a monitored state. SetupMonitoring reloads the
// definitions, reads the sensor's ranges, picks the needed band ids, asks the session for those a
// range holds, then reads back what it monitors and matches that to definitions. The steps share
// members and depend on their order: the range checks need m_sensorRanges, band matching needs the
// sorted m_sessionBands, and the fallback channel needs m_monitoredBands. When no needed band is
// left, the default plans are written into the settings and used instead.
constexpr std::int64_t kMatchToleranceHz = 100'000;
// The 900 MHz band is matched more loosely: the sensor rounds its edges to its own grid.
constexpr std::int64_t kLowBandMatchToleranceHz = 500'000;
constexpr char16_t kLowBandId[] = u"12345678-1234-5678-9012-123456789020";

// session low - tolerance <= start and session high + tolerance >= end; a recording's band
// edges may lie anywhere in the 64-bit range, and a sum beyond it holds the band.
bool holdsWithTolerance(const kestor::MonitoredBand& session, std::int64_t tolerance, const BBCRFRange& range)
{
    std::int64_t low = 0;
    std::int64_t high = 0;
    // The overflow test must come first: the lowest 64-bit value minus 100,000 wraps to a huge
    // positive number, which would fail the comparison although the band reaches far below the
    // range.
    const bool lowFits = __builtin_sub_overflow(session.lowHz, tolerance, &low) || low <= range.GetStartFreq();
    const bool highFits = __builtin_add_overflow(session.highHz, tolerance, &high) || high >= range.GetEndFreq();
    return lowFits && highFits;
}

// Returns the string's own null-terminated buffer without copying, so the pointer is good only
// while the text lives unchanged.
const char16_t* utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

}  // namespace

// False means no session, failed definitions, no sensor range, or nothing to request. In the last
// case matching may still have run, as a slave's needed list is not filtered by range beforehand.
bool BBCManager::SetupMonitoring(bool alreadyStarted)
{
    BTraceLog trace(true, kTraceDefinitions);
    trace.Trace("BBCManager::SetupMonitoring begins\n");
    Kestor* session = openSession();
    // Leaves before Clear, so without a session the earlier definitions and pointers to them stay
    // valid.
    if (!session) {
        trace.Trace("BBCManager::SetupMonitoring - kestor was not ready\n");
        return false;
    }
    trace.Trace("BBCManager::SetupMonitoring - has monitoring info - clearing \n");
    Clear();
    trace.Trace("BBCManager::SetupMonitoring - manager not inited - self init\n");
    // Init skips loading on an initialised manager, which is why Clear has to come first.
    if (!Init())
        return false;

    const int sensorBandCount = std::max(session->getSensorBandCount(), 0);
    m_sensorRanges.assign(static_cast<std::size_t>(sensorBandCount), kestor::RfRange());
    if (sensorBandCount > 0) {
        const int copied = session->cpySensorBands(m_sensorRanges.data(), sensorBandCount);
        // Keeps only entries really filled in: with 3 announced and 2 copied, 2 stay; a negative
        // answer leaves none and ends the set-up below.
        m_sensorRanges.resize(static_cast<std::size_t>(std::clamp(copied, 0, sensorBandCount)));
    }
    if (m_sensorRanges.empty())
        return false;

    // Needs m_sensorRanges filled, since with no ranges the filter would drop every band.
    BBCChannelIDList needed = chooseNeededBands();
    if (needed.empty()) {
        applyDefaultPlans(needed);
        if (needed.empty())
            return false;
    }
    const std::vector<kestor::RfRange> request = buildRequest(needed);
    registerChannels(*session, alreadyStarted);
    if (!alreadyStarted && !request.empty())
        session->monitorBands(request.data(), static_cast<int>(request.size()));
    // Read after the request so that the matching sees its outcome, not the state before it.
    readSessionState(*session);

    MatchMonitoredBands(needed);
    MatchMonitoredChannels();
    RebuildMonitoredGroups();
    Dump();
    return !request.empty();
}

BBCChannelIDList BBCManager::chooseNeededBands()
{
    BBCChannelIDList needed;
    if (m_isSlaveSession && m_isSlaveSession()) {
        // A slave console cannot choose: it takes whatever the master monitors.
        for (const BBCBand* band : m_bands)
            needed.AddUnique(band->GetId());
        // MatchMonitoredChannels looks only at channels of selected plans, so an empty selection
        // would leave a slave console without monitored channels.
        BBCChannelIDList& selectedPlans = GetSelectedChannelPlanIds();
        if (selectedPlans.empty()) {
            for (const BBCChannelizationID& planId : m_settings.DefaultPlans())
                selectedPlans.AddUnique(planId);
        }
        return needed;
    }
    if (GetBandsFollowChannelPlan()) {
        CollectNeededBandIds(needed);
    } else {
        // Works on a local list, so bands this sensor cannot receive are dropped for this set-up
        // but stay selected in the settings.
        needed = GetSelectedBandIds();
        FilterSupportedBands(needed);
    }
    return needed;
}

// Overwrites the current block's choices: bands follow the plans from here on and the default
// plans replace the selection. Channel matching later reads that same selection, so it agrees with
// the bands requested.
void BBCManager::applyDefaultPlans(BBCChannelIDList& needed)
{
    SetBandsFollowChannelPlan(true);
    BBCChannelIDList& selectedPlans = GetSelectedChannelPlanIds();
    selectedPlans.clear();
    for (const BBCChannelizationID& planId : m_settings.DefaultPlans())
        selectedPlans.AddUnique(planId);
    for (const BBCChannelizationID& planId : m_settings.DefaultPlans())
        AddPlanBandIds(planId, needed);
    FilterSupportedBands(needed);
}

// One range must hold the whole band, edges included; neighbours are not joined. Ranges 902-915
// and 915-928 MHz together do not hold a 902-928 MHz band.
bool BBCManager::sensorRangeHolds(const BBCRFRange& range) const
{
    return std::any_of(m_sensorRanges.begin(), m_sensorRanges.end(), [&](const kestor::RfRange& sensor) {
        return sensor.lowHz <= range.GetStartFreq() && range.GetEndFreq() <= sensor.highHz;
    });
}

bool BBCManager::CanSensorReceiveBand(const BBCChannelizationID& bandId) const
{
    // Unlike sensorRangeHolds, which is false without ranges, this answers true until a sensor has
    // reported some. After that an unknown band id gives false.
    if (m_sensorRanges.empty())
        return true;
    const BBCBand* band = GetBand(bandId);
    return band != nullptr && sensorRangeHolds(band->GetRFRange());
}

// Keeps the order of the ids, which decides who gets a place in a full request; unknown ids and
// repeats drop out.
void BBCManager::FilterSupportedBands(BBCChannelIDList& list) const
{
    BBCChannelIDList supported;
    for (const BBCChannelizationID& id : list) {
        const BBCBand* band = GetBand(id);
        if (band && sensorRangeHolds(band->GetRFRange()))
            supported.AddUnique(id);
    }
    list = supported;
}

std::vector<kestor::RfRange> BBCManager::buildRequest(const BBCChannelIDList& needed) const
{
    std::vector<kestor::RfRange> request;
    for (const BBCChannelizationID& id : needed) {
        const BBCBand* band = GetBand(id);
        if (!band || !sensorRangeHolds(band->GetRFRange()))
            continue;
        const BBCRFRange& range = band->GetRFRange();
        // Tested after the range check, so unsupported bands use up no place. The first 8
        // supported bands win, and the loop goes on so that each one left out is traced.
        if (request.size() == static_cast<std::size_t>(kMaxRequestedBands)) {
            BTraceLog(true, kTraceDefinitions)
                .Trace("BBCManager::SetupMonitoring - request full, band %s from %lld to %lld not asked for\n",
                       qUtf8Printable(band->GetName()), static_cast<long long>(range.GetStartFreq()),
                       static_cast<long long>(range.GetEndFreq()));
            continue;
        }
        request.emplace_back(range.GetStartFreq(), range.GetEndFreq(), nullptr);
    }
    return request;
}

// Numbers channels from 1 in list order. With alreadyStarted the session is not told again, so the
// numbers agree with its own only if the reloaded definitions come in the same order as before.
// Map keys keep the low 16 bits: 65,537 would land on key 1.
void BBCManager::registerChannels(Kestor& session, bool alreadyStarted)
{
    std::int32_t number = 0;
    for (BBCChannel* channel : m_channels) {
        ++number;
        if (!alreadyStarted) {
            session.addChannel(number, channel->GetRFRange().GetStartFreq(), channel->GetRFRange().GetEndFreq(),
                               utf16(channel->GetName()));
        }
        channel->SetRuntimeId(number);
        m_channelByRuntimeId[static_cast<std::uint16_t>(number)] = channel;
    }
}

void BBCManager::readSessionState(Kestor& session)
{
    const int bandCount = std::max(session.getMonitoredBandCount(), 0);
    m_sessionBands.assign(static_cast<std::size_t>(bandCount), kestor::MonitoredBand());
    if (bandCount > 0) {
        const int copied = session.cpyMonitoredBands(m_sessionBands.data(), bandCount);
        m_sessionBands.resize(static_cast<std::size_t>(std::clamp(copied, 0, bandCount)));
    }
    // Rising low edges make the monitored bands and the fallback band start from the lowest
    // session band; equal edges keep the session's order.
    std::stable_sort(m_sessionBands.begin(), m_sessionBands.end(),
                     [](const kestor::MonitoredBand& a, const kestor::MonitoredBand& b) { return a.lowHz < b.lowHz; });

    const int channelCount = std::max(session.getMonitoredChannelCount(), 0);
    m_sessionChannels.assign(static_cast<std::size_t>(channelCount), Channel());
    if (channelCount > 0) {
        const int copied = session.cpyMonitoredChannels(m_sessionChannels.data(), channelCount);
        m_sessionChannels.resize(static_cast<std::size_t>(std::clamp(copied, 0, channelCount)));
    }
}

// One session band can hold several needed definitions; each is listed and given its runtime id,
// while the id map keeps the last of them.
void BBCManager::MatchMonitoredBands(const BBCChannelIDList& needed)
{
    m_monitoredBands.clear();
    bool fallbackTaken = false;
    for (const kestor::MonitoredBand& sessionBand : m_sessionBands) {
        for (const BBCChannelizationID& id : needed) {
            BBCBand* band = GetBand(id);
            if (!band)
                continue;
            // At 100 kHz a session low edge of 902.4 MHz reaches down to 902.3 and misses a
            // definition starting at 902.0; at 500 kHz it reaches 901.9 and matches.
            const std::int64_t tolerance =
                band->GetId().Text() == QStringView(kLowBandId) ? kLowBandMatchToleranceHz : kMatchToleranceHz;
            const BBCRFRange& range = band->GetRFRange();
            if (!holdsWithTolerance(sessionBand, tolerance, range))
                continue;
            band->SetRuntimeId(sessionBand.getId());
            m_bandByRuntimeId[static_cast<std::uint16_t>(sessionBand.getId())] = band;
            m_monitoredBands.push_back(band);
            if (!fallbackTaken) {
                // A copy, not a pointer, so it outlives the next Clear. Without a match the
                // previous copy stays.
                m_fallbackBand = *band;
                fallbackTaken = true;
            }
        }
    }
}

void BBCManager::MatchMonitoredChannels()
{
    m_monitoredChannels.clear();
    for (const BBCChannelizationID& planId : GetSelectedChannelPlanIds()) {
        const BBCChannelPlan* plan = GetChannelPlan(planId);
        if (!plan)
            continue;
        for (const BBCChannelizationID& channelId : plan->GetChannelIds()) {
            BBCChannel* channel = GetChannel(channelId);
            if (!channel)
                continue;
            for (const Channel& sessionChannel : m_sessionChannels) {
                // Edges must agree to the hertz, with no tolerance, because registerChannels hands
                // the session these exact values.
                if (sessionChannel.lowHz == channel->GetRFRange().GetStartFreq() &&
                    sessionChannel.highHz == channel->GetRFRange().GetEndFreq())
                    m_monitoredChannels.push_back(channel);
            }
        }
    }
    // Takes the first channel lying within the lowest possible monitored band; if there is none,
    // the earlier fallback stays. The return ends the method, so any new step belongs before this
    // loop.
    for (const BBCBand* band : m_monitoredBands) {
        for (const BBCChannel* channel : m_monitoredChannels) {
            if (channel->GetRFRange().IsWithin(band->GetRFRange())) {
                m_fallbackChannel = *channel;
                return;
            }
        }
    }
}

// Collects pointers to groups with a count above zero, in definition order; like all definition
// pointers they end with the next Clear.
void BBCManager::RebuildMonitoredGroups()
{
    m_monitoredGroups.clear();
    for (BBCChannelGroup* group : m_groups) {
        if (group->CountMonitored() > 0)
            m_monitoredGroups.push_back(group);
    }
}
