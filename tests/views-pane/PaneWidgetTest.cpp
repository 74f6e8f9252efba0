// The device pane offscreen with real events: records through the sinks, the placeholder, the
// right clicks' menus, double clicks, find, tooltips with the channels view open and closed,
// the export, alert pictures, and open-close cycles with records waiting.

#include "FakeDeviceTree.h"
#include "PaneWindowSupport.h"

#include "common/ExportAnswers.h"
#include "common/TestPictures.h"

#include "alerts/CAlertSettings.h"
#include "classifier/ui/CClassifierSummaryDialog.h"
#include "pane/DeviceAlerts.h"
#include "ports/CNetworkFilterSettings.h"
#include "settings/BLocalSettings.h"
#include "ui/frames/CBaseFrame.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <memory>
#include <string>
#include <vector>

namespace {

using panetest::PaneWindow;

const QString kArea = QStringLiteral("views-pane");

// Adds helpers for popup menus to the window fixture. A popup menu runs its own event loop and
// holds up the code that opened it, so whatever reads or answers the menu has to be queued before
// the click is sent.
class PaneWidgetTest : public PaneWindow {
protected:
    // Positive, so it stays apart from the negative ids the tests give to networks.
    static constexpr int kJammerCategory = 5;

    // Right-clicks the viewport point as the window system does; the texts of the menu that
    // showed (empty when none did).
    QStringList RightClick(const QPoint& point)
    {
        // Shared with the timer's closure, so the list stays valid however late the timer fires.
        auto texts = std::make_shared<QStringList>();
        auto shown = std::make_shared<bool>(false);
        // The zero timer fires inside the menu's own loop, once the menu is up. Started after the
        // click, it would come too late, because sendEvent returns only when the menu has closed.
        QTimer::singleShot(0, [texts, shown] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a popup the list stays empty, which is how a test sees that no menu was
            // offered.
            if (menu == nullptr)
                return;
            *shown = true;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) {
                    *texts << QStringLiteral("-");
                    continue;
                }
                *texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (grey)")) +
                              (action->isChecked() ? QStringLiteral(" (v)") : QString());
            }
            // Ends the menu's loop, so that sendEvent below can return.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, Tree().viewport()->mapToGlobal(point));
        QApplication::sendEvent(Tree().viewport(), &event);
        // If no menu opened, the timer is still waiting. It has to run here, or it would fire
        // during a later menu and close that one.
        QCoreApplication::processEvents();
        return *texts;
    }

    // Chooses the command in the next popup menu.
    static void Choose(int command)
    {
        // Only queues the choice: the caller must open the menu next. The ASSERT inside leaves the
        // closure, not the test that called Choose.
        QTimer::singleShot(0, [command] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->data().toInt() == command)
                    chosen = action;
            }
            // An EXPECT and not an ASSERT, because the menu must still be closed when the command
            // is missing; left open, it would block the test.
            EXPECT_NE(chosen, nullptr);
            if (chosen == nullptr) {
                menu->close();
                return;
            }
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }

    // Fills the session's lists before going live, since the session hands out its buffers over
    // them. It stops at a fatal failure, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    void LiveWithDevices()
    {
        networks = {testcommon::MakeBss("AP1", 1)};
        networks[0].category = -7;
        // Instance 7 with two transmitters becomes the node "N 7 [2]" with two leaves, while the
        // jammer, instance 9, becomes a single leaf under "Jammers".
        Interferer network = *panetest::Device(7, panetest::kNetworkClassifier, 2);
        Interferer jammer = *panetest::Device(9, panetest::kFindableClassifier, 1);
        jammer.category = kJammerCategory;
        interferers = {network, jammer};
        MakePane();
        ASSERT_NO_FATAL_FAILURE(GoLive());
        HandleRecords();
    }
};

