// The survey over a fake map manager that records its calls: the scale, the manager's
// parameters, readings accepted, refused, cancelled and failed, spots dragged and deleted, the
// followed device, and the checks a probability map passes before it is kept.
#include "SurveyFixture.h"

#include "map/MapStringIds.h"
#include "map/ui/SurveyTexts.h"
#include "support/StringTable.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using surveytest::kDevice;
using surveytest::kPlan;
using surveytest::SurveyFixture;
using Calls = std::vector<std::string>;

// A rejected scale leaves the survey unscaled, and a valid one derives everything from the line's
// length in pixels, the distance typed and the plan's size.
TEST(Survey, ScaleFromTheLineAndTheSpacingFromThePlansSmallerSide)
{
    testcommon::FakeMapManagerOpener opener;
    LocationSurvey survey([&opener](const MapManagerParams& params) { return opener(params); });
    EXPECT_TRUE(survey.Scale().feet) << "the first dialog offers feet";
    // Both points coincide, so dividing the distance by the line's length would divide by zero;
    // the scale is refused before that.
    EXPECT_FALSE(survey.SetScale(10.0f, false, QPointF(5, 5), QPointF(5, 5), kPlan)) << "a line of no length";
    EXPECT_FALSE(survey.SetScale(0.0f, false, QPointF(5, 5), QPointF(7, 5), kPlan));
    EXPECT_FALSE(survey.Scale().set);

    ASSERT_TRUE(survey.SetScale(10.0f, false, QPointF(5, 5), QPointF(7, 5), kPlan));
    EXPECT_TRUE(survey.Scale().set);
    EXPECT_FALSE(survey.Scale().feet);
    // The line runs from x 5 to x 7, so 10 m over 2 pixels gives 5 m a pixel.
    EXPECT_FLOAT_EQ(survey.Scale().unitsPerPixel, 5.0f);
    // The smaller side of the 200 x 100 plan is 100 pixels, or 500 m, and a twentieth of it gives
    // a spacing of 25 m.
    EXPECT_FLOAT_EQ(survey.Scale().gridSpacing, 100 * 5.0f / 20.0f);
    EXPECT_EQ(surveytexts::ScaleText(survey.Scale().distance, false), QStringLiteral("10 m"));
    // The text keeps at most two decimals and drops trailing zeros, so 12.345 reads 12.35 while 10
    // above stays without a decimal point.
    EXPECT_EQ(surveytexts::ScaleText(12.345f, true), QStringLiteral("12.35 ft"));
    EXPECT_FALSE(survey.ReadingEnabled()) << "no manager yet";
}

TEST(Survey, TheManagersParametersForEachUnitAndModel)
{
    for (const bool feet : {false, true}) {
        for (int model = 0; model < LocationSurvey::kModelCount; ++model) {
            SCOPED_TRACE(testing::Message() << "feet " << feet << " model " << model);
            testcommon::FakeMapManager manager;
            testcommon::FakeMapManagerOpener opener{&manager, {}};
            {
                LocationSurvey survey([&opener](const MapManagerParams& params) { return opener(params); });
                // The line from (0, 0) to (3, 4) is 5 pixels long, so 10 units make 2 units a
                // pixel and the 300 x 150 plan becomes 600 x 300. A sloping line shows that the
                // length is taken along the line and not along one axis.
                ASSERT_TRUE(survey.SetScale(10.0f, feet, QPointF(0, 0), QPointF(3, 4), QSize(300, 150)));
                ASSERT_TRUE(survey.OpenMapManager(model));
                EXPECT_TRUE(survey.ReadingEnabled());
                ASSERT_EQ(opener.opened.size(), 1u);
                const MapManagerParams& params = opener.opened.front();
                EXPECT_DOUBLE_EQ(params.width, 600.0);
                EXPECT_DOUBLE_EQ(params.height, 300.0);
                // The unit only changes this code; width and height stay in the unit the user
                // typed and are not converted.
                EXPECT_EQ(params.units, feet ? 0 : 1);
                EXPECT_EQ(params.modelType, model);
                EXPECT_EQ(manager.shutdowns, 0);
            }
            // The inner block has ended the survey while the fake still lives, so its record can
            // be read. Shutdown is the one call because no device was added to hand over.
            EXPECT_EQ(manager.calls, Calls{"shutdown"}) << "the survey's end ends its manager";
        }
    }
}

