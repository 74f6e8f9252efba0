#pragma once
// The power-vs-time window's stream without its widgets: the request it makes of the session
// (the point count from the plot's width, the trigger and its delay), what it does with each
// sweep the buffer delivers (the first sweep's description into the settings, the trigger's
// outcome) and the trace states it answers; the sweep's points on the time axis, where the
// trigger's annotation goes, and the point table of the text export. The window keeps one
// PvtStream and the last sweep; it creates the callback, counts the open stream and refreshes
// its panel and chart as the answers say. The trace states and setting-change ids are the
// power-vs-frequency plot's (PvfStream.h).

#include "chart/ChartModel.h"
#include "plots/PvfStream.h"

#include <Kestor/KestorParams.h>
#include <Kestor/KestorSweeps.h>

#include <QPoint>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class CPlotSettingsPvT;
class Kestor;
class NotificationCallback;
class SwPvtPlotBuffer;

namespace pvt {

// One point per this many pixels of plot width.
inline constexpr int kPixelsPerPoint = 2;

// The points for a plot this wide (pixels): one per two pixels, held in 16 .. 1024.
std::uint32_t PointCountForWidth(int plotWidth);

// The request: the band, centre (kHz), sweep time, points, RBW (Hz), reference level, and the
// trigger of the settings' type; the delay names the window's start relative to the trigger
// instant (TriggerDelay + trunc(-SweepTime / 2)), for every type.
SwPvtStreamParams StreamParams(const CPlotSettingsPvT& settings, std::int32_t bandRuntimeId, std::uint32_t points);

// The stream's actual values, from its first sweep, into the settings: centre (the span
// kept), sweep time, trace 0's point count, RBW; both markers to 0 and the trigger armed. A
// free run, or a delay beyond half the sweep time, sets the delay to 0.
void ApplyDescription(CPlotSettingsPvT& settings, const SwPvtStreamParams& description);

// What the trigger type makes of a delivered sweep: the trace state, for single shot the
// trigger held (the settings' trigger state becomes 2), and whether the sweep was triggered
// (its annotation and time shown).
struct SweepOutcome {
    int traceState = pvf::kStateShowing;
    bool triggerHeld = false;
    bool triggered = false;
};
SweepOutcome ApplyTriggerOutcome(CPlotSettingsPvT& settings);

// The time of point i of an n-point sweep: i x SweepTime / n + the window's start (µs).
double PointTime(const CPlotSettingsPvT& settings, std::size_t n, std::size_t i);

// The sweep into series 0: its points on the time axis, no-value points hidden and the others
// held within the amplitude axis.
void WriteSweep(chart::ChartModel& model, const CPlotSettingsPvT& settings, const Sweep& sweep);

// The point of an n-point sweep at the trigger instant, where the annotation goes; none for
// no points or a sweep time of 0 or below.
std::optional<int> TriggerPoint(const CPlotSettingsPvT& settings, int n);
// The annotation's top-left corner for that point's pixel in a chart this high: left of the
// point, kept inside the chart.
QPoint AnnotationTopLeft(QPointF pointPixel, int chartHeight);

// The point table: the axis titles, then "<ms>,<dBm>" a point with a value.
QString ExportDataText(const CPlotSettingsPvT& settings, const Sweep& sweep, const QString& xTitle,
                       const QString& yTitle);

// What the window does after a data message.
struct StreamData {
    int traceState = pvf::kStateShowing;
    // The first sweep's description was applied: the panel re-fills 202, 207, 214, 291, 218
    // and 215, the window its axis, axis labels and information labels.
    bool descriptionApplied = false;
    // Single shot held: the panel re-fills 215 without repainting.
    bool triggerHeld = false;
    // A triggered sweep: the annotation shows, and the time control the sweep's time.
    bool triggered = false;
    // The new sweep; null when the message brought none (the shown one stays).
    std::unique_ptr<SoftSweep> sweep{};
};

// The window's one buffer: opened and closed through the session, read on the GUI thread
// after each data message.
class PvtStream {
public:
    PvtStream() = default;
    ~PvtStream();
    PvtStream(const PvtStream&) = delete;
    PvtStream& operator=(const PvtStream&) = delete;

    // Opens the stream (closing the one open): 9 when the session gave a buffer, else 2 in
    // play-back and 3 otherwise. The session may notify the callback during the call.
    int Open(const SwPvtStreamParams& params, Kestor* session, NotificationCallback* callback, bool playback);
    // Closes the buffer; true when there was one.
    bool Close();
    bool HasBuffer() const { return m_buffer != nullptr; }
    // A held single-shot stream delivers again.
    void Resume();

    StreamData OnStreamData(CPlotSettingsPvT& settings);

private:
    SwPvtPlotBuffer* m_buffer = nullptr;
    bool m_firstDataSeen = false;
};

}  // namespace pvt
