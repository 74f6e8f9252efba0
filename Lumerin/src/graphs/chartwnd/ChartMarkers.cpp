/*
 * Keeps the two markers' shapes, readouts and stored frequencies in step with the trace they sit
 * on. Clicks, keys and panel commands end in StoreActiveValue, which writes the wanted frequency
 * into the settings; Snap then finds the nearest trace point, moves the shape and writes the
 * snapped frequency back. Readouts are edited in a copy and go out through Publish. The item
 * numbers from SetItems are needed before any shape is shown, and ClearPeaks must be called when
 * the trace data change, because peaks are cached between moves.
 */
#include "chartwnd/ChartMarkers.h"

#include "chartwnd/ChartWindowPort.h"
#include "chartwnd/MarkerTexts.h"
#include "format/ValueText.h"
#include "settings/CGraphSettings.h"
#include "settings/SaturatingMath.h"

#include <algorithm>

namespace chartwnd {

// Only the stored readouts are filled here; the port hears of readouts first when Publish sees a
// difference.
ChartMarkers::ChartMarkers(chart::ChartModel& model, ChartWindowPort& port) : m_model(model), m_port(port)
{
    m_readouts.mainFrequency = LoadResString(markerstring::kNoMarker);
    m_readouts.deltaFrequency = m_readouts.mainFrequency;
}

void ChartMarkers::SetItems(const AnnotationItems& items)
{
    m_items = items;
}

// The shape appears at its last stored position, which Hide does not reset; the next Snap moves it
// to the current point.
void ChartMarkers::ShowMain()
{
    if (m_mainShown)
        return;
    m_model.showShape(m_items.main, m_mainPosition, m_port.GetMarkerColour());
    m_mainShown = true;
}

void ChartMarkers::ShowDelta()
{
    if (m_deltaShown)
        return;
    m_model.showShape(m_items.delta, m_deltaPosition, m_port.GetDeltaMarkerColour());
    m_deltaShown = true;
}

// Both markers are cleared in one copy of the readouts, so the port gets at most one update. The
// model is told to hide even a marker that was not shown, but only shown ones are counted.
int ChartMarkers::Hide(int which)
{
    int hidden = 0;
    MarkerReadouts readouts = m_readouts;
    if (which == kMain || which == kBoth) {
        hidden += m_mainShown ? 1 : 0;
        m_mainShown = false;
        m_model.hideAnnotation(m_items.main);
        readouts.mainFrequency = LoadResString(markerstring::kNoMarker);
        readouts.mainLevel.clear();
    }
    if (which == kDelta || which == kBoth) {
        hidden += m_deltaShown ? 1 : 0;
        m_deltaShown = false;
        m_model.hideAnnotation(m_items.delta);
        readouts.deltaFrequency = LoadResString(markerstring::kNoMarker);
        readouts.deltaLevel.clear();
    }
    Publish(readouts);
    return hidden;
}

// Makes the shapes visible without placing them; a Snap has to follow to put them on the new
// points.
void ChartMarkers::UpdateTraceMarkers(int trace)
{
    const CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr || !settings->GetMarkerOn() || trace != static_cast<int>(settings->GetMarkerTraceIndex()))
        return;
    ShowMain();
    if (settings->GetMarkerType() == 1)
        ShowDelta();
}

// Calls showShape directly, because ShowMain and ShowDelta return early for a shape already shown
// and would leave the old colour.
void ChartMarkers::Recolour()
{
    if (m_mainShown)
        m_model.showShape(m_items.main, m_mainPosition, m_port.GetMarkerColour());
    if (m_deltaShown)
        m_model.showShape(m_items.delta, m_deltaPosition, m_port.GetDeltaMarkerColour());
}

