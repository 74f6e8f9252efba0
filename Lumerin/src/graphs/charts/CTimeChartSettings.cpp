/*
 * Carries the range and traces of a time chart to and from XML and resolves stored channel ids
 * against the band manager. A derived Load calls LoadRange and LoadTraces on its own section, and
 * the channel helpers turn an id into one that can be shown, together with its name. A range read
 * from a file passes through HeldRange, while SetRange stores its value unchecked.
 */
#include "charts/CTimeChartSettings.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "settings/BandWarningSink.h"
#include "support/StringTable.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"
#include "xml/BXmlNodeList.h"

#include <algorithm>

namespace {

constexpr const char* kTimeRangeKey = "Range";
constexpr const char* kTimeChannelKey = "ChannelId";
constexpr const char* kTimeTraceList = "TraceSettings";

}  // namespace

CTimeChartSettings::CTimeChartSettings()
    : m_rangeCaption(StringTable::Instance().Text(timecharts::kRangeChoices.front().textId))
{
    SetLoaded(true);
}

unsigned CTimeChartSettings::GetRefreshInterval() const
{
    return timecharts::RefreshInterval(m_range);
}

void CTimeChartSettings::LoadRange(const BXmlElement& section)
{
    // Read as 64 bits so that a stored number too large for m_range reaches HeldRange whole. Only
    // the seconds change here; the caption keeps its text until SetRangeCaption is called.
    std::int64_t stored = m_range;
    if (section.ReadInt64(stored, kTimeRangeKey))
        m_range = timecharts::HeldRange(stored);
}

void CTimeChartSettings::SaveRange(BXmlDocument& document) const
{
    document.WriteInt(m_range, kTimeRangeKey);
}

void CTimeChartSettings::LoadTraces(const BXmlElement& section)
{
    const BXmlNodeList traces = section.GetChildren(kTimeTraceList);
    // Extra children are ignored: with six stored, the first four load.
    const int count = std::min(traces.GetCount(), kMaxTraces);
    for (int i = 0; i < count; ++i)
        GetTrace(i)->Load(traces.GetItem(i));
}

void CTimeChartSettings::SaveTraces(BXmlDocument& document) const
{
    document.BeginElement(kTimeTraceList);
    for (int i = 0; i < kMaxTraces; ++i)
        GetTrace(i)->Save(document);
    document.EndElement(kTimeTraceList);
}

namespace timecharts {

void LoadChannelId(const BXmlElement& element, BBCChannelizationID& id, QString& name)
{
    QString text;
    // Without the key the id passed in is the one checked below, so a default is also replaced
    // when it is not monitored.
    if (element.ReadString(text, kTimeChannelKey))
        id = BBCChannelizationID(QStringView(text));
    const BBCManager& manager = *BBCManager::GetInstance();
    id = MonitoredOrFallbackChannel(manager, id, true);
    name = ChannelOrBandName(manager, id);
}

void SaveChannelId(BXmlDocument& document, const BBCChannelizationID& id)
{
    document.WriteString(id.Text(), kTimeChannelKey);
}

QString ChannelOrBandName(const BBCManager& manager, const BBCChannelizationID& id)
{
    // A channel is tried before a band, so an id known as both takes the channel's name.
    if (const BBCChannel* channel = manager.GetChannel(id))
        return channel->GetName();
    if (const BBCBand* band = manager.GetBand(id))
        return band->GetName();
    return {};
}

BBCChannelizationID MonitoredOrFallbackChannel(const BBCManager& manager, const BBCChannelizationID& id, bool warn)
{
    if (manager.IsMonitored(id))
        return id;
    if (warn)
        BandWarningSink::Request();
    return manager.GetFallbackChannel().GetId();
}

}  // namespace timecharts
