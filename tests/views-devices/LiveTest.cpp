// The devices view in the console as a user runs it, in-process and offscreen, on the real
// session library and the sensor stand-in: command 32809 opens it, the scene's access points
// and interferers appear under their categories (the Bluetooth piconet with its second
// transmitter's row), every interferer reaches the trap port and so does the session's end.
#include "DevicesWindowSupport.h"

#include "common/LiveConsoleApp.h"
#include "common/TestPictures.h"

#include <QTest>

#include <gtest/gtest.h>

#include <set>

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

}  // namespace