TEST_F(SurveyFixture, ANewScaleEndsTheManagerBeforeItOpensTheNext)
{
    ASSERT_TRUE(survey.OpenMapManager(2));
    // Both openings get the same fake, so one record shows the order: the old manager is shut down
    // before the followed device is handed to the new one.
    EXPECT_EQ(manager.calls, (Calls{"shutdown", "addDevice " + std::to_string(kDevice)}));
    survey.Clear();
    // One shutdown came from opening model 2 over model 1, the other from Clear.
    EXPECT_EQ(manager.shutdowns, 2);
    EXPECT_FALSE(survey.Scale().set);
    // A new survey starts with feet, so false here shows that Clear kept the metres chosen in
    // SetUp instead of going back to the default.
    EXPECT_FALSE(survey.Scale().feet) << "the unit stays for the next dialog";
    EXPECT_EQ(survey.Manager(), nullptr);
    EXPECT_EQ(survey.Device(), kDevice);
}

TEST_F(SurveyFixture, ARefusedStartAddsNoSpot)
{
    manager.startResult = false;
    const std::optional<SurveyNotice> notice = survey.BeginReading(QPointF(40, 60));
    ASSERT_TRUE(notice);
    EXPECT_EQ(surveytexts::NoticeStringId(*notice), maptext::kReadingFailed);
    EXPECT_TRUE(survey.Spots().empty());
    EXPECT_EQ(survey.NextNumber(), 1);
    EXPECT_FALSE(survey.ReadingRunning());
    // A start the manager refuses is followed by neither stop nor remove, since no reading ran;
    // compare the cancelled reading, which sends both.
    EXPECT_EQ(manager.calls, Calls{"start 200,200"});
}

// What a refused reading tells, by the session the map works in: how a device is chosen, why none
// can be, or that only a live sensor takes readings (an instant replay's map manager reads on the
// live sensor behind it).
TEST_F(SurveyFixture, ARefusalSaysHowToChooseADeviceOrWhyNoneCanBeRead)
{
    // The fixture's survey already follows a device, so the case without one needs a second
    // survey; it shares the fake manager, whose record is cleared once the setup is done.
    LocationSurvey unchosen([this](const MapManagerParams& params) { return opener(params); });
    ASSERT_TRUE(unchosen.SetScale(10.0f, false, QPointF(10, 10), QPointF(12, 10), kPlan));
    ASSERT_TRUE(unchosen.OpenMapManager(1));
    manager.calls.clear();
    const std::optional<SurveyNotice> noDevice = unchosen.BeginReading(QPointF(40, 60));
    ASSERT_TRUE(noDevice);
    EXPECT_TRUE(unchosen.Spots().empty());
    EXPECT_TRUE(manager.CallsOf("start").empty()) << "nothing to read";
    // The refusal is built by hand because its text depends on the kind of notice and the session,
    // not on a reading that really failed.
    const SurveyNotice refused{SurveyNotice::Kind::ReadingFailed, {}};
    const struct {
        MapSession session;
        int noDeviceText;
        int refusedText;
    } cases[] = {
        {MapSession::ChoosesDevices, maptext::kChooseDevice, maptext::kReadingFailed},
        {MapSession::RemoteSensor, maptext::kNoDeviceOnRemoteSensor, maptext::kReadingFailed},
        {MapSession::InstantReplay, maptext::kNoDeviceWithoutLiveSensor, maptext::kReadingFailed},
        {MapSession::NotLive, maptext::kNoDeviceWithoutLiveSensor, maptext::kNoReadingsInPlayback},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(surveytexts::NoticeStringId(*noDevice, c.session), c.noDeviceText);
        // Two empty strings would compare equal below, so the table must hold a text for the
        // comparison to prove anything.
        EXPECT_FALSE(StringTable::Instance().Text(c.noDeviceText).isEmpty());
        EXPECT_EQ(surveytexts::NoticeText(*noDevice, false, c.session), StringTable::Instance().Text(c.noDeviceText));
        EXPECT_EQ(surveytexts::NoDeviceStringId(c.session), c.noDeviceText);
        EXPECT_EQ(surveytexts::NoticeStringId(refused, c.session), c.refusedText);
        EXPECT_FALSE(StringTable::Instance().Text(c.refusedText).isEmpty());
    }
}

