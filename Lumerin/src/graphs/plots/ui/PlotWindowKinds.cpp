/*
 * Stores each plot class's static MakeWindow in its graph-type row, so that the table can create
 * windows without knowing the classes.
 */
#include "plots/ui/PlotWindowKinds.h"

#include "plots/ui/CPlotWndPvF.h"
#include "plots/ui/CPlotWndPvT.h"
#include "plots/ui/CPlotWndFFTDC.h"
#include "plots/ui/CPlotWndRTFFT.h"
#include "spectrogram/ui/CPlotWndSpec.h"
#include "ports/GraphTypeTable.h"

void RegisterPlotWindowKinds()
{
    // A kind without a row is skipped and the others are still filled; a repeated call writes the
    // same pointers again.
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kPowerVsFrequency))
        row->create = &CPlotWndPvF::MakeWindow;
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kPowerVsTime))
        row->create = &CPlotWndPvT::MakeWindow;
    // The FFT plots.
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kRealTimeFft))
        row->create = &CPlotWndRTFFT::MakeWindow;
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kFftDutyCycle))
        row->create = &CPlotWndFFTDC::MakeWindow;
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kSweptSpectrogram))
        row->create = &CPlotWndSpec::MakeWindow;
}
