// What the power-vs-time panel's rows show and what their edits do, without widgets: the
// sweep-time bounds from the session's radio rate, the delay range that follows the sweep time,
// the RBW range of the band, the marker position within the time window, the re-arm button by
// trigger state, and edits that change nothing.
#include "PvtTestSupport.h"

#include "format/ValueText.h"
#include "panels/PanelItemIds.h"
#include "plots/PvfStream.h"
#include "plots/PvfTexts.h"
#include "plots/PvtPanel.h"
#include "propgrid/PropGridCodes.h"
#include "settings/PlotTrigger.h"
#include "window/SettingChange.h"

#include <optional>

namespace {

using ::testing::Return;

// Builds the event that a row of the property grid sends after an edit. The number and the text
// both travel along, and the row's id decides which one counts: the trigger type edits below pass
// 0 and are told apart by their text, the other edits by their number.
panelchange::ItemEvent Edit(unsigned id, double number, const QString& text = QString())
{
    panelchange::ItemEvent event;
    event.code = propgrid::kValueChanged;
    event.id = id;
    event.number = number;
    event.text = text;
    return event;
}

using PvtPanelTest = pvttest::PvtTest;

// OvenSettings sets no sweep time, so the 5000 expected here and in the tests below is the default
// of CPlotSettingsPvT itself. Changing that default breaks the worked numbers of these tests.
TEST_F(PvtPanelTest, SweepTimeBoundsFollowTheRadioRate)
{
    struct Case {
        int rate;
        std::int64_t minimum;
        std::int64_t maximum;
    };
    // A rate of 0 and a negative rate both collapse the bounds to 0..0, the same answer as a null
    // session.
    for (const Case& c : {Case{40'000, 196, 9'830}, Case{0, 0, 0}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(c.rate);
        // A later expectation takes precedence over an earlier one in gmock, so each pass sees its
        // own rate.
        EXPECT_CALL(bbc.session, getRadioRate()).WillRepeatedly(Return(c.rate));
        EXPECT_EQ(pvtpanel::MinSweepTime(&bbc.session), c.minimum);
        EXPECT_EQ(pvtpanel::MaxSweepTime(&bbc.session), c.maximum);
        const panelfill::NumericRow row = pvtpanel::SweepTime(*OvenSettings(), &bbc.session);
        EXPECT_EQ(row.minimum, c.minimum);
        EXPECT_EQ(row.maximum, c.maximum);
        // For the rates 0 and -1 the value lies outside the row's own bounds: building the row
        // must not pull the stored sweep time into a range that exists because no rate is known.
        EXPECT_EQ(row.value, 5000) << "the setting stays until an edit";
    }
    EXPECT_EQ(pvtpanel::MinSweepTime(nullptr), 0) << "no session";
    EXPECT_EQ(pvtpanel::MaxSweepTime(nullptr), 0);
}

// The delay may reach half the sweep time to either side. Going from 5000 to 2000 µs narrows it
// from +/-2500 to +/-1000, so the stored 1500 no longer fits; it falls back to 0 and is not
// clamped to 1000.
TEST_F(PvtPanelTest, ShorterSweepNarrowsTheDelayAndRestarts)
{
    auto settings = OvenSettings();
    settings->SetTriggerType(PlotTrigger::kContinuous);
    settings->SetTriggerDelay(1500);
    // The fraction is cut off, not rounded: 2000.7 is stored as 2000.
    const pvtpanel::Change change = pvtpanel::Apply(*settings, Edit(pvtpanel::kSweepTime, 2000.7));
    EXPECT_EQ(settings->GetSweepTime(), 2000);
    // Both rows depend on the sweep time, the delay by its range and the marker by the time
    // window, so the panel has to fill them again. The vector comparison also fixes their order.
    EXPECT_EQ(change.refill, (std::vector<unsigned>{pvtpanel::kTriggerDelay, panelitem::kMarker}));
    ASSERT_TRUE(change.outcome.call);
    EXPECT_EQ(change.outcome.call->id, settingchange::RestartAll);
    // The row is built before the stored delay is read further down, so the test fixes the result
    // after both steps and not which of the two resets the setting.
    const panelfill::NumericRow delay = pvtpanel::TriggerDelay(*settings);
    EXPECT_EQ(delay.minimum, -1000);
    EXPECT_EQ(delay.maximum, 1000);
    EXPECT_EQ(delay.value, 0);
    EXPECT_EQ(settings->GetTriggerDelay(), 0) << "reset in the settings";
}

// Two kinds of edit leave the settings alone and ask nothing of the window, yet differ in handled:
// an edit equal to the stored value reports false, while a 0 for the sweep time or the RBW is
// swallowed and reports true.
TEST_F(PvtPanelTest, EqualEditsAndZeroSweepTimeChangeNothing)
{
    auto settings = OvenSettings();
    settings->SetTriggerDelay(300);
    struct Case {
        const char* text;
        panelchange::ItemEvent event;
        bool handled;
    };
    // The level of -40 is the settings' default. The delay of 300.4 counts as equal because it is
    // truncated to the stored 300 before the comparison.
    const Case cases[] = {
        {"the same sweep time", Edit(pvtpanel::kSweepTime, 5000.0), false},
        {"the same level", Edit(pvfpanel::kTriggerLevel, -40.0), false},
        {"the same delay", Edit(pvtpanel::kTriggerDelay, 300.4), false},
        {"a sweep time of 0 (no session)", Edit(pvtpanel::kSweepTime, 0.0), true},
        {"an RBW of 0 (no session)", Edit(panelitem::kResolutionBandwidth, 0.0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const pvtpanel::Change change = pvtpanel::Apply(*settings, c.event);
        EXPECT_EQ(change.outcome.handled, c.handled);
        // An empty call means that the window has nothing to do, so a running stream isn't
        // restarted for an edit without effect.
        EXPECT_FALSE(change.outcome.call);
        EXPECT_FALSE(change.passToBase);
    }
    EXPECT_EQ(settings->GetSweepTime(), 5000);
    EXPECT_EQ(settings->GetRBW(), 50'000);
}

// The edits run one after another on the same settings, so each starts from what the former left
// behind. Type and level changes send their own ids to the window, whereas a new delay restarts
// everything, as the sweep time does.
TEST_F(PvtPanelTest, TriggerEditsTellTheWindow)
{
    auto settings = OvenSettings();
    pvtpanel::Change change =
        pvtpanel::Apply(*settings, Edit(pvfpanel::kTriggerType, 0, LoadResString(pvf::text::kSingleShot)));
    EXPECT_EQ(settings->GetTriggerType(), PlotTrigger::kSingleShot);
    EXPECT_TRUE(change.disableRearm);
    // The comparison with a filled optional tells "make the level editable" apart from an empty
    // optional, which a plain test for false would not.
    EXPECT_EQ(change.triggerReadOnly, std::optional<bool>(false));
    EXPECT_EQ(change.outcome.call->id, pvf::kTriggerTypeChanged);

    change = pvtpanel::Apply(*settings, Edit(pvfpanel::kTriggerType, 0, LoadResString(pvf::text::kFreeRun)));
    EXPECT_EQ(change.triggerReadOnly, std::optional<bool>(true));

    change = pvtpanel::Apply(*settings, Edit(pvfpanel::kTriggerLevel, -60.0));
    EXPECT_EQ(settings->GetTriggerValue(), -60.0F);
    EXPECT_EQ(change.outcome.call->id, pvf::kTriggerLevelChanged);

    // Truncation goes towards zero, so -700.9 becomes -700, where rounding down would give -701.
    change = pvtpanel::Apply(*settings, Edit(pvtpanel::kTriggerDelay, -700.9));
    EXPECT_EQ(settings->GetTriggerDelay(), -700);
    EXPECT_EQ(change.outcome.call->id, settingchange::RestartAll);

    // A button press carries another code than a value change and needs no number or text, so it
    // is built without Edit.
    panelchange::ItemEvent press;
    press.code = propgrid::kFirstButton;
    press.id = pvfpanel::kTrigger;
    change = pvtpanel::Apply(*settings, press);
    EXPECT_EQ(change.outcome.call->id, pvf::kRearm);

    EXPECT_TRUE(pvtpanel::Apply(*settings, Edit(panelitem::kScale, 5.0)).passToBase) << "a common row";
}

// The re-arm button can be pressed in one of these cases, a single shot that holds its sweep. The
// level's read-only flag depends on the type instead: it is set for the free run.
TEST_F(PvtPanelTest, RearmButtonFollowsTheTriggerState)
{
    struct Case {
        std::uint32_t type;
        std::uint32_t state;
        bool enabled;
        int textId;
        bool readOnly;
    };
    // The first case gives a free run the held state on purpose: the type wins, and the button
    // stays disabled and reads armed.
    const Case cases[] = {
        {PlotTrigger::kFreeRun, PlotTrigger::kHeld, false, pvf::text::kArmed, true},
        {PlotTrigger::kSingleShot, PlotTrigger::kArmed, false, pvf::text::kArmed, false},
        {PlotTrigger::kSingleShot, PlotTrigger::kHeld, true, pvf::text::kRearm, false},
        {PlotTrigger::kContinuous, PlotTrigger::kStopped, false, pvf::text::kStopped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.state);
        auto settings = OvenSettings();
        settings->SetTriggerType(c.type);
        settings->SetTriggerState(c.state);
        const pvfpanel::TriggerRows rows = pvtpanel::Trigger(*settings);
        // The button is optional and is dereferenced below. A failure here leaves the whole test,
        // so the remaining cases don't run.
        ASSERT_TRUE(rows.button);
        EXPECT_EQ(rows.button->enabled, c.enabled);
        EXPECT_EQ(rows.button->textId, c.textId);
        EXPECT_EQ(rows.levelReadOnly, c.readOnly);
    }
}

// The RBW row takes its upper bound from the band found by the settings' band id, and the marker
// row takes its bounds from the time window, which depends on the trigger type.
TEST_F(PvtPanelTest, RbwAndMarkerRowsKeepToTheBandAndTheWindow)
{
    auto settings = OvenSettings();
    const panelfill::NumericRow rbw = pvtpanel::ResolutionBandwidth(*settings, bbc.Manager());
    EXPECT_EQ(rbw.minimum, 50'000);
    EXPECT_EQ(rbw.maximum, MonitoredBand("2.4 GHz").GetRadioSpan());
    settings->SetBandId(BBCChannelizationID(QStringLiteral("12345678-1234-5678-9012-000000000000")));
    EXPECT_EQ(pvtpanel::ResolutionBandwidth(*settings, bbc.Manager()).maximum,
              bbc.Manager().GetFallbackBand().GetRadioSpan())
        << "an unknown band takes the fallback band's span";

    settings->SetMarkerValue(-2500);
    panelfill::NumericRow marker = pvtpanel::MarkerPosition(*settings);
    EXPECT_EQ(marker.minimum, 0);
    EXPECT_EQ(marker.maximum, 5000);
    EXPECT_EQ(marker.value, 0) << "outside a free run's window";
    // With a trigger and no delay the window is centred on time 0, so 5000 µs run from -2500 to
    // 2500 and negative positions become valid.
    settings->SetTriggerType(PlotTrigger::kContinuous);
    // Type 1 makes the row show the delta marker, so the value expected below is the one set by
    // SetMarkerRValue and not the main marker's -2500.
    settings->SetMarkerType(1);
    settings->SetMarkerRValue(-2000);
    marker = pvtpanel::MarkerPosition(*settings);
    EXPECT_EQ(marker.minimum, -2500);
    EXPECT_EQ(marker.value, -2000) << "the delta marker within a triggered window";
}

}  // namespace
