// The selection and zoom of a graph view's windows: exclusive and toggling selection, select
// all, closing with the neighbour rule, Shift+arrow with wrap, the zoom refusals and what a
// zoomed view lays out.
#include "view/GraphSelection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

GraphSelection WithWindows(int count)
{
    GraphSelection selection;
    for (int i = 0; i < count; ++i)
        selection.Insert(i);
    return selection;
}

TEST(GraphSelection, ExclusiveToggleAndSelectAllReportWhatChanged)
{
    GraphSelection selection = WithWindows(4);
    EXPECT_THAT(selection.Select(2, true), ElementsAre(2));
    EXPECT_THAT(selection.Select(0, false), ElementsAre(0));
    EXPECT_THAT(selection.Selection(), ElementsAre(2, 0));
    EXPECT_THAT(selection.SelectedInDisplayOrder(), ElementsAre(0, 2));
    // A selected window clicked without exclusive is unselected.
    EXPECT_THAT(selection.Select(2, false), ElementsAre(2));
    EXPECT_THAT(selection.Selection(), ElementsAre(0));
    EXPECT_THAT(selection.SelectAll(), ElementsAre(1, 2, 3));
    EXPECT_TRUE(selection.AllSelected());
    EXPECT_THAT(selection.SelectAll(), IsEmpty());
    // A selected window clicked exclusively stays alone.
    EXPECT_THAT(selection.Select(3, true), ElementsAre(0, 1, 2));
    EXPECT_TRUE(selection.HasSingleSelection());
    // Another one clicked exclusively: the others go first.
    EXPECT_THAT(selection.Select(1, true), ElementsAre(3, 1));
    EXPECT_THAT(selection.ClearSelection(), ElementsAre(1));
    EXPECT_EQ(selection.SelectedCount(), 0);
    EXPECT_THAT(selection.Select(7, true), IsEmpty());
}

TEST(GraphSelection, ClosingSelectsTheLeftNeighbourOfTheLastClosedOrItsRightOne)
{
    struct Case {
        int windows;
        std::vector<int> selectedInOrder;
        int selectAfter;
    };
    const Case cases[] = {
        {4, {2}, 1},         // its left neighbour
        {4, {0}, 0},         // the first: its right neighbour, now first
        {4, {3, 1}, 0},      // the last closed is 1: its left neighbour 0
        {4, {1, 0}, 0},      // the last closed is 0, nothing left of it: 2, now first
        {5, {0, 1, 4}, 1},   // the last closed is 4: its left neighbour 3, now second
        {3, {0, 1, 2}, -1},  // nothing left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windows << " windows, " << testing::PrintToString(c.selectedInOrder));
        GraphSelection selection = WithWindows(c.windows);
        for (int index : c.selectedInOrder)
            selection.Select(index, false);
        const GraphSelection::CloseResult result = selection.CloseSelected();
        EXPECT_EQ(result.closed, c.selectedInOrder);
        EXPECT_EQ(result.selectAfter, c.selectAfter);
        EXPECT_EQ(selection.WindowCount(), c.windows - static_cast<int>(c.selectedInOrder.size()));
        if (result.selectAfter >= 0) {
            EXPECT_THAT(selection.Selection(), ElementsAre(result.selectAfter));
        } else {
            EXPECT_EQ(selection.SelectedCount(), 0);
        }
    }
}

TEST(GraphSelection, ShiftArrowsWrapAroundTheShownWindows)
{
    GraphSelection selection = WithWindows(4);
    EXPECT_EQ(selection.ArrowTarget(true), -1);
    selection.Select(0, true);
    EXPECT_EQ(selection.ArrowTarget(true), 3);
    EXPECT_EQ(selection.ArrowTarget(false), 1);
    selection.Select(3, true);
    EXPECT_EQ(selection.ArrowTarget(false), 0);
    EXPECT_EQ(selection.ArrowTarget(true), 2);
    // Several selected: no target.
    selection.Select(1, false);
    EXPECT_EQ(selection.ArrowTarget(false), -1);
    // Zoomed on 1 and 3: the arrows stay among them.
    selection.Select(3, false);
    selection.Select(3, false);
    ASSERT_TRUE(selection.ToggleZoom().done);
    EXPECT_THAT(selection.Zoomed(), ElementsAre(1, 3));
    ASSERT_THAT(selection.Selection(), ElementsAre(1));
    EXPECT_EQ(selection.ArrowTarget(false), 3);
    EXPECT_EQ(selection.ArrowTarget(true), 3);
}

