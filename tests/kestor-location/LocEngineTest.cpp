/*
 * Checks the location engine from its grid and path-loss table up to the search for a transmitter.
 * The map is a grid of nodes numbered row by row; a path-loss model gives the loss between two
 * nodes, and received power plus a noise floor gives the expected reading. Spots are recorded
 * between startReading() and endReading(), and locate() then looks for the node and power whose
 * predictions differ least from them. Many expected values are worked out here from the formulas,
 * independently of the engine.
 */
#include "location/LocSys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using kestor::LocGrid;
using kestor::LocMap;
using kestor::LocObject;
using kestor::LocPosition;
using kestor::LocSys;
using kestor::PathLossModel;

Interferer device(std::uint64_t instanceId, int templateId = 10) {
    Interferer record;
    record.instanceId = instanceId;
    record.templateId = templateId;
    return record;
}

GeigerEventData powers(std::initializer_list<float> values, std::int32_t time = 1000) {
    GeigerEventData message;
    message.timestamp = time;
    for (float value : values)
        message.entries.push_back(GeigerEntry{0, value, 0.5f});
    message.count = static_cast<std::uint32_t>(message.entries.size());
    return message;
}

// Width and height are in map units, metres or feet by the metric flag, while the spacing is in
// metres in both cases.
struct GridCase {
    double width, height;
    bool metric;
    int across, down;
    double spacingMetres, roundedWidth, roundedHeight;
};

TEST(LocGridTest, NodeCountsSpacingAndRoundedSize) {
    // Sides are rounded up to whole intervals, with one node more than intervals: 30 / 0.9144 =
    // 32.8 gives 33 intervals, 34 nodes and 30.1752 m. At 100 m the same spacing would need 111
    // nodes, so the count stops at 50 and the spacing widens instead.
    const GridCase cases[] = {
        {30.0, 20.0, true, 34, 23, 0.9144, 30.1752, 20.1168},
        {100.0, 100.0, true, 50, 50, 2.0718, 49 * 2.0718, 49 * 2.0718},
        {1.01, 1.5, true, 3, 3, 0.9144, 1.8288, 1.8288},
        {30.0, 30.0, false, 11, 11, 0.9144, 30.0, 30.0},  // feet: one yard spacing
    };
    for (const GridCase& c : cases) {
        // build() writes the rounded size back through its arguments, so each case works on
        // copies.
        double width = c.width;
        double height = c.height;
        const LocGrid grid = LocGrid::build(width, height, c.metric);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(grid.nodesAcross, c.across);
        EXPECT_EQ(grid.nodesDown, c.down);
        EXPECT_NEAR(grid.spacingMetres, c.spacingMetres, 1e-4);
        EXPECT_NEAR(width, c.roundedWidth, 5e-3);
        EXPECT_NEAR(height, c.roundedHeight, 5e-3);
    }
}

TEST(LocGridTest, NearestNodeRoundsAndClamps) {
    double width = 30.0;
    double height = 20.0;
    const LocGrid grid = LocGrid::build(width, height, true);
    EXPECT_EQ(grid.nearestNode(0.0, 0.0), 0);
    // 2.4 rounds to column 2 and 1.6 to row 2, which makes node 2 * 34 + 2 = 70.
    EXPECT_EQ(grid.nearestNode(0.9144 * 2.4, 0.9144 * 1.6), 2 * 34 + 2);
    EXPECT_EQ(grid.nearestNode(-5.0, 500.0), 22 * 34);
    // NaN lands in column 0 and 1e300 in the last row, 22. Such values must be settled before a
    // conversion to int, which is undefined for them.
    EXPECT_EQ(grid.nearestNode(std::nan(""), 1e300), 22 * 34);
}

