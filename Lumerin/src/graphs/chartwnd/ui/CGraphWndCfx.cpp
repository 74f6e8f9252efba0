/*
 * Joins a chart widget to the chart logic and to the graph window base. User actions and timer
 * expiries enter here, most operations pass straight on to the core, and the core reaches back
 * through the port to the window's virtual operations, so a kind's overrides take part. The
 * chart's painted-over hook draws the overlay the core has computed. The constructor builds chart,
 * port and core in that order because the core borrows the others, and the destructor cuts the
 * chart's ties to the window before the members go.
 */
#include "chartwnd/ui/CGraphWndCfx.h"

#include "chartwnd/ChartPixels.h"
#include "chartwnd/MarkerTexts.h"
#include "chartwnd/ui/CfxCorePort.h"
#include "chartwnd/ui/ChartExport.h"
#include "window/GraphControlPanel.h"

#include "bbc/BBCManager.h"
#include "ui/chart/ChartWidget.h"
#include "chart/ui/LegendBlock.h"
#include "settings/CGraphSettings.h"
#include "ui/controls/CLabel.h"

#include <QPainter>
#include <QResizeEvent>

#include <functional>
#include <utility>

// The chart as the window's drawing area: it tells the window when its size changed, after the
// model took the new size, so the overlay and the group boundaries are laid out anew.
class CGraphWndCfx::ChartClient final : public chart::ChartWidget {
public:
    explicit ChartClient(std::function<void()> onResized) : m_onResized(std::move(onResized)) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        chart::ChartWidget::resizeEvent(event);
        m_onResized();
    }

private:
    std::function<void()> m_onResized;
};

// The timer actions name the chart and the core before these exist. That works because they run
// only on expiry, and no timer is started here.
CGraphWndCfx::CGraphWndCfx(QWidget* parent)
    : CGraphWnd(parent),
      m_firstPaintTimer([this] {
          m_firstPaintTimer.Stop();
          m_chart->repaint();
      }),
      m_refreshTimer([this] { RunRefresh(); }),
      m_pullTimer([this] { PullAndRefresh(); })
{
    // Owned by the window until the drawing area takes it.
    auto* chart = new ChartClient([this] {
        // The core goes first, so a kind's OnChartResized already finds the group boundaries and
        // overlay laid out for the new size.
        m_core->OnResize();
        OnChartResized();
    });
    chart->setParent(this);
    chart->hide();
    chart->setObjectName(QStringLiteral("chart"));
    // A click on the chart gives it the focus, so the marker keys reach the window.
    chart->setFocusPolicy(Qt::ClickFocus);
    m_chart = chart;
    m_measure = std::make_unique<chartwnd::FontTextMeasure>(m_chart->font());
    m_port = std::make_unique<CorePort>(*this);
    // The core keeps references to the model, the port and the refresh timer, so all three must
    // exist by now and outlive it.
    m_core = std::make_unique<chartwnd::ChartWindowCore>(m_chart->model(), *m_port, m_refreshTimer,
                                                         *BBCManager::GetInstance());
    m_core->SetTextMeasure(m_measure.get());
    WireChart();
}

CGraphWndCfx::~CGraphWndCfx()
{
    DestroyWindow();
    // The timer actions use the chart and the core, so none may expire once the teardown goes on.
    m_firstPaintTimer.Stop();
    m_refreshTimer.Stop();
    m_pullTimer.Stop();
    // The chart goes with the window's children, after this part of the window.
    m_chart->disconnect(this);
    // Both hooks capture this window and are not signal connections, so the disconnect above does
    // not remove them. Empty functions take their place.
    m_chart->setPaintedOverHook({});
    m_chart->setHookMarksCounter({});
}

void CGraphWndCfx::WireChart()
{
    connect(m_chart, &chart::ChartWidget::clicked, this, &CGraphWndCfx::OnChartClick);
    connect(m_chart, &chart::ChartWidget::buttonDown, this, &CGraphWndCfx::OnChartButtonDown);
    connect(m_chart, &chart::ChartWidget::buttonUp, this, &CGraphWndCfx::OnChartButtonUp);
    connect(m_chart, &chart::ChartWidget::mouseMoved, this, &CGraphWndCfx::OnChartMouseMove);
    m_chart->setPaintedOverHook([this](QPainter& painter, const chart::ChartModel&) { PaintOver(painter); });
    m_chart->setHookMarksCounter([this] { return AfterPaintMarks(); });
}

