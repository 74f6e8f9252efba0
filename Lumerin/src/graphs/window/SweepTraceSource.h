#pragma once
// A trace's points kept in a sweep of the session library's kinds, which the window's kind owns:
// it copies its buffer's latest sweep into GetSweep() (SwPlotBuffer::cpySweep into a SoftSweep,
// RtFftPlotBuffer::cpyLastSweep into an FftSweep) and the window reads the points here.

#include "window/TraceDataSource.h"

#include <Kestor/KestorSweeps.h>

#include <memory>
#include <utility>

template <typename SweepKind>
class SweepTraceSource final : public TraceDataSource {
public:
    explicit SweepTraceSource(std::unique_ptr<SweepKind> sweep) : m_sweep(std::move(sweep)) {}

    SweepKind& GetSweep() { return *m_sweep; }
    const SweepKind& GetSweep() const { return *m_sweep; }

    std::size_t pointCount() const override { return m_sweep->getCount(); }
    double valueAt(std::size_t i) const override { return m_sweep->getPoint(static_cast<unsigned>(i)); }

private:
    std::unique_ptr<SweepKind> m_sweep;
};
