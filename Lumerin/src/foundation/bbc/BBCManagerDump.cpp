// The manager's contents as trace lines, written after every set-up of monitoring.

#include "bbc/BBCChannelPlan.h"
#include "bbc/BBCManager.h"
#include "support/Trace.h"

namespace {

// Writes the manager's state to the trace log in the order monitoring is decided: the sensor's
// ranges, what the settings ask for, what the session reports, and what was matched to
// definitions. SetupMonitoring calls Dump as its last step, once those lists are filled; a set-up
// that returns early writes no dump. hz casts each frequency because std::int64_t is plain long on
// some platforms, while %lld needs long long.
long long hz(std::int64_t value)
{
    return static_cast<long long>(value);
}

}  // namespace

// Shows the ranges and session lists as the last set-up copied them, not a fresh reading of the
// session. The requests come from one settings block only, that of the current sensor type.
void BBCManager::Dump() const
{
    BTraceLog trace(true, kTraceDefinitions);
    const BBCSettings::Block block = currentBlock();
    trace.Trace("--- BBCManager Current contents: ---\n");
    trace.Trace(" KESTOR Supported Bands:\n");
    for (const kestor::RfRange& range : m_sensorRanges)
        trace.Trace("  Kestor Supported Band Frequency %lld to %lld\n", hz(range.lowHz), hz(range.highHz));
    trace.Trace(" Band Follow Channel Plans? %d:\n", GetBandsFollowChannelPlan() ? 1 : 0);
    trace.Trace(" User-Requested Bands (may be ignored if bands follow ch plans):\n");
    // An id without a loaded definition writes no line, so this list can be shorter than the one
    // in the settings.
    for (const BBCChannelizationID& id : m_settings.SelectedBands(block)) {
        if (const BBCBand* band = GetBand(id)) {
            trace.Trace("  Requested Band Def %s Frequency %lld to %lld \n", qUtf8Printable(band->GetName()),
                        hz(band->GetRFRange().GetStartFreq()), hz(band->GetRFRange().GetEndFreq()));
        }
    }
    trace.Trace(" User-Requested Channel Plans :\n");
    for (const BBCChannelizationID& id : m_settings.SelectedPlans(block)) {
        if (const BBCChannelPlan* plan = GetChannelPlan(id)) {
            trace.Trace("  Requested Channel Plan Def %s\n", qUtf8Printable(plan->GetName()));
            plan->DumpBands();
        }
    }
    trace.Trace("User-Edited Channel Plans Contents (each may not be Selected at this time)\n");
    // Goes through every loaded plan, not just the selected ones, so edits to an unselected plan
    // show up too.
    for (const BBCChannelPlan* plan : m_plans) {
        if (plan->IsUserEditable())
            plan->DumpChannels();
    }
    trace.Trace(" KESTOR Monitored Bands:\n");
    // Sorted by low edge when read. A band listed here but not reflected in the matched list below
    // held no needed definition within the tolerance.
    for (const kestor::MonitoredBand& band : m_sessionBands) {
        trace.Trace("  Kestor Monitored Band %lld to %lld with runtime ID %d\n", hz(band.lowHz), hz(band.highHz),
                    band.getId());
    }
    trace.Trace(" BBCManager Monitored Bands:\n");
    for (const BBCBand* band : m_monitoredBands) {
        // Starts at 0 because the call's result is not checked and the value is printed either
        // way.
        std::int32_t runtimeId = 0;
        band->GetRuntimeId(runtimeId);
        trace.Trace("  Monitored Band Def %s Frequency %lld to %lld runtime id %d\n", qUtf8Printable(band->GetName()),
                    hz(band->GetRFRange().GetStartFreq()), hz(band->GetRFRange().GetEndFreq()), runtimeId);
    }
    trace.Trace(" BBCManager Monitored Channels:\n");
    for (const BBCChannel* channel : m_monitoredChannels) {
        std::int32_t runtimeId = 0;
        channel->GetRuntimeId(runtimeId);
        trace.Trace("  Monitored Channel Def %s Frequency %lld to %lld runtime id %d\n",
                    qUtf8Printable(channel->GetName()), hz(channel->GetRFRange().GetStartFreq()),
                    hz(channel->GetRFRange().GetEndFreq()), runtimeId);
    }
    trace.Trace(" Running With LBR returns: %d\n", IsRunningWithLBR() ? 1 : 0);
    trace.Trace(" Channel definitions currently loaded (count): %d\n", static_cast<int>(m_channels.size()));
    trace.Trace(" Band definitions currently loaded (count): %d\n", static_cast<int>(m_bands.size()));
    trace.Trace(" Channel Plan definitions currently loaded (count): %d\n", static_cast<int>(m_plans.size()));
    trace.Trace(" --- end of BBC Manager ----\n");
}