TEST(PathLossTest, TwoSlopeModelsInDecibels) {
    const PathLossModel model0 = PathLossModel::forType(0);
    // lossAt() returns the decibel value divided by ten, hence the factor. At 2 m it is 40 + 20 *
    // log10(2) = 46.02.
    EXPECT_NEAR(10.0 * model0.lossAt(2.0), 46.02, 0.005);
    EXPECT_NEAR(10.0 * model0.lossAt(8.0), 58.06, 0.005);
    // Half the loss at 2 m, 46.02 / 2 = 23.01, and not the 40 that the logarithmic formula would
    // give at 1 m.
    EXPECT_NEAR(10.0 * model0.lossAt(1.0), 23.01, 0.005);  // linear below 2 m
    // Past 8 m the slope is 37 dB per decade, so doubling the distance adds 11.14 and gives 69.20.
    EXPECT_NEAR(10.0 * model0.lossAt(16.0), 58.06 + 37.0 * std::log10(2.0), 0.005);
    const PathLossModel model1 = PathLossModel::forType(1);
    EXPECT_EQ(model1.type, 1);
    EXPECT_NEAR(10.0 * model1.lossAt(8.0), 20.0 + 20.0 * std::log10(8.0), 0.005);
    for (int other : {2, 3, 4, -1}) {
        EXPECT_EQ(PathLossModel::forType(other).type, 0);
        EXPECT_EQ(PathLossModel::forType(other).lossAt1m, 40.0);
    }
}

TEST(PathLossTest, TableMatchesDistancesForEveryPair) {
    double width = 5.0;
    double height = 3.0;
    LocSys engine(nullptr, nullptr, nullptr, width, height, true, 0);
    const PathLossModel model = PathLossModel::forType(0);
    const int across = engine.nodesAcross();
    const int count = across * engine.nodesDown();
    const double spacing = engine.spacingMapUnits();
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b) {
            const double r = std::hypot(a % across - b % across, a / across - b / across) * spacing;
            // Distance 0 would mean no loss from a node to itself, so the loss half a spacing away
            // is used: 4.602 * 0.9144 / 4 = 1.052.
            const double expected = a == b ? model.nearAtTwoMetres() * spacing / 4.0 : model.lossAt(r);
            ASSERT_NEAR(engine.pathLoss(a, b), expected, 1e-5) << a << "," << b;
        }
}

TEST(LocEngineTest, ExpectedRssAddsTheFloor) {
    double width = 10.0;
    double height = 10.0;
    LocSys engine(nullptr, nullptr, nullptr, width, height, true, 0);
    const LocMap loss = engine.expectedRss(0, 0.0, true);
    const LocMap power = engine.expectedRss(0, 20.0, false);
    for (std::size_t k = 0; k < loss.cells.size(); ++k) {
        const double received = 20.0 - loss.cells[k];
        // Powers add in linear units, not in decibels. A signal equal to the floor of -93 gives
        // -89.99, while a much stronger one is left almost unchanged.
        ASSERT_NEAR(power.cells[k], 10.0 * std::log10(std::pow(10.0, received / 10.0) + std::pow(10.0, -9.3)), 1e-4);
    }
    EXPECT_EQ(power.location.kind, 1);
}

// A transmitter of 12.5 dBm at node (20, 10) of a 30 m x 20 m map, read noise-free at 5 spots.
class LocateTest : public testing::Test {
protected:
    // A multiple of 0.5 but not of 5, so it lies on the half-decibel steps and between the coarse
    // ones, 10 and 15.
    static constexpr double TX_POWER = 12.5;
    static constexpr int TX_NODE_I = 20;
    static constexpr int TX_NODE_J = 10;

    // Feeds five spots of one message. The device must be added before findDevice() can return its
    // pointer, and the start and end calls around each message make it a spot of its own.
    void SetUp() override {
        engine.addDevice(device(7));
        tracked = engine.findDevice(device(7));
        const int spots[][2] = {{2, 2}, {30, 3}, {5, 20}, {28, 19}, {15, 8}};
        for (const auto& spot : spots) {
            const double x = spot[0] * spacing();
            const double y = spot[1] * spacing();
            engine.startReading();
            engine.addReading(LocPosition{1, x, y, 0.0}, *tracked, powers({static_cast<float>(received(spot[0], spot[1]))}));
            engine.endReading();
            spotNodes.push_back(spot[1] * across() + spot[0]);
        }
    }

    double spacing() { return engine.spacingMapUnits(); }
    int across() { return engine.nodesAcross(); }

