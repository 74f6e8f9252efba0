// The main window's side with real widgets offscreen: the error mapping and the session
// message handlers, the restart after the settings dialog, the frame table and the
// control-panel pane that follows the active view.

#include "StateMachineRig.h"

#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CBaseView.h"

#include <Kestor/Kestor.h>

#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using smtest::InOrder;
using smtest::Rig;
using Machine = BSensorStateMachine;

// The match is on the whole code: 0x70010000 gives entry 36, while 0x70010001, one bit away, falls
// to 35, the entry that 0 gets as well.
TEST(MainFrame, SessionErrorCodesMapToErrorDialogEntries)
{
    const struct {
        std::uint32_t code;
        int entry;
    } cases[] = {{0x70030000, 38}, {0x70010000, 36}, {0x10010000, 36}, {0x70020000, 37}, {0x70040000, 39},
                 {0x70050000, 35}, {0x70010001, 35}, {0x10010001, 35}, {0, 35}};
    // std::hex goes into the message ahead of the code, so a failure prints it in the same base as
    // the table.
    for (const auto& c : cases)
        EXPECT_EQ(CMainFrameBase::SensorErrorEntryFor(c.code), c.entry) << std::hex << c.code;
}

// Runs once for each dialog choice on a fresh rig. The session must be closed and the state idle
// before the error dialog comes up, and the choice then shows in the connection dialog: skip=1 for
// a retry, skip=0 for choice 1.
TEST(MainFrame, SessionErrorDisconnectsDespiteVetoThenShowsDialogs)
{
    for (const int choice : {1, CMainFrameBase::kDialogRetry}) {
        Rig rig;
        ASSERT_TRUE(rig.Reach("live"));
        // The listener objects to state 0, which is idle, so reaching kIdle below shows that an
        // error does not wait for the listeners' consent.
        rig.listener->vetoes = {0};
        rig.window->errorDialogChoice = choice;
        rig.window->OnSessionError(0x70030000);
        EXPECT_TRUE(rig.machine->IsState(Machine::kIdle));
        EXPECT_TRUE(InOrder(rig.log, {"snmp.stop", "holder.close", "L.state 1>0", "window.errorDialog(38)",
                                      choice == CMainFrameBase::kDialogRetry ? "window.connectionDialog(skip=1)"
                                                                             : "window.connectionDialog(skip=0)"}));
        EXPECT_TRUE(rig.violations.empty());
    }
}

TEST(MainFrame, ExternalAntennaLostGoesLiveOnInternalUnlessIgnored)
{
    Rig rig;
    ASSERT_EQ(rig.machine->GoLive(QString(), true), 0);
    // The entries from going live are dropped, since the exact comparison below must see nothing
    // but what the handler logs.
    rig.log.clear();
    rig.window->errorDialogChoice = CMainFrameBase::kDialogIgnore;
    rig.window->OnExternalAntennaDisconnected();
    EXPECT_EQ(rig.log, (smtest::EventLog{"window.errorDialog(34)"}));
    EXPECT_EQ(rig.store->GetSensorMode(), 1);

    // With choice 1 the same message stores sensor mode 0 and switches the antenna on the live
    // session, where Ignore left mode 1 alone.
    rig.window->errorDialogChoice = 1;
    rig.window->OnExternalAntennaDisconnected();
    EXPECT_EQ(rig.store->GetSensorMode(), 0);
    EXPECT_FALSE(rig.machine->IsExternalAntenna());
    EXPECT_TRUE(InOrder(rig.log, {"window.errorDialog(34)", "live.setAntenna(0)", "window.stateText(582)"}));
}

