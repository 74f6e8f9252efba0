// The standard rows' changes without a window: for each row and notification code, what the
// settings get and which setting change (id, value) the window is told, or that the panel does
// not handle it.

#include "PanelTestSupport.h"

#include "bbc/BBCChannelGroup.h"
#include "panels/PanelItemChange.h"
#include "panels/PanelItemIds.h"
#include "propgrid/PropGridCodes.h"
#include "settings/CPlotSettingsPvF.h"

#include <functional>
#include <limits>

namespace {

using namespace paneltest;
using namespace panelitem;
using panelchange::ItemEvent;
using panelchange::SettingCall;

// The tables below pair one of these notification codes with a row id. The same id can mean
// different things under different codes: kAmplitude with the first button is handled, with the
// second button it is not.
constexpr int kValue = propgrid::kValueChanged;
constexpr int kEditor = propgrid::kEditorChanged;
constexpr int kButton = propgrid::kFirstButton;

// One event and everything expected of it. Cases are filled by position, so the three flags in a
// row are easy to swap: time chart, identifier shown on, handled. A new field belongs at the end,
// or every table has to be rewritten.
struct Case {
    const char* what;
    ItemEvent event;
    bool timeChart = false;
    bool identifierShownOn = false;
    bool handled = true;
    // Independent of `handled`. A handled event may tell the window nothing (channel power trace
    // "None" with the identifier off), and an event that is not handled may still carry a call
    // (the tool buttons).
    std::optional<SettingCall> call;
    // The default accepts any settings, so Run can call it unconditionally; calling an empty
    // std::function would throw. Cases that leave it out check only the outcome.
    std::function<bool(const CPlotSettingsPvF&)> stored = [](const CPlotSettingsPvF&) { return true; };
};

class ItemChanges : public ::testing::Test {
protected:
    ItemChanges()
    {
        // The two markers start far apart, 2,437,000,000 and 1, so a case can tell which of them
        // was written or copied.
        settings.SetMarkerValue(2437'000'000);
        settings.SetMarkerRValue(1);
        settings.GetTrace(1)->SetOn(false);
    }

    // Applies each case to newly built settings, so no case sees what an earlier one stored and
    // the order of a table does not matter. The manager in `world` is the one thing the cases
    // share.
    void Run(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            CPlotSettingsPvF fresh;
            fresh.SetMarkerValue(settings.GetMarkerValue());
            fresh.SetMarkerRValue(settings.GetMarkerRValue());
            const panelchange::Outcome outcome = panelchange::Apply(
                fresh, c.event, {world.Manager(), c.timeChart, c.identifierShownOn});
            EXPECT_EQ(outcome.handled, c.handled) << c.what;
            // Compares optionals: an empty expectation matches only an empty result, so
            // std::nullopt checks that the window is told nothing.
            EXPECT_EQ(outcome.call, c.call) << c.what;
            // Reads the settings after Apply has changed them in place. For an unmatched name this
            // is what shows that nothing was stored, since the call is the same as for a match.
            EXPECT_TRUE(c.stored(fresh)) << c.what;
        }
    }

    PanelWorld world;
    CPlotSettingsPvF settings;
};