TEST_F(PaneWidgetTest, RecordsFillTheTreeAndThePlaceholderComesAndGoes)
{
    MakePane();
    ASSERT_NO_FATAL_FAILURE(GoLive());
    HandleRecords();
    EXPECT_EQ(Lines(), QStringList({"No devices to show"}));
    // Nothing happens on the placeholder.
    EXPECT_TRUE(RightClick(CentreOf(ItemNamed("No devices to show"))).isEmpty());

    Bss office = testcommon::MakeBss("Office", 1);
    office.category = -7;
    Deliver(bssSink, &office);
    EXPECT_EQ(Lines(), QStringList({"Wi-Fi APs (Known) [1]", "  Office"}));
    // A network whose BSSID is not known yet is not posted.
    Bss unlisted = testcommon::MakeBss("Hidden", 2);
    unlisted.macValid = 0;
    Deliver(bssSink, &unlisted);
    EXPECT_EQ(Lines().size(), 2);

    // The same record with active at 0 reports the end of the network. Its leaf goes, the emptied
    // group goes with it, and the placeholder returns.
    office.active = 0;
    Deliver(bssSink, &office);
    EXPECT_EQ(Lines(), QStringList({"No devices to show"}));

    BSensorStateMachine::GetInstance().Disconnect(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pane->IsOpen());
    // A closed pane has no items at all, not even the placeholder that an open pane without
    // devices shows.
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(PaneWidgetTest, ARefusedInterfererListLeavesThePaneClosedWithAMessage)
{
    refuseInterferers = true;
    MakePane();
    ASSERT_NO_FATAL_FAILURE(GoLive());
    // Comparing the whole list also proves that the message was asked only once.
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{398});
    EXPECT_FALSE(pane->IsOpen());
}

// Unlike a refused interferer list, a refused network list is tolerated: the pane opens and
// nothing is asked.
TEST_F(PaneWidgetTest, ASessionWithoutNetworksListsItsInterferersWithoutAMessage)
{
    refuseNetworks = true;
    MakePane();
    ASSERT_NO_FATAL_FAILURE(GoLive());
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(pane->IsOpen());
}

TEST_F(PaneWidgetTest, RightClicksOfferTheDeviceMenuOnLeavesAndTheCopyMenuElsewhere)
{
    ASSERT_NO_FATAL_FAILURE(LiveWithDevices());
    // The bracketed numbers count leaves, not devices: the one network interferer has two
    // transmitters, so S, C and N 7 each show 2.
    ASSERT_EQ(Lines(), QStringList({"Jammers [1]", "  Jammer", "S [2]", "  C [2]", "    N 7 [2]", "      Transmitter 1",
                                    "      Transmitter 2", "Wi-Fi APs (Known) [1]", "  AP1"}));
    EXPECT_EQ(RightClick(CentreOf(ItemNamed("AP1"))),
              QStringList({"&Find Device", "&Classifier Summary...", "-", "&Known Network (v)",
                           "&In-Network", "&Unknown Network", "-", "&Export Data..."}));
    // The right click also makes the clicked item current, so the menu's commands and the
    // selection agree.
    EXPECT_EQ(Tree().IdOf(Tree().currentItem()), ItemNamed("AP1"));
    // An interferer whose classifier is not findable.
    EXPECT_EQ(RightClick(CentreOf(ItemNamed("Transmitter 2"))),
              QStringList({"&Find Device (grey)", "&Classifier Summary...", "-", "&Export Data..."}));
    EXPECT_EQ(RightClick(CentreOf(ItemNamed("Jammer")))[0], "&Find Device");
    // A group node and the empty space below the items: the copy menu.
    EXPECT_EQ(RightClick(CentreOf(ItemNamed("S [2]"))), QStringList({"&Export Data..."}));
    // Three pixels above the viewport's lower edge, which must lie below the last of the nine
    // lines for this to be empty space.
    EXPECT_EQ(RightClick(QPoint(5, Tree().viewport()->height() - 3)), QStringList({"&Export Data..."}));
    EXPECT_EQ(Tree().currentItem(), nullptr);
}

