/*
 * Reduces a series to pixel vertices in one pass: points gather in an open column, which is
 * written out when the pixel column changes, and a missing value or the end of the points closes
 * the run. runStart marks where the current run's vertices begin and is shared with the column
 * writer.
 */
#include "chart/LineRuns.h"

#include <algorithm>
#include <climits>

namespace chart {

namespace {

// The points of one pixel column so far.
struct Column
{
    int x = INT_MIN;  // INT_MIN: no column open
    int first = 0;
    int lowest = 0;   // rows grow downwards: the largest row
    int highest = 0;
    int last = 0;
};

void CloseColumn(Column& column, std::vector<QPoint>& vertices, std::size_t runStart)
{
    if (column.x == INT_MIN)
        return;
    for (const int row : {column.first, column.lowest, column.highest, column.last}) {
        const QPoint vertex(column.x, row);
        // The runStart test comes first: back() would otherwise read an empty vector, or drop the
        // first vertex of a run that starts where the previous one ended. Rows 5, 5, 5, 5 leave
        // one vertex; 5, 9, 2, 5 leave four.
        if (vertices.size() == runStart || vertices.back() != vertex)
            vertices.push_back(vertex);
    }
    column.x = INT_MIN;
}

}  // namespace

void BuildLineRuns(const ChartModel& model, int series, LineRuns& runs)
{
    runs.vertices.clear();
    runs.runEnds.clear();
    if (!model.isSeriesVisible(series))
        return;
    const PixelMap x = model.xPixelMap();
    const PixelMap y = model.yPixelMap();
    std::size_t runStart = 0;
    Column column;
    const auto closeRun = [&] {
        CloseColumn(column, runs.vertices, runStart);
        // Consecutive gaps add no empty run.
        if (runs.vertices.size() > runStart)
            runs.runEnds.push_back(static_cast<int>(runs.vertices.size()));
        runStart = runs.vertices.size();
    };
    for (int point = 0; point < model.pointCount(); ++point) {
        const double px = x(model.xValue(series, point));
        const double py = y(model.value(series, point));
        if (px == kNoValue || py == kNoValue) {
            closeRun();
            continue;
        }
        const int atColumn = RoundPixel(px);
        const int row = RoundPixel(py);
        if (atColumn == column.x) {
            column.lowest = std::max(column.lowest, row);
            column.highest = std::min(column.highest, row);
            column.last = row;
            continue;
        }
        CloseColumn(column, runs.vertices, runStart);
        column = {atColumn, row, row, row, row};
    }
    closeRun();
}

}  // namespace chart
