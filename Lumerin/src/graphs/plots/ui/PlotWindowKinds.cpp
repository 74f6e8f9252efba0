#include "plots/ui/PlotWindowKinds.h"

#include "plots/ui/CPlotWndPvF.h"
#include "plots/ui/CPlotWndPvT.h"
#include "ports/GraphTypeTable.h"

void RegisterPlotWindowKinds()
{
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kPowerVsFrequency))
        row->create = &CPlotWndPvF::MakeWindow;
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kPowerVsTime))
        row->create = &CPlotWndPvT::MakeWindow;
}