TEST_F(PaneWidgetTest, CategoryCommandsRefileTheNetworkAndTellTheDevicesView)
{
    ASSERT_NO_FATAL_FAILURE(LiveWithDevices());
    std::vector<int> applied;
    // The closure refers to a local vector. The fixture's destructor resets the links, and no
    // category command is sent after the test body ends.
    DevicePaneLinks::Installed().applyNetworkCategory = [&](const Bss&, int category) { applied.push_back(category); };
    Choose(devicemenu::kInNetworkCategory);
    QContextMenuEvent event(QContextMenuEvent::Mouse, CentreOf(ItemNamed("AP1")));
    QApplication::sendEvent(Tree().viewport(), &event);
    EXPECT_TRUE(Lines().contains("Wi-Fi APs (In-Network) [1]"));
    EXPECT_EQ(applied, std::vector<int>{-6});
    // The choice is also stored in the filter settings, as one entry for the one network moved.
    EXPECT_EQ(CNetworkFilterSettings::GetInstance(BLocalSettings::GetInstance()).GetCategories().size(), 1u);
    // The devices view's own change reaches the pane through its link.
    Bss record = networks[0];
    DevicePanePort::Installed()->ChangeDeviceCategory(record, -3);
    EXPECT_TRUE(Lines().contains("Wi-Fi APs (Unknown) [1]"));
}

