// The devices list's sort spread over steps: however small the budget, the rows end in the
// order one stable sort by the row order gives them, groups first under their paths and ties
// in the order the rows came.
#include "devices/DeviceRowOrder.h"
#include "devices/DeviceRowSorter.h"
#include "texts/DeviceRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

namespace col = devicecolumn;

struct SortCase {
    bool treeMode;
    int primary;
    bool ascending;
};

class RowSorterTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(RowSorterTest, StepsEndInTheOrderOfOneStableSort)
{
    const SortCase sort = GetParam();
    // Positions are column ids here; the secondary key is the name, which many rows share.
    const DeviceRowOrder order(sort.treeMode, DevicesSortKeys({sort.primary, sort.ascending}, {col::kName, true}),
                               [](int position) { return position; });
    const std::vector<QStringList> paths = {{QStringLiteral("Interferers")},
                                            {QStringLiteral("Interferers"), QStringLiteral("Microwave")},
                                            {QStringLiteral("Networks")},
                                            {QStringLiteral("Networks"), QStringLiteral("Open")}};
    std::vector<std::unique_ptr<DeviceRow>> owned;
    for (const QStringList& path : paths) {
        if (!sort.treeMode)
            break;
        auto group = std::make_unique<DeviceRow>();  // a group row has no name
        group->groupPath = path;
        owned.push_back(std::move(group));
    }
    // More rows than several runs of the sort, with many ties on both keys.
    for (int i = 0; i < 1500; ++i) {
        auto row = std::make_unique<DeviceRow>();
        row->groupPath = paths[static_cast<std::size_t>(i * 7 % 4)];
        row->texts[col::kName] = QStringLiteral("device %1").arg(i % 37);
        row->powerKey = -90.0f + static_cast<float>(i * 13 % 23);
        row->seconds = i % 5;
        owned.push_back(std::move(row));
    }
    std::vector<DeviceRow*> rows;
    for (const auto& row : owned)
        rows.push_back(row.get());
    std::reverse(rows.begin(), rows.end());  // groups last: the sort must move them up
    std::vector<DeviceRow*> expected = rows;
    std::stable_sort(expected.begin(), expected.end(), order);

    DeviceRowSorter sorter;
    sorter.Start(rows, order);
    int steps = 1;
    while (!sorter.Step(std::chrono::nanoseconds(0)))
        ++steps;
    EXPECT_GT(steps, 10) << "a spent budget ends each step early";
    EXPECT_EQ(rows, expected);

    // In one go, the same.
    std::reverse(rows.begin(), rows.end());
    std::vector<DeviceRow*> again = rows;
    std::stable_sort(again.begin(), again.end(), order);
    sorter.Start(rows, order);
    EXPECT_TRUE(sorter.Step());
    EXPECT_EQ(rows, again);
}

INSTANTIATE_TEST_SUITE_P(Orders, RowSorterTest,
                         ::testing::Values(SortCase{true, col::kPower, false}, SortCase{true, col::kName, true},
                                           SortCase{false, col::kUpTime, true}, SortCase{false, col::kPower, true}));

TEST(RowSorterIdle, AStepWithoutAStartIsDone)
{
    DeviceRowSorter sorter;
    EXPECT_TRUE(sorter.Step(std::chrono::nanoseconds(0)));
}

}  // namespace
