// The pages' decisions without windows: which line the settings match, the controls' states
// for a line, and applying a line into a real manager over the shipped definitions.
#include "BandsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace band_choices;
using bandstest::Bands;
using bandstest::Plans;

// Plan 15 belongs to rows 1 and 2, so alone it gives row 1, the first that fits. Together with 22
// only row 2 fits, whichever of the two is listed first.
TEST(WifiChoice, TheFirstRowWinsAndASecondMatchOfOneKindIsAmbiguous)
{
    struct Case {
        BBCChannelIDList selected;
        int row;
        // The two range flags tell whether the selection holds a plan of that range. They are set
        // even if no row fits: 19 and 20 give no row but do use the 5 GHz range.
        bool use24;
        bool use5;
    };
    const Case cases[] = {
        {Plans({15, 22}), 2, true, true},   // line 3040: row 2 shares ...015 with row 1
        {Plans({22, 15}), 2, true, true},
        {Plans({15}), 1, true, false},      // line 3039
        {Plans({15, 20}), 1, true, true},   // line 3039
        {Plans({14, 21}), kNoRow, true, true},
        {Plans({19, 20}), kNoRow, false, true},
        {Plans({14, 16}), kNoRow, true, false},
        {Plans({}), 0, false, false},
        {Plans({30, 99}), 0, false, false},
        {Plans({17}), 4, true, false},
        {Plans({23}), 4, false, true},
        {Plans({18, 24}), 5, true, true},
        {Plans({16, 20}), kNoRow, true, true},
    };
    for (const Case& c : cases) {
        const WifiChoice choice = FindWifiChoice(c.selected);
        // Built only for the failure message: the last three digits of each selected id, which are
        // the numbers given in the cases.
        QStringList names;
        for (const BBCChannelizationID& id : c.selected)
            names << id.Text().right(3);
        EXPECT_EQ(choice.row, c.row) << names.join(',').toStdString();
        EXPECT_EQ(choice.use24, c.use24) << names.join(',').toStdString();
        EXPECT_EQ(choice.use5, c.use5) << names.join(',').toStdString();
    }
    const WifiChoice none = FindWifiChoice(Plans({14, 21, 19}));
    // Plans are reported for both ranges although the selection fits no row, so that a page can
    // still show them. 21 and 19 both belong to the 5 GHz range, and 19, listed later, is kept.
    EXPECT_EQ(none.plan24, PlanId(14));
    EXPECT_EQ(none.plan5, PlanId(19));  // the last one of the column
}

// Works on a manager over the shipped definitions whose session has no Wi-Fi, so the selections go
// into the RFID block of the settings.
class RfidChoices : public ::testing::Test {
protected:
    // Sets all three things the line depends on. The manager is shared by the cases of a test, and
    // a value left from the previous case would change the result.
    void Select(const BBCChannelIDList& plans, const BBCChannelIDList& bands, bool follow)
    {
        manager.GetSelectedChannelPlanIds() = plans;
        manager.GetSelectedBandIds() = bands;
        manager.SetBandsFollowChannelPlan(follow);
    }
    bandstest::LoadedManager loaded{false};
    // Must be declared after the loaded manager, because members are initialised in the order of
    // their declaration and this reference is taken from it.
    BBCManager& manager = loaded.Manager();
};

TEST_F(RfidChoices, LinesFromPlansBandsAndFollowing)
{
    struct Case {
        BBCChannelIDList plans;
        BBCChannelIDList bands;
        bool follow;
        int row;
    };
    const Case cases[] = {
        {Plans({30, 31, 32}), Bands({}), true, 3},
        {Plans({30, 31, 32}), Bands({20, 21, 22}), false, 3},
        {Plans({30, 31, 32}), Bands({20}), false, 4},
        {Plans({31}), Bands({}), true, 1},
        {Plans({32}), Bands({21}), false, 2},
        {Plans({30}), Bands({20, 22}), false, 4},
        {Plans({30, 33}), Bands({}), true, 4},
        {Plans({30, 31}), Bands({}), true, 4},
        {Plans({}), Bands({}), true, 4},
    };
    for (const Case& c : cases) {
        Select(c.plans, c.bands, c.follow);
        const RfidChoice choice = FindRfidChoice(manager);
        EXPECT_EQ(choice.row, c.row) << &c - cases;
        for (std::size_t region = 0; region < choice.regionPlans.size(); ++region) {
            // A 0 in the table of rows means that the line has no plan for that region, and the
            // choice then holds an empty id.
            const int plan = kRfidRows[static_cast<std::size_t>(c.row)].plans[region];
            EXPECT_EQ(choice.regionPlans[region], plan ? PlanId(plan) : QString()) << &c - cases;
        }
    }
}

