// The power-vs-frequency panel's own rows and edits: the reference level within the band, the
// resolution bandwidth's range from the radio rate, the trigger rows and the re-arm button, the
// trace kinds with their colour buttons.
#include "SpectrumTestSupport.h"

#include "panels/PanelItemIds.h"
#include "plots/PvfPanel.h"
#include "plots/PvfStream.h"
#include "propgrid/PropGridCodes.h"
#include "settings/PlotTrigger.h"
#include "window/SettingChange.h"

namespace {

using ::testing::Return;

using PvfPanelTest = spectrumtest::SpectrumTest;

// Builds the event of an edited row. Numeric rows are told apart by the number; choice rows pass 0
// and carry the chosen entry in the text.
panelchange::ItemEvent ValueEvent(unsigned id, double number, const QString& text = {})
{
    return {propgrid::kValueChanged, id, number, text};
}

TEST_F(PvfPanelTest, ReferenceLevelStaysWithinTheBand)
{
    auto settings = WifiSettings();
    const BBCBand& band = MonitoredBand("2.4 GHz");
    // 20 above the band's maximum, so the limit has to act. Building the row also writes the
    // limited level back, which is why the settings are read again after the call.
    settings->SetRefLevel(band.GetMaxAmplitude() + 20);
    panelfill::NumericRow row = pvfpanel::ReferenceLevel(*settings, bbc.Manager());
    EXPECT_EQ(row.minimum, band.GetMinAmplitude());
    EXPECT_EQ(row.maximum, band.GetMaxAmplitude());
    EXPECT_EQ(row.value, band.GetMaxAmplitude());
    EXPECT_EQ(settings->GetRefLevel(), band.GetMaxAmplitude()) << "lowered in the settings too";

    // A band the manager does not know: the fallback band's amplitudes.
    settings->SetBandId(BBCChannelizationID(QStringLiteral("12345678-1234-5678-9012-000000000000")));
    // Far below the amplitudes, to test the lower limit this time, now taken from the fallback
    // band.
    settings->SetRefLevel(-500);
    const BBCBand& fallback = bbc.Manager().GetFallbackBand();
    row = pvfpanel::ReferenceLevel(*settings, bbc.Manager());
    EXPECT_EQ(row.minimum, fallback.GetMinAmplitude());
    EXPECT_EQ(row.maximum, fallback.GetMaxAmplitude());
    EXPECT_EQ(settings->GetRefLevel(), fallback.GetMinAmplitude());
}

TEST_F(PvfPanelTest, ResolutionBandwidthFollowsTheRadioRateAndRefusesZero)
{
    auto settings = WifiSettings();
    ON_CALL(bbc.session, getRadioRate).WillByDefault(Return(40'000));
    // Both ends of the range come from the session's radio rate. Without a session there is no
    // rate to work from, and the row answers 0 to 0 instead of failing.
    const panelfill::NumericRow row = panelfill::ResolutionBandwidth(*settings, &bbc.session);
    EXPECT_EQ(row.minimum, 9'765);
    EXPECT_EQ(row.maximum, 1'250'000);
    const panelfill::NumericRow none = panelfill::ResolutionBandwidth(*settings, nullptr);
    EXPECT_EQ(none.minimum, 0);
    EXPECT_EQ(none.maximum, 0);

    // A known bandwidth, so that the refused edit can be seen to leave it alone. Zero counts as
    // handled but gives neither a call nor a pass to the common panel, so nothing stores it.
    settings->SetRBW(50'000);
    const pvfpanel::Change zero = pvfpanel::Apply(*settings, ValueEvent(panelitem::kResolutionBandwidth, 0));
    EXPECT_TRUE(zero.outcome.handled);
    EXPECT_FALSE(zero.outcome.call) << "nothing restarts";
    EXPECT_FALSE(zero.passToBase);
    EXPECT_EQ(settings->GetRBW(), 50'000);
    EXPECT_TRUE(pvfpanel::Apply(*settings, ValueEvent(panelitem::kResolutionBandwidth, 20'000)).passToBase)
        << "the common panel stores a real bandwidth";
}

TEST_F(PvfPanelTest, TriggerRowsFollowTypeAndState)
{
    auto settings = WifiSettings();
    settings->SetTriggerValue(-55.0F);
    struct Case {
        std::uint32_t type;
        std::uint32_t state;
        const char* text;
        bool readOnly;
        std::optional<pvfpanel::RearmButton> button;
    };
    // The type chooses the text and whether the level is read-only. The button depends on both: a
    // held single shot enables it, while free run shows the disabled button of the armed state
    // even when held. An unknown state (9) has no button, and an unknown type (5) has an empty
    // text but an editable level.
    const Case cases[] = {
        {PlotTrigger::kFreeRun, PlotTrigger::kHeld, "Free Run", true, pvfpanel::RearmButton{false, 309}},
        {PlotTrigger::kSingleShot, PlotTrigger::kArmed, "Single Shot", false, pvfpanel::RearmButton{false, 309}},
        {PlotTrigger::kSingleShot, PlotTrigger::kHeld, "Single Shot", false, pvfpanel::RearmButton{true, 293}},
        {PlotTrigger::kContinuous, PlotTrigger::kStopped, "Continuous", false, pvfpanel::RearmButton{false, 171}},
        {PlotTrigger::kContinuous, 9, "Continuous", false, std::nullopt},
        {5, PlotTrigger::kArmed, "", false, pvfpanel::RearmButton{false, 309}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.state);
        settings->SetTriggerType(c.type);
        settings->SetTriggerState(c.state);
        const pvfpanel::TriggerRows rows = pvfpanel::Trigger(*settings);
        EXPECT_EQ(rows.type.entries, (QStringList{"Free Run", "Single Shot", "Continuous"}));
        EXPECT_EQ(rows.type.value, QString::fromUtf8(c.text));
        EXPECT_EQ(rows.levelReadOnly, c.readOnly);
        EXPECT_EQ(rows.button.has_value(), c.button.has_value());
        // The check above does not end the test on a mismatch, so both optionals must be tested
        // before they are read.
        if (rows.button && c.button) {
            EXPECT_EQ(rows.button->enabled, c.button->enabled);
            EXPECT_EQ(rows.button->textId, c.button->textId);
        }
        // The level's range and value are the same for every type, also where the row is
        // read-only.
        EXPECT_EQ(rows.levelMinimum, -130.0);
        EXPECT_EQ(rows.levelMaximum, 6.0);
        EXPECT_EQ(rows.level, -55.0);
    }
}

TEST_F(PvfPanelTest, TriggerEditsTellTheWindow)
{
    auto settings = WifiSettings();
    // The number is 0 for both entries, so only the text can select the type. Choosing a triggered
    // type opens the level for editing, and going back to free run locks it again.
    pvfpanel::Change change = pvfpanel::Apply(*settings, ValueEvent(pvfpanel::kTriggerType, 0, "Single Shot"));
    EXPECT_EQ(settings->GetTriggerType(), PlotTrigger::kSingleShot);
    EXPECT_TRUE(change.disableRearm);
    EXPECT_EQ(change.levelReadOnly, false);
    EXPECT_EQ(change.outcome.call, (panelchange::SettingCall{pvf::kTriggerTypeChanged, 0}));
    change = pvfpanel::Apply(*settings, ValueEvent(pvfpanel::kTriggerType, 0, "Free Run"));
    EXPECT_EQ(settings->GetTriggerType(), PlotTrigger::kFreeRun);
    EXPECT_EQ(change.levelReadOnly, true);

    // The stored level is a float and the event's number a double. -40 and -62.5 are exact in
    // both, so rounding cannot make an equal level look changed.
    settings->SetTriggerValue(-40.0F);
    change = pvfpanel::Apply(*settings, ValueEvent(pvfpanel::kTriggerLevel, -40.0));
    EXPECT_FALSE(change.outcome.handled) << "the same level restarts nothing";
    EXPECT_FALSE(change.passToBase);
    change = pvfpanel::Apply(*settings, ValueEvent(pvfpanel::kTriggerLevel, -62.5));
    EXPECT_EQ(settings->GetTriggerValue(), -62.5F);
    EXPECT_EQ(change.outcome.call, (panelchange::SettingCall{pvf::kTriggerLevelChanged, 0}));

    // A button press carries no number or text; the item id alone asks for the re-arm.
    change = pvfpanel::Apply(*settings, {propgrid::kFirstButton, pvfpanel::kTrigger});
    EXPECT_EQ(change.outcome.call, (panelchange::SettingCall{pvf::kRearm, 0}));
}

TEST_F(PvfPanelTest, TraceKindsAndTheirColourButtons)
{
    auto settings = WifiSettings();
    // Trace 1 stays a maximum hold for the rest of the test; the switching on and off at the end
    // relies on it.
    settings->GetTrace(1)->SetTraceType(pvf::kMaximumHold);
    const panelfill::ChoiceRow row = pvfpanel::TraceKind(*settings, 1);
    EXPECT_EQ(row.entries, (QStringList{"Average", "Live", "Max Hold"}));
    EXPECT_EQ(row.value, QStringLiteral("Max Hold"));

    settings->GetTrace(2)->SetOn(true);
    pvfpanel::Change change =
        pvfpanel::Apply(*settings, ValueEvent(panelitem::kFirstTraceType + 2, 0, QStringLiteral("Max Hold")));
    // The row's offset from the first trace type row is the trace index, so offset 2 edits trace
    // 2, and the same 2 comes back in the button pair and in the restart call.
    EXPECT_EQ(settings->GetTrace(2)->GetTraceType(), pvf::kMaximumHold);
    EXPECT_EQ(change.colourButton, std::make_pair(2, true));
    EXPECT_EQ(change.outcome.call, (panelchange::SettingCall{settingchange::RestartTrace, 2})) << "that trace alone";
    change = pvfpanel::Apply(*settings, ValueEvent(panelitem::kFirstTraceType + 2, 0, QStringLiteral("Average")));
    EXPECT_EQ(settings->GetTrace(2)->GetTraceType(), pvf::kAverage);
    // The flag follows the kind: true for maximum hold, false for average, although the trace is
    // still on.
    EXPECT_EQ(change.colourButton, std::make_pair(2, false));

    // A trace switched on: the colour button by its kind, then the common panel starts it.
    panelchange::ItemEvent on{propgrid::kEditorChanged, panelitem::kFirstTrace + 1};
    // The state is the checkbox's new value. Trace 1 gets its colour button when switched on, and
    // loses it when switched off even though its kind still is maximum hold.
    on.state = 1;
    change = pvfpanel::Apply(*settings, on);
    EXPECT_EQ(change.colourButton, std::make_pair(1, true));
    EXPECT_TRUE(change.passToBase);
    on.state = 0;
    EXPECT_EQ(pvfpanel::Apply(*settings, on).colourButton, std::make_pair(1, false));

    // An item without handling of its own in this panel goes on to the common one.
    EXPECT_TRUE(pvfpanel::Apply(*settings, ValueEvent(panelitem::kScale, 5)).passToBase);
}

}  // namespace