TEST(GraphSelection, TabSelectsTheFirstWindowOnlyWhenNoneHasTheKeyboard)
{
    GraphSelection selection = WithWindows(3);
    // None selected: Tab starts at the first, Shift+Tab leaves the view.
    EXPECT_EQ(selection.TabTarget(true), 0);
    EXPECT_EQ(selection.TabTarget(false), -1);
    // A window has the keyboard: Tab leaves the view without selecting any other on the way to
    // the control panel, from the first window as from the last.
    for (const int selected : {0, 1, 2}) {
        selection.Select(selected, true);
        EXPECT_EQ(selection.TabTarget(true), -1) << selected;
        EXPECT_EQ(selection.TabTarget(false), -1) << selected;
    }
    // Zoomed on 1 and 2 with 0 selected before: the zoom selects 1, which keeps the keyboard.
    selection.Select(1, true);
    selection.Select(2, false);
    ASSERT_TRUE(selection.ToggleZoom().done);
    ASSERT_THAT(selection.Selection(), ElementsAre(1));
    EXPECT_EQ(selection.TabTarget(true), -1);
}

TEST(GraphSelection, ZoomIsRefusedWithItsReason)
{
    struct Case {
        int windows;
        int selected;
        bool allowed;
        int messageId;
    };
    const Case cases[] = {
        {6, 5, false, 705}, {9, 9, false, 705}, {1, 1, false, 513}, {3, 3, false, 704},
        {5, 4, true, 0},    {2, 1, true, 0},    {4, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " of " << c.windows);
        GraphSelection selection = WithWindows(c.windows);
        for (int i = 0; i < c.selected; ++i)
            selection.Select(i, false);
        const graphselection::ZoomCheck check = selection.CanZoom();
        EXPECT_EQ(check.allowed, c.allowed);
        EXPECT_EQ(check.messageId, c.messageId);
        const GraphSelection::ZoomResult zoom = selection.ToggleZoom();
        EXPECT_EQ(zoom.done, c.allowed);
        EXPECT_EQ(zoom.messageId, c.messageId);
        EXPECT_EQ(selection.IsZoomed(), c.allowed);
    }
}

TEST(GraphSelection, ZoomShowsTheSelectionAndSelectsItsFirstWindow)
{
    GraphSelection selection = WithWindows(6);
    selection.Select(4, false);
    selection.Select(1, false);
    selection.Select(2, false);
    const GraphSelection::ZoomResult in = selection.ToggleZoom();
    ASSERT_TRUE(in.zoomedIn);
    EXPECT_THAT(in.windows, ElementsAre(1, 2, 4));
    EXPECT_THAT(in.selectionChanges, ElementsAre(4, 2));
    EXPECT_THAT(selection.Selection(), ElementsAre(1));
    EXPECT_THAT(selection.Shown(), ElementsAre(1, 2, 4));
    EXPECT_FALSE(selection.IsShown(0));
    EXPECT_TRUE(selection.IsShown(4));

    // A window added while zoomed is not laid out until the zoom ends.
    selection.Insert(0);
    EXPECT_THAT(selection.Shown(), ElementsAre(2, 3, 5));
    EXPECT_FALSE(selection.IsShown(0));

    const GraphSelection::ZoomResult out = selection.ToggleZoom();
    EXPECT_TRUE(out.done);
    EXPECT_FALSE(out.zoomedIn);
    EXPECT_THAT(out.windows, ElementsAre(2, 3, 5));
    EXPECT_FALSE(selection.IsZoomed());
    EXPECT_EQ(selection.Shown().size(), 7u);
}

TEST(GraphSelection, TheWindowListsChangesKeepSelectionAndZoomInStep)
{
    GraphSelection selection = WithWindows(5);
    selection.Select(1, false);
    selection.Select(3, false);
    selection.ToggleZoom();
    ASSERT_THAT(selection.Zoomed(), ElementsAre(1, 3));
    ASSERT_THAT(selection.Selection(), ElementsAre(1));

    // Moving window 1 behind window 3: 2 and 3 shift left.
    selection.Move(1, 3);
    EXPECT_THAT(selection.Selection(), ElementsAre(3));
    EXPECT_THAT(selection.Zoomed(), ElementsAre(2, 3));
    selection.Move(4, 0);
    EXPECT_THAT(selection.Selection(), ElementsAre(4));
    EXPECT_THAT(selection.Zoomed(), ElementsAre(3, 4));

    // Removing the zoomed windows one by one ends the zoom with the last.
    selection.Remove(4);
    EXPECT_TRUE(selection.IsZoomed());
    EXPECT_EQ(selection.SelectedCount(), 0);
    selection.Remove(3);
    EXPECT_FALSE(selection.IsZoomed());
    EXPECT_EQ(selection.WindowCount(), 3);
    selection.Remove(7);
    EXPECT_EQ(selection.WindowCount(), 3);
    selection.Reset();
    EXPECT_EQ(selection.WindowCount(), 0);
    EXPECT_TRUE(selection.Shown().empty());
}

}  // namespace
