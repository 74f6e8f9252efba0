/*
 * Stores the window factories of the two time charts in their graph-type rows; a row that is not
 * in the table is passed over.
 */
#include "charts/ui/TimeChartWindowKinds.h"

#include "charts/ui/CChartWndDCvT.h"
#include "charts/ui/CChartWndDvT.h"
#include "ports/GraphTypeTable.h"

void RegisterTimeChartWindowKinds()
{
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kDevicesVsTime))
        row->create = &CChartWndDvT::MakeWindow;
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kDutyCycleVsTime))
        row->create = &CChartWndDCvT::MakeWindow;
}
