// The air-traffic view live against the sensor stand-in through the real session library and
// state machine: on a Wi-Fi sensor the 2.4 GHz band shows the scene's access points and its
// microwave oven; on an RFID sensor the view shows the sensor's own band and its readers.
#include "airtraffic/InterfererLook.h"
#include "airtraffic/ui/CAirTrafficControlPanel.h"
#include "airtraffic/ui/CAirTrafficDisplayWnd.h"
#include "airtraffic/ui/CAirTrafficView.h"
#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"
#include "common/ConsoleStandInSession.h"
#include "common/EnglishLanguageTree.h"
#include "common/TestPictures.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"
#include "texts/SsidText.h"
#include "ui/frames/CBaseFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Upper bound for one wait on the live scene, in milliseconds. qWaitFor returns as soon as its
// condition holds, so only a wait that fails takes the full minute.
constexpr int kLiveTimeoutMs = 60000;

// An air-traffic view in an MDI area of its own, in an installation folder of the test's, over
// a stand-in of the model given; Live() connects.
struct LiveAirTraffic {
    explicit LiveAirTraffic(brevind::Options options = {}) : live(options)
    {
        const AppPaths paths =
            AppPaths::ForFolders(std::filesystem::path(PROJECT_SOURCE_DIR) / "Lumerin", data.path().toStdString());
        // The paths go in before the view is made and before Live() connects, so that settings and
        // bands are looked up in the test's folders from the start.
        BLocalSettings::UsePaths(paths);
        BBCManager::UsePaths(paths);
        frame = new CBaseFrame;
        view = new CAirTrafficView;
        frame->SetView(view);
        area.addSubWindow(frame);
        frame->showMaximized();
        area.resize(1100, 560);
        area.show();
    }
    ~LiveAirTraffic()
    {
        delete frame;
        BSensorStateMachine::ReleaseInstance();
        BBCManager::ReleaseInstance();
        BLocalSettings::ReleaseInstance();
    }
    bool Live()
    {
        // The order matters: && stops at the first failure, so no connection is tried until the
        // window is exposed, and the view is asked whether it started only once the state machine
        // has reported kDone.
        return QTest::qWaitForWindowExposed(&area) &&
               BSensorStateMachine::GetInstance().GoLive(QStringLiteral("127.0.0.2"), false) == BSensorStateMachine::kDone &&
               view->IsStarted();
    }

    EnglishLanguageTree language;
    testcommon::ConsoleStandInSession live;
    QTemporaryDir data;
    QMdiArea area;
    CBaseFrame* frame = nullptr;
    CAirTrafficView* view = nullptr;
};

