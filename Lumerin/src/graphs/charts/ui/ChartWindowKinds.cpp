/*
 * Connects five channel chart kinds to the graph-type table by storing each kind's MakeWindow
 * function in its row. The rows must exist beforehand, since a command without a row is skipped
 * silently and gets no factory here. Running it again stores the same pointers.
 */
#include "charts/ui/ChartWindowKinds.h"

#include "charts/ui/CChartWndDCvCh.h"
#include "charts/ui/CChartWndDevices.h"
#include "charts/ui/CChartWndDvCh.h"
#include "charts/ui/CChartWndPvCh.h"
#include "charts/ui/CChartWndSNR.h"
#include "ports/GraphTypeTable.h"

void RegisterChartWindowKinds()
{
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kActiveDevices))
        row->create = &CChartWndDevices::MakeWindow;
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kDevicesVsChannel))
        row->create = &CChartWndDvCh::MakeWindow;
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kDutyCycleVsChannel))
        row->create = &CChartWndDCvCh::MakeWindow;
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kInterferencePower))
        row->create = &CChartWndPvCh::MakeWindow;
    if (GraphTypeEntry* row = FindGraphType(graphcommand::kSnr))
        row->create = &CChartWndSNR::MakeWindow;
}
