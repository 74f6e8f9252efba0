/*
 * Divides a floor into evenly spaced nodes and precomputes the signal loss between every two of
 * them. LocGrid::build picks the spacing and node counts, PathLossModel gives the loss for a
 * distance, and PathLossTable combines both into a triangular array. Nodes are numbered row by
 * row, and the table is bound to the grid and model it was built from.
 */
#include "location/LocGrid.h"

#include <algorithm>
#include <cmath>

namespace kestor {

namespace {

constexpr double METRIC_SPACING_M = 0.9144;  // one yard
constexpr double IMPERIAL_SPACING_FT = 3.0;
constexpr double NEAR_LIMIT_M = 2.0;

int clampIndex(double value, int count) {
    const double index = std::floor(value + 0.5);
    // Written as a negated test so that NaN also ends at 0. With count 10, a value of 2.5 gives 3
    // and 12.7 gives 9.
    if (!(index > 0.0))
        return 0;
    return static_cast<int>(std::min(index, static_cast<double>(count - 1)));
}

}  // namespace

LocGrid LocGrid::build(double& width, double& height, bool metric) {
    double spacing = metric ? METRIC_SPACING_M : IMPERIAL_SPACING_FT;
    double across = std::ceil(width / spacing);
    double down = std::ceil(height / spacing);
    const double nodes = (across + 1.0) * (down + 1.0);
    // A metric 100 by 60 map needs 111 * 67 = 7437 nodes, so the spacing grows by sqrt(7437 /
    // 2400), about 1.76, to 1.61 m. Rounding up then gives 64 * 39 = 2496 nodes, so the cap is
    // approximate.
    if (nodes > NODE_CAP) {
        spacing *= std::sqrt(nodes / NODE_CAP);
        across = std::ceil(width / spacing);
        down = std::ceil(height / spacing);
    }
    width = across * spacing;
    height = down * spacing;
    LocGrid grid;
    grid.nodesAcross = static_cast<int>(across) + 1;
    grid.nodesDown = static_cast<int>(down) + 1;
    grid.spacingMetres = metric ? spacing : spacing * FEET_TO_METRES;
    grid.spacingFeet = metric ? spacing * METRES_TO_FEET : spacing;
    return grid;
}

int LocGrid::nearestNode(double xMetres, double yMetres) const {
    const int i = clampIndex(xMetres / spacingMetres, nodesAcross);
    const int j = clampIndex(yMetres / spacingMetres, nodesDown);
    return j * nodesAcross + i;
}

PathLossModel PathLossModel::forType(int type) {
    PathLossModel model;
    // Model 1 keeps the default near exponent and breakpoint.
    if (type == 1) {
        model.type = 1;
        model.lossAt1m = 20.0;
        model.farExponent = 2.3;
    }
    return model;
}

double PathLossModel::nearAtTwoMetres() const { return (lossAt1m + 10.0 * nearExponent * std::log10(NEAR_LIMIT_M)) / 10.0; }

double PathLossModel::lossAt(double r) const {
    const double a = lossAt1m;
    const double b = nearExponent;
    const double c = farExponent;
    const double d = breakpoint;
    // Linear down to 0 at r = 0, where the logarithm would run to minus infinity. Model 0 gives
    // 4.60 bels at 2 m and 2.30 at 1 m.
    if (r <= NEAR_LIMIT_M)
        return nearAtTwoMetres() * r / NEAR_LIMIT_M;
    if (r < d)
        return (a + 10.0 * b * std::log10(r)) / 10.0;
    // Continues from the near slope's value at the breakpoint, so the curve has no jump. Model 0
    // gives 5.81 bels at 8 m and 6.92 at 16 m.
    return (a + 10.0 * b * std::log10(d) + 10.0 * c * std::log10(r / d)) / 10.0;
}

// The self value is the near rule taken at half a spacing. The array holds n * (n - 1) / 2 pairs,
// and its size depends on nodeCount_ being initialised first.
PathLossTable::PathLossTable(const LocGrid& grid, const PathLossModel& model)
    : nodeCount_(grid.nodeCount()),
      self_(static_cast<float>(model.nearAtTwoMetres() * grid.spacingMetres / 4.0)),
      values_(static_cast<std::size_t>(nodeCount_) * static_cast<std::size_t>(std::max(nodeCount_ - 1, 0)) / 2) {
    // Distances depend only on the node offsets: compute the loss once per offset.
    const int across = grid.nodesAcross;
    const int down = grid.nodesDown;
    std::vector<float> byOffset(static_cast<std::size_t>(across) * down);
    for (int dj = 0; dj < down; ++dj)
        for (int di = 0; di < across; ++di)
            byOffset[static_cast<std::size_t>(dj) * across + di] =
                static_cast<float>(model.lossAt(std::hypot(di, dj) * grid.spacingMetres));
    for (int b = 0; b < nodeCount_; ++b) {
        const int bi = b % across;
        const int bj = b / across;
        std::size_t index = pairIndex(b + 1, b);
        // Pairs that share b are adjacent, so the index just counts up. Since a > b, the row
        // difference is never negative.
        for (int a = b + 1; a < nodeCount_; ++a, ++index) {
            const int di = std::abs(a % across - bi);
            const int dj = a / across - bj;
            values_[index] = byOffset[static_cast<std::size_t>(dj) * across + di];
        }
    }
}

std::size_t PathLossTable::pairIndex(int a, int b) const {
    // a > b: (a - b - 1) + the sum over t < b of (n - 1 - t).
    const auto bb = static_cast<std::size_t>(b);
    const auto n = static_cast<std::size_t>(nodeCount_);
    // With n = 4, the pair (3, 2) gives 0 + 2 * 3 - 1 = 5, the last of the six slots.
    return static_cast<std::size_t>(a - b - 1) + bb * (n - 1) - bb * (bb - 1) / 2;
}

float PathLossTable::at(int a, int b) const {
    if (a == b)
        return self_;
    return a > b ? values_[pairIndex(a, b)] : values_[pairIndex(b, a)];
}

}  // namespace kestor