// Band states come from the line that is passed in. Whether the page is editable reaches only the
// combo box here, as the bands of a built-in line stay disabled in both rounds.
TEST_F(RfidChoices, TheThreeBuiltInPlansTickEveryBandReadOnly)
{
    Select(Plans({30, 31, 32}), Bands({}), true);
    for (const bool editable : {false, true}) {
        const RfidControls controls = RfidControlsFor(manager, FindRfidChoice(manager).row, editable);
        EXPECT_EQ(controls.comboEnabled, editable);
        for (std::size_t region = 0; region < controls.bands.size(); ++region) {
            const BandControl& band = controls.bands[region];
            EXPECT_TRUE(band.ticked) << region;
            EXPECT_FALSE(band.enabled) << region;
            EXPECT_FALSE(band.selectorEnabled) << region;
            EXPECT_EQ(band.selection, PlanId(kRfidRows[3].plans[region]));
        }
    }
    // The user-defined line ticks the selected bands and offers them while editable.
    manager.GetSelectedBandIds() = Bands({22});
    const RfidControls user = RfidControlsFor(manager, kRfidUserRow, true);
    EXPECT_FALSE(user.bands[0].ticked);
    EXPECT_TRUE(user.bands[0].enabled);
    // An unticked band can be ticked, but its selector stays disabled and has no plan to show
    // until then.
    EXPECT_FALSE(user.bands[0].selectorEnabled);
    EXPECT_EQ(user.bands[0].selection, QString());
    EXPECT_TRUE(user.bands[1].ticked);
    EXPECT_TRUE(user.bands[1].selectorEnabled);
    // Region 1 now shows its user-defined plan 34 and not the built-in plan 31, since the user's
    // channels go into a plan of their own.
    EXPECT_EQ(user.bands[1].selection, PlanId(34));
    // A single region's line ticks its band only.
    const RfidControls japan = RfidControlsFor(manager, 2, true);
    EXPECT_FALSE(japan.bands[0].ticked);
    EXPECT_FALSE(japan.bands[1].ticked);
    EXPECT_TRUE(japan.bands[2].ticked);
}

// Starts from other plans and bands than the ones applied, so each list checked below has to be
// replaced and not merely left alone.
TEST_F(RfidChoices, TheUserDefinedLineStoresTheTickedBandsChannels)
{
    Select(Plans({30, 31, 32}), Bands({21, 22}), true);
    BBCChannelIDList us;
    us.Append(manager.FindChannelPlan(PlanId(30))->GetChannelIds()[4]);
    us.Append(manager.FindChannelPlan(PlanId(30))->GetChannelIds()[9]);
    // One channel list for each region, in the same order as the ticks in the next call.
    const std::array<BBCChannelIDList, kRfidRegions> channels = {us, {}, {}};
    EXPECT_EQ(ApplyRfid(manager, kRfidUserRow, {true, false, false}, channels), ApplyResult::Applied);
    // The three user-defined plans are selected together even though one region is ticked. The
    // band list is what narrows the monitoring to that region, so the bands must stop following
    // the plans.
    EXPECT_EQ(manager.GetSelectedChannelPlanIds(), Plans({33, 34, 35}));
    EXPECT_EQ(manager.GetSelectedBandIds(), Bands({20}));
    EXPECT_FALSE(manager.GetBandsFollowChannelPlan());
    EXPECT_EQ(manager.FindChannelPlan(PlanId(33))->GetChannelIds(), us);
    EXPECT_TRUE(manager.FindChannelPlan(PlanId(34))->GetChannelIds().empty());
    EXPECT_TRUE(manager.FindChannelPlan(PlanId(35))->GetChannelIds().empty());
    // Reading the manager back must give the line that was applied, otherwise the page would show
    // a different line the next time it loads.
    EXPECT_EQ(FindRfidChoice(manager).row, kRfidUserRow);

    // A built-in line again: its plans, bands following them.
    EXPECT_EQ(ApplyRfid(manager, 1, {false, false, false}, {}), ApplyResult::Applied);
    EXPECT_EQ(manager.GetSelectedChannelPlanIds(), Plans({31}));
    EXPECT_TRUE(manager.GetBandsFollowChannelPlan());
    EXPECT_EQ(FindRfidChoice(manager).row, 1);
}

