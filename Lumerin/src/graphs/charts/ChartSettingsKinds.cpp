/*
 * Pairs five settings classes with their graph commands, one call for each chart kind: the class
 * is the template argument and the command is the value passed.
 */
#include "charts/ChartSettingsKinds.h"

#include "charts/CChannelChartSettings.h"
#include "charts/CChartSettingsDCvCh.h"
#include "charts/PowerChartSettings.h"
#include "settings/SettingsKindRow.h"

void RegisterChartSettingsKinds()
{
    using settingskinds::RegisterKind;
    RegisterKind<CChartSettingsDevices>(graphcommand::kActiveDevices);
    RegisterKind<CChartSettingsDvCh>(graphcommand::kDevicesVsChannel);
    RegisterKind<CChartSettingsDCvCh>(graphcommand::kDutyCycleVsChannel);
    RegisterKind<CChartSettingsPvCh>(graphcommand::kInterferencePower);
    RegisterKind<CChartSettingsSNR>(graphcommand::kSnr);
}
