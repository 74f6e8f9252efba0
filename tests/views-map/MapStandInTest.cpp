// The map view live against the sensor stand-in through the real session library and state
// machine: the panel shows while the session runs, a scene interferer from the live interferer
// buffer reaches the device read-out, and the session's stop keeps the plan and zoom.
#include "MapViewFixture.h"

#include "bbc/BBCManager.h"
#include "common/ConsoleStandInSession.h"
#include "common/TestPictures.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"
#include "texts/DeviceNames.h"
#include "texts/DeviceTextSources.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CSpectrumControlBar.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorCallbacks.h>
#include <Kestor/KestorDevices.h>

#include <QAction>
#include <QComboBox>
#include <QMdiArea>

#include <atomic>
#include <vector>

namespace {

constexpr int kLiveTimeoutMs = 60000;

// Counts the buffer's notices; the records are copied on the GUI thread.
class NoticeCounter : public NotificationCallback {
public:
    void notify() override { ++notices; }
    std::atomic<int> notices{0};
};

TEST(MapStandIn, FollowsTheLiveSessionAndShowsAnInterferer)
{
    EnglishLanguageTree language;
    ASSERT_TRUE(language.IsLoaded());
    testcommon::ConsoleStandInSession live;
    QTemporaryDir data;
    testcommon::ScopedVariable config("XDG_CONFIG_HOME", data.filePath(QStringLiteral("config")));
    const AppPaths paths = AppPaths::ForFolders(std::filesystem::path(PROJECT_SOURCE_DIR) / "Lumerin", data.path().toStdString());
    BLocalSettings::UsePaths(paths);
    BBCManager::UsePaths(paths);
    testcommon::ScriptedPrompts prompts;
    ShellPrompts::Install(&prompts);

    CSpectrumControlBar bar;
    QMdiArea area;
    auto* frame = new CBaseFrame;
    auto* view = new CMapView;
    frame->SetView(view);
    area.addSubWindow(frame);
    frame->showMaximized();
    area.resize(900, 600);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->ImageSize().isEmpty(); }));
    // Idle: the view keeps its panel to itself.
    view->OnViewActivated();
    EXPECT_EQ(bar.CurrentControl(), nullptr);

    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    ASSERT_EQ(machine.GoLive(QStringLiteral("127.0.0.2"), false), BSensorStateMachine::kDone);
    view->OnViewActivated();
    EXPECT_EQ(bar.CurrentControl(), view->Panel());
    view->SetZoom(1.6f);
    const PlanRect displayed = view->DisplayedRect();

    // A scene interferer as the device pane names it.
    NoticeCounter notices;
    InterfererBuffer* buffer = BKestorPtr()->openInterfererBuffer(&notices);
    ASSERT_NE(buffer, nullptr);
    std::vector<Interferer> records;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            records.resize(static_cast<std::size_t>(std::max(buffer->getInterfererCount(), 0)));
            records.resize(static_cast<std::size_t>(buffer->cpyInterferers(records.data(), static_cast<int>(records.size()))));
            return !records.empty();
        },
        kLiveTimeoutMs));
    buffer->close();
    ASSERT_FALSE(records.empty());
    const QString name = views::NameInterferer(records.front(), DeviceTextSources::Current()).name;
    ASSERT_FALSE(name.isEmpty());
    view->AddDevice(name, records.front().uniqueId(), 0);
    EXPECT_EQ(view->Panel()->Text(CMapViewControl::kDeviceName), name);
    EXPECT_EQ(view->Panel()->DeviceKinds()->currentIndex(), CMapViewControl::kShownDeviceKind);
    test_pictures::Picture(bar, maptest::kPictures, QStringLiteral("live-panel"));

    // The session stops: plan, zoom and device stay; the reading tool still waits for a scale.
    EXPECT_EQ(machine.Disconnect(false), BSensorStateMachine::kDone);
    EXPECT_EQ(view->DisplayedRect(), displayed);
    EXPECT_FLOAT_EQ(view->Zoom(), 1.6f);
    EXPECT_FALSE(view->Command(CMapView::kReadingTool)->isEnabled());
    EXPECT_EQ(view->Panel()->Text(CMapViewControl::kDeviceName), name);
    EXPECT_TRUE(prompts.asked.empty());

    delete frame;
    ShellPrompts::Install(nullptr);
    BSensorStateMachine::ReleaseInstance();
    BBCManager::ReleaseInstance();
    BLocalSettings::ReleaseInstance();
}

}  // namespace
