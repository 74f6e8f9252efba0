#include "charts/ChartSettingsKinds.h"

#include "charts/CChannelChartSettings.h"
#include "charts/CChartSettingsDCvCh.h"
#include "settings/SettingsKindRow.h"

void RegisterChartSettingsKinds()
{
    using settingskinds::RegisterKind;
    RegisterKind<CChartSettingsDevices>(graphcommand::kActiveDevices);
    RegisterKind<CChartSettingsDvCh>(graphcommand::kDevicesVsChannel);
    RegisterKind<CChartSettingsDCvCh>(graphcommand::kDutyCycleVsChannel);
}
