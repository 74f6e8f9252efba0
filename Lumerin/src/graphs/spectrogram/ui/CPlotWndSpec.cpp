/*
 * Runs the spectrogram window: it opens the stream from the settings, passes the rows to the image
 * pane and answers setting changes. StartStream makes the sink, opens the stream and pulls the
 * first data at once; OnStreamData then adds rows and, for the first history of a band, fits the
 * colour range to them. ApplySettingChange starts, stops and restarts the stream under two flags,
 * running and paused. The range lives in the settings, with the bottom in VScale and the top in
 * RefLevel, and has to be passed to the pane whenever it changes.
 */
#include "spectrogram/ui/CPlotWndSpec.h"

#include "spectrogram/ui/CPlotControlSpec.h"
#include "spectrogram/ui/CPlotWndSpecData.h"
#include "spectrogram/ui/CPlotWndSpecInfo.h"

#include "plots/FftPanel.h"
#include "plots/FftScale.h"
#include "plots/FftTexts.h"
#include "plots/PvfStream.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"
#include "session/BKestorPtr.h"
#include "settings/FftPlotSettings.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"
#include "window/GraphControlPanel.h"
#include "window/SettingChange.h"

namespace {

constexpr unsigned kUpdateMsPerSecond = 1000;

}  // namespace

CPlotWndSpec::CPlotWndSpec(std::unique_ptr<CGraphSettings> settings)
{
    SetSettings(SettingsOrDefaults<CPlotSettingsSpec>(std::move(settings)));
    // Only fresh settings have their trace switched on; loaded ones keep the on or off state they
    // came with.
    if (!Settings()->IsLoaded()) {
        if (CPlotTraceSettings* trace = Settings()->GetTrace(0))
            trace->SetOn(true);
    }
    // The image pane draws the data: no legend markers of chart series, no chart axis labels.
    m_info = new CPlotWndSpecInfo(this);
}

CPlotWndSpec::~CPlotWndSpec()
{
    // The buffer is this kind's: it closes before the members go.
    DestroyWindow();
}

QWidget* CPlotWndSpec::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CPlotWndSpec>(view, std::move(settings));
}

bool CPlotWndSpec::Create(QWidget* parent)
{
    return CreateGraphWindow(parent);
}

void CPlotWndSpec::OnGraphInit()
{
    CGraphWnd::OnGraphInit();
    // The pane becomes the drawing widget and is shown before SetupPanes gives it its range and
    // frequencies.
    SetDrawingWidget(m_info);
    m_info->show();
    SetupPanes();
}

// Selects between per cent and dBm when the panes are set up and the range is fitted; without a
// trace the answer is dBm.
bool CPlotWndSpec::ShowsDutyCycle() const
{
    const CPlotTraceSettings* trace = Settings()->GetTrace(0);
    return trace != nullptr && trace->GetTraceType() == fftpanel::kSpectrogramDutyCycle;
}

bool CPlotWndSpec::IsTraceOn() const
{
    const CPlotTraceSettings* trace = Settings()->GetTrace(0);
    return trace != nullptr && trace->IsOn();
}

void CPlotWndSpec::SetupPanes()
{
    const CGraphSettings& settings = *Settings();
    m_info->Setup(ShowsDutyCycle(), settings.GetVScale(), settings.GetRefLevel(), settings.GetStartFreq(),
                  settings.GetStopFreq());
}

void CPlotWndSpec::ShowHelp()
{
    UIUtilities::ShowHelpTopic(kHelpTopic);
}

void CPlotWndSpec::ApplyColorScheme()
{
    CGraphWnd::ApplyColorScheme();
    m_info->update();
    m_info->Data().update();
}

void CPlotWndSpec::HideHoverTip()
{
    m_info->Data().HideHoverTip();
}

QString CPlotWndSpec::GetTitle() const
{
    return StringTable::Instance().Text(fft::text::kSpectrogramTitle);
}

GraphControlPanel* CPlotWndSpec::CreateControlPanel()
{
    return new CPlotControlSpec(*this, *Settings());
}

QString CPlotWndSpec::GetTraceName(int n) const
{
    const CPlotTraceSettings* trace = Settings()->GetTrace(n);
    return trace != nullptr ? fft::SpectrogramTraceName(trace->GetTraceType()) : QString();
}

QString CPlotWndSpec::GetScaleCaption() const
{
    return StringTable::Instance().Text(fft::text::kUpdateCaption);
}

QString CPlotWndSpec::GetScaleText() const
{
    // A row per band update: the band's interval.
    unsigned interval = Settings()->GetUpdateInterval();
    if (const BBCBand* band = BBCManager::GetInstance()->GetBand(Settings()->GetBandId()))
        interval = band->GetUpdateInterval();
    // Whole seconds, with the rest cut off: 1500 ms shows as 1.
    return StringTable::Instance().Format(fft::text::kUpdateInterval, static_cast<int>(interval / kUpdateMsPerSecond));
}

