/*
 * Sets up, loads and saves a chart's traces, each tied to a channel. The constructor gives every
 * trace a channel and a name before anything is loaded; Load() then reads the range and the traces
 * from the section, and Save() writes them in the same order.
 */
#include "charts/CChartSettingsDCvT.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

#include <iterator>

void CChartTraceSettingsDCvT::Load(const BXmlElement& element)
{
    CPlotTraceSettings::Load(element);
    // Sets the id and the name together; Save() hands over the id alone.
    timecharts::LoadChannelId(element, m_channelId, m_channelName);
}

void CChartTraceSettingsDCvT::Save(BXmlDocument& document) const
{
    document.BeginElement(kElement);
    CPlotTraceSettings::Save(document);
    timecharts::SaveChannelId(document, m_channelId);
    document.EndElement(kElement);
}

bool CChartSettingsDCvT::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}

CChartSettingsDCvT::CChartSettingsDCvT()
{
    // Has to come first: the loop below reaches the traces through Trace(), which expects them to
    // exist with this type.
    MakeTraces<CChartTraceSettingsDCvT>({0, 0, 0, 0});
    const BBCManager& manager = *BBCManager::GetInstance();
    const BBCChannel& fallback = manager.GetFallbackChannel();
    for (int i = 0; i < kMaxTraces; ++i) {
        CChartTraceSettingsDCvT& trace = Trace(i);
        const auto slot = static_cast<std::size_t>(i);
        // Slots beyond the default channels get an empty id, which counts as not monitored.
        const BBCChannelizationID asked =
            slot < std::size(kDefaultChannels) ? BBCChannelizationID(kDefaultChannels[slot]) : BBCChannelizationID();
        const bool monitored = !asked.IsEmpty() && manager.IsMonitored(asked);
        // A trace without a monitored channel still gets a valid id and name, those of the
        // fallback channel, but starts switched off.
        trace.SetChannelId(monitored ? asked : fallback.GetId());
        trace.SetChannelName(monitored ? timecharts::ChannelOrBandName(manager, asked) : fallback.GetName());
        trace.SetOn(monitored);
    }
}

void CChartSettingsDCvT::Load(const BXmlElement& section)
{
    LoadRange(section);
    LoadTraces(section);
    SetLoaded(true);
}

void CChartSettingsDCvT::Save(BXmlDocument& document) const
{
    document.BeginElement(kSection);
    SaveRange(document);
    SaveTraces(document);
    document.EndElement(kSection);
}

CChartTraceSettingsDCvT& CChartSettingsDCvT::Trace(int index) const
{
    // The unchecked cast holds because the constructor made the traces as CChartTraceSettingsDCvT;
    // making them with another type would break it.
    return static_cast<CChartTraceSettingsDCvT&>(*GetTrace(index));
}