TEST_F(SurveyFixture, AnAcceptedReadingUpdatesThePositionAndTheMap)
{
    GiveMap();
    manager.location = MapLocation{250.0, 100.0};
    // BeginReading returns a notice only when it refuses, so an empty result means that the
    // reading has started and its spot is on the plan.
    ASSERT_FALSE(survey.BeginReading(QPointF(40, 60)));
    ASSERT_EQ(survey.Spots().size(), 1u);
    EXPECT_EQ(survey.Spots()[0].number, 1);
    // Plan coordinates count y upwards from the bottom edge: x is 40 * 5 = 200 and y is (100 - 60)
    // * 5 = 200.
    EXPECT_EQ(survey.Spots()[0].plan, QPointF(200, 200));
    EXPECT_EQ(survey.Selected(), 0);
    const unsigned before = survey.LocationGeneration();

    EXPECT_FALSE(survey.FinishReading(LocationSurvey::ReadingEnd::Accepted));
    ASSERT_EQ(survey.Positions().size(), 1u);
    // The way back from plan to image: 250 / 5 = 50 across, and 100 - 100 / 5 = 80 down.
    EXPECT_EQ(survey.Positions()[0], QPointF(50, 80));
    ASSERT_TRUE(survey.Map());
    EXPECT_EQ(survey.Map()->columns, 3);
    EXPECT_EQ(survey.Map()->values, manager.heatMap);
    EXPECT_NE(survey.LocationGeneration(), before);
    EXPECT_EQ(survey.NextNumber(), 2);
    const std::string device = std::to_string(kDevice);
    // The location is asked for first, then the grid and its heat map; the map is kept only if the
    // number of values fits the grid, here 3 * 2 = 6.
    EXPECT_EQ(manager.calls, (Calls{"start 200,200", "getDeviceLocation " + device, "getGrid",
                                    "getHeatMap 0 " + device}));
}

