// The registered alert settings against the program's sensor state machine: the switches follow
// the machine's sensor type, and going live chooses the default categories.

#include "AlertTestSupport.h"

#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStatePorts.h"
#include "settings/BLocalSettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using ::testing::Return;

namespace {

// Monitoring that always comes up with one band.
class OneBandMonitoring : public SensorMonitoringPort {
public:
    bool SetupMonitoring(bool) override { return true; }
    int GetMonitoredBandCount() const override { return 1; }
    void HandleSessionEnd() override {}
};

class AlertMachineTest : public ::testing::Test {
protected:
    // Joins the state machine to fakes: the library offers the fake session, and the ports are
    // filled in before UsePorts hands them over.
    AlertMachineTest()
    {
        library.live = &session;
        ON_CALL(session, findDeviceCategory(0)).WillByDefault(Return(&jammers));
        jammers.id = 4;
        ports.holder = &SensorSessionHolder::Program();
        ports.monitoring = &monitoring;
        ports.store = &store;
        BSensorStateMachine::UsePorts(ports);
    }
    // The machine is released before its ports are forgotten. Both happen before the members are
    // destroyed, so the monitoring and the store still exist while the machine ends.
    ~AlertMachineTest() override
    {
        BSensorStateMachine::ReleaseInstance();
        BSensorStateMachine::ForgetPorts();
    }

    QTemporaryDir folder;
    ::testing::NiceMock<testcommon::FakeKestor> session;
    ::testing::NiceMock<testcommon::FakeSessionLibrary> library;
    kestor::DeviceCategory jammers;
    OneBandMonitoring monitoring;
    // Built from folder, so it must be declared after it; it is then also destroyed before the
    // folder is removed.
    BLocalSettings store{folder.filePath(QStringLiteral("LocalSettings")).toStdU16String()};
    SensorStatePorts ports;
};

TEST_F(AlertMachineTest, SwitchesFollowTheMachinesSensorTypeAndGoingLiveChoosesTheDefaults)
{
    CAlertSettings& alerts = CAlertSettings::CreateInstance(store);
    // Creating the group also installs it as the machine's source of default categories, which
    // GoLive relies on below.
    EXPECT_EQ(AlertDefaultsPort::Installed(), &alerts);
    alerts.SetValue(AlertValue::ChannelAlertEnabled, 1);
    alerts.SetValue(AlertValue::SecurityAlertEnabled, 1);
    EXPECT_FALSE(alerts.IsChannelAlertEnabled());  // no machine yet

    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    EXPECT_FALSE(alerts.IsChannelAlertEnabled());  // no session yet
    ASSERT_EQ(machine.GoLive(QString(), false), BSensorStateMachine::kDone);
    EXPECT_EQ(machine.GetSensorType(), BSensorStateMachine::kSensorTypeWifi);
    EXPECT_TRUE(alerts.IsChannelAlertEnabled());
    EXPECT_TRUE(alerts.IsSecurityAlertEnabled());
    // 4 is the id of the jammer category the fake session finds; -2 is chosen with or without one.
    EXPECT_EQ(alerts.GetSelectedCategories(), (std::vector<std::int32_t>{-2, 4}));

    ASSERT_EQ(machine.Disconnect(false), BSensorStateMachine::kDone);
    // The fake's answer changes between two sessions, so the second GoLive finds an RFID sensor.
    // The switches still hold 1 but read as off.
    session.canned.wifiSupported = false;
    ASSERT_EQ(machine.GoLive(QString(), false), BSensorStateMachine::kDone);
    EXPECT_EQ(machine.GetSensorType(), BSensorStateMachine::kSensorTypeRfid);
    EXPECT_FALSE(alerts.IsChannelAlertEnabled());
    EXPECT_FALSE(alerts.IsSecurityAlertEnabled());
}

TEST_F(AlertMachineTest, AGroupThatEndsIsNoLongerTheMachinesAlertDefaults)
{
    {
        // The group ends with this block and must withdraw itself, or the port would keep a
        // dangling pointer.
        CAlertSettings local;
        AlertDefaultsPort::Install(&local);
    }
    EXPECT_EQ(AlertDefaultsPort::Installed(), nullptr);
    CAlertSettings::CreateInstance(store);
    // Passing null makes the store give up its group, which must clear the port in the same way.
    store.SetAlertSettings(nullptr);
    EXPECT_EQ(AlertDefaultsPort::Installed(), nullptr);
}

}  // namespace
