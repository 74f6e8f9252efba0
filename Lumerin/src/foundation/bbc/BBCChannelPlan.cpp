/*
 * Builds a plan from texts and traces what it refers to. The constructors parse the plan's id and
 * its first band and set the range; further channels and bands are appended later through the list
 * accessors. The plan stores ids rather than pointers, so both dump methods ask the manager for
 * each definition when they run.
 */
#include "bbc/BBCChannelPlan.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "support/Trace.h"

BBCChannelPlan::BBCChannelPlan(const BBCManager& manager, const QString& idText, const QString& name,
                               const QString& bandIdText)
    : BBCChannelPlan(manager, idText, name, bandIdText, 0, 0, false)
{
}

BBCChannelPlan::BBCChannelPlan(const BBCManager& manager, const QString& idText, const QString& name,
                               const QString& bandIdText, std::int64_t startHz, std::int64_t endHz,
                               bool userEditable)
    : BBCIdentifiable(BBCChannelizationID(QStringView(idText)), name), m_manager(&manager),
      m_userEditable(userEditable)
{
    // The short constructor arrives here with 0 and 0, so both forms set the range in this one
    // place.
    m_range.SetStartEnd(startHz, endHz);
    const BBCChannelizationID band{QStringView(bandIdText)};
    if (!band.IsEmpty())
        m_bandIds.Append(band);
}

void BBCChannelPlan::DumpChannels() const
{
    BTraceLog trace(true, kTraceDefinitions);
    trace.Trace("  --Start of Channel Plan Contents for %s:\n", qUtf8Printable(GetName()));
    for (const BBCChannelizationID& id : m_channelIds) {
        // An id the manager does not know is skipped without a trace line, so the dump can be
        // shorter than the list.
        if (const BBCChannel* channel = m_manager->GetChannel(id)) {
            trace.Trace("  Channel %s from %lld to %lld\n", qUtf8Printable(channel->GetName()),
                        static_cast<long long>(channel->GetRFRange().GetStartFreq()),
                        static_cast<long long>(channel->GetRFRange().GetEndFreq()));
        }
    }
    trace.Trace("  --End of Channel Plan Contents for %s:\n", qUtf8Printable(GetName()));
}

void BBCChannelPlan::DumpBands() const
{
    BTraceLog trace(true, kTraceDefinitions);
    trace.Trace("   --Bands Needed for Channel Plan %s:\n", qUtf8Printable(GetName()));
    for (const BBCChannelizationID& id : m_bandIds) {
        if (const BBCBand* band = m_manager->GetBand(id)) {
            trace.Trace("     Band %s from %lld to %lld\n", qUtf8Printable(band->GetName()),
                        static_cast<long long>(band->GetRFRange().GetStartFreq()),
                        static_cast<long long>(band->GetRFRange().GetEndFreq()));
        }
    }
}
