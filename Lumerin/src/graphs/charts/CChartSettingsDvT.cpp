/*
 * Reads and writes one chart's settings as a single XML section: the range first, then the channel
 * id, then the traces, each adding its category id to the base trace keys. The channel's name is
 * not stored; loading looks it up again from the id. A trace's category name is neither stored nor
 * filled in here.
 */
#include "charts/CChartSettingsDvT.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

namespace {

constexpr const char* kDvTCategoryKey = "CategoryId";

}  // namespace

void CChartTraceSettingsDvT::Load(const BXmlElement& element)
{
    CPlotTraceSettings::Load(element);
    element.ReadInt(m_categoryId, kDvTCategoryKey);
}

void CChartTraceSettingsDvT::Save(BXmlDocument& document) const
{
    document.BeginElement(kElement);
    CPlotTraceSettings::Save(document);
    document.WriteInt(m_categoryId, kDvTCategoryKey);
    document.EndElement(kElement);
}

bool CChartSettingsDvT::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}

CChartSettingsDvT::CChartSettingsDvT()
{
    MakeTraces<CChartTraceSettingsDvT>({0, 0, 0, 0});
    const BBCChannel& fallback = BBCManager::GetInstance()->GetFallbackChannel();
    m_channelId = fallback.GetId();
    m_channelName = fallback.GetName();
}

void CChartSettingsDvT::Load(const BXmlElement& section)
{
    LoadRange(section);
    timecharts::LoadChannelId(section, m_channelId, m_channelName);
    LoadTraces(section);
    SetLoaded(true);
}

void CChartSettingsDvT::Save(BXmlDocument& document) const
{
    document.BeginElement(kSection);
    SaveRange(document);
    timecharts::SaveChannelId(document, m_channelId);
    SaveTraces(document);
    document.EndElement(kSection);
}

CChartTraceSettingsDvT& CChartSettingsDvT::Trace(int index) const
{
    // The unchecked cast holds because the constructor makes the traces as CChartTraceSettingsDvT;
    // an index must name one of those traces.
    return static_cast<CChartTraceSettingsDvT&>(*GetTrace(index));
}
