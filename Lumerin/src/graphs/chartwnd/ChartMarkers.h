#pragma once
// The main and the delta marker of a chart-drawn window: their shapes on the chart, their
// readouts, where they sit (MarkerValue and MarkerRValue of the settings, snapped to the
// marker trace's points after every refresh) and how clicks, keys and panel commands move them.

#include "chart/ChartModel.h"
#include "chartwnd/ChartSetup.h"
#include "chartwnd/MarkerSearch.h"

#include <QPoint>
#include <QString>

#include <cstdint>

class CGraphSettings;

namespace chartwnd {

class ChartWindowPort;

struct MarkerReadouts {
    QString mainFrequency;
    QString mainLevel;
    QString deltaFrequency;
    QString deltaLevel;
    bool operator==(const MarkerReadouts&) const = default;
};

class ChartMarkers {
public:
    // What Hide takes: the main marker, the delta marker, or both.
    static constexpr int kMain = 1;
    static constexpr int kDelta = 2;
    static constexpr int kBoth = -1;
    // The control panel's marker value item.
    static constexpr int kMarkerValueItem = 291;
    // A shape's top-left corner lies this far up and left of its point.
    static constexpr int kShapeOffset = 3;

    ChartMarkers(chart::ChartModel& model, ChartWindowPort& port);
    ChartMarkers(const ChartMarkers&) = delete;
    ChartMarkers& operator=(const ChartMarkers&) = delete;

    void SetItems(const AnnotationItems& items);

    bool IsMainShown() const { return m_mainShown; }
    bool IsDeltaShown() const { return m_deltaShown; }
    QPoint MainPosition() const { return m_mainPosition; }
    QPoint DeltaPosition() const { return m_deltaPosition; }
    const MarkerReadouts& Readouts() const { return m_readouts; }

    // Shapes in the marker colours (already shown ones stay as they are).
    void ShowMain();
    void ShowDelta();
    // Hides the markers named (kMain, kDelta, kBoth) and resets their readouts; answers how many
    // were shown.
    int Hide(int which);
    // After trace t got new points: its markers appear when the marker is on and sits on t.
    void UpdateTraceMarkers(int trace);
    // Each shown shape in its colour again (a white-plot change).
    void Recolour();
    // Snaps the shown markers to the nearest points of the marker trace: shape positions,
    // readouts, and the settings' values (with the panel told) when the snap moved them.
    void Snap();

    // A click or drag at an X value: the active marker goes there, within the X axis.
    void PlaceAt(double x);
    // The active marker to a frequency, within the X axis.
    void MoveTo(std::int64_t frequency);
    // Left and Right: one resolution step, or (byPeak) to the previous or next peak.
    int Step(bool byPeak, bool backward);
    // Up and Down: to the next higher or lower peak by level, or (extreme) the highest or lowest.
    int JumpPeak(bool down, bool extreme);
    // The frequency of the peak a marker at f moves to; f when there is none.
    std::int64_t FindPeak(std::int64_t frequency, bool backward, bool extreme, bool byLevel);
    // The peaks are searched again on the next move (the data changed).
    void ClearPeaks() { m_peaks.Clear(); }
    const PeakLists& Peaks() const { return m_peaks; }

private:
    std::int64_t ActiveValue(const CGraphSettings& settings) const;
    void StoreActiveValue(CGraphSettings& settings, double x);
    void PlaceShape(int item, QPoint& position, const NearestPoint& point, int trace);
    void Publish(const MarkerReadouts& readouts);

    chart::ChartModel& m_model;
    ChartWindowPort& m_port;
    AnnotationItems m_items;
    bool m_mainShown = false;
    bool m_deltaShown = false;
    QPoint m_mainPosition;
    QPoint m_deltaPosition;
    MarkerReadouts m_readouts;
    PeakLists m_peaks;
};

}  // namespace chartwnd
