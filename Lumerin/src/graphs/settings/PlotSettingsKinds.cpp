#include "settings/PlotSettingsKinds.h"

#include "ports/GraphTypeTable.h"
#include "settings/CPlotSettingsPvF.h"
#include "settings/CPlotSettingsPvT.h"
#include "settings/FftPlotSettings.h"

#include <cstdint>

namespace {

template <typename Settings>
std::unique_ptr<CGraphSettings> makeSettings()
{
    return std::make_unique<Settings>();
}

template <typename Settings>
void registerKind(std::uint32_t command)
{
    if (GraphTypeEntry* row = FindGraphType(command)) {
        row->canLoad = &Settings::CanLoad;
        row->makeSettings = &makeSettings<Settings>;
    }
}

}  // namespace

void RegisterPlotSettingsKinds()
{
    registerKind<CPlotSettingsRTFFT>(graphcommand::kRealTimeFft);
    registerKind<CPlotSettingsFFTDC>(graphcommand::kFftDutyCycle);
    registerKind<CPlotSettingsSpec>(graphcommand::kSweptSpectrogram);
    registerKind<CPlotSettingsPvT>(graphcommand::kPowerVsTime);
    registerKind<CPlotSettingsPvF>(graphcommand::kPowerVsFrequency);
}
