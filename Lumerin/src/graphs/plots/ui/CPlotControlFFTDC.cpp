/*
 * Assembles the duty-cycle panel from category builders it inherits, and on a refresh hands their
 * ids to the shared RefreshItems, which does the filling and tells the window.
 */
#include "plots/ui/CPlotControlFFTDC.h"

#include "format/ValueText.h"
#include "panels/PanelItemIds.h"
#include "window/SettingChange.h"

CPlotControlFFTDC::CPlotControlFFTDC(GraphPanelTarget& window, CGraphSettings& settings, QWidget* parent)
    : CPlotControlFft(window, settings, fftpanel::PanelKind::DutyCycle, settingchange::AmplitudeWithStatus, parent)
{
}

CPlotControlFFTDC::~CPlotControlFFTDC() = default;

void CPlotControlFFTDC::Build()
{
    BuildFrequencyCategory(true);
    BuildRangeCategory(fftpanel::kDutyCycleRangeCaption);
    BuildTraceCategories(true, true);
    BuildMarkerCategory(true, unitkind::kFrequencyHz);
    BuildChannelIdentifierCategory();
    BuildHoverCategory();
}

bool CPlotControlFFTDC::RefreshAllItems(bool notifyWindow)
{
    using namespace panelitem;
    // kFirstTrace stands for every trace up to the settings' capacity, so the list needs no
    // further trace ids.
    return RefreshItems({kBandOrChannel, kFrequency, fftpanel::kRange, kFirstTrace, kMarker, kChannelIdentifier, kHover},
                        notifyWindow);
}
