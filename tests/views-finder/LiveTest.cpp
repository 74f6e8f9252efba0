// The finder in the console as a user runs it, in-process and offscreen, on the real session
// library and the sensor stand-in: command 32811 makes the finder, which follows one of the
// scene's interferers live (its Geiger id is the instance id), restarts its readings from the
// panel, and ends its search when the session stops.
#include "common/LiveConsoleApp.h"
#include "common/SceneInterferer.h"
#include "common/TestPictures.h"

#include "finder/ui/CDevFinderView.h"
#include "finder/ui/CLevelMeter_LumerDirFinder.h"
#include "session/BKestorPtr.h"
#include "ui/controls/CLabel.h"
#include "ui/forms/FormLoader.h"
#include "ui/frames/ViewFactoryTable.h"

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorCallbacks.h>
#include <Kestor/KestorDevices.h>

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kDataTimeoutMs = 20000;

TEST(FinderLive, FollowsASceneInterfererLive)
{
    testcommon::LiveConsoleApp live;
    // The device followed stays on the air however long a loaded machine takes.
    live.standInOptions.churnSecs = 3600;
    ASSERT_TRUE(live.GoLive()) << live.env.Trace();
    std::unique_ptr<CBaseFrame> frame(ViewFactoryTable::Instance().CreateFrame(32811));
    ASSERT_NE(frame, nullptr);
    auto* view = qobject_cast<CDevFinderView*>(frame->GetMainView());
    ASSERT_NE(view, nullptr) << "32811 makes the finder";
    frame->resize(700, 760);
    frame->show();

    const std::optional<Interferer> target = testcommon::SceneInterferer(kDataTimeoutMs);
    ASSERT_TRUE(target.has_value()) << live.env.Trace();
    view->FindDevice(nullptr, QStringLiteral("Scene interferer"), static_cast<kestor::DeviceType>(1), &*target, 0);
    ASSERT_TRUE(view->IsFinding()) << live.env.Trace();
    EXPECT_EQ(view->GetDeviceId(), static_cast<std::int64_t>(target->instanceId));

    const auto readings = [view] {
        const TransmitterRecord* selected = view->State().Selected();
        return selected != nullptr ? selected->history.size() : std::size_t{0};
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return readings() >= 2; }, kDataTimeoutMs)) << live.env.Trace();
    const TransmitterRecord& record = *view->State().Selected();
    EXPECT_EQ(record.kind, 1);
    EXPECT_TRUE(record.hasReading);
    EXPECT_GT(record.last.first, -120.0f) << "the device is on the air";
    const QString current = FormLoader::Control<CLabel>(*view->Form(), CDevFinderView::kCurrentLevel)->Text();
    EXPECT_TRUE(current.startsWith(QString::number(static_cast<int>(record.last.first)))) << current.toStdString();
    EXPECT_EQ(view->Meter()->Model().Level(), static_cast<int>(record.last.first));
    test_pictures::Picture(*frame, QStringLiteral("views-finder"), QStringLiteral("view-live"));

    // Restarting the readings keeps the search and brings new ones.
    const std::size_t before = readings();
    QTest::mouseClick(view->Panel()->Button(CDevFinderViewControl::kRestartButton), Qt::LeftButton);
    EXPECT_TRUE(view->IsFinding());
    EXPECT_TRUE(QTest::qWaitFor([&] { return readings() > before; }, kDataTimeoutMs)) << live.env.Trace();

    // The session stopping ends the search.
    EXPECT_EQ(BSensorStateMachine::GetInstance().Disconnect(false), 0);
    EXPECT_FALSE(view->IsFinding());
    EXPECT_EQ(view->GetDeviceId(), CDevFinderView::kNoDevice);
    frame.reset();
    EXPECT_EQ(live.Close(), 0);
}

}  // namespace
