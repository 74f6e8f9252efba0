// The settings and set-up dialogs of a console live on a remote stand-in, for each sensor model:
// the session's ranges and sensor type, the pages the settings dialog lists for the model, and
// dialogs closed with no change leaving the session on its sensor.
#include "LiveConsole.h"

#include "common/StandInRunner.h"
#include "common/TestPictures.h"
#include "shell-settings/ModalSettings.h"

#include "Protocol.h"
#include "airtraffic/ui/CAirTrafficView.h"
#include "bbc/BBCManager.h"
#include "devices/ui/CDevicesView.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "settings/CSettings.h"
#include "settings/CSettingsBandsChannels_RFID.h"
#include "settings/CSettingsBandsChannels_WIFI.h"

#include <Kestor/Kestor.h>

#include <algorithm>

#include <QListWidget>

#include <QPushButton>

namespace {

using namespace livetest;

constexpr std::uint32_t kSettingsCommand = 32779;
constexpr std::uint32_t kSensorSetupCommand = 32867;
constexpr int kRemoteMode = 2;
constexpr std::uint32_t kDevicesViewCommand = 32809;
constexpr std::uint32_t kAirTrafficViewCommand = 32813;
constexpr int kDeviceBuffersRefused = 398;

// The wifi flag picks the expected sensor type and band page class. The pages are compared in
// order, and BandsChannels has to stay third because the test selects row 2 to reach it.
struct ModelCase {
    const char* name;
    brevind::SensorModel model;
    bool wifi;
    std::vector<SettingsPageKind> pages;
};

class SensorModelSettings : public LiveConsole, public ::testing::WithParamInterface<ModelCase> {
protected:
    void StartOn(brevind::SensorModel model)
    {
        standIn = &standIns.start(brevind::optionsForModel(model));
        install.writeSettings(testcommon::settingsFor(*standIn));
        Start({"-d", "127.0.0.2"});
        // Waiting for an open stream as well as a live session means the sensor side has been
        // reached too before the test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return IsLive() && !standIn->openStreams().empty(); }, 60000))
            << env.Trace();
    }
    std::size_t Connects() const { return testcommon::commandsOf(*standIn, brevind::proto::CONNECT); }

    testcommon::StandInRunner standIns;
    brevind::StandIn* standIn = nullptr;
};

TEST_P(SensorModelSettings, TheDialogListsTheModelsPagesAndOkWithNoChangeKeepsTheRemoteSession)
{
    const ModelCase& model = GetParam();
    StartOn(model.model);
    // The session's ranges make the sensor type and the RFID flag agree.
    const BBCManager* manager = BBCManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->IsRunningWithLBR(), !model.wifi);
    EXPECT_EQ(BKestorPtr()->isWifiSupported(), model.wifi);
    EXPECT_EQ(BSensorStateMachine::GetInstance().GetSensorType(),
              model.wifi ? BSensorStateMachine::kSensorTypeWifi : BSensorStateMachine::kSensorTypeRfid);
    // Read once the session is live, so that the connection made at start-up is part of the
    // baseline.
    const std::size_t connects = Connects();
    // The device tree, the devices view and the air-traffic view show what the model's session
    // gives (an RFID sensor's session has no networks) without a warning.
    frame->UpdateCommandUi();
    frame->Action(kDevicesViewCommand)->trigger();
    auto* devices = dynamic_cast<CDevicesView*>(frame->GetView(kDevicesViewCommand)->GetMainView());
    ASSERT_NE(devices, nullptr);
    // The list fills while the event loop runs, so the rows are waited for instead of being read
    // at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return devices->List().RowCount() > 0; }, 30000)) << env.Trace();
    frame->Action(kAirTrafficViewCommand)->trigger();
    auto* airTraffic = dynamic_cast<CAirTrafficView*>(frame->GetView(kAirTrafficViewCommand)->GetMainView());
    ASSERT_NE(airTraffic, nullptr);
    EXPECT_TRUE(airTraffic->IsStarted());
    EXPECT_EQ(std::ranges::count(env.prompts.AskedIds(), kDeviceBuffersRefused), 0) << "the device lists were refused";

    // These start with values that fail the expectations below, so a handler that did not run
    // cannot pass for a good result.
    std::vector<SettingsPageKind> pages;
    bool bandPageOfTheModel = false;
    bool sensorPageModified = true;
    // The handler is in place before the command is triggered, because it has to act while the
    // dialog is open. It writes to the locals above by reference, and they are read after the
    // dialog has closed.
    settingstest::ModalSettings user([&](CSettings& dialog) {
        for (int i = 0; i < dialog.IconList()->count(); ++i) {
            pages.push_back(dialog.KindAt(i));
        }
        // Read before the row changes, while the dialog still shows the page it opened on.
        sensorPageModified = dialog.CurrentPage()->IsModified();
        // Rows count from 0: Sensor is 0, Console 1 and BandsChannels 2 for both models.
        dialog.IconList()->setCurrentRow(2);
        bandPageOfTheModel = model.wifi ? dynamic_cast<CSettingsBandsChannels_WIFI*>(dialog.CurrentPage()) != nullptr
                                        : dynamic_cast<CSettingsBandsChannels_RFID*>(dialog.CurrentPage()) != nullptr;
        test_pictures::Picture(dialog, QStringLiteral("shell-live"),
                               QStringLiteral("settings-bands-%1").arg(QLatin1String(model.name)));
        dialog.CurrentPage()->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    frame->UpdateCommandUi();
    frame->Action(kSettingsCommand)->trigger();
    ASSERT_EQ(user.opened, 1);
    EXPECT_EQ(pages, model.pages);
    EXPECT_TRUE(bandPageOfTheModel);
    EXPECT_FALSE(sensorPageModified) << "the sensor page shows the sensor the session uses";
    // Nothing changed, so nothing restarts: the session stays on the remote sensor.
    QTest::qWait(200);
    // The short wait before this lets the event loop run, so a restart set off by OK would have a
    // chance to show.
    EXPECT_TRUE(IsLive());
    EXPECT_EQ(Connects(), connects);
    EXPECT_EQ(BLocalSettings::GetInstance().GetSensorMode(), kRemoteMode);
    EXPECT_EQ(standIn->clientCount(), 1U);

    // The set-up dialog opens on the same remote sensor; OK connects to it again.
    answers->Answer("CSensorSetupDlg", Qt::Key_Return);
    frame->UpdateCommandUi();
    frame->Action(kSensorSetupCommand)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers->seen.contains(QStringLiteral("CSensorSetupDlg")); }, 10000));
    // A client count of exactly 1 also rules out an earlier connection left open beside the new
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsLive() && standIn->clientCount() == 1; }, 60000)) << env.Trace();
    EXPECT_EQ(BLocalSettings::GetInstance().GetSensorMode(), kRemoteMode);
    EXPECT_EQ(BLocalSettings::GetInstance().GetRemoteIP(), QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(RunningChildren().empty()) << "no local sensor was started";
    Close();
}

using Kind = SettingsPageKind;
// The RFID case has four pages, without Alerts. The name becomes the test's suffix, so it may hold
// only characters that googletest allows there.
INSTANTIATE_TEST_SUITE_P(
    Models, SensorModelSettings,
    ::testing::Values(ModelCase{"wifi", brevind::SensorModel::Wifi, true,
                                {Kind::Sensor, Kind::Console, Kind::BandsChannels, Kind::Alerts, Kind::SnmpTraps}},
                      ModelCase{"rfid", brevind::SensorModel::Rfid, false,
                                {Kind::Sensor, Kind::Console, Kind::BandsChannels, Kind::SnmpTraps}}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

}  // namespace
