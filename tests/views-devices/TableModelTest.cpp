// The devices table model over the list, checked by Qt's model tester while records arrive,
// groups collapse and the list is cleared and filled again.

#include "common/DeviceRecordBuilders.h"

#include "devices/ui/DevicesTableModel.h"
#include "settings/CDevicesViewSettings.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

TEST(DevicesTableModelTest, FollowsTheListUnderTheModelTester)
{
    CDevicesViewSettings settings;
    // The list is built on the settings and the model on the list, so they are declared in that
    // order and destroyed in reverse.
    DeviceRowList list(settings, DeviceRowContext{DeviceTextSources{}, DeviceListMode::List, 1'800'000'000, "%H:%M:%S"});
    DevicesTableModel model(list, QStringLiteral("No devices"));
    model.SetColumns({devicecolumn::kName, devicecolumn::kBssid, devicecolumn::kPower});
    // Attached before the first fill, so that it checks the model at every change signal that
    // follows. Fatal mode ends the program at the first broken model rule instead of logging it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    list.BeginFill();
    list.EndFill();
    // A fill without records still gives one row, the placeholder, so the row count is not a
    // device count here.
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("No devices"));

    for (std::uint8_t tail = 1; tail <= 5; ++tail) {
        Bss network = testcommon::MakeBss("Lab-Guest", tail);
        network.rssi = -40.0f - tail;
        list.OnDeviceRecord(std::make_unique<Bss>(network), DeviceKind::Bss);
    }
    // Five and not six: the placeholder row goes once real devices arrive.
    EXPECT_EQ(model.rowCount(), 5);
    // The model is asked by position and the row by column id: position 1 is the BSSID because
    // SetColumns named it second.
    EXPECT_EQ(model.index(0, 1).data().toString(), list.At(0).texts[devicecolumn::kBssid]);
    Bss ended = testcommon::MakeBss("Lab-Guest", 3);
    // Built with the same tail as the third network, this record meets that network's row; being
    // inactive it removes the row, which takes the count from 5 to 4.
    ended.active = 0;
    list.OnDeviceRecord(std::make_unique<Bss>(ended), DeviceKind::Bss);
    EXPECT_EQ(model.rowCount(), 4);
    list.Clear();
    // Clear leaves no row at all, unlike the empty fill above, which shows the placeholder.
    EXPECT_EQ(model.rowCount(), 0);
}

// A batch reaches the view as one notice: a reset when rows came or went, else one change.
TEST(DevicesTableModelTest, ABatchIsOneNotice)
{
    CDevicesViewSettings settings;
    DeviceRowList list(settings, DeviceRowContext{DeviceTextSources{}, DeviceListMode::List, 1'800'000'000, "%H:%M:%S"});
    DevicesTableModel model(list, QStringLiteral("No devices"));
    model.SetColumns({devicecolumn::kName, devicecolumn::kPower});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int resets = 0;
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [] { ADD_FAILURE() << "a row notice in a batch"; });

    model.BeginBatch();
    for (std::uint8_t tail = 1; tail <= 4; ++tail)
        list.OnDeviceRecord(std::make_unique<Bss>(testcommon::MakeBss("Lab-Guest", tail)), DeviceKind::Bss);
    // True tells the caller that the batch ended in a reset: four new rows came, yet the reset
    // counter below reads 1.
    EXPECT_TRUE(model.EndBatch());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 4);

    // The same networks again, in place: one change over the rows touched.
    model.BeginBatch();
    // Tails 2 and 3 have rows already, so no row comes or goes; the two records must end in a
    // single dataChanged, with the reset count left at 1.
    for (std::uint8_t tail = 2; tail <= 3; ++tail)
        list.OnDeviceRecord(std::make_unique<Bss>(testcommon::MakeBss("Lab-Guest", tail)), DeviceKind::Bss);
    EXPECT_FALSE(model.EndBatch());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Signal Strength"));
}

}  // namespace
