// The air-traffic view live against the sensor stand-in through the real session library and
// state machine: the 2.4 GHz band shows the scene's access points and its microwave oven.
#include "airtraffic/InterfererLook.h"
#include "airtraffic/ui/CAirTrafficDisplayWnd.h"
#include "airtraffic/ui/CAirTrafficView.h"
#include "bbc/BBCManager.h"
#include "common/ConsoleStandInSession.h"
#include "common/EnglishLanguageTree.h"
#include "common/TestPictures.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"
#include "texts/SsidText.h"
#include "ui/frames/CBaseFrame.h"

#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kLiveTimeoutMs = 60000;

TEST(AirTrafficStandIn, TheBandShowsTheSceneLiveAccessPointsAndItsOven)
{
    EnglishLanguageTree language;
    ASSERT_TRUE(language.IsLoaded());
    testcommon::ConsoleStandInSession live;
    QTemporaryDir data;
    const AppPaths paths = AppPaths::ForFolders(std::filesystem::path(PROJECT_SOURCE_DIR) / "Lumerin", data.path().toStdString());
    BLocalSettings::UsePaths(paths);
    BBCManager::UsePaths(paths);

    QMdiArea area;
    auto* frame = new CBaseFrame;
    auto* view = new CAirTrafficView;
    frame->SetView(view);
    area.addSubWindow(frame);
    frame->showMaximized();
    area.resize(1100, 560);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));

    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    ASSERT_EQ(machine.GoLive(QStringLiteral("127.0.0.2"), false), BSensorStateMachine::kDone);
    ASSERT_TRUE(view->IsStarted());
    CAirTrafficDisplayWnd& display = *view->Display();
    EXPECT_EQ(view->Text(CAirTrafficView::kBandNameText)->text(), QStringLiteral("2.4 GHz"));

    // Each notice renders at the next paint; wait until the scene's devices are all drawn.
    QStringList networks;
    std::optional<Interferer> oven;
    const bool seen = QTest::qWaitFor(
        [&] {
            networks.clear();
            oven.reset();
            for (const airtraffic::BssBar& bar : display.Scene().BssBars())
                networks << views::DecodeSsid(display.Scene().bssRecords[static_cast<std::size_t>(bar.record)]);
            for (const airtraffic::InterfererRow& row : display.Scene().InterfererRows()) {
                const Interferer& record = display.Scene().interfererRecords[static_cast<std::size_t>(row.record)];
                const auto range = airtraffic::GetInterfererRange(record, DeviceTextSources::Current());
                if (row.label.contains(QStringLiteral("Microwave"), Qt::CaseInsensitive) && range)
                    oven = record;
            }
            return networks.contains(QStringLiteral("Brevind-Office")) && networks.contains(QStringLiteral("Lab-Guest")) &&
                   networks.contains(QStringLiteral("Warehouse")) && oven.has_value();
        },
        kLiveTimeoutMs);
    EXPECT_TRUE(seen) << networks.join(u',').toStdString();
    ASSERT_TRUE(oven);
    const auto range = airtraffic::GetInterfererRange(*oven, DeviceTextSources::Current());
    EXPECT_GE(range->GetEndFreq(), 2'447'000'000);
    EXPECT_LE(range->GetStartFreq(), 2'453'000'000);
    for (const airtraffic::BssBar& bar : display.Scene().BssBars()) {
        if (bar.label.startsWith(QStringLiteral("Brevind-Office")))
            EXPECT_EQ(bar.label, QStringLiteral("Brevind-Office (Ch. 6)"));
    }
    test_pictures::Picture(*view, QStringLiteral("views-airtraffic"), QStringLiteral("live-stand-in"));

    EXPECT_EQ(machine.Disconnect(false), BSensorStateMachine::kDone);
    EXPECT_FALSE(view->IsStarted());
    delete frame;
    BSensorStateMachine::ReleaseInstance();
    BBCManager::ReleaseInstance();
    BLocalSettings::ReleaseInstance();
}

}  // namespace