// The main marker is handled first, since the delta level is measured against it.
void ChartMarkers::Snap()
{
    CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr || !m_mainShown)
        return;
    const int trace = static_cast<int>(settings->GetMarkerTraceIndex());
    const TraceSources sources = CollectTraceSources(m_port);
    MarkerReadouts readouts = m_readouts;

    const std::optional<NearestPoint> main = FindNearestPoint(m_model, *settings, sources, settings->GetMarkerValue(), trace);
    // Without a point for the main marker, nothing changes: the delta marker, the readouts and the
    // stored values all stay as they were.
    if (!main)
        return;
    PlaceShape(m_items.main, m_mainPosition, *main, trace);
    const std::int64_t mainX = format::TruncateToInt64(main->x);
    readouts.mainFrequency = m_port.FormatMarkerFrequency(mainX);
    readouts.mainLevel = chart::IsShownValue(main->level) ? m_port.FormatMarkerLevel(main->level) : QString();
    // Writing back only on a change spares the panel a refresh when the marker already sits on its
    // point. The point's X is cut to whole hertz first, so a fraction alone does not count as a
    // change.
    if (mainX != settings->GetMarkerValue()) {
        settings->SetMarkerValue(mainX);
        m_port.RefreshPanelItem(kMarkerValueItem);
    }

    if (m_deltaShown) {
        const std::optional<NearestPoint> delta =
            FindNearestPoint(m_model, *settings, sources, settings->GetMarkerRValue(), trace);
        if (delta) {
            PlaceShape(m_items.delta, m_deltaPosition, *delta, trace);
            const std::int64_t deltaX = format::TruncateToInt64(delta->x);
            readouts.deltaFrequency = m_port.FormatDeltaFrequency(deltaX);
            // With the main marker at -40 and the delta marker at -55, the readout gets the
            // difference 15. If the main point has no shown level, the delta point's own level is
            // used instead.
            if (!chart::IsShownValue(delta->level))
                readouts.deltaLevel.clear();
            else if (!chart::IsShownValue(main->level))
                readouts.deltaLevel = m_port.FormatDeltaLevel(delta->level);
            else
                readouts.deltaLevel = m_port.FormatDeltaLevel(main->level - delta->level);
            if (deltaX != settings->GetMarkerRValue()) {
                settings->SetMarkerRValue(deltaX);
                m_port.RefreshPanelItem(kMarkerValueItem);
            }
        }
    }
    Publish(readouts);
}

// Ignores the click unless the marker is on and its trace is both switched on and visible, so the
// stored frequency stays unchanged in those cases.
void ChartMarkers::PlaceAt(double x)
{
    CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr || !settings->GetMarkerOn())
        return;
    const int trace = static_cast<int>(settings->GetMarkerTraceIndex());
    const CPlotTraceSettings* traceSettings = settings->GetTrace(trace);
    if (traceSettings == nullptr || !traceSettings->IsOn() || !m_model.isSeriesVisible(trace))
        return;
    StoreActiveValue(*settings, x);
    m_port.RefreshPanelItem(kMarkerValueItem);
    // Snap reads points and pixels from the model, so the chart is refreshed before it.
    RefreshChart(m_model);
    Snap();
}

// Unlike PlaceAt, this stores the frequency and updates the panel even when the marker or its
// trace is off; only the refresh and the snap depend on them.
void ChartMarkers::MoveTo(std::int64_t frequency)
{
    CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr)
        return;
    StoreActiveValue(*settings, static_cast<double>(frequency));
    m_port.RefreshPanelItem(kMarkerValueItem);
    const CPlotTraceSettings* traceSettings = settings->GetTrace(static_cast<int>(settings->GetMarkerTraceIndex()));
    if (traceSettings != nullptr && traceSettings->IsOn() && settings->GetMarkerOn()) {
        RefreshChart(m_model);
        Snap();
    }
}

// Returns 1 in every case, whether or not the marker moved.
int ChartMarkers::Step(bool byPeak, bool backward)
{
    const CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr || settings->GetTraceCapacity() <= 0)
        return 1;
    const std::int64_t value = ActiveValue(*settings);
    std::int64_t moved = value;
    if (byPeak) {
        moved = FindPeak(value, backward, false, false);
    } else {
        const std::int64_t step = settings->GetResolution();
        // Saturating arithmetic stops at the 64-bit limits instead of wrapping to the other end.
        // From 100,000,000 Hz a backward step of 30,000 gives 99,970,000.
        moved = backward ? saturating::Sub(value, step) : saturating::Add(value, step);
    }
    if (moved != value)
        MoveTo(moved);
    return 1;
}

