/*
 * Runs the single stream of a power-vs-time plot and converts its sweeps for the chart and the
 * export. StreamParams builds the request that Open sends to the session, and OnStreamData is then
 * called for each data message. The first message writes the stream's actual parameters into the
 * settings; every message that brings a sweep updates the point count and the trigger state and
 * hands the sweep to the caller. WriteSweep and ExportDataText share PointTime, so chart and
 * export place a point at the same time.
 */
#include "plots/PvtStream.h"

#include "format/CFormat.h"
#include "format/CsvText.h"
#include "settings/CPlotSettingsPvT.h"
#include "settings/PlotTrigger.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorBuffers.h>

#include <algorithm>
#include <cmath>

namespace pvt {

namespace {

constexpr std::int64_t kHzPerKHz = 1000;
constexpr double kMicrosecondsPerMillisecond = 1000.0;
// The annotation stands this far left of its point, and at least this far from the chart's
// left and bottom edges.
constexpr int kAnnotationLeft = 18;
constexpr int kAnnotationLeftmost = 26;
constexpr int kAnnotationBottomRoom = 8;

}  // namespace

std::uint32_t PointCountForWidth(int plotWidth)
{
    // The lower limit also covers a width of 0 or below, as a plot without a layout may have; such
    // a plot still asks for 16 points.
    const int points = std::clamp(plotWidth / kPixelsPerPoint, static_cast<int>(pvf::kMinPoints),
                                  static_cast<int>(pvf::kMaxPoints));
    return static_cast<std::uint32_t>(points);
}

SwPvtStreamParams StreamParams(const CPlotSettingsPvT& settings, std::int32_t bandRuntimeId, std::uint32_t points)
{
    SwPvtStreamParams params;
    params.bandId = bandRuntimeId;
    // Whole kHz only: a centre of 2,450,000,500 Hz is requested as 2,450,000 kHz, and
    // ApplyDescription multiplies back to Hz.
    params.centerKHz = settings.GetCenterFreq() / kHzPerKHz;
    params.sweepUsecs = settings.GetSweepTime();
    params.numPoints = points;
    // The RBW field itself: the settings' resolution step answers the time per point here.
    params.resolutionHz = settings.GetRBW();
    params.referenceAmplitude = static_cast<int>(static_cast<std::int32_t>(settings.GetRefLevel()));
    // Must come before triggerParam is set, because this assignment replaces the whole trigger.
    params.trigger = pvf::TriggerRequest(settings.GetTriggerType(), settings.GetTriggerValue());
    // Truncated toward zero: a sweep time of 5001 starts the window 2500 µs before the trigger.
    params.trigger.triggerParam =
        settings.GetTriggerDelay() + static_cast<std::int64_t>(std::trunc(static_cast<double>(settings.GetSweepTime()) * -0.5));
    return params;
}

void ApplyDescription(CPlotSettingsPvT& settings, const SwPvtStreamParams& description)
{
    settings.SetCenterFreq(description.centerKHz * kHzPerKHz);
    settings.SetSweepTime(description.sweepUsecs);
    // Trace 0 is the only one this stream feeds.
    if (CPlotTraceSettings* trace = settings.GetTrace(0))
        trace->SetPointCount(static_cast<std::int32_t>(description.numPoints));
    settings.SetRBW(description.resolutionHz);
    // The sweep time may just have changed, so old marker positions need not lie in the new time
    // window.
    settings.SetMarkerValue(0);
    settings.SetMarkerRValue(0);
    settings.SetTriggerState(PlotTrigger::kArmed);
    // Taken after SetSweepTime, so the delay is judged against the stream's actual sweep time. The
    // integer half is the same limit the panel's delay row uses.
    const double half = static_cast<double>(settings.GetSweepTime() / 2);
    if (settings.GetTriggerType() == PlotTrigger::kFreeRun ||
        std::fabs(static_cast<double>(settings.GetTriggerDelay())) > half)
        settings.SetTriggerDelay(0);
}

SweepOutcome ApplyTriggerOutcome(CPlotSettingsPvT& settings)
{
    switch (settings.GetTriggerType()) {
    case PlotTrigger::kFreeRun:
        return {pvf::kStateShowing, false, false};
    case PlotTrigger::kSingleShot:
        // The held state stays in the settings until something arms the trigger again, as
        // ApplyDescription does for a new stream.
        settings.SetTriggerState(PlotTrigger::kHeld);
        return {pvf::kStateSweepHeld, true, true};
    case PlotTrigger::kContinuous:
        return {pvf::kStateStreamOpen, false, true};
    default:
        return {pvf::kStateShowing, false, false};
    }
}

double PointTime(const CPlotSettingsPvT& settings, std::size_t n, std::size_t i)
{
    // Points stand at the start of their step: 5000 µs over 5 points from a window start of -2500
    // gives -2500, -1500, -500, 500 and 1500, never the window's end. Without points the step is
    // 0, which avoids a division by zero.
    const double step = n > 0 ? static_cast<double>(settings.GetSweepTime()) / static_cast<double>(n) : 0.0;
    return static_cast<double>(i) * step + static_cast<double>(settings.GetWindowStart());
}

void WriteSweep(chart::ChartModel& model, const CPlotSettingsPvT& settings, const Sweep& sweep)
{
    const unsigned n = sweep.getCount();
    const chart::AxisScale amplitude = model.axisScale(chart::AxisId::Amplitude);
    // The axis may run downwards, and std::clamp requires its lower bound first.
    const double bottom = std::min(amplitude.minimum, amplitude.maximum);
    const double top = std::max(amplitude.minimum, amplitude.maximum);
    model.begin();
    model.setPointCount(static_cast<int>(n));
    for (unsigned i = 0; i < n; ++i) {
        const float value = sweep.getPoint(i);
        const auto point = static_cast<int>(i);
        model.setXValue(0, point, PointTime(settings, n, i));
        // The no-value test has to precede the clamp, which would otherwise draw such a point at
        // the top edge. Real levels outside the axis are held at its edges.
        model.setValue(0, point, pvf::IsNoValue(value) ? chart::kHidden : std::clamp<double>(value, bottom, top));
    }
    model.commit();
}

std::optional<int> TriggerPoint(const CPlotSettingsPvT& settings, int n)
{
    const auto sweepTime = static_cast<double>(settings.GetSweepTime());
    if (n <= 0 || sweepTime <= 0.0)
        return std::nullopt;
    // The trigger's distance from the start of the sweep as a share of the sweep time: 0.5 for no
    // delay, 0 for a delay of half the sweep time.
    const double fromStart = std::fabs((static_cast<double>(settings.GetTriggerDelay()) - sweepTime * 0.5) / sweepTime);
    // Rounds to the nearest point and goes one further. With 100 points a centred trigger gives
    // 51; a delay of minus half the sweep time gives 101, which the clamp brings to 99.
    const double k = std::trunc(static_cast<double>(n) * fromStart + 0.5) + 1.0;
    return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(n - 1)));
}

