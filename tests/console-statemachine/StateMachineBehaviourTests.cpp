// The machine's own rules beside the operation table: listeners registered and removed while
// they are called, operations called from inside another, session events held until the
// operation ends, the time of the data shown, and the recordings' header tag.

#include "StateMachineRig.h"

#include "session/BKestorPtr.h"
#include "session/SessionMessages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

using smtest::InOrder;
using smtest::Rig;
using Machine = BSensorStateMachine;

// Calls an action the first time it hears the state change.
class ActingListener : public SensorStateCallback {
public:
    std::function<void()> onStateChanged;
    std::function<void(bool)> onRunningChanged;
    int stateCalls = 0;

    void OnStateChanged(int, int) override
    {
        ++stateCalls;
        if (auto action = std::exchange(onStateChanged, nullptr))
            action();
    }
    void OnRunningChanged(bool running) override
    {
        if (auto action = std::exchange(onRunningChanged, nullptr))
            action(running);
    }
};

TEST(StateMachineListeners, ListenerRemovedDuringANotificationIsSkipped)
{
    Rig rig;
    ActingListener remover;
    ActingListener removed;
    rig.machine->AddListener(&remover);
    rig.machine->AddListener(&removed);
    remover.onStateChanged = [&] { rig.machine->RemoveListener(&removed); };
    ASSERT_EQ(rig.machine->GoLive(QString(), false), 0);
    EXPECT_EQ(remover.stateCalls, 1);
    EXPECT_EQ(removed.stateCalls, 0);
    rig.machine->RemoveListener(&remover);
    rig.machine->RemoveListener(&remover);  // absent: nothing
}

TEST(StateMachineListeners, RegistrationEndsWithItsOwnerAndOutlivesTheMachine)
{
    Rig rig;
    ActingListener listener;
    {
        BSensorStateMachine::Registration registration(*rig.machine, &listener);
        ASSERT_EQ(rig.machine->GoLive(QString(), false), 0);
        EXPECT_EQ(listener.stateCalls, 1);
        BSensorStateMachine::Registration moved = std::move(registration);
        ASSERT_EQ(rig.machine->Disconnect(false), 0);
        EXPECT_EQ(listener.stateCalls, 2);
    }
    ASSERT_EQ(rig.machine->GoLive(QString(), false), 0);
    EXPECT_EQ(listener.stateCalls, 2);

    // A window that outlives the machine: the machine's forced disconnect reaches it, and its
    // registration later removes nothing.
    auto late = std::make_unique<BSensorStateMachine::Registration>(*rig.machine, &listener);
    rig.registration.reset();
    rig.window.reset();
    rig.snmp.Shutdown();  // at exit the agent stops before the machine goes
    rig.machine.reset();
    EXPECT_EQ(listener.stateCalls, 3);
    late.reset();
    EXPECT_TRUE(rig.violations.empty()) << rig.violations.front();
}

