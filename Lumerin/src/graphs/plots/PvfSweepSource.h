#pragma once
// A power-vs-frequency trace's last sweep in the window's trace slot: the slot owns it, so a
// trace whose data the window drops starts its average and maximum hold afresh. The chart
// reads it with the sensor's no-value points hidden (NaN is never drawn; the refresh would
// clamp 255 dBm to the top of the plot); the export reads the sweep as delivered through
// RawSweepView and leaves those points out itself.

#include "plots/PvfStream.h"
#include "window/TraceDataSource.h"

#include <Kestor/KestorSweeps.h>

#include <limits>
#include <memory>
#include <utility>

namespace pvf {

class SweepSource final : public TraceDataSource {
public:
    explicit SweepSource(std::unique_ptr<SoftSweep> sweep) : m_sweep(std::move(sweep)) {}

    const SoftSweep& GetSweep() const { return *m_sweep; }

    std::size_t pointCount() const override { return m_sweep->getCount(); }
    double valueAt(std::size_t i) const override
    {
        const float value = m_sweep->getPoint(static_cast<unsigned>(i));
        return IsNoValue(value) ? std::numeric_limits<double>::quiet_NaN() : value;
    }

private:
    std::unique_ptr<SoftSweep> m_sweep;
};

class RawSweepView final : public TraceDataSource {
public:
    explicit RawSweepView(const Sweep& sweep) : m_sweep(sweep) {}

    std::size_t pointCount() const override { return m_sweep.getCount(); }
    double valueAt(std::size_t i) const override { return m_sweep.getPoint(static_cast<unsigned>(i)); }

private:
    const Sweep& m_sweep;
};

}  // namespace pvf
