// Bands, channels, groups and plans on their own (the manager only as their lookup).

#include "BbcTestSupport.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCChannelGroup.h"
#include "bbc/BBCChannelPlan.h"
#include "common/FakeKestor.h"

#include <gtest/gtest.h>

namespace {

using bbctest::ManagerRig;
using ::testing::NiceMock;

// Exercises bands, channels, groups and plans as separate objects. A band gets a session source
// and a runtime id, and its interval, amplitudes, resolution and span come either from the session
// or from defaults chosen by its frequency range. Groups and plans hold channel ids, so their
// tests first register channels with a manager, which turns those ids into names and ranges.
// Expected defaults sit in table rows, with start, end, resolution and span in hertz.
struct BandDefaultsCase {
    std::int64_t start;
    std::int64_t end;
    std::int64_t resolution;
    std::int64_t span;
};

// Without a session (or a runtime id) a band answers by where its centre lies.
TEST(Band, DefaultsWithoutSessionFollowTheCentre)
{
    // The choice depends on whether the centre is strictly above 2 GHz. 1'999'000'000 to
    // 2'001'000'000 centres on exactly 2'000'000'000 and gets the low values, while an end two
    // hertz higher moves the centre up by one and gives the high ones. The zero range is an
    // exception: its centre is 0, yet it gets the high values.
    const BandDefaultsCase cases[] = {
        {2'401'000'000, 2'495'000'000, 156'250, 20'000'000},
        {902'000'000, 928'000'000, 46'875, 6'000'000},
        {0, 0, 156'250, 20'000'000},                           // the zero range
        {1'999'000'000, 2'001'000'000, 46'875, 6'000'000},     // centred exactly at 2 GHz
        {1'999'000'000, 2'001'000'002, 156'250, 20'000'000},   // one hertz above
    };
    bbctest::TestSessionSource noSession;
    for (const BandDefaultsCase& c : cases) {
        SCOPED_TRACE(c.start);
        BBCBand band(QString(), QStringLiteral("b"), c.start, c.end);
        band.UseSession(noSession);
        // With a runtime id set, the missing session is the sole reason left for the defaults.
        band.SetRuntimeId(3);
        // The interval and both amplitudes are the same for each row; just resolution and span
        // depend on the centre.
        EXPECT_EQ(band.GetUpdateInterval(), 1000u);
        EXPECT_EQ(band.GetMinAmplitude(), -130);
        EXPECT_EQ(band.GetMaxAmplitude(), 6);
        EXPECT_EQ(band.GetResolutionBandwidth(), c.resolution);
        EXPECT_EQ(band.GetRadioSpan(), c.span);
    }
}

TEST(Band, AsksTheSessionOnlyWithARuntimeId)
{
    NiceMock<testcommon::FakeKestor> session;
    // Id 7, interval 250, amplitudes -90 and 10 and resolution 78'125 all differ from the
    // defaults, so a silent fallback would show up in the checks below.
    session.canned.monitoredBands.emplace_back(7, 256, 250, -90, 10, 78'125, 902'000'000, 928'000'000, u"900");
    // The radio span is expected to be this rate, so it comes from a separate session call and not
    // from the band record above.
    ON_CALL(session, getRadioRateHz).WillByDefault([](int, std::uint64_t* out) {
        *out = 12'000'000;
        return true;
    });
    bbctest::TestSessionSource source;
    source.session = &session;

    BBCBand band(QString(), QStringLiteral("900"), 902'000'000, 928'000'000);
    band.UseSession(source);
    // The expectation has to be set before the call it watches. Clearing it afterwards lifts the
    // ban on getMonitoredBand but keeps the ON_CALL defaults, which the checks with id 7 still
    // need.
    EXPECT_CALL(session, getMonitoredBand(::testing::_)).Times(0);
    EXPECT_EQ(band.GetUpdateInterval(), 1000u);  // no runtime id yet
    ::testing::Mock::VerifyAndClearExpectations(&session);

    band.SetRuntimeId(7);
    EXPECT_EQ(band.GetUpdateInterval(), 250u);
    EXPECT_EQ(band.GetMinAmplitude(), -90);
    EXPECT_EQ(band.GetMaxAmplitude(), 10);
    EXPECT_EQ(band.GetResolutionBandwidth(), 78'125);
    EXPECT_EQ(band.GetRadioSpan(), 12'000'000);

    // A session and a runtime id are not enough: when the lookup fails, the band falls back to its
    // own centre, here 915 MHz, hence 46'875.
    band.SetRuntimeId(8);  // the session does not know it: defaults
    EXPECT_EQ(band.GetUpdateInterval(), 1000u);
    EXPECT_EQ(band.GetResolutionBandwidth(), 46'875);
    // GetRuntimeId reports a missing id through its return value, so callers must test that before
    // using the out parameter.
    band.ClearRuntimeId();
    std::int32_t id = 0;
    EXPECT_FALSE(band.GetRuntimeId(id));
}

TEST(Band, JapanRfidBandAlwaysDisplaysItsFixedWindow)
{
    std::int64_t centre = 0;
    std::int64_t span = 0;
    // The range 100 to 200 would give centre 150 and span 100. Getting 953.5 MHz and 3.2 MHz
    // instead shows that the stored range plays no part for this band.
    BBCBand japan(QStringLiteral("12345678-1234-5678-9012-123456789021"), QStringLiteral("JP"), 100, 200);
    japan.GetDisplayCenterAndSpan(centre, span);
    EXPECT_EQ(centre, 953'500'000);
    EXPECT_EQ(span, 3'200'000);
    BBCBand other(QStringLiteral("12345678-1234-5678-9012-123456789020"), QStringLiteral("US"), 902'000'000,
                  928'000'000);
    // An ordinary band shows its own range: (902 + 928) / 2 = 915 MHz, and 928 - 902 = 26 MHz.
    other.GetDisplayCenterAndSpan(centre, span);
    EXPECT_EQ(centre, 915'000'000);
    EXPECT_EQ(span, 26'000'000);
}

TEST(Channel, PreviousChannel)
{
    const BBCChannelizationID previous{u"12345678-1234-5678-9010-123456789014"};
    const BBCChannel first(bbctest::WifiChannelId(1), QStringLiteral("1"), QStringLiteral("1"), 1, 2);
    EXPECT_FALSE(first.IsPreviousChannel(previous));
    // Having no previous channel is not the same as matching the empty id; both this case and an
    // unparsable text answer false.
    EXPECT_FALSE(first.IsPreviousChannel(BBCChannelizationID()));
    const BBCChannel second(bbctest::WifiChannelId(2), QStringLiteral("2"), QStringLiteral("2"), 1, 2,
                            previous.GetString());
    EXPECT_TRUE(second.IsPreviousChannel(previous));
    const BBCChannel unparsable(bbctest::WifiChannelId(3), QStringLiteral("3"), QStringLiteral("3"), 1, 2,
                                QStringLiteral("bad"));
    EXPECT_FALSE(unparsable.IsPreviousChannel(BBCChannelizationID()));
}

class GroupTest : public ::testing::Test {
protected:
    // The channels go in as 1, 11, 6, not in order of frequency. Channel 2 stays unregistered, and
    // the tests below use it as the unknown one.
    void SetUp() override
    {
        rig.manager->AddChannel(std::make_unique<BBCChannel>(bbctest::WifiChannelId(1), QStringLiteral("WiFi Ch. 1"),
                                                             QStringLiteral("1"), 2'401'000'000, 2'423'000'000));
        rig.manager->AddChannel(std::make_unique<BBCChannel>(bbctest::WifiChannelId(11), QStringLiteral("WiFi Ch. 11"),
                                                             QStringLiteral("11"), 2'451'000'000, 2'473'000'000));
        rig.manager->AddChannel(std::make_unique<BBCChannel>(bbctest::WifiChannelId(6), QStringLiteral("WiFi Ch. 6"),
                                                             QStringLiteral("6"), 2'426'000'000, 2'448'000'000));
    }
    // The path names no real file and these tests do not call Init, so the manager knows just the
    // channels added in SetUp.
    ManagerRig rig{"/nonexistent"};
};

TEST_F(GroupTest, WidensToHoldEveryChannelAndIgnoresRepeats)
{
    BBCChannelGroup group(*rig.manager, QStringLiteral("1, 6, 11"), QStringLiteral("12345678-1234-5678-9020-123456788001"));
    EXPECT_EQ(group.GetRFRange().GetWidth(), 0);
    EXPECT_TRUE(group.AddChannel(bbctest::WifiChannelId(11)));
    // The first channel replaces the zero range instead of widening it; otherwise the start would
    // stay at 0.
    EXPECT_EQ(group.GetRFRange().GetStartFreq(), 2'451'000'000);
    // Channel 1 lies below, so the start drops to 2'401'000'000 while the end stays at channel
    // 11's 2'473'000'000.
    EXPECT_TRUE(group.AddChannel(bbctest::WifiChannelId(1)));
    EXPECT_EQ(group.GetRFRange().GetStartFreq(), 2'401'000'000);
    EXPECT_EQ(group.GetRFRange().GetEndFreq(), 2'473'000'000);
    EXPECT_TRUE(group.AddChannel(bbctest::WifiChannelId(6)));  // inside: no change
    // A repeat still returns true, because the result says whether the manager knows the channel,
    // not whether the list grew.
    EXPECT_TRUE(group.AddChannel(bbctest::WifiChannelId(1)));  // again
    EXPECT_EQ(group.GetChannelIds().size(), 3u);
    EXPECT_EQ(group.GetRFRange().GetStartFreq(), 2'401'000'000);
    EXPECT_EQ(group.GetRFRange().GetEndFreq(), 2'473'000'000);
    // The end frequency belongs to the group, so a range starting on it overlaps and one starting
    // a hertz higher does not.
    EXPECT_TRUE(group.Overlaps(BBCRFRange(2'473'000'000, 10)));
    EXPECT_FALSE(group.Overlaps(BBCRFRange(2'473'000'001, 10)));

    EXPECT_FALSE(group.AddChannel(bbctest::WifiChannelId(2)));  // unknown to the manager
    EXPECT_EQ(group.GetChannelIds().size(), 3u);
    EXPECT_EQ(group.GetRFRange().GetEndFreq(), 2'473'000'000);
}

TEST_F(GroupTest, EmptyGroupIsFullyInAnyPlanAndFullyMonitored)
{
    BBCChannelGroup empty(*rig.manager, QStringLiteral("none"), QString());
    // With no channels there is nothing that could be outside the plan, so the answer is true even
    // for a plan the manager does not hold.
    EXPECT_TRUE(empty.IsFullyInPlan(BBCChannelizationID{u"12345678-1234-5678-9011-123456789099"}));
    EXPECT_TRUE(empty.IsFullyMonitored());

    BBCChannelGroup one(*rig.manager, QStringLiteral("one"), QString());
    one.AddChannel(bbctest::WifiChannelId(1));
    // An unknown plan counts as containing none of the channels and is not an error.
    EXPECT_EQ(one.CountInPlan(BBCChannelizationID{u"12345678-1234-5678-9011-123456789099"}), 0);
    EXPECT_FALSE(one.IsFullyMonitored());
}

TEST_F(GroupTest, PlanCountsAndDumpsOnlyWhatTheManagerKnows)
{
    auto plan = std::make_unique<BBCChannelPlan>(*rig.manager, bbctest::PlanId(18), QStringLiteral("Mine"),
                                                 bbctest::BandId(14));
    // Appending to a plan does not consult the manager, unlike adding to a group, so the
    // unregistered channel 2 is accepted here.
    plan->GetChannelIds().Append(BBCChannelizationID(QStringView(bbctest::WifiChannelId(1))));
    plan->GetChannelIds().Append(BBCChannelizationID(QStringView(bbctest::WifiChannelId(2))));
    plan->GetChannelIds().Append(BBCChannelizationID(QStringView(bbctest::WifiChannelId(6))));
    // Taken before the move, since the pointer is empty afterwards. The plan object itself stays
    // where it is, so the reference remains good while the manager owns it.
    const BBCChannelPlan& kept = *plan;
    rig.manager->AddChannelPlan(std::move(plan));
    EXPECT_EQ(kept.GetBandIds().size(), 1u);
    EXPECT_FALSE(kept.IsUserEditable());

    BBCChannelGroup group(*rig.manager, QStringLiteral("g"), QString());
    group.AddChannel(bbctest::WifiChannelId(1));
    group.AddChannel(bbctest::WifiChannelId(11));
    // The group holds 1 and 11, the plan 1, 2 and 6; channel 1 is the one they share.
    EXPECT_EQ(group.CountInPlan(kept.GetId()), 1);
    EXPECT_FALSE(group.IsFullyInPlan(kept.GetId()));

    bbctest::TraceCapture trace;
    kept.DumpChannels();
    // Channel 2 is in the plan but has no line, because names and ranges are looked up in the
    // manager.
    EXPECT_EQ(trace.Lines(), (QStringList{QStringLiteral("  --Start of Channel Plan Contents for Mine:"),
                                          QStringLiteral("  Channel WiFi Ch. 1 from 2401000000 to 2423000000"),
                                          QStringLiteral("  Channel WiFi Ch. 6 from 2426000000 to 2448000000"),
                                          QStringLiteral("  --End of Channel Plan Contents for Mine:")}));
}

TEST(Plan, EmptyOrUnparsableBandIsNotNeeded)
{
    ManagerRig rig{"/nonexistent"};
    EXPECT_TRUE(BBCChannelPlan(*rig.manager, bbctest::PlanId(14), QStringLiteral("p"), QString())
                    .GetBandIds().empty());
    EXPECT_TRUE(BBCChannelPlan(*rig.manager, bbctest::PlanId(14), QStringLiteral("p"),
                               QStringLiteral("00000000-0000-0000-0000-000000000000"))
                    .GetBandIds().empty());
    // The last arguments are start, end and the editable flag: 30 - 10 gives the width of 20.
    const BBCChannelPlan editable(*rig.manager, bbctest::PlanId(18), QStringLiteral("p"), bbctest::BandId(14), 10, 30,
                                  true);
    EXPECT_TRUE(editable.IsUserEditable());
    EXPECT_EQ(editable.GetRFRange().GetWidth(), 20);
}

}  // namespace