// After the code and the id, an event carries a number, a text and an index, and each row reads
// the one that suits it: numeric rows the number, trace rows the text, the marker type the index.
// With text "Delta" and index 0 the marker type becomes 0, so the text is not consulted.
TEST_F(ItemChanges, ValueChangesOfTheNumericAndDropDownRows)
{
    using S = const CPlotSettingsPvF&;
    // Truncation shows in -35.9 becoming -35, where rounding down would give -36. Trace captions
    // count from one and stored indexes from zero, so "Trace 3" is stored as 2. The comparison is
    // case-sensitive: "trace 3" matches nothing and index 0 stays, yet the window is still told.
    // "None" is stored as the largest 32-bit value, the unsigned form of -1.
    const std::vector<Case> cases = {
        {"reference level, truncated toward zero", {kValue, kReferenceLevel, -35.9}, false, false, true,
         SettingCall{0x8071, 0}, [](S s) { return s.GetRefLevel() == -35; }},
        {"scale", {kValue, kScale, 7.99}, false, false, true, SettingCall{0x806F, 0},
         [](S s) { return s.GetVScale() == 7; }},
        {"resolution bandwidth", {kValue, kResolutionBandwidth, 78'125}, false, false, true, SettingCall{0x806B, 0},
         [](S s) { return s.GetRBW() == 78'125; }},
        {"marker value, main marker", {kValue, kMarkerValue, 2'440'000'000.0}, false, false, true,
         SettingCall{0x8077, 0}, [](S s) { return s.GetMarkerValue() == 2'440'000'000 && s.GetMarkerRValue() == 1; }},
        {"marker type delta: the delta marker starts at the main one", {kValue, kMarkerType, 0, {}, 1}, false, false,
         true, SettingCall{0x8078, 0},
         [](S s) { return s.GetMarkerType() == 1 && s.GetMarkerRValue() == 2'437'000'000; }},
        {"marker type main, by index whatever the text", {kValue, kMarkerType, 0, QStringLiteral("Delta"), 0}, false,
         false, true, SettingCall{0x8078, 0}, [](S s) { return s.GetMarkerType() == 0; }},
        {"marker trace by caption", {kValue, kMarkerTrace, 0, QStringLiteral("Trace 3")}, false, false, true,
         SettingCall{0x8079, 0}, [](S s) { return s.GetMarkerTraceIndex() == 2; }},
        {"marker trace, no such caption: unchanged", {kValue, kMarkerTrace, 0, QStringLiteral("trace 3")}, false,
         false, true, SettingCall{0x8079, 0}, [](S s) { return s.GetMarkerTraceIndex() == 0; }},
        {"channel power trace, identifier on", {kValue, kChannelPowerTrace, 0, QStringLiteral("Trace 2")}, false, true,
         true, SettingCall{0x807D, 0}, [](S s) { return s.GetChannelPowerTraceIndex() == 1; }},
        {"channel power trace none, identifier off", {kValue, kChannelPowerTrace, 0, QStringLiteral("None")}, false,
         false, true, std::nullopt,
         [](S s) { return s.GetChannelPowerTraceIndex() == static_cast<std::uint32_t>(-1); }},
        {"an id the base does not know", {kValue, 777, 1}, false, false, false, std::nullopt},
    };
    Run(cases);
}

TEST_F(ItemChanges, ChannelGroupByNameTheLastEqualNameWins)
{
    const BBCChannelGroup* chosen = nullptr;
    // There is no break, so a later group of the same name replaces an earlier one. This mirrors
    // the rule expected of Apply; stopping at the first match would compare against the wrong id
    // if two groups share the name.
    for (const BBCChannelGroup* group : world.Manager().GetMonitoredChannelGroups()) {
        if (group->GetName() == QStringLiteral("2, 7, 12"))
            chosen = group;
    }
    // The lambda below dereferences this pointer, so a missing group has to end the test here.
    ASSERT_NE(chosen, nullptr);
    // Both cases expect the call although the identifier is not shown on, and the second expects
    // it although no group matches. Its identifier stays empty because Run starts from new
    // settings.
    Run({{"channel group", {kValue, kChannelGroup, 0, QStringLiteral("2, 7, 12")}, false, false, true,
          SettingCall{0x807D, 0}, [chosen](const CPlotSettingsPvF& s) { return s.GetChannelIdentifier() == chosen->GetId(); }},
         {"no such group: unchanged", {kValue, kChannelGroup, 0, QStringLiteral("2, 7, 13")}, false, false, true,
          SettingCall{0x807D, 0}, [](const CPlotSettingsPvF& s) { return s.GetChannelIdentifier().IsEmpty(); }}});
}

// Here the index carries the new state, 1 for on and 0 for off, and for a trace the call's value
// is its zero-based number, the id minus kFirstTrace.
TEST_F(ItemChanges, SwitchesChecksAndButtons)
{
    using S = const CPlotSettingsPvF&;
    // The chart kind changes the id when a trace goes on, 0x8066 or 0x806B in a time chart; going
    // off in a time chart gives 0x8067. Identifier, marker and hover tip have one id for on and
    // the next for off, while auto-couple off shares 0x806B with the resolution bandwidth. Trace
    // index 3 is passed on even though there is no such trace to store it in.
    const std::vector<Case> cases = {
        {"trace 2 on", {kEditor, kFirstTrace + 1, 0, {}, 1}, false, false, true, SettingCall{0x8066, 1},
         [](S s) { return s.GetTrace(1)->IsOn(); }},
        {"trace 2 on in a time chart", {kEditor, kFirstTrace + 1, 0, {}, 1}, true, false, true, SettingCall{0x806B, 1},
         [](S s) { return s.GetTrace(1)->IsOn(); }},
        {"trace 1 off", {kEditor, kFirstTrace, 0, {}, 0}, true, false, true, SettingCall{0x8067, 0},
         [](S s) { return !s.GetTrace(0)->IsOn(); }},
        {"trace 4 of a three-trace window: told, nothing stored", {kEditor, kFirstTrace + 3, 0, {}, 1}, false, false,
         true, SettingCall{0x8066, 3}},
        {"auto-couple off", {kEditor, kResolution, 0, {}, 0}, false, false, true, SettingCall{0x806B, 0},
         [](S s) { return !s.GetAutoCouple(); }},
        {"identifier on", {kEditor, kChannelIdentifier, 0, {}, 1}, false, false, true, SettingCall{0x807E, 0},
         [](S s) { return s.GetChannelIdentifierOn(); }},
        {"identifier off", {kEditor, kChannelIdentifier, 0, {}, 0}, false, false, true, SettingCall{0x807F, 0},
         [](S s) { return !s.GetChannelIdentifierOn(); }},
        {"marker on", {kEditor, kMarker, 0, {}, 1}, false, false, true, SettingCall{0x8075, 0},
         [](S s) { return s.GetMarkerOn(); }},
        {"marker off", {kEditor, kMarker, 0, {}, 0}, false, false, true, SettingCall{0x8076, 0},
         [](S s) { return !s.GetMarkerOn(); }},
        {"hover tip on", {kEditor, kHover, 0, {}, 1}, false, false, true, SettingCall{0x8086, 0},
         [](S s) { return s.GetHoverToolTipOn(); }},
        {"hover tip off", {kEditor, kHover, 0, {}, 0}, false, false, true, SettingCall{0x8087, 0},
         [](S s) { return !s.GetHoverToolTipOn(); }},
        {"a switch the base does not know", {kEditor, 260, 0, {}, 1}, false, false, false, std::nullopt},
        {"colour of trace 3", {kButton, kFirstTrace + 2}, false, false, true, SettingCall{0x806E, 2}},
        {"amplitude button", {kButton, kAmplitude}, false, false, true, SettingCall{0x806D, 0}},
        {"a button the base does not know", {kButton, kMarker}, false, false, false, std::nullopt},
        {"the second button", {propgrid::kSecondButton, kAmplitude}, false, false, false, std::nullopt},
    };
    Run(cases);
}

// Tools are told apart by the notification code, not by a row id, which is 0 here. The call id
// follows the code's offset: the first tool gives 0x8081, the second 0x8082.
TEST_F(ItemChanges, ToolButtonsReachTheWindowAsTheirIdsAndCountAsNotHandled)
{
    std::vector<Case> cases;
    for (int tool = 0; tool < propgrid::kToolCount; ++tool) {
        const int code = propgrid::kFirstTool + tool;
        cases.push_back({"tool", {code, 0}, false, false, false, SettingCall{static_cast<unsigned>(0x8081 + tool), 0}});
    }
    // The first code after the tools must give no call, which pins the upper end of the range.
    cases.push_back({"past the last tool", {propgrid::kFirstTool + propgrid::kToolCount, 0}, false, false, false,
                     std::nullopt});
    Run(cases);
}

TEST(ItemChangeValues, EverySavedSettingAUserChangesMarksTheView)
{
    struct Marks {
        int code;
        unsigned id;
        bool modifies;
    };
    // The code alone is not enough: the first button marks the view for the amplitude row but not
    // for a trace row. A new button therefore needs its own decision.
    const Marks cases[] = {
        {kValue, kReferenceLevel, true},  // typed, chosen or stepped
        {1, kCentreOrStart, true},
        {5, kMarkerValue, true},
        {kEditor, kFirstTrace, true},  // on/off pairs, check boxes, lists: a chart's traces
        {kEditor, kFrequency, true},
        {kEditor, kResolution, true},
        {kButton, kAmplitude, true},      // auto-scale writes the amplitude
        {kButton, kFirstTrace + 2, false},  // drops the trace's data only
        {propgrid::kSecondButton, kAmplitude, false},
        {propgrid::kFirstTool, kMarker, false},
        {propgrid::kDrawRow, kFrequency, false},
        {0, kFrequency, false},
    };
    for (const Marks& c : cases)
        EXPECT_EQ(panelchange::ModifiesView(c.code, c.id), c.modifies) << c.code << " " << c.id;
}

// Converting NaN or an out-of-range double to an integer is undefined in C++, so those inputs have
// to be caught before the cast. 5,785,000,001 does not fit in 32 bits, and -0.5 becomes 0 where
// rounding down would give -1.
TEST(ItemChangeValues, NumbersAreTruncatedTowardZeroWithin64Bits)
{
    EXPECT_EQ(panelchange::ToSettingValue(5'785'000'001.9), 5'785'000'001);
    EXPECT_EQ(panelchange::ToSettingValue(-0.5), 0);
    EXPECT_EQ(panelchange::ToSettingValue(-130.7), -130);
    EXPECT_EQ(panelchange::ToSettingValue(std::numeric_limits<double>::quiet_NaN()), 0);
    // The huge values are checked by bounds, not exact limits: the result has to lie near the end
    // of the 64-bit range on the correct side, so a wrapped sign would fail.
    EXPECT_GT(panelchange::ToSettingValue(1e300), 9'000'000'000'000'000'000);
    EXPECT_LT(panelchange::ToSettingValue(-1e300), -9'000'000'000'000'000'000);
}

}  // namespace
