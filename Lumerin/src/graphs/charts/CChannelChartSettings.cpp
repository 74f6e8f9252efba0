/*
 * Loads and saves the channel set that the channel charts share, and tells by element name which
 * section belongs to which kind. Save() opens and closes the section itself, so a kind with keys
 * of its own overrides it and calls SaveChannelSet() between its own begin and end.
 */
#include "charts/CChannelChartSettings.h"

#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

CChannelChartSettings::CChannelChartSettings(const char* section)
    : m_section(section), m_channelSet(std::make_unique<CChannelSetSettings>())
{
    SetChannelIdentifierOn(false);
}

void CChannelChartSettings::Load(const BXmlElement& section)
{
    m_channelSet->Load(section);
    SetLoaded(true);
}

void CChannelChartSettings::Save(BXmlDocument& document) const
{
    document.BeginElement(m_section);
    SaveChannelSet(document);
    document.EndElement(m_section);
}

void CChannelChartSettings::SaveChannelSet(BXmlDocument& document) const
{
    m_channelSet->Save(document);
}

int CChannelChartSettings::GetTraceCapacity() const
{
    return 0;
}

bool CChartSettingsDvCh::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}

bool CChartSettingsDevices::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}
