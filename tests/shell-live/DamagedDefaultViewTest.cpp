// Going live on a Wi-Fi sensor whose default first view was damaged on disk: the console says so
// in one box and shows the predefined view from the installation in its place, as a first start
// would.
#include "common/LiveConsoleApp.h"

#include "app/InstallationPrep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(DamagedDefaultView, GoingLiveShowsThePredefinedViewAndOneBoxThatSaysSo)
{
    testcommon::LiveConsoleApp live;
    // The predefined views were installed at an earlier start of this installation, which keeps
    // the settings; the default view is damaged since.
    RegistryInstallationIdStore ids;
    InstallationPrep::Run(ids, live.env.Paths().DataFolder());
    live.localSettings = "<SensorSettings>"
                         "<RFID><IsDefaultViewSet>1</IsDefaultViewSet><DefaultSpectrumView>Overview</DefaultSpectrumView></RFID>"
                         "<WIFI><IsDefaultViewSet>1</IsDefaultViewSet><DefaultSpectrumView>Overview</DefaultSpectrumView></WIFI>"
                         "</SensorSettings>";
    const std::filesystem::path views =
        live.env.Paths().DataFolder() / "LocalSettings" / "SavedSpectrumViews" / "WIFI";
    std::filesystem::create_directories(views);
    std::ofstream(views / "Overview.xml", std::ios::binary) << "\x80\x81\x82<SpectrumViewSettings>";

    // Live once the first view holds the predefined view's windows.
    ASSERT_TRUE(live.GoLive()) << live.env.Trace();
    EXPECT_EQ(live.view->windowTitle(), QStringLiteral("Spectrum"));
    ASSERT_EQ(live.env.prompts.AskedIds(), std::vector<int>{3082});
    const QString text = live.env.prompts.asked[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The default view \"Overview\" could not be read because it is "
                                               "damaged. The predefined view is shown instead.\n\nDetails: Overview.xml")))
        << text.toStdString();
}

}  // namespace