// One rig is led from its first state through recording, live and play-back to paused, and each
// block starts from the state the block before it left. Moving or removing a block changes what
// the later ones test.
TEST(MainFrame, OtherSessionMessages)
{
    Rig rig;
    rig.window->OnClassifierLoadFailed();
    EXPECT_EQ(rig.log, (smtest::EventLog{"window.message(415,3)"}));

    ASSERT_TRUE(rig.Reach("recording"));
    // The size is planted in the session's canned capture info, so the 640 in the recordingInfo
    // entry shows where the window gets it.
    rig.live.canned.captureInfo.sizeKB = 640;
    rig.window->OnRecordStopCriteriaMet();
    EXPECT_TRUE(rig.machine->IsState(Machine::kLive));
    EXPECT_TRUE(InOrder(rig.log, {"live.stopRecording", "L.state 2>1", "window.recordingInfo(rec.qrd,640)"}));

    rig.log.clear();
    rig.window->OnPlaybackPulse();  // live: nothing to show
    rig.window->OnWifiAdapterChanged();
    EXPECT_EQ(rig.log, (smtest::EventLog{"window.stateText(582)"}));

    ASSERT_EQ(rig.machine->BeginPlayback(rig.RecordingFile()), 0);
    rig.log.clear();
    rig.window->OnPlaybackPulse();
    ASSERT_EQ(rig.machine->Pause(true), 0);
    // The same message logs the text that fits the state of the moment: 582 in the live block
    // above, 585 here in paused play-back.
    rig.window->OnWifiAdapterChanged();
    EXPECT_EQ(rig.log, (smtest::EventLog{"window.position(1600000123)", "play.pause", "window.stateText(585)"}));
}

// Status 0 lets the restart succeed and status 5 makes it fail. Success ends live without a
// dialog; failure ends idle with exactly one connection dialog.
TEST(MainFrame, RestartAfterSettingsDialogRunsFromTheTimer)
{
    for (const int status : {0, 5}) {
        Rig rig;
        ASSERT_TRUE(rig.Reach("live"));
        rig.window->AfterSettingsDialog();
        // No restart is asked for yet, so the state text is all that follows. There is no clear
        // before this exact comparison, so it relies on Reach leaving the log empty.
        EXPECT_EQ(rig.log, (smtest::EventLog{"window.stateText(582)"}));

        rig.log.clear();
        rig.store->SetRestartRequired(true);
        // Set only after Reach, so that the first start succeeds and the status meets the restart
        // alone.
        rig.live.canned.startSensorResult = status;
        rig.window->AfterSettingsDialog();
        EXPECT_FALSE(rig.store->GetRestartRequired());
        // The message first; the restart waits for the timer.
        EXPECT_EQ(rig.log, (smtest::EventLog{"window.message(657,1)"}));
        // qWaitFor runs the event loop while it waits, which the timer needs in order to fire; a
        // plain sleep would hold the restart back.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return InOrder(rig.log, {"window.message(657,1)", "L.vote 1>0", "holder.close", "holder.open(live)=0"}); },
            10000));
        // With status 0 the condition holds at once, as no dialog is due. With status 5 the dialog
        // may come after the reopening seen above, so it gets a wait of its own.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return status == 0 || !smtest::Only(rig.log, "window.connectionDialog").empty(); }, 10000));
        EXPECT_EQ(smtest::Only(rig.log, "window.connectionDialog").size(), status > 0 ? 1u : 0u);
        EXPECT_EQ(rig.machine->GetState(), status > 0 ? Machine::kIdle : Machine::kLive);
        // Only once: nothing more within three restart delays.
        rig.log.clear();
        // Events are handled during this wait too, so a second shot of the timer would leave
        // entries in the cleared log.
        QTest::qWait(CMainFrameBase::kRestartDelayMs * 3);
        EXPECT_TRUE(rig.log.empty());
    }
}

// A view with some text, so that the pictures show which one is active.
class NamedView : public CBaseView {
public:
    explicit NamedView(const QString& text)
    {
        auto* label = new QLabel(text, this);
        label->move(10, 10);
    }
    // Counts the calls, so that a test can tell whether the window asked this view for its control
    // panel.
    bool ShowControlPanel() override
    {
        ++shown;
        return true;
    }
    int shown = 0;
};

// Gives the rig's window a frame factory and a dock pane. Tests reach the view behind a command id
// through the views map, which holds plain pointers and is not told when a frame goes, so an entry
// must not be used after its frame is deleted.
class PaneTest : public ::testing::Test {
protected:
    PaneTest()
    {
        rig.window->makeFrame = [this](std::uint32_t command) {
            auto* frame = new CBaseFrame;
            auto* view = new NamedView(QStringLiteral("View %1").arg(command));
            views[command] = view;
            frame->SetView(view);
            frame->setWindowTitle(QStringLiteral("View %1").arg(command));
            frame->resize(420, 260);
            return frame;
        };
        pane = new QDockWidget(QStringLiteral("Control panel"), rig.window.get());
        pane->setWidget(new QLabel(QStringLiteral("Panel contents"), pane));
        rig.window->addDockWidget(Qt::LeftDockWidgetArea, pane);
        rig.window->SetControlPanelPane(pane);
        rig.window->resize(720, 420);
        // The window has to be shown, because Qt reports a child of a hidden window as not visible
        // and the pane checks would fail.
        rig.window->show();
    }

