/*
 * Fills the property grid of the real-time FFT window by choosing which shared categories appear
 * and in what order, and names the items to refill on a full refresh.
 */
#include "plots/ui/CPlotControlRTFFT.h"

#include "format/ValueText.h"
#include "panels/PanelItemIds.h"
#include "window/SettingChange.h"

CPlotControlRTFFT::CPlotControlRTFFT(GraphPanelTarget& window, CGraphSettings& settings, QWidget* parent)
    : CPlotControlFft(window, settings, fftpanel::PanelKind::RealTime, settingchange::AmplitudeWithStatus, parent)
{
}

CPlotControlRTFFT::~CPlotControlRTFFT() = default;

void CPlotControlRTFFT::Build()
{
    BuildFrequencyCategory(true);
    BuildAmplitudeCategory(true);
    BuildTraceCategories(true, true);
    BuildMarkerCategory(true, unitkind::kFrequencyHz);
    BuildChannelIdentifierCategory();
    BuildHoverCategory();
}

bool CPlotControlRTFFT::RefreshAllItems(bool notifyWindow)
{
    using namespace panelitem;
    // A category added to Build needs its item id here too, or a full refresh passes it over.
    return RefreshItems({kBandOrChannel, kFrequency, kAmplitude, kFirstTrace, kMarker, kChannelIdentifier,
                         kChannelPowerTrace, kHover},
                        notifyWindow);
}