bool CGraphWndCfx::Create(QWidget* parent)
{
    return CreateGraphWindow(parent);
}

void CGraphWndCfx::OnGraphInit()
{
    CGraphWnd::OnGraphInit();
    // The chart becomes the drawing area and is shown before InitChart sets up its series and
    // axes.
    SetDrawingWidget(m_chart);
    m_chart->show();
    InitChart();
    // Single shot: one repaint of the chart follows shortly after set-up.
    m_firstPaintTimer.Start(kFirstPaintMs, true);
}

void CGraphWndCfx::InitChart()
{
    // A kind that overrides InitChart calls this version first, as CChartWndCfx does; otherwise
    // the outer background set below would replace the kind's own.
    m_core->InitChart();
    // The axis texts are in the plot's text colour: around the plot is the plot colour too.
    m_chart->model().setOuterBackground(GetPlotBackColour().rgba());
}

void CGraphWndCfx::PaintOver(QPainter& painter)
{
    // The overlay comes first, so whatever a kind draws in its hook lies on top of it.
    chartwnd::PaintChartOverlay(painter, m_core->Overlay(), m_chart->font());
    OnAfterPaintHook(painter);
}

// --- CGraphWnd

void CGraphWndCfx::Repaint(bool erase)
{
    CGraphWnd::Repaint(erase);
    m_chart->repaint();
}

int CGraphWndCfx::GetPlotLeft() const
{
    return m_chart->model().plotRect().left();
}

void CGraphWndCfx::HideMarker(int which)
{
    m_core->Markers().Hide(which);
}

int CGraphWndCfx::ApplySettingChange(unsigned id, int value)
{
    // The core takes the value unsigned, so a negative one wraps: -1 arrives as 4294967295 with a
    // 32-bit unsigned.
    return m_core->ApplySettingChange(id, static_cast<unsigned>(value));
}

bool CGraphWndCfx::HasData() const
{
    return m_core->HasData();
}

void CGraphWndCfx::ExportDataText(ExportFile& file)
{
    chartwnd::ExportDataText(file, *m_core);
}

const BBCChannel* CGraphWndCfx::GetChannelAt(const QPoint& screen) const
{
    // The look-up works in the chart's own pixels, so the screen position is converted first.
    const QPoint point = ChartPoint(screen);
    return FindChannelAt(point.x(), point.y());
}

void CGraphWndCfx::ApplyXAxisRange()
{
    m_core->ApplyXAxisRange();
}

void CGraphWndCfx::ApplyYAxisRange()
{
    m_core->ApplyYAxisRange();
}

void CGraphWndCfx::ApplyYAxisLabels()
{
    m_core->ApplyYAxisLabels();
}

int CGraphWndCfx::AutoScale()
{
    return m_core->AutoScale();
}

// --- Series, data and timers

bool CGraphWndCfx::IsSeriesVisible(int series) const
{
    return m_core->IsSeriesVisible(series);
}

void CGraphWndCfx::ShowSeries(int series, bool show)
{
    m_core->ShowSeries(series, show);
}

void CGraphWndCfx::ClearSeries(int series)
{
    m_core->ClearSeries(series);
}

void CGraphWndCfx::RefreshChart()
{
    m_core->RefreshChart();
}

void CGraphWndCfx::SetAlertLevel(double level)
{
    m_core->SetAlertLevel(level);
}

void CGraphWndCfx::RefreshFromData()
{
    m_core->RefreshFromData();
}

void CGraphWndCfx::RunRefresh()
{
    // Data go into the series before the redraw, and the hover tip comes last so that it reads the
    // refreshed chart.
    RefreshFromData();
    RedrawIfVisible();
    if (Settings() != nullptr && Settings()->IsHoverToolTipOn())
        UpdateHoverTipAtCursor();
}

