// The chart logic's view of a chart-drawn window: every question and action goes to the
// window's own (virtual) operations, so a kind's overrides take part.
#include "chartwnd/ui/CfxCorePort.h"

#include "ui/chart/ChartWidget.h"
#include "settings/CGraphSettings.h"

// The port keeps a reference to the window and owns nothing. The window holds the port in m_port,
// so the reference stays valid for the port's lifetime.
CGraphWndCfx::CorePort::CorePort(CGraphWndCfx& window) : m_window(window) {}

CGraphSettings* CGraphWndCfx::CorePort::Settings() const
{
    return m_window.Settings();
}

const TraceDataSource* CGraphWndCfx::CorePort::TraceData(int trace) const
{
    return m_window.TraceData(trace);
}

// Null unless the kind overrides ChannelSet(), so the caller must expect null for a window without
// channel groups.
const CChannelSetSettings* CGraphWndCfx::CorePort::ChannelSet() const
{
    return m_window.ChannelSet();
}

bool CGraphWndCfx::CorePort::IsPowerVsFrequency() const
{
    return m_window.IsPowerVsFrequency();
}

// Read straight from the field at each call, so a value that a kind's constructor sets after the
// port was made still counts.
bool CGraphWndCfx::CorePort::HasFrequencyLayout() const
{
    return m_window.m_frequencyLayout;
}

double CGraphWndCfx::CorePort::GetXMin() const
{
    return m_window.GetXMin();
}

double CGraphWndCfx::CorePort::GetXMax() const
{
    return m_window.GetXMax();
}

double CGraphWndCfx::CorePort::GetYMin() const
{
    return m_window.GetYMin();
}

double CGraphWndCfx::CorePort::GetYMax() const
{
    return m_window.GetYMax();
}

QString CGraphWndCfx::CorePort::GetYMinText() const
{
    return m_window.GetYMinText();
}

QString CGraphWndCfx::CorePort::GetYMidText() const
{
    return m_window.GetYMidText();
}

QString CGraphWndCfx::CorePort::GetYMaxText() const
{
    return m_window.GetYMaxText();
}

double CGraphWndCfx::CorePort::GetMinAmplitude() const
{
    return m_window.GetMinAmplitude();
}

double CGraphWndCfx::CorePort::GetMaxAmplitude() const
{
    return m_window.GetMaxAmplitude();
}

// The colour getters turn a QColor into one number of the form 0xAARRGGBB, so opaque red is
// 0xFFFF0000. The overlay painter turns such a number back with QColor::fromRgba, which keeps the
// alpha.
chart::Argb CGraphWndCfx::CorePort::GetTraceColor(int trace) const
{
    return m_window.GetTraceColor(trace).rgba();
}

chart::Argb CGraphWndCfx::CorePort::GetPlotBackColour() const
{
    return m_window.GetPlotBackColour().rgba();
}

chart::Argb CGraphWndCfx::CorePort::GetAxisTextColour() const
{
    return m_window.GetAxisTextColour().rgba();
}

chart::Argb CGraphWndCfx::CorePort::GetMarkerColour() const
{
    return m_window.GetMarkerColour().rgba();
}

chart::Argb CGraphWndCfx::CorePort::GetDeltaMarkerColour() const
{
    return m_window.GetDeltaMarkerColour().rgba();
}

// The four marker formats are virtual hooks of the window, so a kind that writes its values
// differently changes the readouts without any change to the chart logic.
QString CGraphWndCfx::CorePort::FormatMarkerFrequency(std::int64_t x) const
{
    return m_window.FormatMarkerFrequency(x);
}

QString CGraphWndCfx::CorePort::FormatMarkerLevel(double level) const
{
    return m_window.FormatMarkerLevel(level);
}

QString CGraphWndCfx::CorePort::FormatDeltaFrequency(std::int64_t x) const
{
    return m_window.FormatDeltaFrequency(x);
}

QString CGraphWndCfx::CorePort::FormatDeltaLevel(double level) const
{
    return m_window.FormatDeltaLevel(level);
}

QString CGraphWndCfx::CorePort::GetExportXHeading() const
{
    return m_window.GetExportXHeading();
}

QString CGraphWndCfx::CorePort::GetExportYHeading() const
{
    return m_window.GetExportYHeading();
}

bool CGraphWndCfx::CorePort::IsStreaming() const
{
    return m_window.m_streaming;
}