// Both refusals must come before the first write. Plan 99, which no line uses, serves as a trace:
// it would be lost if the selection were rebuilt.
TEST_F(RfidChoices, NoBandTickedOrNoDefinitionsChangeNothing)
{
    Select(Plans({31, 99}), Bands({22}), false);
    EXPECT_EQ(ApplyRfid(manager, kRfidUserRow, {false, false, false}, {}), ApplyResult::NoBandTicked);
    EXPECT_EQ(manager.GetSelectedChannelPlanIds(), Plans({31, 99}));
    EXPECT_EQ(manager.GetSelectedBandIds(), Bands({22}));
    EXPECT_FALSE(manager.GetBandsFollowChannelPlan());

    testcommon::ManagerRig unloaded(std::filesystem::path(TEST_BINARY_DIR) / "no-such-definitions.bbc.all");
    ASSERT_FALSE(unloaded.manager->Init());
    // Written straight into the RFID block, to be compared after both calls as proof that an
    // unloaded manager stores nothing.
    unloaded.settings.SelectedPlans(BBCSettings::Block::Rfid) = Plans({31});
    EXPECT_EQ(ApplyRfid(*unloaded.manager, 0, {true, false, false}, {}), ApplyResult::Unchanged);
    EXPECT_EQ(ApplyWifi(*unloaded.manager, 0, true, true, {}, {}, {}), ApplyResult::Unchanged);
    EXPECT_EQ(unloaded.settings.SelectedPlans(BBCSettings::Block::Rfid), Plans({31}));
}

// The same kind of manager on a session with Wi-Fi, so the selections go into the Wi-Fi block.
class WifiChoices : public ::testing::Test {
protected:
    bandstest::LoadedManager loaded{true};
    BBCManager& manager = loaded.Manager();
};

// The arguments after the line are, for the controls, editable, 2.4 GHz and 5 GHz. For applying
// they are the two ranges, the band ticks, and the channels of the 2.4 GHz and of the 5 GHz plan.
TEST_F(WifiChoices, LineAllWithoutTheFiveGigahertzRangeSelectsTheTwoGigahertzPlanOnly)
{
    manager.GetSelectedChannelPlanIds() = Plans({15, 22});
    const WifiControls shown = WifiControlsFor(manager, 4, true, true, false);
    EXPECT_TRUE(shown.rangesEnabled);
    EXPECT_TRUE(shown.bands[0].ticked);
    // The controls show the plans of the line that is passed in, not the selected plans 15 and 22,
    // so a page can show a line before it is applied.
    EXPECT_EQ(shown.bands[0].selection, PlanId(17));
    for (std::size_t band = 1; band < shown.bands.size(); ++band) {
        EXPECT_FALSE(shown.bands[band].ticked) << band;
        EXPECT_EQ(shown.bands[band].selection, QString()) << band;
    }
    EXPECT_EQ(ApplyWifi(manager, 4, true, false, {}, {}, {}), ApplyResult::Applied);
    // Both former plans are gone, and the line's own 5 GHz plan, 23, is left out because that
    // range is off.
    EXPECT_EQ(manager.GetSelectedChannelPlanIds(), Plans({17}));
    EXPECT_TRUE(manager.GetBandsFollowChannelPlan());

    // Both ranges of line 3040: ticks and selections from each column's plan.
    const WifiControls asia = WifiControlsFor(manager, 2, false, true, true);
    EXPECT_FALSE(asia.rangesEnabled);
    EXPECT_FALSE(asia.comboEnabled);
    // Band 0 is the 2.4 GHz band, the other four are parts of the 5 GHz range. Plan 22 ticks only
    // one of those, at position 2.
    EXPECT_EQ((std::array<bool, 5>{asia.bands[0].ticked, asia.bands[1].ticked, asia.bands[2].ticked,
                                   asia.bands[3].ticked, asia.bands[4].ticked}),
              (std::array<bool, 5>{true, false, true, false, false}));
    EXPECT_EQ(asia.bands[2].selection, PlanId(22));
}

