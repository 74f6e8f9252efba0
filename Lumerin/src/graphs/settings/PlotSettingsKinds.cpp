/*
 * Pairs five graph commands with their settings classes by storing plain function pointers in the
 * graph-type table; these own nothing, so storing them a second time is harmless.
 */
#include "settings/PlotSettingsKinds.h"

#include "settings/CPlotSettingsPvF.h"
#include "settings/CPlotSettingsPvT.h"
#include "settings/FftPlotSettings.h"
#include "settings/SettingsKindRow.h"

void RegisterPlotSettingsKinds()
{
    using settingskinds::RegisterKind;
    RegisterKind<CPlotSettingsRTFFT>(graphcommand::kRealTimeFft);
    RegisterKind<CPlotSettingsFFTDC>(graphcommand::kFftDutyCycle);
    RegisterKind<CPlotSettingsSpec>(graphcommand::kSweptSpectrogram);
    RegisterKind<CPlotSettingsPvT>(graphcommand::kPowerVsTime);
    RegisterKind<CPlotSettingsPvF>(graphcommand::kPowerVsFrequency);
}