bool CPlotWndSpec::HasData() const
{
    return m_info->Data().Count() > 0;
}

int CPlotWndSpec::GetPlotLeft() const
{
    return CPlotWndSpecInfo::kTimeLabelWidth;
}

const BBCChannel* CPlotWndSpec::GetChannelAt(const QPoint& screen) const
{
    const CPlotWndSpecData& data = m_info->Data();
    const QPoint point = data.mapFromGlobal(screen);
    // The position is converted to the pane's own coordinates first; outside the pane there is no
    // channel.
    return data.rect().contains(point) ? data.ChannelAt(point.x()) : nullptr;
}

std::int64_t CPlotWndSpec::GetTimeAt(const QPoint& screen) const
{
    const CPlotWndSpecData& data = m_info->Data();
    const QPoint point = data.mapFromGlobal(screen);
    // 0 stands for no time, when the point lies outside the pane.
    return data.rect().contains(point) ? data.TimeAt(point.y()) : 0;
}

void CPlotWndSpec::ExportDataText(ExportFile& file)
{
    const CGraphSettings& settings = *Settings();
    // The resolution bandwidth serves as the step between bins, so the exported frequencies are
    // start + (j + 0.5) x RBW.
    file.WriteString(m_info->ExportText(static_cast<double>(settings.GetStartFreq()), static_cast<double>(settings.GetRBW())));
}

// --- Stream

int CPlotWndSpec::StartStream(int)
{
    // A sink left from an earlier start means that a stream may still be open, so both go before
    // new ones are made.
    if (Sink(0) != nullptr)
        StopStream(0);
    CGraphSettings& settings = *Settings();
    const CPlotTraceSettings* trace = settings.GetTrace(0);
    if (trace == nullptr)
        return pvf::kStateNoData;
    // The resolution and the range are settled first because the request below is built from these
    // same settings.
    fft::TakeBandResolution(settings);
    NormalizeRange();
    const BKestorPtr session;
    // The trace type and the session's high-definition mode together pick the FFT type to request.
    const int fftType = fft::SpectrogramFftType(trace->GetTraceType(), session.IsHdRtfftInUse());
    NotificationCallback* sink = MakeSink(0);
    const int opened = m_stream.Open(fft::RequestOf(settings, pvf::BandRuntimeId(settings), fftType), session.Get(),
                                     sink, Machine().IsState(BSensorStateMachine::kPlayback));
    // Any other state means that no buffer was opened; it goes back to the caller as the trace's
    // state.
    if (opened != pvf::kStateStreamOpen)
        return opened;
    // Reads the history now instead of waiting for the first notice. If the buffer has no points
    // yet, the state stays at stream open and a later call does the priming.
    return OnStreamData(0);
}

int CPlotWndSpec::StopStream(int)
{
    // The stream closes before its sink is deleted, since the sink was handed to it as the
    // callback.
    m_stream.Close();
    if (Sink(0) != nullptr)
        DeleteSink(0);
    return 0;
}

int CPlotWndSpec::OnStreamData(int)
{
    // Covers a call that arrives when no buffer is open, for instance after a stop.
    if (!m_stream.HasBuffer())
        return pvf::kStateNoData;
    spectrogram::WaterfallStream::Data data = m_stream.OnStreamData();
    CPlotWndSpecData& pane = m_info->Data();
    if (data.primed && !data.rows.empty()) {
        const BBCChannelizationID& band = Settings()->GetBandId();
        // The fit is made once per band, so a pause or restart on the same band keeps a range the
        // user has edited since. An empty history doesn't count as a fit and leaves it to a later
        // priming.
        if (!m_fitted || band != m_fittedBand) {
            // The range comes from the new rows alone, as they aren't in the pane yet and it may
            // still hold older ones.
            fft::ValueRange range;
            for (const spectrogram::SweepRow& row : data.rows) {
                for (const float value : row.values)
                    range.Take(value);
            }
            SetAmplitudeRange(range.lo, range.hi);
            m_fittedBand = band;
            m_fitted = true;
        }
    }
    // The values are moved out of the rows, so the fit above has to come first. The order, oldest
    // first, leaves the newest sweep as the last one added.
    for (spectrogram::SweepRow& row : data.rows)
        pane.AddSweep(std::move(row));
    if (pane.Count() > 0)
        m_hasData = true;
    RedrawIfVisible();
    return m_stream.IsPrimed() ? pvf::kStateShowing : pvf::kStateStreamOpen;
}