TEST_F(PaneWidgetTest, ADoubleClickOpensTheSummaryWithoutTogglingANode)
{
    ASSERT_NO_FATAL_FAILURE(LiveWithDevices());
    QTreeWidgetItem* node = Tree().ItemOf(ItemNamed("S [2]"));
    // The node must start expanded: a tree view toggles a node on double click by default, so a
    // node still open afterwards shows that this was suppressed.
    ASSERT_TRUE(node->isExpanded());
    QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, CentreOf(ItemNamed("S [2]")));
    EXPECT_TRUE(node->isExpanded());

    QString title;
    // The summary is modal and holds up mouseDClick, so its title is read from a timer queued
    // beforehand. Rejecting the dialog lets the click return; a title left empty means that no
    // summary opened.
    QTimer::singleShot(0, [&title] {
        if (auto* dialog = qobject_cast<CClassifierSummaryDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, CentreOf(ItemNamed("AP1")));
    EXPECT_FALSE(title.isEmpty());
}

TEST_F(PaneWidgetTest, FindGoesToTheActiveMapViewElseToTheDeviceFinder)
{
    ASSERT_NO_FATAL_FAILURE(LiveWithDevices());
    std::vector<QString> located;
    std::vector<DeviceKind> kinds;
    DevicePaneLinks::Installed().addDeviceToMap = [&](const QString& title, std::uint64_t, int, DeviceKind kind) {
        located.push_back(title);
        kinds.push_back(kind);
    };
    // Choose comes first because sendEvent does not return until the menu has closed.
    const auto find = [&](const QString& text) {
        Choose(devicemenu::kFindDevice);
        QContextMenuEvent event(QContextMenuEvent::Mouse, CentreOf(ItemNamed(text)));
        QApplication::sendEvent(Tree().viewport(), &event);
    };
    find("Jammer");
    // With no map view active the map link is not called; the frame is asked to activate a view
    // instead.
    EXPECT_TRUE(located.empty());
    EXPECT_EQ(host.activated, std::vector<std::uint32_t>{32811});

    auto* map = new CBaseFrame;
    map->SetViewId(32812);
    map->setWidget(new QWidget);
    // The area takes ownership of the frame, so the test does not delete it.
    area->addSubWindow(map);
    map->show();
    area->setActiveSubWindow(map);
    find("Jammer");
    // The map is told the kind: it locates interferers only and says so for an access point.
    find("AP1");
    EXPECT_EQ(located, (std::vector<QString>{"Jammer", "AP1"}));
    EXPECT_EQ(kinds, (std::vector<DeviceKind>{DeviceKind::Interferer, DeviceKind::Bss}));
    // Still the one activation from the first find: the two finds with the map active went to the
    // map link alone.
    EXPECT_EQ(host.activated.size(), 1u);
}

TEST_F(PaneWidgetTest, AlertsColourLeavesWhileTheChannelsViewIsOpenAndTooltipsSayWhy)
{
    CAlertSettings& alerts = CAlertSettings::CreateInstance(BLocalSettings::GetInstance());
    alerts.SetSensorTypeSource([] { return CAlertSettings::kSensorTypeWifi; });
    alerts.SetValue(AlertValue::SecurityAlertEnabled, 1);
    alerts.ClearSelectedCategories();
    // Selecting the categories of AP1 and of the jammer gives both a security alert, whatever the
    // channels view reports.
    alerts.AddSelectedCategory(-7);
    alerts.AddSelectedCategory(kJammerCategory);
    ASSERT_NO_FATAL_FAILURE(LiveWithDevices());
    const TreeItemId jammer = ItemNamed("Jammer");
    const TreeItemId ap = ItemNamed("AP1");
    const TreeItemId transmitter = ItemNamed("Transmitter 1");
    // The channels view is closed: no colours, no tooltips.
    pane->RedrawTree();
    EXPECT_EQ(Tree().BackgroundOf(ap), std::nullopt);
    // Sent twice, here without a tooltip as the result and again once the link is set. That works
    // because the redraws between leave AP1 where it was.
    QHelpEvent help(QEvent::ToolTip, CentreOf(ap), Tree().viewport()->mapToGlobal(CentreOf(ap)));
    QApplication::sendEvent(Tree().viewport(), &help);
    EXPECT_FALSE(QToolTip::isVisible());

    // Setting this link stands for an open channels view. Instance 9 gets level 2, instance 7
    // level 1 and networks 0. With the security alerts, the jammer shows both pictures on the
    // alarm colour, Transmitter 1 the device picture on the warning colour, and AP1 the security
    // picture on the alarm colour.
    DevicePaneLinks::Installed().deviceAlertLevel = [](const NetworkDevice& record, DeviceKind kind, int, QString& text) {
        if (kind != DeviceKind::Interferer)
            return 0;
        // The cast holds only because other kinds have already returned above.
        const int level = static_cast<const Interferer&>(record).instanceId == 9 ? 2 : 1;
        text = level == 2 ? QStringLiteral("Duty cycle high") : QStringLiteral("Duty cycle raised");
        return level;
    };
    pane->RedrawTree();
    EXPECT_EQ(Tree().StateImageOf(jammer), devicealerts::kBothImage);
    EXPECT_EQ(Tree().BackgroundOf(jammer), devicealerts::kAlarmBackground);
    EXPECT_EQ(Tree().StateImageOf(transmitter), devicealerts::kDeviceAlertImage);
    EXPECT_EQ(Tree().BackgroundOf(transmitter), devicealerts::kWarningBackground);
    EXPECT_EQ(Tree().StateImageOf(ap), devicealerts::kSecurityImage);
    EXPECT_EQ(Tree().BackgroundOf(ap), devicealerts::kAlarmBackground);
    QApplication::sendEvent(Tree().viewport(), &help);
    EXPECT_TRUE(QToolTip::text().contains("Security alert"));
    QHelpEvent jammerHelp(QEvent::ToolTip, CentreOf(jammer), Tree().viewport()->mapToGlobal(CentreOf(jammer)));
    QApplication::sendEvent(Tree().viewport(), &jammerHelp);
    // The device alert's text comes first, then the security alert on its own line.
    EXPECT_TRUE(QToolTip::text().startsWith("Duty cycle high\nSecurity alert"));
    QToolTip::hideText();

    // A selected row is painted with the highlight, which could cover the colours looked for
    // below.
    Tree().clearSelection();
    const QImage picture = test_pictures::Picture(*pane, kArea, QStringLiteral("alerts"));
    EXPECT_TRUE(test_pictures::HasColor(picture, QColor(252, 188, 188), picture.rect()));
    EXPECT_TRUE(test_pictures::HasColor(picture, QColor(255, 255, 159), picture.rect()));

    // The channels view closes: the pictures stay, the colours go.
    DevicePaneLinks::Installed().deviceAlertLevel = nullptr;
    pane->RedrawTree();
    EXPECT_EQ(Tree().StateImageOf(jammer), devicealerts::kBothImage);
    EXPECT_EQ(Tree().BackgroundOf(jammer), std::nullopt);
}

TEST_F(PaneWidgetTest, TheExportSavesTheTreeAsText)
{
    networks = {testcommon::MakeBss("AP1", 1)};
    networks[0].category = -7;
    MakePane();
    ASSERT_NO_FATAL_FAILURE(GoLive());
    HandleRecords();
    QTemporaryDir folder;
    // Keeps settings and temporary files inside the test's own folder. Both variables are declared
    // after the folder, so they are destroyed before it is removed.
    const testcommon::ScopedVariable config("XDG_CONFIG_HOME", folder.filePath("config"));
    const testcommon::ScopedVariable temporary("TMPDIR", folder.path());
    const QString target = folder.filePath("devices.csv");
    std::unique_ptr<UiPrompts> previous = UIUtilities::SetPrompts(std::make_unique<testcommon::SaveAnswer>(target));
    testcommon::ChooseExportFromMenu();
    QContextMenuEvent event(QContextMenuEvent::Mouse, CentreOf(ItemNamed("Wi-Fi APs (Known) [1]")));
    QApplication::sendEvent(Tree().viewport(), &event);
    // Put back before the assertions, since a failing ASSERT_TRUE would leave the test with the
    // scripted answer still installed.
    UIUtilities::SetPrompts(std::move(previous));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The title and a blank line come first, then the group marked with a plus and its leaf
    // without indent; lines end in CR LF.
    EXPECT_EQ(saved.readAll(), QByteArray("Devices\r\n\r\n+ Wi-Fi APs (Known) [1]\r\nAP1\r\n"));
}

TEST_F(PaneWidgetTest, OpenCloseCyclesWithRecordsWaitingFreeEveryCopy)
{
    MakePane(false);  // the dock never shows: the pane fills all the same
    ASSERT_NO_FATAL_FAILURE(GoLive());
    Bss office = testcommon::MakeBss("Office", 1);
    const Interferer jammer = *panetest::Device(9, panetest::kFindableClassifier, 1);
    for (int cycle = 0; cycle < 100; ++cycle) {
        Deliver(bssSink, &office, false);
        Deliver(interfererSink, &jammer, false);
        // Even cycles handle events before closing; odd ones close the pane with both notices
        // still waiting. The last cycle, 99, is odd, so notices may be left over when the loop
        // ends.
        if (cycle % 2 == 0)
            QCoreApplication::processEvents();
        pane->CloseBuffers();
        pane->OpenBuffers();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane->IsOpen());
    Deliver(bssSink, &office);
    // Only the Office record just delivered counts. A jammer surviving from an earlier opening
    // would make this 2.
    EXPECT_EQ(pane->Model().DeviceCount(), 1u);
    EXPECT_FALSE(dock->isVisible());
}

// A band update of many records is handled a few milliseconds at a time: the tree ends
// as the same records give it handled in one go, in their order.
TEST_F(PaneWidgetTest, ABusyUpdateIsHandledInStepsToTheSameTree)
{
    MakePane();
    ASSERT_NO_FATAL_FAILURE(GoLive());
    HandleRecords();
    std::vector<Bss> update;
    const int categories[] = {-7, -6, -3};
    for (int i = 0; i < 1200; ++i) {
        Bss network = testcommon::MakeBss("network-" + std::to_string(i), static_cast<std::uint8_t>(i));
        // The tail holds only the low byte of i, so networks 44 and 300 would share it. The high
        // byte here, 0 and 1, keeps their addresses apart.
        network.mac[4] = static_cast<std::uint8_t>(i >> 8);
        network.category = categories[i % 3];
        // Ends 24 of the 1200 networks: 49, 99 and so on up to 1199.
        network.active = i % 50 == 49 ? 0 : 1;  // the ended are taken out
        update.push_back(network);
    }
    // The yardstick: a second model with the pane's own sources, fed record by record without the
    // queue. The tree is declared first because the model refers to it until destroyed.
    panetest::FakeDeviceTree tree;
    DevicePaneModel oneGo(tree);
    oneGo.Open(pane->Model().Sources());
    for (const Bss& network : update) {
        Deliver(bssSink, &network, false);
        oneGo.OnRecord(std::make_unique<Bss>(network), DeviceKind::Bss);
    }
    // The count alone would not do: the last record, 1199, is an ended one, so the count can
    // already match while that record is still waiting. The minute is only an upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::processEvents();
        return !pane->HasWaitingRecords() && pane->Model().DeviceCount() == oneGo.DeviceCount();
    }, 60000)) << pane->Model().DeviceCount() << " of " << oneGo.DeviceCount();
    // The exported text also compares names, groups and order, which equal counts would not show.
    EXPECT_EQ(pane->Model().ExportText(), oneGo.ExportText());
    test_pictures::Picture(host, kArea, QStringLiteral("busy-update"));
}

}  // namespace