// The flag lives in the window, where the kinds can read it too; this sets the flag and starts or
// stops nothing. StartStream and StopStream are separate calls.
void CGraphWndCfx::CorePort::SetStreaming(bool on)
{
    m_window.m_streaming = on;
}

bool CGraphWndCfx::CorePort::IsPaused() const
{
    return m_window.IsPaused();
}

// Writes the flag directly, without touching the pause button. The caller follows with
// UpdatePauseButton when the button has to show the new state.
void CGraphWndCfx::CorePort::SetPaused(bool on)
{
    m_window.m_paused = on;
}

// True for kinds whose constructor set m_noRefreshTimer: starting a stream must then leave timer
// 987 unarmed.
bool CGraphWndCfx::CorePort::HasNoRefreshTimer() const
{
    return m_window.m_noRefreshTimer;
}

bool CGraphWndCfx::CorePort::IsPanelFilling() const
{
    return m_window.IsPanelFilling();
}

// The result of the window's call goes back unchanged, here and in StopStream and AutoScale, so
// the caller gets the window's own code.
int CGraphWndCfx::CorePort::StartStream(int trace)
{
    return m_window.StartStream(trace);
}

int CGraphWndCfx::CorePort::StopStream(int trace)
{
    return m_window.StopStream(trace);
}

void CGraphWndCfx::CorePort::OpenBuffers()
{
    m_window.OpenBuffers();
}

void CGraphWndCfx::CorePort::CloseBuffers()
{
    m_window.CloseBuffers();
}

void CGraphWndCfx::CorePort::SetTraceState(int trace, int state)
{
    m_window.SetTraceState(trace, state);
}

// Uses the same call with which the kinds deliver their points, but with null, so the slot is left
// without data.
void CGraphWndCfx::CorePort::DropTraceData(int trace)
{
    m_window.SetTraceData(trace, nullptr);
}

// The axis and series operations go through the window's virtual methods: a kind that lays out its
// axes or clears its series in its own way is asked first, and CGraphWndCfx answers for the
// others.
void CGraphWndCfx::CorePort::ApplyXAxisRange()
{
    m_window.ApplyXAxisRange();
}

void CGraphWndCfx::CorePort::ApplyYAxisRange()
{
    m_window.ApplyYAxisRange();
}

void CGraphWndCfx::CorePort::ApplyYAxisLabels()
{
    m_window.ApplyYAxisLabels();
}

int CGraphWndCfx::CorePort::AutoScale()
{
    return m_window.AutoScale();
}

void CGraphWndCfx::CorePort::ClearSeries(int series)
{
    m_window.ClearSeries(series);
}

// The same work as a tick of timer 987, done at once and with the kind's override of RunRefresh.
void CGraphWndCfx::CorePort::RunRefresh()
{
    m_window.RunRefresh();
}

void CGraphWndCfx::CorePort::OnMarkerTool(int on)
{
    // The window's hook returns an int, which is dropped here because the port's operation has no
    // result.
    m_window.OnMarkerTool(on);
}

int CGraphWndCfx::CorePort::ApplyBaseSettingChange(unsigned id, unsigned value)
{
    // Naming CGraphWnd bypasses the virtual call. A plain call would enter the window's own
    // override again, and an id handed on from there could go round without end. The cast brings
    // back negative values: -1 carried as 0xFFFFFFFF arrives as -1.
    return m_window.CGraphWnd::ApplySettingChange(id, static_cast<int>(value));
}

void CGraphWndCfx::CorePort::UpdatePauseButton()
{
    m_window.UpdatePauseButton();
}

void CGraphWndCfx::CorePort::SetMarkerMode(int mode)
{
    m_window.SetMarkerMode(mode);
}

void CGraphWndCfx::CorePort::UpdateAxisLabels()
{
    m_window.UpdateAxisLabels();
}

void CGraphWndCfx::CorePort::UpdateStatusTexts()
{
    m_window.UpdateStatusTexts();
}

void CGraphWndCfx::CorePort::RefreshPanelItem(int item)
{
    m_window.RefreshPanelItem(item);
}

void CGraphWndCfx::CorePort::ShowReadouts(const QString& mainFrequency, const QString& mainLevel,
                                          const QString& deltaFrequency, const QString& deltaLevel)
{
    m_window.SetReadouts(mainFrequency, mainLevel, deltaFrequency, deltaLevel);
}

void CGraphWndCfx::CorePort::RepaintChart()
{
    // repaint() draws before it returns, while update() would wait for the event loop. m_chart
    // starts out null, so this may be called only once the chart exists.
    m_window.m_chart->repaint();
}