    // Independent of the engine: the two-slope model straight from its definition.
    static double loss(double r, double spacingMetres, bool self) {
        const double p2 = (40.0 + 20.0 * std::log10(2.0)) / 10.0;
        if (self)
            return p2 * spacingMetres / 4.0;
        if (r <= 2.0)
            return p2 * r / 2.0;
        if (r < 8.0)
            return (40.0 + 20.0 * std::log10(r)) / 10.0;
        return (40.0 + 20.0 * std::log10(8.0) + 37.0 * std::log10(r / 8.0)) / 10.0;
    }
    // Only the distance counts, so transmitter and receiver can be swapped. For spot (15, 8) it is
    // hypot(5, 2) * 0.9144 = 4.92 m, a loss of 53.85 dB, and so about -41.35 received.
    double rss(int ti, int tj, int si, int sj, double power) {
        const double r = std::hypot(ti - si, tj - sj) * spacing();
        const bool self = ti == si && tj == sj;
        return 10.0 * std::log10(std::pow(10.0, power / 10.0 - loss(r, spacing(), self)) + std::pow(10.0, -9.3));
    }
    // Rounded to float like the value fed to the engine, then widened again. The brute-force
    // search rounds its predictions alike, so its error at the true node is exactly 0.
    double received(int si, int sj) { return static_cast<float>(rss(TX_NODE_I, TX_NODE_J, si, sj, TX_POWER)); }

    // Width and height must stay declared above engine: members are initialised in declaration
    // order, and the initialiser of engine reads both.
    double width = 30.0;
    double height = 20.0;
    LocSys engine{nullptr, nullptr, nullptr, width, height, true, 0};
    LocObject* tracked = nullptr;
    std::vector<int> spotNodes;
};

TEST_F(LocateTest, FindsNodeAndPowerWithZeroError) {
    const auto best = engine.locate(*tracked);
    ASSERT_TRUE(best.has_value());
    EXPECT_NEAR(best->location.x, TX_NODE_I * spacing(), 1e-9);
    EXPECT_NEAR(best->location.y, TX_NODE_J * spacing(), 1e-9);
    EXPECT_EQ(best->location.kind, 2);
    EXPECT_DOUBLE_EQ(best->power, TX_POWER);
    EXPECT_NEAR(best->error, 0.0, 1e-6);
    EXPECT_EQ(best->spots, 5);
    // Cells are scaled between the best node at 100 and the worst at 0.
    EXPECT_FLOAT_EQ(best->cells[static_cast<std::size_t>(TX_NODE_J * across() + TX_NODE_I)], 100.0f);
    EXPECT_FLOAT_EQ(*std::min_element(best->cells.begin(), best->cells.end()), 0.0f);
}

TEST_F(LocateTest, CoarsePassAloneMissesIt) {
    float bestCoarse = std::numeric_limits<float>::max();
    // Nine powers from 30 down to -10. The nearest to 12.5 are 2.5 dB off, so the error stays
    // above the threshold and a finer pass has to do the rest.
    for (double power = 30.0; power >= -10.0; power -= 5.0)
        bestCoarse = std::min(bestCoarse, engine.computeMap(*tracked, power)->error);
    EXPECT_GT(bestCoarse, 0.01f);
}

TEST_F(LocateTest, AgreesWithBruteForceOverEveryNodeAndHalfDecibel) {
    const int down = engine.nodesDown();
    double bestError = std::numeric_limits<double>::max();
    int bestI = -1, bestJ = -1;
    double bestPower = 0.0;
    for (int step = 0; step <= 80; ++step) {
        // Step 0 is -10, step 45 the true 12.5 and step 80 is 30.
        const double power = -10.0 + 0.5 * step;
        for (int j = 0; j < down; ++j)
            for (int i = 0; i < across(); ++i) {
                double error = 0.0;
                for (int node : spotNodes) {
                    const double diff = received(node % across(), node / across()) -
                                        static_cast<float>(rss(node % across(), node / across(), i, j, power));
                    error += diff * diff;
                }
                if (error < bestError) {
                    bestError = error;
                    bestI = i;
                    bestJ = j;
                    bestPower = power;
                }
            }
    }
    const auto located = engine.locate(*tracked);
    ASSERT_TRUE(located.has_value());
    EXPECT_EQ(bestI, TX_NODE_I);
    EXPECT_EQ(bestJ, TX_NODE_J);
    EXPECT_NEAR(located->location.x, bestI * spacing(), 1e-9);
    EXPECT_NEAR(located->location.y, bestJ * spacing(), 1e-9);
    EXPECT_DOUBLE_EQ(located->power, bestPower);
    EXPECT_NEAR(located->error, bestError, 1e-4);
}

