#include "chartwnd/ui/CChartWndCfx.h"

#include "ui/chart/ChartWidget.h"
#include "support/ColorRef.h"

CChartWndCfx::CChartWndCfx(QWidget* parent) : CGraphWndCfx(parent)
{
    m_frequencyLayout = false;
    m_noRefreshTimer = true;
    // A chart names its channels and times under its own axis: no status row below it.
    m_showStatusRow = false;
}

void CChartWndCfx::InitChart()
{
    CGraphWndCfx::InitChart();
    Chart()->model().setOuterBackground(FromColorRef(kOuterBackground));
    CreateHoverTip();
}

QColor CChartWndCfx::GetPlotBackColour() const
{
    return QColor(Qt::white);
}

QColor CChartWndCfx::GetAxisTextColour() const
{
    return QColor(Qt::black);
}

void CChartWndCfx::OnChartMouseMove(int x, int y)
{
    UpdateHoverTip(x, y);
}
