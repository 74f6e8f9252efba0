// The device pane live against the sensor stand-in through the real session library and state
// machine: the scene's devices appear grouped (an access point under its category, the
// Bluetooth piconet as a network of two transmitters) and leave when the session stops.
#include "bbc/BBCManager.h"
#include "common/ConsoleStandInSession.h"
#include "common/EnglishLanguageTree.h"
#include "common/TestPictures.h"
#include "pane/ui/CDevicePane.h"
#include "pane/ui/CDeviceTreeCtrl.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Finds devices in a live pane by caption prefix and checks where each one hangs in the tree. The
// settings and manager singletons get their folders first, then the pane opens, the state machine
// goes live and the tree is polled until both devices are there. Disconnecting must close and
// empty the pane while it still exists. The pane sits in an inner scope so that it is destroyed
// before the singletons are released.
constexpr int kPaneLiveTimeoutMs = 60000;

// Depth-first search below parent, which is itself not tested: a child is compared before its own
// children, and the first match wins. A prefix is enough because captions end in counts such as "
// [2]" that change as devices come and go.
QTreeWidgetItem* FindStartingWith(QTreeWidgetItem* parent, const QString& start)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (child->text(0).startsWith(start))
            return child;
        if (QTreeWidgetItem* below = FindStartingWith(child, start))
            return below;
    }
    return nullptr;
}

TEST(PaneStandIn, TheScenesDevicesAppearGroupedAndLeaveWhenTheSessionStops)
{
    EnglishLanguageTree language;
    ASSERT_TRUE(language.IsLoaded());
    testcommon::ConsoleStandInSession live;
    QTemporaryDir data;
    const AppPaths paths =
        AppPaths::ForFolders(std::filesystem::path(PROJECT_SOURCE_DIR) / "Lumerin", data.path().toStdString());
    // The paths are set before GetInstance and GoLive, so that what the session stores goes to the
    // temporary folder.
    BLocalSettings::UsePaths(paths);
    BBCManager::UsePaths(paths);
    {
        CDevicePane pane;
        pane.resize(320, 520);
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
        ASSERT_EQ(machine.GoLive(QStringLiteral("127.0.0.2"), false), BSensorStateMachine::kDone);
        ASSERT_TRUE(pane.IsOpen());

        QTreeWidgetItem* root = pane.Tree()->invisibleRootItem();
        QTreeWidgetItem* office = nullptr;
        QTreeWidgetItem* piconet = nullptr;
        // Both items are looked up afresh on every poll, since the tree may replace items between
        // polls and an old pointer could dangle.
        const bool seen = QTest::qWaitFor(
            [&] {
                office = FindStartingWith(root, QStringLiteral("Brevind-Office"));
                piconet = FindStartingWith(root, QStringLiteral("Piconet"));
                return office != nullptr && piconet != nullptr && piconet->childCount() == 2;
            },
            kPaneLiveTimeoutMs);
        ASSERT_TRUE(seen);
        // The access point sits under its category node, counted.
        ASSERT_NE(office->parent(), nullptr);
        EXPECT_TRUE(office->parent()->text(0).startsWith(QStringLiteral("Wi-Fi APs"))) << office->parent()->text(0).toStdString();
        // QTreeWidgetItem::parent() is null for a top-level item, so this proves the category is
        // at the top.
        EXPECT_EQ(office->parent()->parent(), nullptr);
        // The piconet: Communications > Bluetooth > Piconet > two transmitters.
        EXPECT_TRUE(piconet->text(0).endsWith(QStringLiteral(" [2]")));
        ASSERT_NE(piconet->parent(), nullptr);
        EXPECT_TRUE(piconet->parent()->text(0).startsWith(QStringLiteral("Bluetooth [")));
        ASSERT_NE(piconet->parent()->parent(), nullptr);
        EXPECT_TRUE(piconet->parent()->parent()->text(0).startsWith(QStringLiteral("Communications [")));
        test_pictures::Picture(pane, QStringLiteral("views-pane"), QStringLiteral("live-stand-in"));

        EXPECT_EQ(machine.Disconnect(false), BSensorStateMachine::kDone);
        EXPECT_FALSE(pane.IsOpen());
        EXPECT_EQ(pane.Tree()->topLevelItemCount(), 0);
    }
    BSensorStateMachine::ReleaseInstance();
    BBCManager::ReleaseInstance();
    BLocalSettings::ReleaseInstance();
}

}  // namespace