TEST_F(LocateTest, LocationNeedsFourSpotsAndHeatMapsFollowTheBestMap) {
    LocPosition where;
    double power = 0.0;
    EXPECT_TRUE(engine.getDeviceLocation(device(7), &where, &power));
    EXPECT_NEAR(where.x, TX_NODE_I * spacing(), 1e-9);
    EXPECT_DOUBLE_EQ(power, TX_POWER);

    const std::vector<float> probability = engine.getHeatMap(kestor::PROBABILITY_MAP, device(7));
    const std::vector<float> strength = engine.getHeatMap(kestor::SIGNAL_STRENGTH_MAP, device(7));
    ASSERT_EQ(probability.size(), static_cast<std::size_t>(34 * 23));
    ASSERT_EQ(strength.size(), probability.size());
    const std::size_t txNode = static_cast<std::size_t>(TX_NODE_J * across() + TX_NODE_I);
    EXPECT_FLOAT_EQ(probability[txNode], 100.0f);
    EXPECT_NEAR(strength[spotNodes[0]], received(2, 2), 1e-4);
    EXPECT_TRUE(engine.getHeatMap(2, device(7)).empty());
    // Both the id and the template differ from the tracked device's 7 and 10, so neither way of
    // matching finds it.
    EXPECT_TRUE(engine.getHeatMap(kestor::PROBABILITY_MAP, device(8, 11)).empty());

    // Removing two spots leaves three: no location any more.
    EXPECT_EQ(engine.removeReadings(LocPosition{1, 2 * spacing(), 2 * spacing(), 0.0}), 1);
    EXPECT_EQ(engine.removeReadings(LocPosition{1, 30 * spacing() + 0.2, 3 * spacing() - 0.2, 0.0}), 1);
    EXPECT_EQ(tracked->spotCount, 3);
    EXPECT_FALSE(engine.getDeviceLocation(device(7), &where, &power));
    // A failed call overwrites its outputs, so the values from the earlier success do not survive.
    EXPECT_EQ(power, -127.0);
    EXPECT_EQ(where.x, 0.0);
}

TEST(LocEngineTest, UniformErrorGivesHundredEverywhere) {
    double width = 3.0;
    double height = 3.0;
    LocSys engine(nullptr, nullptr, nullptr, width, height, true, 0);
    engine.addDevice(device(3));
    LocObject* tracked = engine.findDevice(device(3));
    EXPECT_FALSE(engine.computeMap(*tracked, 0.0).has_value());  // never heard
    EXPECT_FALSE(engine.locate(*tracked).has_value());
    EXPECT_TRUE(engine.getHeatMap(kestor::PROBABILITY_MAP, device(3)).empty());
    // A far-below-floor reading: every node predicts the floor, so every error is equal.
    engine.startReading();
    engine.addReading(LocPosition{1, 0.0, 0.0, 0.0}, *tracked, powers({-93.0f}));
    // The reading counts although endReading() has not run. With equal errors the range from best
    // to worst is 0 and cannot be divided by, so the map is 100 throughout.
    const auto map = engine.computeMap(*tracked, -300.0);
    ASSERT_TRUE(map.has_value());
    for (float cell : map->cells)
        EXPECT_EQ(cell, 100.0f);
    EXPECT_EQ(map->location.x, 0.0);  // first in scan order wins the tie
}

TEST(LocEngineTest, DevicesMatchByGeigerIdElseTemplateAndAddress) {
    double width = 5.0;
    double height = 5.0;
    LocSys engine(nullptr, nullptr, nullptr, width, height, true, 0);
    Interferer first = device(0, 18);
    first.addressLength = 2;
    first.address[0] = 0xA;
    engine.addDevice(first);
    Interferer again = first;
    // 55 differs from the stored 0, so this match rests on template and address.
    again.instanceId = 55;
    EXPECT_NE(engine.findDevice(again), nullptr);
    Interferer other = first;
    other.address[1] = 1;
    // The instance ids are equal here, but both are 0, which does not count as a match. The second
    // address byte then decides, as it lies within addressLength 2.
    EXPECT_EQ(engine.findDevice(other), nullptr);
    EXPECT_EQ(engine.findDevice(first)->minPower, -20.0);
    EXPECT_EQ(engine.findDevice(first)->templateId, 18);
}

}  // namespace
