#pragma once
// Draws a ChartModel with QPainter in three layers, by how often they change: the frame
// (backgrounds, bands, grid, axes, tick labels), the data (series, constant lines, point
// labels) and the overlays (annotation items, overlay texts). Painting only reads the model.
// Keeps its scratch buffers between frames, so a steady chart paints without allocating.

#include "chart/ChartModel.h"
#include "chart/LineRuns.h"

#include <QFont>

#include <vector>

class QPainter;

namespace chart {

class ChartPainter
{
public:
    void paintFrame(QPainter& painter, const ChartModel& model, const QFont& font) const;
    void paintData(QPainter& painter, const ChartModel& model, const QFont& font);
    void paintOverlays(QPainter& painter, const ChartModel& model, const QFont& font) const;
    // What the last paintData drew of the series inside the plot: line vertices, bars or
    // slices (a line's points that share a pixel column count as the few vertices drawn).
    int drawnItems() const { return m_drawnItems; }

private:
    void paintBands(QPainter& painter, const ChartModel& model) const;
    void paintGrid(QPainter& painter, const ChartModel& model) const;
    void paintTickLabels(QPainter& painter, const ChartModel& model) const;
    void paintLines(QPainter& painter, const ChartModel& model);
    void paintBars(QPainter& painter, const ChartModel& model);
    void paintPie(QPainter& painter, const ChartModel& model);
    void paintConstantLines(QPainter& painter, const ChartModel& model) const;
    void paintPointLabels(QPainter& painter, const ChartModel& model) const;
    void paintAnnotations(QPainter& painter, const ChartModel& model, const QFont& font) const;
    void paintOverlayTexts(QPainter& painter, const ChartModel& model) const;

    LineRuns m_runs;
    std::vector<ChartModel::PieSlice> m_slices;
    int m_drawnItems = 0;
};

}  // namespace chart
