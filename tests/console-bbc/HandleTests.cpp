// The band-or-channel handle of the graph windows.

#include "BbcTestSupport.h"

#include "bbc/BBCExtendedChannelWrpr.h"
#include "common/FakeKestor.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Drives the handle that names either a band or a channel, against the shipped definitions and a
// fake session. Handles are built on a manager and moved to a new subject by id, by name or by
// nearest frequency. When a lookup fails they turn to the manager's fallback band, which has a
// name only once SetupMonitoring has run. The last test keeps handles across a second set-up to
// show that they look their subject up afresh.
class HandleTest : public ::testing::Test {
protected:
    HandleTest() : rig(bbctest::ShippedDefinitions())
    {
        rig.source.session = &session;
        session.canned.sensorBands.push_back(kestor::RfRange(900'000'000, 930'000'000, u"900"));
    }

    BBCManager& Manager() { return *rig.manager; }

    ::testing::NiceMock<testcommon::FakeKestor> session;
    // Declared after the session because rig.source points at it: members are destroyed in reverse
    // order, so the rig goes first.
    bbctest::ManagerRig rig;
};

TEST_F(HandleTest, NewHandleNamesTheFallbackBand)
{
    // Before any set-up the fallback band is blank, with no name, no id and zero width, yet the
    // handle still answers with the default interval.
    const BBCExtendedChannelWrpr handle(Manager());
    EXPECT_TRUE(handle.IsBand());
    EXPECT_TRUE(handle.GetName().isEmpty());
    EXPECT_TRUE(handle.GetId().IsEmpty());
    EXPECT_EQ(handle.GetRFRange().GetWidth(), 0);
    EXPECT_EQ(handle.GetUpdateInterval(), 1000u);

    ASSERT_TRUE(Manager().SetupMonitoring(false));
    const BBCExtendedChannelWrpr later(Manager());
    EXPECT_EQ(later.GetName(), Manager().GetFallbackBand().GetName());
    EXPECT_FALSE(later.GetName().isEmpty());
}

