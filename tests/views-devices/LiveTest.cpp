// The devices view in the console as a user runs it, in-process and offscreen, on the real
// session library and the sensor stand-in: command 32809 opens it, the scene's access points
// and interferers appear under their categories (the Bluetooth piconet with its second
// transmitter's row), every interferer reaches the trap port and so does the session's end.
#include "DevicesWindowSupport.h"

#include "common/LiveConsoleApp.h"
#include "common/TestPictures.h"

#include "support/StringTable.h"
#include "texts/ViewStringIds.h"

#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kDataTimeoutMs = 30000;

TEST(DevicesLive, ShowsTheSceneAndFeedsTheTraps)
{
    testcommon::LiveConsoleApp live;
    ASSERT_TRUE(live.GoLive()) << live.env.Trace();
    devicestest::TrapRecorder traps;
    CBaseFrame* frame = live.frame->ActivateView(32809);
    ASSERT_NE(frame, nullptr);
    auto* view = qobject_cast<CDevicesView*>(frame->GetMainView());
    ASSERT_NE(view, nullptr) << "32809 makes the devices view";
    ASSERT_TRUE(view->IsStarted());
    // The console opened the view at its start, before the recorder replaced the program's
    // trap feed: a restart's first fill goes through the recorder.
    view->Restart();

    const auto names = [view] {
        std::set<QString> shown;
        for (int i = 0; i < view->List().Count(); ++i)
            shown.insert(view->List().At(i).texts[devicecolumn::kName]);
        return shown;
    };
    const auto shownStartingWith = [&](const QString& start) {
        for (const QString& name : names())
            if (name.startsWith(start))
                return true;
        return false;
    };
    // A device of two transmitters has its second row.
    const auto twoTransmitters = [view] {
        for (int i = 0; i < view->List().Count(); ++i) {
            const DeviceRow& row = view->List().At(i);
            if (row.record && row.kind == DeviceKind::Interferer && row.transmitterIndex == 0 && row.rowCount == 2
                && view->List().Find(row.record->uniqueId(), 1) != nullptr)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return shownStartingWith(QStringLiteral("Brevind-Office")) && shownStartingWith(QStringLiteral("Lab-Guest"))
                   && shownStartingWith(QStringLiteral("Warehouse")) && twoTransmitters();
        },
        kDataTimeoutMs))
        << live.env.Trace();

    // Tree mode: every device sits below the group rows of its path.
    for (int i = 0; i < view->List().Count(); ++i) {
        const DeviceRow& row = view->List().At(i);
        if (!DeviceRowList::IsGroup(row))
            EXPECT_FALSE(row.groupPath.isEmpty()) << row.texts[devicecolumn::kName].toStdString();
    }
    // Every interferer shown reached the traps.
    const std::set<std::uint64_t> trapped(traps.interferers.begin(), traps.interferers.end());
    for (int i = 0; i < view->List().Count(); ++i) {
        const DeviceRow& row = view->List().At(i);
        if (row.record && row.kind == DeviceKind::Interferer)
            EXPECT_TRUE(trapped.count(row.AsInterferer().instanceId)) << row.texts[devicecolumn::kName].toStdString();
    }
    frame->resize(1100, 700);
    test_pictures::Picture(*frame, QStringLiteral("views-devices"), QStringLiteral("view-live"));

    EXPECT_EQ(BSensorStateMachine::GetInstance().Disconnect(false), 0);
    EXPECT_THAT(traps.runs, ::testing::Contains(false));
    EXPECT_FALSE(view->IsStarted());
    EXPECT_EQ(live.Close(), 0);
}

// Devices that leave the air stay in the history the view shows (ten minutes here) as they were
// last heard: their name, address, frequency, level and transmitter rows; none drops out early.
TEST(DevicesLive, DevicesThatLeftKeepTheirLastValues)
{
    testcommon::LiveConsoleApp live;
    live.standInOptions.churnSecs = 4;  // interferers come and go within seconds
    ASSERT_TRUE(live.GoLive()) << live.env.Trace();
    CBaseFrame* frame = live.frame->ActivateView(32809);
    ASSERT_NE(frame, nullptr);
    auto* view = qobject_cast<CDevicesView*>(frame->GetMainView());
    ASSERT_NE(view, nullptr);
    CDevicesViewSettings::GetInstance(BLocalSettings::GetInstance()).SetAgeOutSeconds(600);
    view->Restart();

    const QString notAvailable = StringTable::Instance().Text(viewtext::kNotAvailable);
    std::set<std::uint64_t> ended;  // every ended device seen, by uniqueId
    std::vector<std::string> faults;
    const auto check = [&] {
        for (int i = 0; i < view->List().Count(); ++i) {
            const DeviceRow& row = view->List().At(i);
            if (DeviceRowList::IsGroup(row) || row.kind != DeviceKind::Interferer || row.record->active != 0)
                continue;
            const Interferer& record = row.AsInterferer();
            const std::string name = row.texts[devicecolumn::kName].toStdString();
            ended.insert(record.uniqueId());
            if (record.transmitterCount < 1 || row.rowCount != record.transmitterCount)
                faults.push_back(name + ": no transmitters");
            if (row.texts[devicecolumn::kFrequency] == notAvailable || row.frequencyKey == 0)
                faults.push_back(name + ": no frequency");
            if (row.powerKey == 0.0f)
                faults.push_back(name + ": no level");
        }
        // A device that ended stays for as long as the history lasts.
        for (const std::uint64_t id : ended)
            if (view->List().Find(id) == nullptr)
                faults.push_back("an ended device left the history: " + std::to_string(id));
        return !faults.empty() || ended.size() >= 6;
    };
    ASSERT_TRUE(QTest::qWaitFor(check, kDataTimeoutMs * 4))
        << ended.size() << " ended devices seen; the list holds " << view->List().Count() << " rows"
        << (view->IsStarted() ? "" : ", the view stopped") << "\n"
        << live.env.Trace();
    EXPECT_THAT(faults, ::testing::IsEmpty());
    frame->resize(1400, 800);
    test_pictures::Picture(*frame, QStringLiteral("views-devices"), QStringLiteral("view-live-history"));
    EXPECT_EQ(BSensorStateMachine::GetInstance().Disconnect(false), 0);
    EXPECT_EQ(live.Close(), 0);
}

}  // namespace