void CGraphWndCfx::PullAndRefresh()
{
    // The pull timer's counterpart of RunRefresh: it fetches the data itself first, and updates
    // the hover tip without asking the settings.
    PullData();
    RefreshFromData();
    RedrawIfVisible();
    UpdateHoverTipAtCursor();
}

void CGraphWndCfx::RefreshPanelItem(int item)
{
    // A window without a control panel has nothing to refresh.
    if (GraphControlPanel* panel = GetControlPanel())
        panel->FillGrid(static_cast<unsigned>(item), true);
}

void CGraphWndCfx::SetReadouts(const QString& mainFrequency, const QString& mainLevel, const QString& deltaFrequency,
                               const QString& deltaLevel)
{
    // The pairs refer to the caller's strings without copying them, so the array must not outlive
    // this call.
    const std::pair<int, const QString&> readouts[] = {
        {kMarkerValue, mainFrequency},
        {kMarkerSecondValue, mainLevel},
        {kDeltaValue, deltaFrequency},
        {kDeltaSecondValue, deltaLevel},
    };
    for (const auto& [id, text] : readouts) {
        // A readout whose label does not exist is skipped and the others are still set.
        if (CLabel* label = Label(id))
            label->SetText(text);
    }
}

// --- Markers

void CGraphWndCfx::PlaceMarkerAt(double x)
{
    m_core->Markers().PlaceAt(x);
}

int CGraphWndCfx::StepMarker(bool byPeak, bool backward)
{
    return m_core->Markers().Step(byPeak, backward);
}

int CGraphWndCfx::JumpPeak(bool down, bool extreme)
{
    return m_core->Markers().JumpPeak(down, extreme);
}

// This and the next three are the default formats. A kind overrides them to change its readouts
// and leaves the marker logic as it is.
QString CGraphWndCfx::FormatMarkerFrequency(std::int64_t x) const
{
    return chartwnd::MarkerFrequencyText(x);
}

QString CGraphWndCfx::FormatMarkerLevel(double level) const
{
    return chartwnd::MarkerLevelText(level);
}

QString CGraphWndCfx::FormatDeltaFrequency(std::int64_t x) const
{
    return chartwnd::DeltaFrequencyText(x);
}

QString CGraphWndCfx::FormatDeltaLevel(double level) const
{
    return chartwnd::DeltaLevelText(level);
}

int CGraphWndCfx::OnMarkerTool(int)
{
    // The base has no marker tool of its own and answers 0 whatever is asked.
    return 0;
}

// --- Look-ups

QPoint CGraphWndCfx::ChartPoint(const QPoint& screen) const
{
    // A position outside the chart is not rejected: it comes out negative or beyond the chart's
    // size.
    return m_chart->mapFromGlobal(screen);
}

std::int64_t CGraphWndCfx::PixelToFrequency(int x, int y) const
{
    return m_core->PixelToFrequency(x, y);
}

const BBCChannel* CGraphWndCfx::FindChannelAt(int x, int y) const
{
    return m_core->FindChannelAt(x, y);
}

const BBCChannel* CGraphWndCfx::ChannelAtPixel(int x, int y) const
{
    const CChannelSetSettings* channelSet = ChannelSet();
    // Without a channel set, as in the plots, there are no groups along the X axis to look
    // through.
    if (channelSet == nullptr)
        return nullptr;
    return chartwnd::ChannelAtPixel(m_chart->model(), *BBCManager::GetInstance(), *channelSet, x, y);
}

// --- Chart support of the channel charts

int CGraphWndCfx::GetBarPixelWidth() const
{
    return m_core->GetBarPixelWidth();
}

int CGraphWndCfx::SetBarWidth(int pixels)
{
    return m_core->SetBarWidth(pixels);
}

void CGraphWndCfx::SetPointCount(int count)
{
    if (chart::LegendBlock* legend = Legend()) {
        // The order matters: the legend is emptied and the layout rebuilt, then the kind is told,
        // and only then does the core change the count. OnPointCountChanging therefore still finds
        // the old count in the chart.
        legend->setEntries({});
        BuildLayout(true);
    }
    OnPointCountChanging(count);
    m_core->SetPointCount(count);
}

int CGraphWndCfx::GroupIndexAtCursor(int x) const
{
    return m_core->GroupIndexAtCursor(x);
}
