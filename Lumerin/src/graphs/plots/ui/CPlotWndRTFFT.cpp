/*
 * Runs each trace as its own cycle of open, read and close. StartStream turns the settings into a
 * request, opens the stream with a sink and reads at once; OnStreamData passes the previous sweep
 * in and puts a new one in the trace's slot; StopStream closes the stream and usually empties that
 * slot. State codes go back to the caller. The hover tip works apart from the streams, from the
 * channel under the cursor and either the session time or the paused time.
 */
#include "plots/ui/CPlotWndRTFFT.h"

#include "plots/FftTexts.h"
#include "plots/PvfStream.h"
#include "plots/ui/CPlotControlRTFFT.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "ui/chart/ChartWidget.h"
#include "session/BKestorPtr.h"
#include "settings/FftPlotSettings.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"

#include <QCursor>

CPlotWndRTFFT::CPlotWndRTFFT(std::unique_ptr<CGraphSettings> settings)
    : CPlotWndRTFFT(SettingsOrDefaults<CPlotSettingsRTFFT>(std::move(settings)), KindSettings{})
{
}

CPlotWndRTFFT::CPlotWndRTFFT(std::unique_ptr<CGraphSettings> settings, KindSettings)
{
    SetSettings(std::move(settings));
}

CPlotWndRTFFT::~CPlotWndRTFFT()
{
    // The buffers are this kind's: they close before the members go.
    DestroyWindow();
}

QWidget* CPlotWndRTFFT::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CPlotWndRTFFT>(view, std::move(settings));
}

void CPlotWndRTFFT::ShowHelp()
{
    UIUtilities::ShowHelpTopic(kHelpTopic);
}

QString CPlotWndRTFFT::GetTitle() const
{
    return StringTable::Instance().Text(fft::text::kRealTimeTitle);
}

GraphControlPanel* CPlotWndRTFFT::CreateControlPanel()
{
    return new CPlotControlRTFFT(*this, *Settings());
}

QString CPlotWndRTFFT::GetTraceName(int n) const
{
    const CPlotTraceSettings* trace = Settings()->GetTrace(n);
    return trace != nullptr ? fft::RealTimeTraceName(trace->GetTraceType()) : QString();
}

const fft::FftTrace* CPlotWndRTFFT::LastTrace(int n) const
{
    return dynamic_cast<const fft::FftTrace*>(TraceData(n));
}

// Asks at each call whether the high definition FFT is in use, so a switch reaches a trace the
// next time StartStream opens it.
int CPlotWndRTFFT::FftTypeOf(std::int16_t traceType) const
{
    return fft::FftTypeOfTrace(traceType, BKestorPtr().IsHdRtfftInUse());
}

// --- Streams

int CPlotWndRTFFT::StartStream(int n)
{
    const CPlotTraceSettings* trace = Settings()->GetTrace(n);
    if (trace == nullptr)
        return pvf::kStateNoData;
    // A sink still in place marks an earlier start, which is stopped before the trace gets a new
    // sink.
    if (Sink(n) != nullptr)
        StopStream(n);
    CGraphSettings& settings = *Settings();
    // The request is read from these same settings, so the band's resolution goes in before
    // RequestOf runs.
    fft::TakeBandResolution(settings);
    NormalizeRange();
    NotificationCallback* sink = MakeSink(n);
    const BKestorPtr session;
    const int opened = m_streams.Open(n, fft::RequestOf(settings, pvf::BandRuntimeId(settings), FftTypeOf(trace->GetTraceType())),
                                      session.Get(), sink, Machine().IsState(BSensorStateMachine::kPlayback));
    if (opened != pvf::kStateStreamOpen)
        return opened;
    // A sweep the session holds already shows at once.
    return OnStreamData(n);
}

int CPlotWndRTFFT::StopStream(int n)
{
    // The stream was opened with the sink's pointer, so it closes before the sink is deleted.
    m_streams.Close(n);
    if (Sink(n) != nullptr)
        DeleteSink(n);
    // A paused window keeps showing the frozen sweeps of its traces that are on.
    const CPlotTraceSettings* trace = Settings()->GetTrace(n);
    // With trace 0 on and trace 1 off, stopping both while paused keeps the sweep of 0 and clears
    // that of 1.
    if (!(IsPaused() && trace != nullptr && trace->IsOn()))
        SetTraceData(n, nullptr);
    return 0;
}

int CPlotWndRTFFT::OnStreamData(int n)
{
    const CPlotTraceSettings* trace = Settings()->GetTrace(n);
    if (trace == nullptr)
        return pvf::kStateNoData;
    auto* last = dynamic_cast<fft::FftTrace*>(TraceData(n));
    fft::FftStreams::Data data = m_streams.OnStreamData(n, trace->GetTraceType(), last);
    // Without a new sweep the slot keeps its old one and just the state is returned. The point
    // count is read before the move empties data.trace.
    if (data.trace) {
        Settings()->GetTrace(n)->SetPointCount(static_cast<std::int32_t>(data.trace->pointCount()));
        ShowSeries(n, true);
        SetTraceData(n, std::move(data.trace));
        m_hasData = true;
    }
    return data.traceState;
}

// --- Chart and hover

void CPlotWndRTFFT::InitChart()
{
    CPlotWndCfx::InitChart();
    CreateHoverTip();
}

QString CPlotWndRTFFT::HoverTextAt(int x, int y) const
{
    const BBCManager* manager = BBCManager::GetInstance();
    const BBCChannel* channel = FindChannelAt(x, y);
    if (manager == nullptr || channel == nullptr)
        return {};
    std::int64_t time = PausedAt();
    if (!IsPaused())
        time = BKestorPtr().GetSessionTime();
    return fft::ChannelHoverText(*channel, *manager, time, IsPaused() ? PausedAt() : 0, DevicesSortKind());
}

QString CPlotWndRTFFT::GetHoverText(int code, int, int) const
{
    if (code == chart::kHitNone)
        return {};
    // The cursor position is global, while HoverTextAt expects chart coordinates.
    const QPoint point = Chart()->mapFromGlobal(QCursor::pos());
    return HoverTextAt(point.x(), point.y());
}

void CPlotWndRTFFT::OnChartMouseMove(int x, int y)
{
    CPlotWndCfx::OnChartMouseMove(x, y);
    if (Settings()->GetHoverToolTipOn())
        UpdateHoverTip(x, y);
}

int CPlotWndRTFFT::OnMarkerTool(int on)
{
    if (on == 0)
        HideHoverTip();
    else
        UpdateHoverTipAtCursor();
    return 1;
}