TEST_F(SurveyFixture, ACancelledOrFailedReadingRemovesItsSpotAndReadingsAndFreesItsNumber)
{
    // Told says whether the user gets a notice: a failure is reported, while a cancel was the
    // user's own doing and stays silent.
    struct Case {
        LocationSurvey::ReadingEnd end;
        bool told;
    };
    const Case cases[] = {{LocationSurvey::ReadingEnd::Cancelled, false}, {LocationSurvey::ReadingEnd::Failed, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        manager.calls.clear();
        ASSERT_FALSE(survey.BeginReading(QPointF(40, 60)));
        const std::optional<SurveyNotice> notice = survey.FinishReading(c.end);
        EXPECT_EQ(notice.has_value(), c.told);
        if (notice)
            EXPECT_EQ(surveytexts::NoticeStringId(*notice), maptext::kReadingFailed);
        EXPECT_TRUE(survey.Spots().empty());
        EXPECT_EQ(survey.Selected(), -1);
        // The reading is stopped before its data is removed, and the removal names the same plan
        // point that start was given.
        EXPECT_EQ(manager.calls, (Calls{"start 200,200", "stop", "remove 200,200"}));
    }
    // Two readings have been dropped by now, and neither used up number 1.
    ASSERT_FALSE(survey.BeginReading(QPointF(10, 10)));
    EXPECT_EQ(survey.Spots().back().number, 1) << "the number is taken again";
}

TEST_F(SurveyFixture, ADraggedSpotIsDeletedWhereItsReadingsWereTaken)
{
    for (const QPointF at : {QPointF(40, 60), QPointF(100, 20), QPointF(160, 80)}) {
        ASSERT_FALSE(survey.BeginReading(at));
        survey.FinishReading(LocationSurvey::ReadingEnd::Accepted);
    }
    // SelectSpot takes an index, not a spot number: index 1 is the spot with number 2, taken at
    // image (100, 20).
    survey.SelectSpot(1);
    manager.calls.clear();
    survey.MoveSelected(QPointF(150.5, 30.25));
    EXPECT_TRUE(manager.calls.empty()) << "a drag tells the manager nothing";
    EXPECT_EQ(survey.Spots()[1].image, QPointF(150.5, 30.25));

    EXPECT_FALSE(survey.DeleteSelected());
    // Image (100, 20) is plan (500, 400). Had the dragged place been used, the removal would name
    // 752.5,348.75, where the manager has no reading.
    EXPECT_EQ(manager.CallsOf("remove"), Calls{"remove 500,400"});
    ASSERT_EQ(survey.Spots().size(), 2u);
    EXPECT_EQ(survey.Spots()[1].number, 3);
    // The index stays at 1 and now means the spot numbered 3; deleting that one too leaves index 1
    // past the end, so the selection falls back to 0.
    EXPECT_EQ(survey.Selected(), 1);
    survey.DeleteSelected();
    EXPECT_EQ(survey.Selected(), 0) << "the selection moves back to the last spot";
    EXPECT_EQ(survey.NextNumber(), 4) << "only a cancelled reading gives its number back";
}

TEST_F(SurveyFixture, DeletingTheLastSpotLeavesNoPositionAndNoMap)
{
    GiveMap();
    manager.location = MapLocation{250.0, 100.0};
    ASSERT_FALSE(survey.BeginReading(QPointF(40, 60)));
    survey.FinishReading(LocationSurvey::ReadingEnd::Accepted);
    ASSERT_TRUE(survey.Map());
    manager.calls.clear();
    // An empty result means there is nothing to tell the user, not that the deletion failed; the
    // spot's position and map are gone below.
    EXPECT_FALSE(survey.DeleteSelected());
    EXPECT_TRUE(survey.Positions().empty());
    EXPECT_FALSE(survey.Map());
    EXPECT_EQ(manager.calls, Calls{"remove 200,200"}) << "without spots nothing is asked";
    EXPECT_FALSE(survey.DeleteSelected()) << "nothing selected";
}

TEST(Survey, ADeviceAddedBeforeAnyManagerReachesTheNextOne)
{
    testcommon::FakeMapManager manager;
    testcommon::FakeMapManagerOpener opener{&manager, {}};
    LocationSurvey survey([&opener](const MapManagerParams& params) { return opener(params); });
    // The survey remembers the device itself and opens no manager for it; OpenMapManager passes it
    // on later, and with a manager open the next AddDevice goes straight through.
    survey.AddDevice(77);
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_TRUE(survey.SetScale(1.0f, true, QPointF(0, 0), QPointF(0, 10), QSize(100, 100)));
    ASSERT_TRUE(survey.OpenMapManager(0));
    EXPECT_EQ(manager.calls, Calls{"addDevice 77"});
    survey.AddDevice(78);
    EXPECT_EQ(manager.CallsOf("addDevice").back(), "addDevice 78");
}

TEST(Survey, WithoutAManagerTheReadingToolStaysOffAndSaysWhy)
{
    testcommon::FakeMapManagerOpener opener;  // the session gives none
    LocationSurvey survey([&opener](const MapManagerParams& params) { return opener(params); });
    ASSERT_TRUE(survey.SetScale(1.0f, false, QPointF(0, 0), QPointF(10, 0), QSize(10, 10)));
    EXPECT_FALSE(survey.OpenMapManager(0));
    // The opener was asked once and gave nothing, so the failure comes from the session and not
    // from a check made before asking.
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_FALSE(survey.ReadingEnabled());
    const std::optional<SurveyNotice> notice = survey.BeginReading(QPointF(5, 5));
    ASSERT_TRUE(notice);
    // This survey lacks a device as well as a manager, and the missing manager is what gets
    // reported.
    EXPECT_EQ(surveytexts::NoticeStringId(*notice), maptext::kNotLocatable);
    EXPECT_FALSE(surveytexts::NoticeText(*notice, false).isEmpty());
    EXPECT_TRUE(survey.Spots().empty());
    EXPECT_FALSE(survey.DeleteSelected());
    EXPECT_FALSE(survey.UpdateLocation());
}

TEST_F(SurveyFixture, AGridOrHeatMapThatDoesNotFitGivesNoMap)
{
    // Each case breaks one rule: a finite cell size above zero, at least one column and row, or
    // exactly columns * rows values. NaN needs care because every ordered comparison with it is
    // false, and 100,000 x 100,000 because its product, 10,000,000,000, does not fit in 32 bits.
    struct Case {
        const char* what;
        testcommon::FakeMapManager::Grid grid;
        std::size_t values;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"cell size 0", {3, 2, 0.0f}, 6},
        {"cell size NaN", {3, 2, nan}, 6},
        {"cell size infinite", {3, 2, std::numeric_limits<float>::infinity()}, 6},
        {"-1 columns", {-1, 2, 1.0f}, 2},
        {"no rows", {3, 0, 1.0f}, 0},
        {"100,000 x 100,000", {100000, 100000, 1.0f}, 0},
        {"too few values", {3, 2, 1.0f}, 5},
        {"too many values", {3, 2, 1.0f}, 7},
        {"no values", {3, 2, 1.0f}, 0},
    };
    // A survey without spots asks the manager for nothing, so one accepted reading is needed for
    // UpdateLocation to reach the grid checks.
    ASSERT_FALSE(survey.BeginReading(QPointF(40, 60)));
    survey.FinishReading(LocationSurvey::ReadingEnd::Accepted);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.grid = c.grid;
        manager.heatMap.assign(c.values, 50.0f);
        // A map that does not fit is dropped without a notice.
        EXPECT_FALSE(survey.UpdateLocation());
        EXPECT_FALSE(survey.Map());
    }
    manager.grid.reset();
    EXPECT_FALSE(survey.UpdateLocation());
    EXPECT_FALSE(survey.Map()) << "getGrid failing";
    manager.grid = testcommon::FakeMapManager::Grid{1000, 1000, 0.5f};
    manager.heatMap.assign(1'000'000, 50.0f);
    survey.UpdateLocation();
    EXPECT_TRUE(survey.Map()) << "a million points is still a map";
}

