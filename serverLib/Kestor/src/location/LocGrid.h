#pragma once
// The grid laid over a floor map and the two-slope path-loss table between its nodes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestor {

constexpr double FEET_TO_METRES = 0.3048;
constexpr double METRES_TO_FEET = 3.2808;

// kind: 0 none, 1 a spot the user gave, 2 a computed location; z is carried, always 0.
struct LocPosition {
    int kind = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct LocGrid {
    // Keeps the path-loss table near 2.9 million pairs.
    static constexpr int NODE_CAP = 2400;

    int nodesAcross = 0;
    int nodesDown = 0;
    double spacingFeet = 0.0;
    double spacingMetres = 0.0;

    // width and height (map units) come back rounded up to whole spacings.
    static LocGrid build(double& width, double& height, bool metric);
    int nodeCount() const { return nodesAcross * nodesDown; }
    // The node nearest a position in metres, clamped into the grid.
    int nearestNode(double xMetres, double yMetres) const;
};

// The propagation model's constants; any type but 1 runs as model 0.
struct PathLossModel {
    int type = 0;
    double lossAt1m = 40.0;  // dB
    double nearExponent = 2.0;
    double farExponent = 3.7;
    double breakpoint = 8.0;  // m

    static PathLossModel forType(int type);
    // The loss at 2 m (bels); the near rule runs linearly up to it.
    double nearAtTwoMetres() const;
    // Path loss in bels at r metres.
    double lossAt(double r) const;
};

// Path loss (bels) for every unordered pair of distinct nodes, plus one self value.
class PathLossTable {
public:
    PathLossTable(const LocGrid& grid, const PathLossModel& model);
    float at(int a, int b) const;
    int nodeCount() const { return nodeCount_; }

private:
    std::size_t pairIndex(int a, int b) const;

    int nodeCount_ = 0;
    float self_ = 0.0f;
    std::vector<float> values_;
};

}  // namespace kestor
