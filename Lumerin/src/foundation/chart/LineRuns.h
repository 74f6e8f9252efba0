#pragma once
// The vertices a line series is drawn with. A hidden, NaN or infinite point (or X value)
// breaks the line: each stretch of shown points is one run. Points that fall into one pixel
// column become at most four vertices (first, lowest, highest, last), so a trace with more
// points than pixels costs what its width costs and still shows every peak.

#include "chart/ChartModel.h"

#include <QPoint>

#include <vector>

namespace chart {

struct LineRuns
{
    std::vector<QPoint> vertices;
    std::vector<int> runEnds;  // run k is vertices [runEnds[k - 1], runEnds[k])

    int runCount() const { return static_cast<int>(runEnds.size()); }
    int runBegin(int run) const { return run == 0 ? 0 : runEnds[static_cast<std::size_t>(run) - 1]; }
    int runSize(int run) const { return runEnds[static_cast<std::size_t>(run)] - runBegin(run); }
};

// Fills `runs` for the series (cleared first, capacity kept); nothing for a hidden series.
void BuildLineRuns(const ChartModel& model, int series, LineRuns& runs);

}  // namespace chart
