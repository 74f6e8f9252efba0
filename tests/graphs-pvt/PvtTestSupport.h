#pragma once
// Shared pieces of the power-vs-time tests: settings on the monitored 2.4 GHz band at 2450 MHz
// (the scene's microwave oven), and sweeps as point lists.
#include "graphs-spectrum/SpectrumTestSupport.h"

#include "settings/CPlotSettingsPvT.h"

#include <Kestor/KestorSweeps.h>

#include <memory>
#include <vector>

namespace pvttest {

inline std::vector<float> PointsOf(const Sweep& sweep)
{
    std::vector<float> points;
    for (unsigned i = 0; i < sweep.getCount(); ++i)
        points.push_back(sweep.getPoint(i));
    return points;
}

inline std::unique_ptr<SoftSweep> SweepOf(const std::vector<float>& points)
{
    auto sweep = std::make_unique<SoftSweep>(static_cast<unsigned>(points.size()));
    for (unsigned i = 0; i < points.size(); ++i)
        sweep->setPoint(i, points[i]);
    return sweep;
}

class PvtTest : public spectrumtest::SpectrumTest {
protected:
    std::unique_ptr<CPlotSettingsPvT> OvenSettings() const
    {
        auto settings = std::make_unique<CPlotSettingsPvT>();
        settings->SetBandId(MonitoredBand("2.4 GHz").GetId());
        settings->SetCenterFreq(2450 * spectrumtest::kMHz);
        settings->SetRBW(50'000);
        settings->SetRefLevel(-20);
        return settings;
    }
};

}  // namespace pvttest