    void Grab(const char* name)
    {
        // Pending layout and paint events are handled first, so that the picture shows the state
        // just set.
        QCoreApplication::processEvents();
        rig.window->grab().save(QStringLiteral(TEST_BINARY_DIR "/console-statemachine-%1.png").arg(name));
    }

    Rig rig;
    QDockWidget* pane = nullptr;
    std::map<std::uint32_t, NamedView*> views;
};

TEST_F(PaneTest, FrameTableOpensActivatesAndForgets)
{
    EXPECT_EQ(rig.window->GetView(32807), nullptr);
    CBaseFrame* first = rig.window->ActivateView(32807);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetViewId(), 32807u);
    EXPECT_EQ(rig.window->GetView(32807), first);
    CBaseFrame* second = rig.window->ActivateView(32808);
    EXPECT_EQ(rig.window->GetMdiArea()->activeSubWindow(), second);
    EXPECT_EQ(rig.window->ActivateView(32807), first);
    EXPECT_EQ(rig.window->GetMdiArea()->activeSubWindow(), first);
    // The fixture's factory makes a frame for whatever command it is given, so these null results
    // show that the window itself turns the two ids down.
    EXPECT_EQ(rig.window->ActivateView(32814), nullptr);
    EXPECT_EQ(rig.window->ActivateView(32806), nullptr);

    // The machine reaches the spectrum views through the table (these views are of another kind).
    EXPECT_EQ(rig.window->GetSpectrumView(32807), nullptr);

    // Running again shows the active view's control panel.
    ASSERT_TRUE(rig.Reach("live"));
    // Only the difference is checked, since opening the view and going live may have raised the
    // count already.
    const int before = views[32807]->shown;
    ASSERT_EQ(rig.machine->Jump(0), 0);
    EXPECT_EQ(views[32807]->shown, before + 1);

    // Deleting the frame must also clear its table entry, or GetView would hand out a dangling
    // pointer.
    delete second;
    EXPECT_EQ(rig.window->GetView(32808), nullptr);
    EXPECT_EQ(rig.window->GetView(32807), first);
}

// Walks the three pane states through view changes. The stored status is shared by the views, not
// kept for each one, and view 32810 neither uses nor changes it.
TEST_F(PaneTest, PaneStateFollowsTheActiveView)
{
    rig.store->SetControlPanelStatus(CMainFrameBase::kPaneShown);
    rig.window->ActivateView(32807);
    EXPECT_TRUE(pane->isVisible());
    Grab("pane-shown");

    // The user closes the pane in view 32807; view 32809 comes up without it.
    pane->close();
    rig.window->ActivateView(32809);
    EXPECT_EQ(rig.store->GetControlPanelStatus(), CMainFrameBase::kPaneClosed);
    EXPECT_FALSE(pane->isVisible());

    // The user brings it back collapsed to its title bar in 32809.
    pane->show();
    // The dock stays visible and only its contents are hidden; that is kPaneHidden, as opposed to
    // kPaneClosed, where the dock itself is gone.
    pane->widget()->hide();
    EXPECT_EQ(rig.window->ControlPanelState(), CMainFrameBase::kPaneHidden);

    // View 32810 has its own panel: the pane closes and nothing is stored for that view.
    rig.window->ActivateView(32810);
    EXPECT_EQ(rig.store->GetControlPanelStatus(), CMainFrameBase::kPaneHidden);
    EXPECT_FALSE(pane->isVisible());
    Grab("pane-closed-for-32810");

    // View 32807 was left with the pane closed, yet it comes back collapsed: the status is the one
    // 32809 left behind, and the closing for 32810 did not overwrite it.
    rig.window->ActivateView(32807);
    EXPECT_EQ(rig.store->GetControlPanelStatus(), CMainFrameBase::kPaneHidden);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_FALSE(pane->widget()->isVisible());
    Grab("pane-collapsed");

    // Shown again by the user, and back after a visit to 32810.
    pane->widget()->show();
    rig.window->ActivateView(32810);
    EXPECT_FALSE(pane->isVisible());
    rig.window->ActivateView(32807);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(pane->widget()->isVisible());
}

}  // namespace