TEST_F(HandleTest, ChangingTheSubject)
{
    ASSERT_TRUE(Manager().SetupMonitoring(false));  // default plans: 2.4 GHz and 900 MHz
    BBCExtendedChannelWrpr handle(Manager());

    // Channel 6 runs from 2'426'000'000 to 2'448'000'000, so its centre is exactly the frequency
    // asked for.
    EXPECT_TRUE(handle.SetNearestChannel(2'437'000'000));
    EXPECT_FALSE(handle.IsBand());
    EXPECT_EQ(handle.GetName(), QStringLiteral("WiFi Ch. 6"));
    EXPECT_EQ(handle.GetShortName(), QStringLiteral("6"));
    EXPECT_EQ(handle.GetUpdateInterval(), 1000u);
    EXPECT_EQ(handle.GetResolutionBandwidth(), 156'250);
    std::int32_t runtimeId = 0;
    EXPECT_TRUE(handle.GetRuntimeId(runtimeId));
    EXPECT_EQ(runtimeId, 6);

    EXPECT_TRUE(handle.SetIdFromText(u"12345678-1234-5678-9010-123456788030"));  // RFID US 30, 915 MHz
    // A channel's resolution follows its frequency as a band's does: 915 MHz is below 2 GHz, so
    // the value drops from 156'250 to 46'875.
    EXPECT_EQ(handle.GetResolutionBandwidth(), 46'875);

    // Setting by id reaches any defined band, monitored or not. Setting by name does not, as the
    // last check of this test shows with the same band.
    EXPECT_TRUE(handle.SetId(BBCChannelizationID(QStringView(bbctest::BandId(16)))));  // not monitored
    EXPECT_TRUE(handle.IsBand());
    EXPECT_EQ(handle.GetName(), QStringLiteral("5 GHz Low"));

    // A failed change does not keep the old subject: the handle leaves 5 GHz Low and names the
    // fallback band.
    EXPECT_FALSE(handle.SetId(BBCChannelizationID(QStringView(bbctest::BandId(99)))));
    EXPECT_TRUE(handle.IsBand());
    EXPECT_EQ(handle.GetId(), Manager().GetFallbackBand().GetId());
    // Null and unreadable text are ordinary failures, reported by the return value.
    EXPECT_FALSE(handle.SetIdFromText(nullptr));
    EXPECT_FALSE(handle.SetIdFromText(u"not an id"));

    // Names compare exactly, monitored definitions only.
    EXPECT_TRUE(handle.SetByName(QStringLiteral("RFID US Ch. 50")));
    EXPECT_FALSE(handle.IsBand());
    // The wrong letter case fails the lookup, and the handle goes from the channel found before
    // back to a band.
    EXPECT_FALSE(handle.SetByName(QStringLiteral("rfid us ch. 50")));
    EXPECT_TRUE(handle.IsBand());
    EXPECT_TRUE(handle.SetByName(QStringLiteral("2.4 GHz")));
    EXPECT_EQ(handle.GetName(), QStringLiteral("2.4 GHz"));
    EXPECT_FALSE(handle.SetByName(QStringLiteral("5 GHz Low")));
}

TEST_F(HandleTest, SetByNamePrefersAChannel)
{
    // A file whose band and channel share a name.
    bbctest::TempFolder folder;
    bbctest::ManagerRig same(folder.Write(
        "d.xml", bbctest::DefinitionsXml({bbctest::BandXml(bbctest::BandId(14).toStdString(), "Shared", 2'400'000'000,
                                                           2'483'500'000)},
                                         {{bbctest::ChannelXml(bbctest::WifiChannelId(1).toStdString(), "Shared",
                                                               2'401'000'000, 2'423'000'000)}})));
    // This rig is separate from the fixture's, so it needs the session before its own set-up.
    same.source.session = &session;
    ASSERT_TRUE(same.manager->SetupMonitoring(false));
    BBCExtendedChannelWrpr handle(*same.manager);
    EXPECT_TRUE(handle.SetByName(QStringLiteral("Shared")));
    // Both definitions are called Shared, so the kind of subject is what tells them apart.
    EXPECT_FALSE(handle.IsBand());
}

TEST_F(HandleTest, NothingNearGivesTheFallbackBandAgain)
{
    ASSERT_TRUE(Manager().SetupMonitoring(false));
    BBCExtendedChannelWrpr handle(Manager());
    ASSERT_TRUE(handle.SetNearestChannel(915'000'000));
    session.canned.channels.clear();  // the session now reports no channels
    // The manager is set up again after the list is emptied, so that its monitored channels
    // reflect the change.
    ASSERT_TRUE(Manager().SetupMonitoring(true));
    // The handle held a channel found at this same frequency, and still gives it up when the
    // search finds nothing.
    EXPECT_FALSE(handle.SetNearestChannel(915'000'000));
    EXPECT_TRUE(handle.IsBand());
    EXPECT_EQ(handle.GetId(), Manager().GetFallbackBand().GetId());
    EXPECT_EQ(handle.GetName(), Manager().GetFallbackBand().GetName());
}

// Every set-up reloads the definitions: a handle kept across one reads the new definition
// (under AddressSanitizer a stale pointer would be a use after free).
TEST_F(HandleTest, HandleKeptAcrossASetUpReadsTheNewDefinition)
{
    // The shipped file is read into memory so that an altered copy can be written later without
    // touching the original.
    std::string shipped;
    {
        QFile file(QString::fromStdString(bbctest::ShippedDefinitions().string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        shipped = file.readAll().toStdString();
    }
    // Declared before the manager that reads from it, so the folder is removed after that manager
    // is gone.
    bbctest::TempFolder folder;
    bbctest::ManagerRig own(folder.Write("Definitions.bbc.all", shipped));
    own.source.session = &session;
    BBCManager& manager = *own.manager;
    ASSERT_TRUE(manager.SetupMonitoring(false));
    BBCExtendedChannelWrpr channel(manager);
    BBCExtendedChannelWrpr band(manager);
    BBCExtendedChannelWrpr gone(manager);
    ASSERT_TRUE(channel.SetIdFromText(u"12345678-1234-5678-9010-123456789019"));  // Wi-Fi 6
    ASSERT_TRUE(band.SetId(BBCChannelizationID(QStringView(bbctest::BandId(20)))));
    ASSERT_TRUE(gone.SetId(BBCChannelizationID(QStringView(bbctest::BandId(22)))));
    // Checked now so that the different name at the end can be put down to the second set-up.
    EXPECT_EQ(gone.GetName(), QStringLiteral("RFID Europe 865-868 MHz"));

    // The second set-up reads a file in which band 22 no longer exists.
    const std::string band22 = "<BandID>" + bbctest::BandId(22).toStdString() + "</BandID>";
    // Blanking the id is enough to drop the band, because the loader rejects a band with an empty
    // id. The search text must match the file exactly: if it were not found, replace would throw.
    shipped.replace(shipped.find(band22), band22.size(), "<BandID></BandID>");
    // Written under the same name, so the manager finds the new text at the path it already has.
    folder.Write("Definitions.bbc.all", shipped);
    ASSERT_TRUE(manager.SetupMonitoring(true));

    // No handle has been assigned since the first set-up; names, ranges and runtime ids must come
    // from the reloaded definitions.
    EXPECT_EQ(channel.GetName(), QStringLiteral("WiFi Ch. 6"));
    EXPECT_EQ(channel.GetRFRange().GetStartFreq(), 2'426'000'000);
    std::int32_t runtimeId = 0;
    EXPECT_TRUE(channel.GetRuntimeId(runtimeId));
    EXPECT_EQ(band.GetName(), QStringLiteral("RFID 902-928 MHz"));
    EXPECT_TRUE(band.GetRuntimeId(runtimeId));
    // The handle whose band vanished turns to the fallback band by itself, with no failing call to
    // announce it.
    EXPECT_TRUE(gone.IsBand());
    EXPECT_EQ(gone.GetName(), manager.GetFallbackBand().GetName());
}

}  // namespace
