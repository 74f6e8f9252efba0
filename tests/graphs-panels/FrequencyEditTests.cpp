// The frequency rows' handlers without a window: start and stop kept a step apart and inside
// the rows' range, a centre or span near a band edge moving the other, the channel-mode span
// held inside its band, a 5 GHz centre kept exactly, a step of 0, and a band or channel chosen
// by name (also one the manager no longer knows).

#include "PanelTestSupport.h"

#include "bbc/BBCExtendedChannelWrpr.h"
#include "bbc/BBCRFRange.h"
#include "panels/FrequencyEdits.h"
#include "panels/FrequencyModes.h"
#include "settings/CPlotSettingsPvF.h"
#include "settings/SaturatingMath.h"

namespace {

using namespace paneltest;
using frequencyedit::EditedRow;
using frequencyedit::Outcome;

constexpr std::int64_t kBandStart = 2400 * kMHz;
constexpr std::int64_t kBandEnd = 2'483'500'000;
const BBCRFRange kBand(kBandStart, kBandEnd - kBandStart);

struct Expected {
    std::int64_t start, stop;
    bool report;
    std::optional<std::int64_t> otherRow, editedRow;
};

// The settings hold a centre and a span: compared as SetStartStop stores the expected range.
void ExpectOutcome(const CPlotSettingsPvF& settings, const Outcome& outcome, const Expected& expected,
                   const char* what)
{
    EXPECT_EQ(settings.GetCenterFreq(), saturating::Midpoint(expected.start, expected.stop)) << what;
    EXPECT_EQ(settings.GetFreqSpan(), expected.stop - expected.start) << what;
    EXPECT_EQ(outcome.report, expected.report) << what;
    EXPECT_EQ(outcome.otherRow, expected.otherRow) << what;
    EXPECT_EQ(outcome.editedRow, expected.editedRow) << what;
}

class FrequencyEdits : public ::testing::Test {
protected:
    PanelWorld world;
    CPlotSettingsPvF settings;
};

TEST_F(FrequencyEdits, StartAndStopStayAStepApartInsideTheRange)
{
    settings.SetFreqMode(frequencymode::kStartAndStop);
    struct Case {
        const char* what;
        bool startRow;  // else the stop row
        std::int64_t value, step;
        Expected expected;
    };
    // Stored: 2420 to 2460 MHz; the rows' range is the band.
    const Case cases[] = {
        {"start below the stop: the stop is rounded to the step", true, 2430 * kMHz, 3 * kMHz,
         {2430 * kMHz, 2460 * kMHz, true, 2460 * kMHz, {}}},
        {"start at the stop: the stop a step above", true, 2460 * kMHz, 1 * kMHz,
         {2460 * kMHz, 2461 * kMHz, true, 2461 * kMHz, {}}},
        {"start past the stop", true, 2470 * kMHz + 400'000, 1 * kMHz,
         {2470 * kMHz + 400'000, 2471 * kMHz, true, 2471 * kMHz, {}}},
        {"start at the band end: both a step down", true, kBandEnd, 500'000,
         {kBandEnd - 500'000, kBandEnd, true, kBandEnd, kBandEnd - 500'000}},
        {"step 0 counts as 1 Hz", true, 2460 * kMHz, 0, {2460 * kMHz, 2460 * kMHz + 1, true, 2460 * kMHz + 1, {}}},
        {"stop above the start: the start is rounded to the step", false, 2450 * kMHz, 3 * kMHz,
         {2418 * kMHz, 2450 * kMHz, true, 2418 * kMHz, {}}},
        {"stop at the start: the start a step below", false, 2420 * kMHz, 1 * kMHz,
         {2419 * kMHz, 2420 * kMHz, true, 2419 * kMHz, {}}},
        {"stop at the band start: both a step up", false, kBandStart, 500'000,
         {kBandStart, kBandStart + 500'000, true, kBandStart, kBandStart + 500'000}},
        {"negative step counts as 1 Hz", false, 2420 * kMHz, -4, {2420 * kMHz - 1, 2420 * kMHz, true, 2420 * kMHz - 1, {}}},
        {"the start as stored: the stop is not rounded to the step", true, 2420 * kMHz, 7 * kMHz,
         {2420 * kMHz, 2460 * kMHz, false, {}, {}}},
        {"the stop as stored: the start is not rounded to the step", false, 2460 * kMHz, 7 * kMHz,
         {2420 * kMHz, 2460 * kMHz, false, {}, {}}},
    };
    for (const Case& c : cases) {
        settings.SetStartStop(2420 * kMHz, 2460 * kMHz);
        const EditedRow row{c.value, c.step, kBandStart, kBandEnd};
        const Outcome outcome = c.startRow ? frequencyedit::StartOrCentreChanged(settings, row, kBand, true)
                                           : frequencyedit::StopOrSpanChanged(settings, row, kBand);
        ExpectOutcome(settings, outcome, c.expected, c.what);
    }
}

TEST_F(FrequencyEdits, CentreAndSpanKeepTheRangeInsideTheBand)
{
    settings.SetFreqMode(frequencymode::kCentreAndSpan);
    struct Case {
        const char* what;
        bool centreRow;  // else the span row
        bool hasSpanRow;
        std::int64_t value;
        Expected expected;
    };
    // Stored: centre 2440 MHz, span 40 MHz.
    const Case cases[] = {
        {"centre well inside", true, true, 2450 * kMHz, {2430 * kMHz, 2470 * kMHz, true, {}, {}}},
        {"centre near the start narrows the span", true, true, 2410 * kMHz, {kBandStart, 2420 * kMHz, true, 20 * kMHz, {}}},
        {"centre near the end narrows the span", true, true, 2480 * kMHz, {2476'500'000, kBandEnd, true, 7 * kMHz, {}}},
        {"without a span row the span stays", true, false, 2410 * kMHz, {2390 * kMHz, 2430 * kMHz, true, {}, {}}},
        {"span inside", false, true, 60 * kMHz, {2410 * kMHz, 2470 * kMHz, true, {}, {}}},
        {"span past the start moves the centre up", false, true, 82 * kMHz, {kBandStart, 2482 * kMHz, true, 2441 * kMHz, {}}},
        {"span equal to the band", false, true, kBandEnd - kBandStart, {kBandStart, kBandEnd, true, 2'441'750'000, {}}},
    };
    for (const Case& c : cases) {
        settings.SetCenterFreq(2440 * kMHz);
        settings.SetFreqSpan(40 * kMHz);
        const EditedRow row{c.value, 1, c.centreRow ? kBandStart : 0, c.centreRow ? kBandEnd : kBandEnd - kBandStart};
        const Outcome outcome = c.centreRow ? frequencyedit::StartOrCentreChanged(settings, row, kBand, c.hasSpanRow)
                                            : frequencyedit::StopOrSpanChanged(settings, row, kBand);
        ExpectOutcome(settings, outcome, c.expected, c.what);
    }
}

// A centre typed outside the band ("2 GHz" on the 2.4 GHz band) reaches here held to the band's
// edge by its row: the centre moves in and the span stays when the band holds it; a span the
// band cannot hold keeps twice the resolution bandwidth, and a span already at nothing comes
// back with the next centre.
TEST_F(FrequencyEdits, ACentreAtTheBandEdgeNeverLeavesAZeroSpan)
{
    settings.SetFreqMode(frequencymode::kCentreAndSpan);
    constexpr std::int64_t kRbw = 312'500;
    settings.SetRBW(kRbw);
    struct Case {
        const char* what;
        std::int64_t storedSpan, value;
        Expected expected;
    };
    const Case cases[] = {
        {"at the band start: the span stays", 40 * kMHz, kBandStart,
         {kBandStart, kBandStart + 40 * kMHz, true, {}, kBandStart + 20 * kMHz}},
        {"at the band end: the span stays", 22'500'000, kBandEnd,
         {kBandEnd - 22'500'000, kBandEnd, true, {}, kBandEnd - 11'250'000}},
        {"the whole band at its end", kBandEnd - kBandStart, kBandEnd,
         {kBandStart, kBandEnd, true, {}, 2'441'750'000}},
        {"wider than the band: the narrowest span at the edge", 90 * kMHz, kBandEnd,
         {kBandEnd - 2 * kRbw, kBandEnd, true, 2 * kRbw, kBandEnd - kRbw}},
        {"one bin inside the start: the centre stays", 40 * kMHz, kBandStart + kRbw,
         {kBandStart, kBandStart + 2 * kRbw, true, 2 * kRbw, {}}},
        {"a good centre after a zero span", 0, 2440 * kMHz,
         {2440 * kMHz - kRbw, 2440 * kMHz + kRbw, true, 2 * kRbw, {}}},
    };
    for (const Case& c : cases) {
        settings.SetCenterFreq(2440 * kMHz);
        settings.SetFreqSpan(c.storedSpan);
        const Outcome outcome =
            frequencyedit::StartOrCentreChanged(settings, {c.value, 1, kBandStart, kBandEnd}, kBand, true);
        ExpectOutcome(settings, outcome, c.expected, c.what);
    }
}

TEST_F(FrequencyEdits, ChannelModeSpanIsHeldToTheRowsMaximumAndAnEqualSpanReportsNothing)
{
    settings.SetFreqMode(frequencymode::kChannel);
    settings.SetCenterFreq(2437 * kMHz);
    settings.SetFreqSpan(22 * kMHz);
    const std::int64_t maximum = 74 * kMHz;

    Outcome outcome = frequencyedit::StopOrSpanChanged(settings, {40 * kMHz, 1, 0, maximum}, kBand);
    ExpectOutcome(settings, outcome, {2417 * kMHz, 2457 * kMHz, true, {}, {}}, "a smaller span");

    outcome = frequencyedit::StopOrSpanChanged(settings, {90 * kMHz, 1, 0, maximum}, kBand);
    ExpectOutcome(settings, outcome, {2400 * kMHz, 2474 * kMHz, true, {}, maximum}, "above the maximum: reduced");

    outcome = frequencyedit::StopOrSpanChanged(settings, {maximum, 1, 0, maximum}, kBand);
    ExpectOutcome(settings, outcome, {2400 * kMHz, 2474 * kMHz, false, {}, {}}, "equal: nothing");

    // The centre row is read-only in channel mode; a report of it changes nothing.
    outcome = frequencyedit::StartOrCentreChanged(settings, {2450 * kMHz, 1, 2437 * kMHz, 2437 * kMHz}, kBand, true);
    ExpectOutcome(settings, outcome, {2400 * kMHz, 2474 * kMHz, true, {}, {}}, "centre");
}

TEST_F(FrequencyEdits, A5GHzCentreIsStoredExactly)
{
    settings.SetFreqMode(frequencymode::kCentreAndSpan);
    settings.SetFreqSpan(20 * kMHz);
    const BBCRFRange band5(5725 * kMHz, 125 * kMHz);
    const std::int64_t centre = 5'785'000'001;  // above 2^32
    frequencyedit::StartOrCentreChanged(settings, {centre, 1, 5725 * kMHz, 5850 * kMHz}, band5, true);
    EXPECT_EQ(settings.GetCenterFreq(), centre);
    EXPECT_EQ(settings.GetFreqSpan(), 20 * kMHz);
}

TEST_F(FrequencyEdits, ChoosingABandOrChannelByName)
{
    BBCManager& manager = world.Manager();
    BBCExtendedChannelWrpr handle(manager);
    const BBCBand& band24 = world.MonitoredBand(QStringLiteral("2.4 GHz"));

    settings.SetFreqMode(frequencymode::kCentreAndSpan);
    settings.SetUpdateInterval(1);
    ASSERT_TRUE(frequencyedit::BandOrChannelChosen(settings, handle, manager, QStringLiteral("2.4 GHz")));
    std::int64_t centre = 0;
    std::int64_t span = 0;
    band24.GetDisplayCenterAndSpan(centre, span);
    EXPECT_TRUE(handle.IsBand());
    EXPECT_EQ(settings.GetCenterFreq(), centre);
    EXPECT_EQ(settings.GetFreqSpan(), span);
    EXPECT_EQ(settings.GetBandId(), band24.GetId());
    EXPECT_EQ(settings.GetRBW(), band24.GetResolutionBandwidth());
    EXPECT_EQ(settings.GetUpdateInterval(), band24.GetUpdateInterval());

    // A channel in channel mode: its range, the band that holds it.
    settings.SetFreqMode(frequencymode::kChannel);
    settings.SetBandId(BBCChannelizationID());
    ASSERT_TRUE(frequencyedit::BandOrChannelChosen(settings, handle, manager, QStringLiteral("WiFi Ch. 11")));
    EXPECT_FALSE(handle.IsBand());
    EXPECT_EQ(settings.GetCenterFreq(), 2462 * kMHz);
    EXPECT_EQ(settings.GetFreqSpan(), 22 * kMHz);
    EXPECT_EQ(settings.GetBandId(), band24.GetId());

    // A name the manager does not know (it reloaded since): nothing changes.
    settings.SetCenterFreq(2450 * kMHz);
    EXPECT_FALSE(frequencyedit::BandOrChannelChosen(settings, handle, manager, QStringLiteral("WiFi Ch. 99")));
    EXPECT_EQ(handle.GetName(), QStringLiteral("WiFi Ch. 11"));
    EXPECT_EQ(settings.GetCenterFreq(), 2450 * kMHz);
    EXPECT_EQ(settings.GetFreqSpan(), 22 * kMHz);
}

}  // namespace
