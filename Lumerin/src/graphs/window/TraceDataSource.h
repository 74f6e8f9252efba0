#pragma once
// One trace's data as a graph window reads it when it refreshes its drawing: the points a kind
// copied out of its stream's buffer. The window owns one source per trace slot.

#include <cstddef>

class TraceDataSource {
public:
    virtual ~TraceDataSource() = default;

    // Points held now; 0 before the first data.
    virtual std::size_t pointCount() const = 0;
    // The value of point i (dBm or the kind's unit); i < pointCount().
    virtual double valueAt(std::size_t i) const = 0;
};
