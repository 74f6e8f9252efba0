// What the panel's standard rows show, without a window: ranges and values, the band-or-channel
// row in band and channel mode, the channel-mode span limit, the marker moved into the span,
// the channel identifier's groups and lock, the drop-down entries and the frequency modes.

#include "PanelTestSupport.h"

#include "bbc/BBCChannelGroup.h"
#include "bbc/BBCExtendedChannelWrpr.h"
#include "panels/FrequencyModes.h"
#include "panels/PanelFill.h"
#include "panels/PanelStringIds.h"
#include "settings/CPlotSettingsPvF.h"

#include <gmock/gmock.h>

namespace {

using namespace paneltest;
using ::testing::ElementsAre;
using ::testing::Return;

// Serves both as the key that finds the band and as the text expected in the drop-down, so the two
// cannot drift apart.
const QString kWifi24 = QStringLiteral("2.4 GHz");

// Filled by position in the order minimum, maximum, value, minimum step, caption. A caption id of
// 0 is expected for the rows whose caption does not vary in these tests.
struct ExpectedRow {
    std::int64_t minimum, maximum, value, minimumStep;
    int captionId;
};

// Uses EXPECT throughout, so one wrong field does not hide the others. Failures are reported at
// the lines in here, which is why `what` has to name the case.
void ExpectRow(const panelfill::NumericRow& row, const ExpectedRow& expected, const char* what)
{
    EXPECT_EQ(row.minimum, expected.minimum) << what;
    EXPECT_EQ(row.maximum, expected.maximum) << what;
    EXPECT_EQ(row.value, expected.value) << what;
    EXPECT_EQ(row.minimumStep, expected.minimumStep) << what;
    EXPECT_EQ(row.captionId, expected.captionId) << what;
}

class PanelFill : public ::testing::Test {
protected:
    // The handle starts on the band, so a test that expects a channel in it shows that the filling
    // moved it there.
    PanelFill() { handle.SetId(Band24().GetId()); }

    const BBCBand& Band24() const { return world.MonitoredBand(kWifi24); }

