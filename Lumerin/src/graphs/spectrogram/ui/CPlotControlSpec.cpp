/*
 * Builds the spectrogram's settings panel from the categories of the shared FFT panel and
 * refreshes them by item id.
 */
#include "spectrogram/ui/CPlotControlSpec.h"

#include "spectrogram/ui/CPlotWndSpec.h"

#include "panels/PanelItemIds.h"

// The window's own id for an edited range goes to the base class, so the window can tell such an
// edit from a change that needs a restart.
CPlotControlSpec::CPlotControlSpec(GraphPanelTarget& window, CGraphSettings& settings, QWidget* parent)
    : CPlotControlFft(window, settings, fftpanel::PanelKind::Spectrogram, CPlotWndSpec::kColourRangeEdited, parent)
{
}

CPlotControlSpec::~CPlotControlSpec() = default;

void CPlotControlSpec::Build()
{
    BuildFrequencyCategory(true);
    BuildRangeCategory(fftpanel::kColourRangeCaption);
    BuildTraceCategories(true, false);
    BuildHoverCategory();
}

bool CPlotControlSpec::RefreshAllItems(bool notifyWindow)
{
    using namespace panelitem;
    return RefreshItems({kBandOrChannel, kFrequency, fftpanel::kRange, kFirstTrace, kHover}, notifyWindow);
}
