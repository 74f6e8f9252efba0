#pragma once
// Charts with round numbers for the graphs-chart tests.

#include "chart/ChartModel.h"

#include <QPoint>
#include <QString>

#include <algorithm>
#include <ostream>
#include <vector>

// Readable QPoints in gtest's messages.
inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}

namespace chart_test {

// The folder of this area's pictures under the build's picture folder.
inline const QString kPictureArea = QStringLiteral("graphs-chart");

// A plot at (10, 10) of 101 x 51 pixels: X 0..100 and amplitude 0..50, so a point (x, value)
// lies at pixel (10 + x, 60 - value). One series of one hidden point.
inline void SetUpGrid(chart::ChartModel& model)
{
    model.setClientSize({111, 61});
    model.setMargins({10, 0, 10, 0});
    model.setAxisScale(chart::AxisId::X, {0, 100, 10, 10});
    model.setAxisScale(chart::AxisId::Amplitude, {0, 50, 10, 10});
    model.setSeriesCount(1);
    model.setPointCount(1);
}

// One series per row of `values`; point p of every series at X = p x xStep. Rows shorter than
// the longest leave their last points hidden.
inline void Fill(chart::ChartModel& model, const std::vector<std::vector<double>>& values, double xStep)
{
    std::size_t points = 0;
    for (const auto& row : values)
        points = std::max(points, row.size());
    model.begin();
    model.setSeriesCount(static_cast<int>(values.size()));
    model.setPointCount(static_cast<int>(points));
    for (int series = 0; series < model.seriesCount(); ++series) {
        const auto& row = values[static_cast<std::size_t>(series)];
        for (int point = 0; point < model.pointCount(); ++point) {
            model.setXValue(series, point, point * xStep);
            model.setValue(series, point, static_cast<std::size_t>(point) < row.size() ? row[static_cast<std::size_t>(point)]
                                                                                        : chart::kHidden);
        }
    }
    model.commit();
}

}  // namespace chart_test
