/*
 * Recognises each power chart's saved settings section by matching its element's name.
 */
#include "charts/PowerChartSettings.h"

#include "xml/BXmlElement.h"

bool CChartSettingsPvCh::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}

bool CChartSettingsSNR::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}