TEST_F(SurveyFixture, APositionOutsideThePlanIsToldWithBothCoordinatesAndTheUnit)
{
    // The reading is left running, since a spot on the plan is enough for UpdateLocation to ask
    // for the position.
    ASSERT_FALSE(survey.BeginReading(QPointF(40, 60)));
    struct Case {
        MapLocation at;
        bool inside;
    };
    // The plan is 1000 m x 500 m; its right and bottom edges are outside.
    const Case cases[] = {
        {{999.9, 0.1}, true}, {{1000.0, 250.0}, false}, {{400.0, 0.0}, false}, {{1250.5, 20.0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        manager.location = c.at;
        const std::optional<SurveyNotice> notice = survey.UpdateLocation();
        // A position outside is not kept, and the one found by the earlier inside case does not
        // linger either.
        EXPECT_EQ(survey.Positions().size(), c.inside ? 1u : 0u);
        ASSERT_EQ(notice.has_value(), !c.inside);
        if (notice) {
            EXPECT_EQ(surveytexts::NoticeStringId(*notice), maptext::kOutsidePlan);
            // The notice carries the manager's own plan coordinates, not image pixels, so its text
            // can quote them directly.
            EXPECT_EQ(notice->plan, QPointF(c.at.x, c.at.y));
        }
    }
    // The fake still holds the last case's location, (1250.5, 20), which the two texts below
    // quote.
    const std::optional<SurveyNotice> notice = survey.UpdateLocation();
    ASSERT_TRUE(notice);
    EXPECT_EQ(surveytexts::NoticeText(*notice, false),
              QStringLiteral("The estimated position (1250.5, 20 m) lies outside the plan."));
    // The flag changes only the unit's name; the numbers are already in the survey's unit and are
    // not converted.
    EXPECT_EQ(surveytexts::NoticeText(*notice, true),
              QStringLiteral("The estimated position (1250.5, 20 ft) lies outside the plan."));
}

}  // namespace