TEST(StateMachineReentry, AnOperationCalledInsideAnotherIsRefused)
{
    Rig rig;
    ASSERT_TRUE(rig.Reach("live"));
    ActingListener listener;
    rig.machine->AddListener(&listener);
    int nested = 0;
    listener.onRunningChanged = [&](bool) { nested = rig.machine->Disconnect(true); };
    EXPECT_EQ(rig.machine->GoLive(QStringLiteral("127.0.0.2"), false), 0);
    EXPECT_EQ(nested, -1);
    EXPECT_TRUE(rig.machine->IsState(Machine::kLive));
    EXPECT_EQ(rig.machine->GetSensorName(), QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(rig.violations.empty());
    rig.machine->RemoveListener(&listener);
}

TEST(StateMachineReentry, SessionEventsWaitUntilTheOperationEnds)
{
    Rig rig;
    rig.dispatcher->SetMainWindow(rig.window.get(), rig.window.get());
    ASSERT_TRUE(rig.Reach("live"));
    ActingListener listener;
    rig.machine->AddListener(&listener);
    bool deliveredInside = true;
    listener.onStateChanged = [&] {
        // The sensor is lost while the recording starts; the event loop runs meanwhile.
        SessionEventDispatcher::Post(BKestorPtr::CurrentSessionNumber(),
                                     SessionMessage{session_messages::kSessionError, 1, 0x70010000});
        QCoreApplication::processEvents();
        deliveredInside = !smtest::Only(rig.log, "window.errorDialog").empty();
    };
    ASSERT_EQ(rig.machine->StartRecording(rig.folder.filePath("rec.qrd"), 0, 0), 0);
    EXPECT_FALSE(deliveredInside);
    EXPECT_TRUE(rig.machine->IsState(Machine::kRecording));
    QCoreApplication::processEvents();
    EXPECT_TRUE(InOrder(rig.log, {"L.state 1>2", "live.stopRecording", "holder.close", "L.state 1>0",
                                  "window.errorDialog(36)", "window.connectionDialog(skip=0)"}));
    EXPECT_TRUE(rig.machine->IsState(Machine::kIdle));
    rig.machine->RemoveListener(&listener);
}

TEST(StateMachineData, DataTimeIsThePlaybackTimeElseTheSystemTime)
{
    Rig rig;
    const auto now = [] {
        return static_cast<kestor::time32>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    const kestor::time32 before = now();
    EXPECT_GE(rig.machine->GetDataTime(), before);
    ASSERT_TRUE(rig.Reach("playback"));
    EXPECT_EQ(rig.machine->GetDataTime(), 1'600'000'123);
    ASSERT_EQ(rig.machine->GoLive(QString(), false), 0);
    EXPECT_LE(rig.machine->GetDataTime(), now());
    EXPECT_GE(rig.machine->GetDataTime(), before);
}

TEST(StateMachineData, FileVersionIsTheProjectVersionInFourFields)
{
    // The project is 1.0.0 with no fourth number.
    EXPECT_EQ(ConsoleFileVersion(), 0x0001'0000'0000'0000ULL);
}

TEST(StateMachineData, SlaveFlagFollowsTheSensorAndReachesTheManager)
{
    Rig rig;
    rig.live.canned.isMaster = false;
    ASSERT_EQ(rig.machine->GoLive(QString(), false), 0);
    EXPECT_TRUE(rig.machine->IsSlave());
    ASSERT_EQ(rig.machine->Disconnect(false), 0);
    EXPECT_FALSE(rig.machine->IsSlave());
}

}  // namespace

namespace {

using smtest::Only;
using smtest::Rig;

// A view made before the program set its ports asks for the program's machine first; the machine
// then takes the program's ports, or going live would pump no events and find no views.
TEST(ProgramMachine, AMachineMadeBeforeTheProgramsPortsTakesThem)
{
    Rig rig;
    SensorStatePorts early;
    early.holder = &rig.holder;
    early.monitoring = rig.monitoring.get();
    early.store = rig.store.get();
    early.timeZone = &rig.timeZone;
    BSensorStateMachine::UsePorts(early);
    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();

    SensorStatePorts program = early;
    program.ui = &rig.ui;
    program.views = &rig;
    BSensorStateMachine::UsePorts(program);
    EXPECT_EQ(&BSensorStateMachine::GetInstance(), &machine);
    rig.log.clear();
    EXPECT_EQ(machine.GoLive(QString(), false), BSensorStateMachine::kDone);
    EXPECT_FALSE(Only(rig.log, "ui.pump").empty());

    // A machine with a session open keeps the ports the session was opened with.
    BSensorStateMachine::UsePorts(early);
    EXPECT_EQ(machine.Disconnect(false), BSensorStateMachine::kDone);
    rig.log.clear();
    EXPECT_EQ(machine.GoLive(QString(), false), BSensorStateMachine::kDone);
    EXPECT_FALSE(Only(rig.log, "ui.pump").empty());
    BSensorStateMachine::ReleaseInstance();
    BSensorStateMachine::ForgetPorts();
}

}  // namespace
