// When the graph view's commands are enabled, the zoom item's text, and what the control-panel
// pane shows for the view.
#include "ports/GraphTypeTable.h"
#include "session/BSensorStateMachine.h"
#include "view/GraphViewCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using graphviewcommands::ControlPanelChoice;
using graphviewcommands::ViewState;
using namespace graphcommand;

// Enabled() asks about these commands and no others. A command left out here can never turn up in
// a result, so EnablingTable would not notice it being enabled by mistake.
constexpr std::uint32_t kViewCommands[] = {kCloseSelected, kCut, kCopy, kPaste, kExportSelected,
                                           kPauseSelected, kResumeSelected, kSelectAll, kToggleZoom};

// Reduces the per-command answers to one set. A command without an answer and a disabled one are
// both left out, so the set cannot tell them apart; the next test checks has_value() for that.
std::set<std::uint32_t> Enabled(const ViewState& state)
{
    std::set<std::uint32_t> enabled;
    for (const std::uint32_t command : kViewCommands) {
        const auto update = graphviewcommands::UpdateCommand(command, state);
        if (update && update->enabled)
            enabled.insert(command);
    }
    return enabled;
}

TEST(GraphViewCommands, EnablingTable)
{
    constexpr int idle = BSensorStateMachine::kIdle;
    constexpr int live = BSensorStateMachine::kLive;
    constexpr int playing = BSensorStateMachine::kPlayback;
    struct Case {
        const char* what;
        // The values stand in the order state, windows, selected, paused, zoomed, transfer
        // available.
        ViewState state;
        std::set<std::uint32_t> enabled;
    };
    // Each row changes what the commands depend on. In {playing, 3, 3, 1, false, true} all three
    // windows are selected, which rules out select all and zoom; one paused beside two running
    // enables both pause and resume; the transfer enables paste. The idle row has a transfer too,
    // yet paste stays off along with close and cut.
    const Case cases[] = {
        {"empty view, idle", {idle, 0, 0, 0, false, true}, {}},
        {"empty view, live, a transfer", {live, 0, 0, 0, false, true}, {kPaste}},
        {"three windows, none selected", {live, 3, 0, 0, false, false}, {kSelectAll}},
        {"one of three selected, live",
         {live, 3, 1, 0, false, false},
         {kCloseSelected, kCut, kCopy, kExportSelected, kPauseSelected, kSelectAll, kToggleZoom}},
        {"one of three selected, idle: nothing that changes the set",
         {idle, 3, 1, 0, false, true},
         {kCopy, kExportSelected, kPauseSelected, kSelectAll, kToggleZoom}},
        {"all of three selected, one paused, play-back",
         {playing, 3, 3, 1, false, true},
         {kCloseSelected, kCut, kCopy, kPaste, kExportSelected, kPauseSelected, kResumeSelected}},
        {"two of four selected, both paused",
         {live, 4, 2, 2, false, false},
         {kCloseSelected, kCut, kCopy, kExportSelected, kResumeSelected, kSelectAll, kToggleZoom}},
        {"five of six selected: no zoom", {live, 6, 5, 0, false, false},
         {kCloseSelected, kCut, kCopy, kExportSelected, kPauseSelected, kSelectAll}},
        {"zoomed: no close, cut or paste; zoom stays enabled",
         {live, 4, 1, 0, true, true},
         {kCopy, kExportSelected, kPauseSelected, kSelectAll, kToggleZoom}},
        {"the single window selected", {live, 1, 1, 0, false, false},
         {kCloseSelected, kCut, kCopy, kExportSelected, kPauseSelected}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing whole sets makes a wrongly enabled command fail just as a missing one does.
        EXPECT_EQ(Enabled(c.state), c.enabled);
    }
}

TEST(GraphViewCommands, ZoomItemTextAndOtherCommands)
{
    // One of four selected is a state in which zoom is enabled, so only the zoomed flag changes
    // between the two text checks.
    ViewState state{BSensorStateMachine::kLive, 4, 1, 0, false, false};
    // The optional is dereferenced without a check, which relies on UpdateCommand answering for
    // the view's own commands.
    EXPECT_EQ(graphviewcommands::UpdateCommand(kToggleZoom, state)->textId, 465);
    state.zoomed = true;
    EXPECT_EQ(graphviewcommands::UpdateCommand(kToggleZoom, state)->textId, 466);
    // A text id of 0 comes back for copy, even while the view is zoomed.
    EXPECT_EQ(graphviewcommands::UpdateCommand(kCopy, state)->textId, 0);
    // The kinds' add commands and the main window's are not the view's.
    EXPECT_FALSE(graphviewcommands::UpdateCommand(kPowerVsFrequency, state).has_value());
    EXPECT_FALSE(graphviewcommands::UpdateCommand(32807, state).has_value());
}

TEST(GraphViewCommands, ControlPanelShowsTheWindowsPanelOrAMessageAndAnswersTrueForBoth)
{
    using Show = ControlPanelChoice::Show;
    constexpr int live = BSensorStateMachine::kLive;
    struct Case {
        int state;
        bool active;
        int windows;
        int selected;
        Show show;
        // Stays 0 in the rows that show no message.
        int messageId;
        bool answer;
    };
    // With the view live and active, the selected count decides: exactly one gives the panel, none
    // gives 706, two give 707. A view without windows also has none selected but gets its own
    // message, 708. The last two rows repeat the counts of the first, so only the idle state or
    // the inactive view can be what turns the answer to false.
    const Case cases[] = {
        {live, true, 3, 1, Show::WindowPanel, 0, true},
        {live, true, 0, 0, Show::Message, 708, true},
        {live, true, 3, 0, Show::Message, 706, true},
        {live, true, 3, 2, Show::Message, 707, true},
        {BSensorStateMachine::kIdle, true, 3, 1, Show::Nothing, 0, false},
        {live, false, 3, 1, Show::Nothing, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " active " << c.active << " " << c.selected << " of " << c.windows);
        const ControlPanelChoice choice = graphviewcommands::ChooseControlPanel(c.state, c.active, c.windows, c.selected);
        EXPECT_EQ(choice.show, c.show);
        EXPECT_EQ(choice.messageId, c.messageId);
        EXPECT_EQ(choice.answer, c.answer);
    }
}

}  // namespace