// In the user-defined line the bands decide what is used. Both ranges are therefore shown ticked
// and locked, although they are passed in as off.
TEST_F(WifiChoices, TheUserDefinedLineStoresBothRangesChannels)
{
    manager.GetSelectedChannelPlanIds() = Plans({14});
    manager.GetSelectedBandIds() = Bands({16, 18});
    const WifiControls user = WifiControlsFor(manager, kWifiUserRow, true, false, false);
    EXPECT_TRUE(user.ticked24);
    EXPECT_TRUE(user.ticked5);
    EXPECT_FALSE(user.rangesEnabled);
    EXPECT_EQ((std::array<bool, 5>{user.bands[0].ticked, user.bands[1].ticked, user.bands[2].ticked,
                                   user.bands[3].ticked, user.bands[4].ticked}),
              (std::array<bool, 5>{false, false, true, true, false}));
    EXPECT_EQ(user.bands[2].selection, PlanId(24));

    BBCChannelIDList low;
    // A channel borrowed from a shipped plan, so that the id stored in the user-defined plan
    // belongs to a channel the manager knows.
    low.Append(manager.FindChannelPlan(PlanId(22))->GetChannelIds()[0]);
    EXPECT_EQ(ApplyWifi(manager, kWifiUserRow, true, true, {false, false, true, false, false}, {}, low),
              ApplyResult::Applied);
    // Plans 24 and 18 hold the user's 5 GHz and 2.4 GHz channels. Both are selected although no
    // 2.4 GHz band is ticked, and plan 18 is simply stored empty.
    EXPECT_EQ(manager.GetSelectedChannelPlanIds(), Plans({24, 18}));
    EXPECT_EQ(manager.GetSelectedBandIds(), Bands({16}));
    EXPECT_FALSE(manager.GetBandsFollowChannelPlan());
    EXPECT_EQ(manager.FindChannelPlan(PlanId(24))->GetChannelIds(), low);
    EXPECT_TRUE(manager.FindChannelPlan(PlanId(18))->GetChannelIds().empty());

    EXPECT_EQ(ApplyWifi(manager, kWifiUserRow, true, true, {}, {}, {}), ApplyResult::NoBandTicked);
    EXPECT_EQ(manager.GetSelectedChannelPlanIds(), Plans({24, 18}));
}

TEST_F(WifiChoices, PlansWithoutChannelsStillApplyWithAWord)
{
    // Neither range in use: nothing selected, nothing to monitor.
    manager.GetSelectedChannelPlanIds() = Plans({15, 20, 99});
    // Plans 15 and 20 belong to the Wi-Fi lines and are taken out. 99 belongs to none of them and
    // has to survive, so applying edits the selection instead of clearing it.
    EXPECT_EQ(ApplyWifi(manager, 1, false, false, {}, {}, {}), ApplyResult::AppliedWithoutChannels);
    EXPECT_EQ(manager.GetSelectedChannelPlanIds(), Plans({99}));
    // A plan emptied by the user.
    ASSERT_TRUE(manager.SetNewCustomChannelPlanChannels(PlanId(17), {}));
    // The plan is selected as usual, and the result tells the caller that it has no channel to
    // monitor.
    EXPECT_EQ(ApplyWifi(manager, 4, true, false, {}, {}, {}), ApplyResult::AppliedWithoutChannels);
}

// Without a line (the selection matches none), applying keeps what the page shows.
TEST_F(WifiChoices, WithoutALineTheShownPlansStay)
{
    // 14 and 21 each belong to a line, but to different ones, so the selection matches none.
    manager.GetSelectedChannelPlanIds() = Plans({14, 21});
    const WifiControls shown = WifiControlsFor(manager, kNoRow, true, true, true);
    EXPECT_TRUE(shown.bands[0].ticked);
    EXPECT_EQ(shown.bands[2].selection, PlanId(21));
    // With the 5 GHz range off, plan 21 is dropped and the shown 2.4 GHz plan 14 is applied,
    // although there is no line to take it from.
    EXPECT_EQ(ApplyWifi(manager, kNoRow, true, false, {}, {}, {}), ApplyResult::Applied);
    EXPECT_EQ(manager.GetSelectedChannelPlanIds(), Plans({14}));
}

}  // namespace