    // Has to be declared before `handle`, which is built from its manager: members are constructed
    // in the order of declaration and destroyed in reverse.
    PanelWorld world;
    CPlotSettingsPvF settings;
    BBCExtendedChannelWrpr handle{world.Manager()};
};

// The fill functions report the setting as it is, next to the range. The bandwidth stays 78,125
// even when the range is 0 to 0, so the range does not clamp the value.
TEST_F(PanelFill, AmplitudeAndResolutionRanges)
{
    settings.SetRefLevel(-35);
    settings.SetVScale(5);
    settings.SetRBW(78'125);
    ExpectRow(panelfill::ReferenceLevel(settings), {-130, 6, -35, 1, 0}, "reference level");
    ExpectRow(panelfill::Scale(settings), {1, 10, 5, 1, 0}, "scale");

    // The radio rate in kHz over the largest (4096) and the smallest (32) transform.
    struct Case {
        const char* what;
        bool session;
        int rateKHz;
        std::int64_t minimum, maximum;
    };
    // 40,000 kHz is 40,000,000 Hz: divided by 4096 it is 9,765.625, cut to 9,765, and divided by
    // 32 it is 1,250,000. A zero or negative rate and a null session all give an empty range of 0
    // to 0.
    const Case cases[] = {
        {"40 MHz radio", true, 40'000, 9'765, 1'250'000},
        {"20 MHz radio", true, 20'000, 4'882, 625'000},
        {"no rate yet", true, 0, 0, 0},
        {"a negative rate", true, -5, 0, 0},
        {"no session", false, 40'000, 0, 0},
    };
    for (const Case& c : cases) {
        // A later ON_CALL replaces the earlier one, so each case sets its own rate. The case
        // without a session still sets 40,000, which shows that its zeros come from the null
        // pointer and not from the rate.
        ON_CALL(world.bbc.session, getRadioRate).WillByDefault(Return(c.rateKHz));
        const panelfill::NumericRow row =
            panelfill::ResolutionBandwidth(settings, c.session ? &world.bbc.session : nullptr);
        ExpectRow(row, {c.minimum, c.maximum, 78'125, 1, 0}, c.what);
    }
}

// One pair of rows serves all modes; only the mode changes between the parts, the centre, span and
// bandwidth stay. The steps scale with the bandwidth of 156,250: half of it for the centre, twice
// for the span, and once for start and stop.
TEST_F(PanelFill, FrequencyRowsFollowTheModeAndTheBand)
{
    settings.SetCenterFreq(2437 * kMHz);
    settings.SetFreqSpan(20 * kMHz);
    settings.SetRBW(156'250);
    const std::int64_t start = 2400 * kMHz;
    const std::int64_t end = 2'483'500'000;
    using namespace panelstring;

    settings.SetFreqMode(frequencymode::kCentreAndSpan);
    panelfill::FrequencyRows rows = panelfill::Frequency(settings, handle, world.Manager());
    ExpectRow(rows.first, {start, end, 2437 * kMHz, 78'125, kCentre}, "centre");
    // The widest span is the whole band, 2,483.5 - 2,400 = 83.5 MHz.
    ExpectRow(rows.second, {0, end - start, 20 * kMHz, 312'500, kSpan}, "span");

    settings.SetFreqMode(frequencymode::kStartAndStop);
    rows = panelfill::Frequency(settings, handle, world.Manager());
    // Start and stop are derived from the stored centre and span: 2,437 less and plus half of 20
    // MHz gives 2,427 and 2,447.
    ExpectRow(rows.first, {start, end, 2427 * kMHz, 156'250, kStart}, "start");
    ExpectRow(rows.second, {start, end, 2447 * kMHz, 156'250, kStop}, "stop");

    // Channel mode: the centre is fixed; the span may reach the nearer band edge twice over,
    // 2 × 37 MHz rounded to the nearest multiple of the resolution bandwidth.
    settings.SetFreqMode(frequencymode::kChannel);
    rows = panelfill::Frequency(settings, handle, world.Manager());
    // Equal minimum, maximum and value are what fix the centre.
    ExpectRow(rows.first, {2437 * kMHz, 2437 * kMHz, 2437 * kMHz, 78'125, kCentre}, "channel centre");
    // 74,000,000 / 156,250 is 473.6, rounded to 474, and 474 × 156,250 is 74,062,500. The limit
    // can therefore end slightly above twice the distance to the edge.
    ExpectRow(rows.second, {0, 74'062'500, 20 * kMHz, 312'500, kSpan}, "channel span");
}

// The limit is twice the distance to the nearer edge, rounded to a multiple of the bandwidth, and
// 0 when the centre is on an edge or outside the band.
TEST_F(PanelFill, ChannelModeSpanLimitNearTheBandEdgesAndOutside)
{
    struct Case {
        const char* what;
        std::int64_t centre;
        std::int64_t rbw;
        std::int64_t limit;
    };
    // Near the band end 7,000,000 / 156,250 is 44.8, rounded up to 45, which gives 7,031,250;
    // 2,000,000 / 312,500 is 6.4, rounded down to 6, which gives 1,875,000. With a bandwidth of 0
    // there is nothing to divide by, so the distance is used as it is. Outside the band the
    // distance would be negative, and 0 is returned instead.
    const Case cases[] = {
        {"10 MHz above the band start", 2410 * kMHz, 156'250, 20 * kMHz},
        {"3.5 MHz below the band end, rounded up", 2480 * kMHz, 156'250, 7'031'250},
        {"1 MHz below the band end, rounded down", 2'482'500'000, 312'500, 1'875'000},
        {"no resolution bandwidth: unrounded", 2437 * kMHz, 0, 74 * kMHz},
        {"at the band start", 2400 * kMHz, 156'250, 0},
        {"below the band", 2399 * kMHz, 156'250, 0},
        {"above the band", 2600 * kMHz, 156'250, 0},
    };
    settings.SetBandId(Band24().GetId());
    for (const Case& c : cases) {
        settings.SetCenterFreq(c.centre);
        settings.SetRBW(c.rbw);
        EXPECT_EQ(panelfill::ChannelModeSpanLimit(settings, world.Manager()), c.limit) << c.what;
    }
    // A band the manager does not know: the fallback band (2.4 GHz here).
    settings.SetBandId(BBCChannelizationID(QStringLiteral("01234567-89ab-cdef-0123-456789abcdef")));
    settings.SetCenterFreq(2410 * kMHz);
    settings.SetRBW(156'250);
    EXPECT_EQ(panelfill::ChannelModeSpanLimit(settings, world.Manager()), 20 * kMHz);
}

// Filling this row is not a pure read: it repoints the handle and rewrites band, centre, span,
// bandwidth and update interval in the settings. Rows that depend on those values have to be
// filled afterwards to show the new ones.
TEST_F(PanelFill, ChannelModePointsTheHandleAtTheNearestChannelAndTakesItsBand)
{
    settings.SetFreqMode(frequencymode::kChannel);
    // The band is left empty so that the one found afterwards can only have come from the channel.
    settings.SetBandId(BBCChannelizationID());
    settings.SetCenterFreq(2439 * kMHz);  // nearest: channel 6, 2426 to 2448 MHz
    settings.SetFreqSpan(5 * kMHz);
    settings.SetRBW(1);
    settings.SetUpdateInterval(7);
    const panelfill::BandOrChannelRow row = panelfill::BandOrChannel(settings, handle, world.Manager());
    EXPECT_EQ(row.captionId, panelstring::kChannel);
    EXPECT_TRUE(row.centreReadOnly);
    EXPECT_FALSE(row.bandWarning);
    EXPECT_FALSE(handle.IsBand());
    EXPECT_EQ(row.choice.value, QStringLiteral("WiFi Ch. 6"));
    // The list holds the band's name as well as channels, so its first entry is the band even
    // though a channel is chosen.
    EXPECT_EQ(row.choice.entries, world.Manager().AddMonitoredNameConstraints());
    EXPECT_EQ(row.choice.entries.front(), kWifi24);
    EXPECT_EQ(settings.GetBandId(), Band24().GetId());
    EXPECT_EQ(settings.GetCenterFreq(), 2437 * kMHz);
    // The channel's full width, 2,448 - 2,426 = 22 MHz, replaces the 5 MHz set above because the
    // centre had to move from 2,439 to 2,437.
    EXPECT_EQ(settings.GetFreqSpan(), 22 * kMHz);
    EXPECT_EQ(settings.GetRBW(), Band24().GetResolutionBandwidth());
    EXPECT_EQ(settings.GetUpdateInterval(), Band24().GetUpdateInterval());

    // Already on the channel's centre: the span stays.
    settings.SetFreqSpan(5 * kMHz);
    // The centre is now 2,437, so nothing has to move. If the span were rewritten on every fill, a
    // narrower span set by the user would be lost each time.
    panelfill::BandOrChannel(settings, handle, world.Manager());
    EXPECT_EQ(settings.GetFreqSpan(), 5 * kMHz);
}

// Covers three situations in turn on the same settings: a range inside the band, one that runs
// past it, and a band that is not monitored. Each part builds on the values the one before it
// left.
TEST_F(PanelFill, BandModeKeepsTheRangeInsideAMonitoredBand)
{
    settings.SetFreqMode(frequencymode::kCentreAndSpan);
    settings.SetBandId(Band24().GetId());
    settings.SetCenterFreq(2440 * kMHz);
    settings.SetFreqSpan(20 * kMHz);
    settings.SetAutoCouple(false);
    settings.SetRBW(4'882);
    // 2,430 to 2,450 MHz lies inside the band, so the call must leave centre and span as they are.
    panelfill::BandOrChannelRow row = panelfill::BandOrChannel(settings, handle, world.Manager());
    EXPECT_EQ(row.captionId, panelstring::kBand);
    EXPECT_FALSE(row.centreReadOnly);
    EXPECT_FALSE(row.bandWarning);
    EXPECT_THAT(row.choice.entries, ElementsAre(kWifi24));
    EXPECT_EQ(row.choice.value, kWifi24);
    EXPECT_EQ(settings.GetCenterFreq(), 2440 * kMHz);
    EXPECT_EQ(settings.GetFreqSpan(), 20 * kMHz);
    EXPECT_EQ(settings.GetRBW(), 4'882);  // no auto-couple

    // A stop past the band: the band's own range.
    settings.SetCenterFreq(2480 * kMHz);
    panelfill::BandOrChannel(settings, handle, world.Manager());
    // The range was 2,470 to 2,490 MHz. It is replaced by the whole band and not clipped at the
    // stop, which is why the start moves too.
    EXPECT_EQ(settings.GetStartFreq(), 2400 * kMHz);
    EXPECT_EQ(settings.GetStopFreq(), 2'483'500'000);

    // A band that is not monitored: the view warns, the fallback band takes over.
    const BBCBand* band5 = world.Manager().FindBand(QStringLiteral("12345678-1234-5678-9012-123456789016"));
    // Both conditions are needed for the branch under test: the band has to be known to the
    // manager, and it must not be monitored.
    ASSERT_NE(band5, nullptr);
    ASSERT_FALSE(world.Manager().IsMonitored(band5->GetId()));
    settings.SetBandId(band5->GetId());
    // With auto-couple on, the bandwidth follows the band that takes over, so the 4,882 kept until
    // now has to give way.
    settings.SetAutoCouple(true);
    settings.SetStartStop(5170 * kMHz, 5190 * kMHz);
    row = panelfill::BandOrChannel(settings, handle, world.Manager());
    // The warning exists only in the returned row. The settings already name the fallback band by
    // now, so a caller that drops the row cannot learn of the change from them.
    EXPECT_TRUE(row.bandWarning);
    EXPECT_EQ(settings.GetBandId(), world.Manager().GetFallbackBand().GetId());
    EXPECT_EQ(row.choice.value, world.Manager().GetFallbackBand().GetName());
    EXPECT_EQ(settings.GetRBW(), Band24().GetResolutionBandwidth());
    EXPECT_EQ(settings.GetStartFreq(), 2400 * kMHz);
}

// MarkerValue both reports the marker and writes it back when it lies outside the span, so the
// value shown and the value stored agree.
TEST_F(PanelFill, MarkerOutsideTheSpanMovesToTheCentre)
{
    settings.SetCenterFreq(2437 * kMHz);
    settings.SetFreqSpan(20 * kMHz);
    struct Case {
        const char* what;
        std::uint32_t type;
        std::int64_t marker, delta;
        std::int64_t shown;
        int captionId;
    };
    // The span runs from 2,427 to 2,447 MHz with both ends included: a marker at exactly 2,447
    // stays, one hertz more sends it to 2,437. Type 0 works on the main marker and type 1 on the
    // delta marker; the other one holds 1 or 0 in several cases, far outside the span, to show
    // that it is not moved.
    const Case cases[] = {
        {"main marker inside", 0, 2430 * kMHz, 1, 2430 * kMHz, panelstring::kMarkerValue},
        {"main marker at the stop", 0, 2447 * kMHz, 1, 2447 * kMHz, panelstring::kMarkerValue},
        {"main marker past the stop", 0, 2447 * kMHz + 1, 1, 2437 * kMHz, panelstring::kMarkerValue},
        {"main marker below the start", 0, 2400 * kMHz, 1, 2437 * kMHz, panelstring::kMarkerValue},
        {"delta marker inside", 1, 1, 2440 * kMHz, 2440 * kMHz, panelstring::kDeltaMarkerValue},
        {"delta marker outside", 1, 2440 * kMHz, 0, 2437 * kMHz, panelstring::kDeltaMarkerValue},
    };
    for (const Case& c : cases) {
        settings.SetMarkerType(c.type);
        settings.SetMarkerValue(c.marker);
        settings.SetMarkerRValue(c.delta);
        ExpectRow(panelfill::MarkerValue(settings), {2427 * kMHz, 2447 * kMHz, c.shown, 1, c.captionId}, c.what);
        // The moved marker is kept; the other one is left alone.
        EXPECT_EQ(c.type == 0 ? settings.GetMarkerValue() : settings.GetMarkerRValue(), c.shown) << c.what;
        EXPECT_EQ(c.type == 0 ? settings.GetMarkerRValue() : settings.GetMarkerValue(),
                  c.type == 0 ? c.delta : c.marker)
            << c.what;
    }
}

// ChannelIdentifier stores a group as well as reporting one: an identifier it cannot find is
// replaced in the settings by the first group on offer. The lock is only reported in the returned
// rows.
TEST_F(PanelFill, ChannelIdentifierOffersTheBandsGroupsAndLocksAbove255Point5MHz)
{
    settings.SetBandId(Band24().GetId());
    settings.SetChannelIdentifier(BBCChannelizationID());
    settings.SetFreqSpan(255'500'000);
    const panelfill::IdentifierRows rows = panelfill::ChannelIdentifier(settings, world.Manager());
    // The monitored groups within 2.4 GHz (not those reaching channel 14, above the band), in
    // the manager's order; an unknown identifier becomes the first.
    EXPECT_THAT(rows.group.entries,
                ElementsAre(QStringLiteral("1, 6, 11"), QStringLiteral("1, 4, 7, 11"), QStringLiteral("1, 4, 8, 11"),
                            QStringLiteral("1, 5, 9, 13"), QStringLiteral("2, 7, 12")));
    EXPECT_EQ(rows.group.value, QStringLiteral("1, 6, 11"));
    EXPECT_FALSE(rows.locked);
    // Looks the group up through the stored identifier, which shows that the choice reached the
    // settings and not just the row.
    const BBCChannelGroup* first = world.Manager().FindChannelGroup(settings.GetChannelIdentifier().Text());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), QStringLiteral("1, 6, 11"));

    // A known identifier is shown; one hertz more span locks it, the setting untouched.
    for (const BBCChannelGroup* group : world.Manager().GetMonitoredChannelGroups()) {
        if (group->GetName() == QStringLiteral("2, 7, 12"))
            settings.SetChannelIdentifier(group->GetId());
    }
    // The limit itself is still allowed, as the 255,500,000 above shows; locking starts one hertz
    // later.
    settings.SetFreqSpan(255'500'001);
    settings.SetChannelIdentifierOn(true);
    const panelfill::IdentifierRows wide = panelfill::ChannelIdentifier(settings, world.Manager());
    EXPECT_EQ(wide.group.value, QStringLiteral("2, 7, 12"));
    EXPECT_TRUE(wide.locked);
    // Locking leaves the switch setting on, so a later, narrower span finds the user's choice
    // intact.
    EXPECT_TRUE(settings.GetChannelIdentifierOn());

    // No known band: no group, locked, nothing chosen.
    settings.SetFreqSpan(20 * kMHz);
    settings.SetBandId(BBCChannelizationID());
    const panelfill::IdentifierRows none = panelfill::ChannelIdentifier(settings, world.Manager());
    EXPECT_TRUE(none.group.entries.isEmpty());
    EXPECT_TRUE(none.group.value.isEmpty());
    EXPECT_TRUE(none.locked);
}

// Covers how a stored index becomes a text, including indexes that have no entry of their own.
TEST_F(PanelFill, DropDownEntries)
{
    settings.SetMarkerType(0);
    panelfill::ChoiceRow type = panelfill::MarkerType(settings);
    EXPECT_THAT(type.entries, ElementsAre(QStringLiteral("Normal"), QStringLiteral("Delta")));
    EXPECT_EQ(type.value, QStringLiteral("Normal"));
    // 7 lies outside the two entries and shows as "Delta", so the type must not be used directly
    // as a position in the list.
    settings.SetMarkerType(7);
    EXPECT_EQ(panelfill::MarkerType(settings).value, QStringLiteral("Delta"));

    settings.SetMarkerTraceIndex(1);
    const panelfill::ChoiceRow trace = panelfill::MarkerTrace(settings, QStringLiteral("as shown"));
    EXPECT_THAT(trace.entries, ElementsAre(QStringLiteral("Trace 1"), QStringLiteral("Trace 2"), QStringLiteral("Trace 3")));
    EXPECT_EQ(trace.value, QStringLiteral("Trace 2"));
    // Index 3 is one past the last of the three traces, so the row keeps the text that was passed
    // in.
    settings.SetMarkerTraceIndex(3);
    EXPECT_EQ(panelfill::MarkerTrace(settings, QStringLiteral("as shown")).value, QStringLiteral("as shown"));

    // "None" stands first in this list and shifts the traces by one: index 2 is "Trace 3" at
    // position 3, and the unsigned -1 selects position 0.
    settings.SetChannelPowerTraceIndex(static_cast<std::uint32_t>(-1));
    const panelfill::ChoiceRow power = panelfill::ChannelPowerTrace(settings);
    EXPECT_THAT(power.entries, ElementsAre(QStringLiteral("None"), QStringLiteral("Trace 1"), QStringLiteral("Trace 2"),
                                           QStringLiteral("Trace 3")));
    EXPECT_EQ(power.value, QStringLiteral("None"));
    settings.SetChannelPowerTraceIndex(2);
    EXPECT_EQ(panelfill::ChannelPowerTrace(settings).value, QStringLiteral("Trace 3"));
}

// Position and mode differ once "Start and Stop" is missing: "Channel" is then position 1 but
// still mode 2. Code that stores a selection has to go through ModeOf with the same flag that
// built the entries.
TEST(FrequencyModes, ComboIndexAndModeBothWays)
{
    EXPECT_THAT(frequencymode::Entries(true),
                ElementsAre(QStringLiteral("Center and Span"), QStringLiteral("Start and Stop"), QStringLiteral("Channel")));
    EXPECT_THAT(frequencymode::Entries(false), ElementsAre(QStringLiteral("Center and Span"), QStringLiteral("Channel")));
    struct Case {
        bool threeModes;
        std::uint32_t mode;
        int index;
        std::uint32_t modeBack;
    };
    const Case cases[] = {
        {true, 0, 0, 0}, {true, 1, 1, 1}, {true, 2, 2, 2},
        // Two modes: start and stop has no entry and reads back as centre and span.
        {false, 0, 0, 0}, {false, 1, 0, 0}, {false, 2, 1, 2},
    };
    // ModeOf is given the expected index, not the result of SelectionOf, so a fault in one
    // direction does not disturb the check of the other.
    for (const Case& c : cases) {
        EXPECT_EQ(frequencymode::SelectionOf(c.mode, c.threeModes), c.index) << c.mode << " " << c.threeModes;
        EXPECT_EQ(frequencymode::ModeOf(c.index, c.threeModes), c.modeBack) << c.index << " " << c.threeModes;
    }
    // An index outside the entries is centre and span.
    EXPECT_EQ(frequencymode::ModeOf(-1, true), frequencymode::kCentreAndSpan);
    // Three entries have positions 0 to 2, so 3 is the first one past the end. The -1 above is
    // what a Qt combo box reports when nothing is selected.
    EXPECT_EQ(frequencymode::ModeOf(3, true), frequencymode::kCentreAndSpan);
    EXPECT_EQ(frequencymode::ModeOf(5, false), frequencymode::kCentreAndSpan);
}

}  // namespace
