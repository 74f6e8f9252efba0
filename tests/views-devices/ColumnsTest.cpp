// The devices list's sort keys under header clicks and column changes, and the row order over
// group paths and both keys.

#include "devices/DeviceRowOrder.h"
#include "devices/DevicesColumnLayout.h"
#include "devices/DevicesColumns.h"
#include "settings/CDevicesViewSettings.h"
#include "texts/DeviceRow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

namespace col = devicecolumn;

// One header click with the sort keys before and after it. Each key is a display position plus
// true for ascending, and the primary key comes first.
struct ClickCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    DevicesSortKeys before;
    int position;
    bool shift;
    DevicesSortKeys after;
};

class SortKeyClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(SortKeyClickTest, KeysAfterTheClick)
{
    // A copy, because the parameter is constant and Click changes the keys in place.
    DevicesSortKeys keys = GetParam().before;
    keys.Click(GetParam().position, GetParam().shift);
    EXPECT_EQ(keys, GetParam().after);
}

// A plain click on the primary, or a shift click on the secondary, flips that key. A plain click
// on another column makes it primary and ascending. From the secondary this swaps the two, and the
// old primary keeps its direction; from a third column it leaves the secondary alone. A shift
// click on the primary swaps them too: the new primary keeps its own direction and the old one
// ends up ascending.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SortKeyClickTest,
    ::testing::Values(
        ClickCase{"PrimaryFlips", {{0, true}, {2, false}}, 0, false, {{0, false}, {2, false}}},
        ClickCase{"SecondaryFlipsWithShift", {{0, true}, {2, false}}, 2, true, {{0, true}, {2, true}}},
        ClickCase{"OtherColumnBecomesPrimary", {{0, false}, {2, false}}, 4, false, {{4, true}, {2, false}}},
        ClickCase{"ShiftOnPrimarySwaps", {{0, false}, {2, true}}, 0, true, {{2, true}, {0, true}}},
        ClickCase{"ShiftOnPrimaryKeepsOldPrimaryDirectionForNewPrimary", {{1, true}, {3, false}}, 1, true,
                  {{3, false}, {1, true}}},
        ClickCase{"ClickOnSecondarySwaps", {{0, false}, {2, false}}, 2, false, {{2, true}, {0, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SortKeyPositions, FollowInsertedAndRemovedColumns)
{
    DevicesSortKeys keys({3, true}, {5, false});
    // Position 6 lies to the right of both keys, so nothing moves and the call reports no change.
    EXPECT_FALSE(keys.ColumnRemoved(6));
    EXPECT_TRUE(keys.ColumnRemoved(3));  // the primary column itself at position 3
    // Both keys move one to the left. The primary does so even though its own column is gone, and
    // now points at the left neighbour, position 2.
    EXPECT_EQ(keys, DevicesSortKeys({2, true}, {4, false}));
    // Inserting exactly at the secondary's position pushes it from 4 to 5, while the primary at 2
    // lies before the new column and stays.
    EXPECT_TRUE(keys.ColumnInserted(4));
    EXPECT_EQ(keys, DevicesSortKeys({2, true}, {5, false}));
    EXPECT_FALSE(keys.ColumnInserted(9));
}

// Fills only what the order tests look at: the group path, the name and the sort values for power
// and up-time.
std::unique_ptr<DeviceRow> deviceRow(QStringList path, const char* name, float power, int seconds = 0)
{
    auto row = std::make_unique<DeviceRow>();
    row->groupPath = std::move(path);
    row->texts[col::kName] = QString::fromLatin1(name);
    row->powerKey = power;
    row->seconds = seconds;
    return row;
}

// A group row has a path but no name. sortedNames tells the two kinds apart by that.
std::unique_ptr<DeviceRow> groupRow(QStringList path)
{
    auto row = std::make_unique<DeviceRow>();
    row->groupPath = std::move(path);
    return row;
}

// The names of rows sorted by order.
QStringList sortedNames(std::vector<DeviceRow*> rows, const DeviceRowOrder& order)
{
    // A stable sort, so rows that compare as equal keep their input order. The list is taken by
    // value, which leaves the caller's order untouched.
    std::stable_sort(rows.begin(), rows.end(), order);
    QStringList names;
    // A row without a name is written as its path with a closing slash, for example
    // "bluetooth/Audio/".
    for (const DeviceRow* row : rows)
        names << (row->texts[col::kName].isEmpty() ? row->groupPath.join(QLatin1Char('/')) + QLatin1Char('/') : row->texts[col::kName]);
    return names;
}

TEST(DeviceRowOrderTest, TreeModeGroupsFirstThenKeys)
{
    // Display positions: 0 name, 1 power, 2 up-time.
    const auto columnAt = [](int position) { return std::vector<int>{col::kName, col::kPower, col::kUpTime}[position]; };
    auto wifi = groupRow({"Wi-Fi"});
    auto bt = groupRow({"bluetooth"});
    auto btAudio = groupRow({"bluetooth", "Audio"});
    auto a = deviceRow({"Wi-Fi"}, "b-net", -50);
    auto b = deviceRow({"Wi-Fi"}, "A-net", -70);
    auto c = deviceRow({"bluetooth"}, "Phone", -60);
    auto d = deviceRow({"bluetooth", "Audio"}, "Headset", -40);
    // Deliberately mixed up, with devices ahead of their groups, so the expected order cannot come
    // from the input.
    const std::vector<DeviceRow*> rows{a.get(), d.get(), wifi.get(), c.get(), btAudio.get(), b.get(), bt.get()};

    // Groups compare without regard to case, otherwise "Wi-Fi" would come before "bluetooth". A
    // group row precedes its contents, and its own devices precede its subgroups.
    const DeviceRowOrder byName(true, DevicesSortKeys({0, true}, {1, false}), columnAt);
    EXPECT_EQ(sortedNames(rows, byName),
              (QStringList{"bluetooth/", "Phone", "bluetooth/Audio/", "Headset", "Wi-Fi/", "A-net", "b-net"}));

    // The name column descending turns the groups round as well.
    const DeviceRowOrder byNameDown(true, DevicesSortKeys({1, true}, {0, false}), columnAt);
    // Name is only the secondary key here, yet its direction decides the order of the groups.
    // Inside Wi-Fi the primary key rules: -70 comes before -50 in ascending power.
    EXPECT_EQ(sortedNames(rows, byNameDown),
              (QStringList{"Wi-Fi/", "A-net", "b-net", "bluetooth/", "Phone", "bluetooth/Audio/", "Headset"}));

    // List mode: the keys alone, power descending.
    const DeviceRowOrder byPower(false, DevicesSortKeys({1, false}, {0, true}), columnAt);
    // Paths play no part in list mode, so the rows run from -40 down to -70 across the groups.
    EXPECT_EQ(sortedNames({a.get(), b.get(), c.get(), d.get()}, byPower),
              (QStringList{"Headset", "b-net", "Phone", "A-net"}));
}

TEST(DeviceRowOrderTest, SecondaryKeyBreaksTiesUnlessBothShareAPosition)
{
    const auto columnAt = [](int position) { return position == 0 ? col::kPower : col::kUpTime; };
    auto a = deviceRow({}, "a", -50, 30);
    auto b = deviceRow({}, "b", -50, 15);
    // Power ties at -50, so up-time decides: 30 against 15 makes the first row the greater one.
    EXPECT_GT(DeviceRowOrder(false, DevicesSortKeys({0, true}, {1, true}), columnAt).Compare(*a, *b), 0);
    // Both keys name position 0, so no second column is left to break the tie and the rows count
    // as equal.
    EXPECT_EQ(DeviceRowOrder(false, DevicesSortKeys({0, true}, {0, true}), columnAt).Compare(*a, *b), 0);
}

TEST(DeviceRowOrderTest, ChannelListsCompareElementByElementThenShorterFirst)
{
    DeviceRow a;
    DeviceRow b;
    a.channelFreqs = {2'412'000'000, 2'437'000'000};
    b.channelFreqs = {2'412'000'000};
    // The first frequencies are equal, so the longer list is the greater one. The descending call
    // below only turns the sign round.
    EXPECT_GT(DeviceRowOrder::CompareByColumn(a, b, col::kChannels, true), 0);
    EXPECT_LT(DeviceRowOrder::CompareByColumn(a, b, col::kChannels, false), 0);
    b.channelFreqs = {2'462'000'000};
    // The first element already differs, 2412 against 2462 MHz, so the greater length of the first
    // list no longer matters.
    EXPECT_LT(DeviceRowOrder::CompareByColumn(a, b, col::kChannels, true), 0);
    a.texts[9] = QStringLiteral("abc");
    b.texts[9] = QStringLiteral("ABD");
    // Text columns ignore case: "abc" precedes "ABD" because c precedes d. By character code the
    // capital A would have put the second text first.
    EXPECT_LT(DeviceRowOrder::CompareByColumn(a, b, 9, true), 0);
}

TEST(ColumnLayout, TheAddMenuOffersTheHiddenColumnsOfTheMode)
{
    EXPECT_EQ(devicescolumns::AddableColumns(0, {0, 2, 8, 6, 7, 4, 9, 1}), (std::vector<int>{3, 5}));
    // Mode 1 knows two more columns, 10 and 11. The result runs in ascending id order, whatever
    // order the shown columns have.
    EXPECT_EQ(devicescolumns::AddableColumns(1, {0, 2, 8, 6, 7, 4, 9, 1}), (std::vector<int>{3, 5, 10, 11}));
    EXPECT_EQ(devicescolumns::AddableColumns(1, {}).front(), 1);  // column 0 is never offered
}

TEST(ColumnLayout, KeysAndLayoutGoThroughTheSettingsByColumnId)
{
    CDevicesViewSettings settings;
    // Column ids in display order. The settings keep ids while the sort keys hold positions, so
    // column 0 translates to position 1 and column 8 to position 3.
    const std::vector<int> shown{11, 0, 2, 8};
    // Defaults: column 0 ascending, column 8 descending.
    EXPECT_EQ(devicescolumns::KeysFromSettings(settings, shown), DevicesSortKeys({1, true}, {3, false}));
    // Column 8 is not shown here, so its key falls back to position 0 but keeps its descending
    // direction. Both keys then share a position, which the row order treats as having no second
    // key.
    EXPECT_EQ(devicescolumns::KeysFromSettings(settings, {0, 2}), DevicesSortKeys({0, true}, {0, false}));

    // Positions turn back into ids on saving: position 2 is column 2 and position 0 is column 8.
    // Widths go by the same index, so column 11 gets 60.
    devicescolumns::SaveLayout(settings, 1, {8, 11, 2}, {50, 60, 70}, DevicesSortKeys({2, false}, {0, true}));
    EXPECT_EQ(settings.GetColumns(1), (std::vector<int>{8, 11, 2}));
    EXPECT_EQ(settings.GetColumnWidth(11), 60);
    EXPECT_EQ(settings.GetSortColumnId(0), 2);
    // Directions are stored as numbers, 1 for descending and 0 for ascending, the reverse of the
    // flag in the keys.
    EXPECT_EQ(settings.GetSortDirection(0), 1);
    EXPECT_EQ(settings.GetSortColumnId(1), 8);
    EXPECT_EQ(settings.GetSortDirection(1), 0);
}

}  // namespace
