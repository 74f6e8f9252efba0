/*
 * Puts each time chart's settings class into the graph-type table under that chart's command id.
 */
#include "charts/TimeChartSettingsKinds.h"

#include "charts/CChartSettingsDCvT.h"
#include "charts/CChartSettingsDvT.h"
#include "settings/SettingsKindRow.h"

void RegisterTimeChartSettingsKinds()
{
    settingskinds::RegisterKind<CChartSettingsDvT>(graphcommand::kDevicesVsTime);
    settingskinds::RegisterKind<CChartSettingsDCvT>(graphcommand::kDutyCycleVsTime);
}