QPoint AnnotationTopLeft(QPointF pointPixel, int chartHeight)
{
    auto x = static_cast<int>(pointPixel.x());
    const int y = std::min(static_cast<int>(pointPixel.y()), chartHeight - kAnnotationBottomRoom);
    // A point too near the left edge gets a fixed place: x = 17 puts the annotation at 8, while x
    // = 18 still puts it at 0.
    if (x - kAnnotationLeft < 0)
        x = kAnnotationLeftmost;
    return {x - kAnnotationLeft, y};
}

QString ExportDataText(const CPlotSettingsPvT& settings, const Sweep& sweep, const QString& xTitle,
                       const QString& yTitle)
{
    QString out = format::CsvRow({xTitle, yTitle}) + QLatin1Char('\n');
    const unsigned n = sweep.getCount();
    for (unsigned i = 0; i < n; ++i) {
        const float value = sweep.getPoint(i);
        // Left out entirely, yet i still counts it, so the later rows keep their times.
        if (pvf::IsNoValue(value))
            continue;
        out += format::FormatC("%0.3f,%0.1f\n", PointTime(settings, n, i) / kMicrosecondsPerMillisecond,
                               static_cast<double>(value));
    }
    return out;
}

PvtStream::~PvtStream()
{
    Close();
}

int PvtStream::Open(const SwPvtStreamParams& params, Kestor* session, NotificationCallback* callback, bool playback)
{
    // One buffer at a time: the old one is closed before its pointer is overwritten.
    Close();
    // Makes the new buffer's first message apply its own description.
    m_firstDataSeen = false;
    m_buffer = session != nullptr ? session->openSwPvtPlotBuffer(&params, callback) : nullptr;
    if (m_buffer != nullptr)
        return pvf::kStateStreamOpen;
    return playback ? pvf::kStateRefusedInPlayback : pvf::kStateNoData;
}

bool PvtStream::Close()
{
    if (m_buffer == nullptr)
        return false;
    m_buffer->close();
    // Cleared so that a further Close, such as the destructor's, does nothing and returns false.
    m_buffer = nullptr;
    return true;
}

void PvtStream::Resume()
{
    if (m_buffer != nullptr)
        m_buffer->resumeStream();
}

StreamData PvtStream::OnStreamData(CPlotSettingsPvT& settings)
{
    StreamData data;
    // A message that arrives after Close yields the default answer, without a sweep, and leaves
    // the settings alone.
    if (m_buffer == nullptr)
        return data;
    if (!m_firstDataSeen) {
        // Null for a buffer refused or disabled by the session.
        const SwPvtStreamParams* description = m_buffer->getStreamParams();
        // The first-data flag stays unset here, so a later message tries the description again.
        if (description == nullptr) {
            data.traceState = pvf::kStateNoData;
            return data;
        }
        ApplyDescription(settings, *description);
        m_firstDataSeen = true;
        data.descriptionApplied = true;
    }
    const int size = m_buffer->size();
    auto sweep = std::make_unique<SoftSweep>(static_cast<unsigned>(std::max(size, 0)));
    // The copy sizes the sweep to what it copied: a newer sweep may have come since size().
    if (size <= 0 || m_buffer->cpySweep(sweep.get()) <= 0 || sweep->getCount() == 0) {
        data.traceState = pvf::kStateNoData;
        return data;
    }
    // The count actually copied replaces the described one, so the trace's setting matches the
    // sweep handed out.
    if (CPlotTraceSettings* trace = settings.GetTrace(0))
        trace->SetPointCount(static_cast<std::int32_t>(sweep->getCount()));
    // Reached only with a sweep in hand, so a message without data cannot put a single shot into
    // the held state.
    const SweepOutcome outcome = ApplyTriggerOutcome(settings);
    data.traceState = outcome.traceState;
    data.triggerHeld = outcome.triggerHeld;
    data.triggered = outcome.triggered;
    // Ownership passes to the caller; the stream keeps no copy of the sweep.
    data.sweep = std::move(sweep);
    return data;
}

}  // namespace pvt