TEST(AirTrafficStandIn, TheBandShowsTheSceneLiveAccessPointsAndItsOven)
{
    LiveAirTraffic rig;
    ASSERT_TRUE(rig.language.IsLoaded());
    ASSERT_TRUE(rig.Live());
    CAirTrafficView* view = rig.view;
    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    CAirTrafficDisplayWnd& display = *view->Display();
    EXPECT_EQ(view->Text(CAirTrafficView::kBandNameText)->text(), QStringLiteral("2.4 GHz"));

    // Each notice renders at the next paint; wait until the scene's devices are all drawn.
    QStringList networks;
    std::optional<Interferer> oven;
    const bool seen = QTest::qWaitFor(
        [&] {
            // Each poll starts from nothing, so a device seen in an earlier scene does not count:
            // the three networks and the oven have to be in one scene together.
            networks.clear();
            oven.reset();
            // A bar's record is an index into the scene's bssRecords. The name is decoded from
            // that record because the label also carries the channel.
            for (const airtraffic::BssBar& bar : display.Scene().BssBars())
                networks << views::DecodeSsid(display.Scene().bssRecords[static_cast<std::size_t>(bar.record)]);
            for (const airtraffic::InterfererRow& row : display.Scene().InterfererRows()) {
                const Interferer& record = display.Scene().interfererRecords[static_cast<std::size_t>(row.record)];
                const auto range = airtraffic::GetInterfererRange(record, DeviceTextSources::Current());
                // A row counts as the oven only once its record yields a range too, since the
                // frequency checks after the wait use that range without testing it again.
                if (row.label.contains(QStringLiteral("Microwave"), Qt::CaseInsensitive) && range)
                    oven = record;
            }
            return networks.contains(QStringLiteral("Brevind-Office")) && networks.contains(QStringLiteral("Lab-Guest")) &&
                   networks.contains(QStringLiteral("Warehouse")) && oven.has_value();
        },
        kLiveTimeoutMs);
    EXPECT_TRUE(seen) << networks.join(u',').toStdString();
    // The record is a copy, so it does not depend on the scene staying as it was. Without one
    // there is nothing to measure, hence the assertion.
    ASSERT_TRUE(oven);
    const auto range = airtraffic::GetInterfererRange(*oven, DeviceTextSources::Current());
    // The two checks together say that the oven's range reaches into 2447 to 2453 MHz. A range of
    // 2400 to 2440 MHz would fail the first, one of 2460 to 2480 MHz the second.
    EXPECT_GE(range->GetEndFreq(), 2'447'000'000);
    EXPECT_LE(range->GetStartFreq(), 2'453'000'000);
    // The bar is picked by the start of its label, so a wrong channel number fails the comparison
    // instead of hiding the bar from it.
    for (const airtraffic::BssBar& bar : display.Scene().BssBars()) {
        if (bar.label.startsWith(QStringLiteral("Brevind-Office")))
            EXPECT_EQ(bar.label, QStringLiteral("Brevind-Office (Ch. 6)"));
    }
    test_pictures::Picture(*view, QStringLiteral("views-airtraffic"), QStringLiteral("live-stand-in"));

    // Only the state machine is told to disconnect; the view has to stop by itself in response.
    EXPECT_EQ(machine.Disconnect(false), BSensorStateMachine::kDone);
    EXPECT_FALSE(view->IsStarted());
}

TEST(AirTrafficStandIn, AnRfidSensorShowsItsOwnBandAndItsReaders)
{
    LiveAirTraffic rig(brevind::optionsForModel(brevind::SensorModel::Rfid));
    ASSERT_TRUE(rig.language.IsLoaded());
    ASSERT_TRUE(rig.Live());
    CAirTrafficView* view = rig.view;
    CAirTrafficDisplayWnd& display = *view->Display();
    // The band is looked up under the id the view itself reports, so the checks below hold the
    // view's name and list against the manager's data.
    const BBCBand* band = BBCManager::GetInstance()->GetBand(view->BandId());
    ASSERT_NE(band, nullptr);
    // Both ends are tested, so the band has to lie wholly within 860 to 960 MHz; a 2.4 GHz band
    // would fail on its upper end.
    EXPECT_GE(band->GetRFRange().GetStartFreq(), 860'000'000);
    EXPECT_LE(band->GetRFRange().GetEndFreq(), 960'000'000);
    EXPECT_EQ(view->Text(CAirTrafficView::kBandNameText)->text(), band->GetName());
    // The panel lists the sensor's band and shows it chosen.
    QComboBox* bands = view->Panel()->List(CAirTrafficControlPanel::kBandList);
    ASSERT_NE(bands, nullptr);
    EXPECT_GE(bands->count(), 1);
    EXPECT_EQ(bands->currentText(), band->GetName());

    // The scene's two readers hop over the band: each is a row within it.
    const bool seen = QTest::qWaitFor(
        [&] {
            int readers = 0;
            for (const airtraffic::InterfererRow& row : display.Scene().InterfererRows()) {
                const Interferer& record = display.Scene().interfererRecords[static_cast<std::size_t>(row.record)];
                const auto range = airtraffic::GetInterfererRange(record, DeviceTextSources::Current());
                // A row without a range is passed over, and one that only partly lies in 900 to
                // 930 MHz is not counted.
                if (range && range->GetStartFreq() >= 900'000'000 && range->GetEndFreq() <= 930'000'000)
                    ++readers;
            }
            // The count in the text field is awaited as well as the rows. toInt() gives 0 for an
            // empty or non-numeric text, so the wait goes on until a real count is shown.
            return readers >= 2 && view->Text(CAirTrafficView::kInterfererCountText)->text().toInt() >= 2;
        },
        kLiveTimeoutMs);
    EXPECT_TRUE(seen) << display.Scene().InterfererRows().size() << " rows";
    EXPECT_TRUE(display.Scene().BssBars().empty());
    test_pictures::Picture(*view, QStringLiteral("views-airtraffic"), QStringLiteral("live-stand-in-rfid"));
    EXPECT_EQ(BSensorStateMachine::GetInstance().Disconnect(false), BSensorStateMachine::kDone);
}

}  // namespace