bool CPlotWndSpec::SetAmplitudeRange(float lo, float hi)
{
    fft::ValueRange range{lo, hi};
    // Limits that were never narrowed, with lo at FLT_MAX or hi at -FLT_MAX, mean that no values
    // were given, and the rows in the pane are measured instead. The negated comparisons also
    // catch NaN.
    if (!(lo < FLT_MAX) || !(hi > -FLT_MAX))
        range = m_info->Data().GetMinMax();
    const std::optional<fft::WholeRange> fitted = fft::FitColourRange(range, ShowsDutyCycle());
    CGraphSettings& settings = *Settings();
    // Without a fit, or with one equal to the current range, nothing is redrawn and the settings
    // stay as they are.
    if (!fitted || (fitted->bottom == settings.GetVScale() && fitted->top == settings.GetRefLevel()))
        return false;
    m_info->SetRange(fitted->bottom, fitted->top);
    settings.SetVScale(fitted->bottom);
    settings.SetRefLevel(fitted->top);
    // The panel, the axis labels and the status texts are refreshed only after the settings hold
    // the new range.
    if (GraphControlPanel* panel = GetControlPanel())
        panel->FillGrid(fftpanel::kRange, true);
    UpdateAxisLabels();
    UpdateStatusTexts();
    return true;
}

// --- Setting changes

void CPlotWndSpec::Unpause()
{
    // Clears only the flag and updates the button; opening or closing the stream is left to the
    // caller.
    m_paused = false;
    UpdatePauseButton();
}

int CPlotWndSpec::RestartStream()
{
    // Reopening leaves the stream unprimed, so the restart brings the session's history again.
    StopStream(0);
    return StartStream(0);
}

// Answers 1 for a change that was carried out and 0 for one that was ignored or is unknown here.
// Most changes to the stream are ignored until StartStreaming has set the running flag.
int CPlotWndSpec::ApplySettingChange(unsigned id, int value)
{
    switch (id) {
    case settingchange::StartTrace:
        if (!m_running)
            return 0;
        Unpause();
        SetTraceState(0, StartStream(0));
        return 1;
    case settingchange::StopTrace:
        if (!m_running)
            return 0;
        Unpause();
        SetTraceState(value, StopStream(0));
        // The pane is cleared after the stream has closed, so no further rows come from it.
        m_info->Data().Clear(true);
        return 1;
    case settingchange::TogglePause:
        if (!m_running)
            return 0;
        if (IsTraceOn()) {
            // The flag still holds the state before the toggle: false here means that the user is
            // pausing now.
            if (!m_paused) {
                // The image stays as it is.
                StopStream(0);
            } else {
                // Resuming pulls the session's history again.
                m_info->Data().Clear(false);
                SetTraceState(0, StartStream(0));
            }
        }
        // The flag flips even when the trace is off, as there is then no stream to stop or start.
        m_paused = !m_paused;
        UpdatePauseButton();
        return 1;
    case settingchange::StopStreaming:
        if (m_running) {
            Unpause();
            if (IsTraceOn()) {
                m_info->Data().Clear(true);
                StopStream(0);
            }
        }
        // The flag drops last because the steps above apply only to a window that was running; a
        // second stop just answers 1.
        m_running = false;
        return 1;
    case settingchange::StartStreaming:
        if (!m_running) {
            m_running = true;
            // With the trace off only the flag is set, and a later StartTrace opens the stream.
            if (IsTraceOn())
                SetTraceState(0, StartStream(0));
        }
        return 1;
    case settingchange::RestartAll:
        // A restart asked for while the panel is filling its own rows is dropped.
        if (IsPanelFilling())
            return 0;
        Unpause();
        // Labels and texts follow the settings even when the window isn't running; the panes and
        // the stream wait until it is.
        UpdateAxisLabels();
        UpdateStatusTexts();
        if (!m_running)
            return 0;
        SetupPanes();
        if (IsTraceOn())
            SetTraceState(value, RestartStream());
        return 1;
    case settingchange::RestartTrace:
        if (!m_running)
            return 0;
        Unpause();
        SetupPanes();
        if (IsTraceOn())
            SetTraceState(0, RestartStream());
        return 1;
    case settingchange::AutoScale:
        SetAmplitudeRange();
        return 1;
    case kColourRangeEdited:
        // A paused window goes through the full restart, which also ends the pause. Otherwise the
        // pane just takes the new range and the stream runs on undisturbed.
        if (m_paused)
            return ApplySettingChange(settingchange::RestartAll, 0);
        m_info->SetRange(Settings()->GetVScale(), Settings()->GetRefLevel());
        return 1;
    case settingchange::HoverTipOn:
    case settingchange::HoverTipOff:
        m_info->Data().SetHoverOn(id == settingchange::HoverTipOn);
        return 1;
    default:
        return 0;
    }
}