int ChartMarkers::JumpPeak(bool down, bool extreme)
{
    const CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr)
        return 1;
    const std::int64_t value = ActiveValue(*settings);
    // The down direction is passed as backward; with byLevel set, the order followed is that of
    // level, not frequency.
    const std::int64_t peak = FindPeak(value, down, extreme, true);
    if (peak != value)
        MoveTo(peak);
    return 1;
}

// Every failure returns the frequency passed in, which Step and JumpPeak read as no move.
std::int64_t ChartMarkers::FindPeak(std::int64_t frequency, bool backward, bool extreme, bool byLevel)
{
    const CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr)
        return frequency;
    const int trace = static_cast<int>(settings->GetMarkerTraceIndex());
    if (!TraceTakesMarkers(m_model, *settings, trace))
        return frequency;
    const TraceSources sources = CollectTraceSources(m_port);
    // Peaks are detected on first use and kept until ClearPeaks; a search that found none is
    // repeated on the next call.
    if (m_peaks.IsEmpty())
        m_peaks.Set(DetectPeaks(m_model, sources, trace));
    // The key is the point the marker is drawn on: a marker on a peak then moves on to the next
    // one, also where the point's X has a fraction the stored whole hertz lack.
    const std::optional<NearestPoint> nearest = FindNearestPoint(m_model, *settings, sources, frequency, trace);
    Peak key{0, chart::kHidden, static_cast<double>(frequency)};
    if (nearest)
        key = Peak{nearest->index, nearest->level, nearest->x};
    const std::optional<Peak> peak = m_peaks.Next(key, backward, extreme, byLevel);
    return peak ? format::TruncateToInt64(peak->frequency) : frequency;
}

// Type 0 selects the main marker and any other type the delta marker; StoreActiveValue must make
// the same choice.
std::int64_t ChartMarkers::ActiveValue(const CGraphSettings& settings) const
{
    return settings.GetMarkerType() == 0 ? settings.GetMarkerValue() : settings.GetMarkerRValue();
}

void ChartMarkers::StoreActiveValue(CGraphSettings& settings, double x)
{
    // The axis limits are sorted first, so clamping also works when XMin is the larger one. On an
    // axis from 100 to 200 MHz, a request for 205 MHz is stored as 200 MHz.
    const double low = std::min(m_port.GetXMin(), m_port.GetXMax());
    const double high = std::max(m_port.GetXMin(), m_port.GetXMax());
    const std::int64_t value = format::TruncateToInt64(std::min(std::max(x, low), high));
    if (settings.GetMarkerType() == 0)
        settings.SetMarkerValue(value);
    else
        settings.SetMarkerRValue(value);
}

void ChartMarkers::PlaceShape(int item, QPoint& position, const NearestPoint& point, int trace)
{
    QPointF pixel = m_model.pointPixel(trace, point.index);
    if (pixel.x() == chart::kNoValue) {
        // A point past the trace's end has no level: the shape stands at its X on the plot's floor.
        pixel = QPointF(m_model.xToPixel(point.x), m_model.plotRect().bottom());
        // With no pixel for the X either, the shape and its stored position stay where they were.
        if (pixel.x() == chart::kNoValue)
            return;
    }
    const int x = chart::RoundPixel(pixel.x());
    // Limits the shape towards the window's lower edge. A point at pixel (120, 80), clear of that
    // limit, puts the corner at (117, 77).
    const int y = std::min(chart::RoundPixel(pixel.y()), m_model.clientSize().height() - chart::kShapeSize);
    // Stored in the caller's member as well, because showing or recolouring the shape later passes
    // this position again.
    position = QPoint(x - kShapeOffset, y - kShapeOffset);
    m_model.moveAnnotation(item, position);
}

void ChartMarkers::Publish(const MarkerReadouts& readouts)
{
    // Snap may run often with the same result, so unchanged readouts are not sent to the port
    // again.
    if (readouts == m_readouts)
        return;
    m_readouts = readouts;
    m_port.ShowReadouts(m_readouts.mainFrequency, m_readouts.mainLevel, m_readouts.deltaFrequency,
                        m_readouts.deltaLevel);
}

}  // namespace chartwnd
