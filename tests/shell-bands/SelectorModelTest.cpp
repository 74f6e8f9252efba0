// The channel selector's model: filling from plans, the cell grid at any dpi, hits and gaps,
// focus moves, locking and the ids it collects.
#include "BandsTestSupport.h"

#include "settings/ChannelSelectorModel.h"

#include <gtest/gtest.h>

namespace {

using bandstest::PlanId;
using bandstest::BandId;

// Each test starts with its own loaded manager and a model in its default state. A load call fills
// the model's cells from plan channels, after which the tests read back labels, ticks, sizes and
// hits. They pass the manager into each load, while toggles, focus moves, locking and geometry
// work on the model alone. Members are built in declaration order, so loaded must stay above
// manager, which refers into it.
class SelectorModel : public ::testing::Test {
protected:
    bandstest::LoadedManager loaded;
    BBCManager& manager = loaded.Manager();
    ChannelSelectorModel model;
};

TEST_F(SelectorModel, APlanOfFourteenChannelsFillsOneRowOfFourteenCells)
{
    model.LoadPlanChannels(manager, *manager.FindChannelPlan(PlanId(16)));
    ASSERT_EQ(model.Count(), 14);
    EXPECT_EQ(model.Label(0), QStringLiteral("1"));
    EXPECT_EQ(model.Label(13), QStringLiteral("14"));
    EXPECT_FALSE(model.IsSelected(0));
    // 2 margins, 14 cells, 13 gaps; one row.
    EXPECT_EQ(model.AutoSize(), QSize(2 * 3 + 14 * 18 + 13 * 3, 2 * 3 + 28));
    // The row limit caps the width but never pads it: with 14 cells, a limit of 15 leaves the size
    // at 297 by 34.
    model.SetCellsPerRow(15);
    EXPECT_EQ(model.AutoSize(), QSize(2 * 3 + 14 * 18 + 13 * 3, 2 * 3 + 28));
    // With a limit of 10 the 14 cells wrap into rows of 10 and 4, so the width follows the full
    // row (6 + 180 + 27 = 213) and the height gains a second row and a gap (65).
    model.SetCellsPerRow(10);
    EXPECT_EQ(model.AutoSize(), QSize(2 * 3 + 10 * 18 + 9 * 3, 2 * 3 + 2 * 28 + 3));
}

TEST_F(SelectorModel, ABandWithoutThePlansChannelsGivesNoCellsAndTheKeysDoNothing)
{
    // The US plan within the Europe band; then names that find nothing.
    for (const auto& [plan, band] : {std::pair{PlanId(30), BandId(22)}, std::pair{PlanId(99), BandId(20)},
                                     std::pair{PlanId(30), BandId(99)}, std::pair{QString(), QString()}}) {
        // Starting from 50 cells on each pass shows that a load finding nothing empties the grid
        // instead of leaving the earlier cells.
        model.SetCount(50);
        model.LoadPlanChannelsInBand(manager, plan, band, QString());
        EXPECT_EQ(model.Count(), 0) << plan.toStdString() << " " << band.toStdString();
        // An empty grid has no size, not a size of bare margins, so callers must test the optional
        // before using it.
        EXPECT_EQ(model.AutoSize(), std::nullopt);
        EXPECT_FALSE(model.FocusNext());
        EXPECT_FALSE(model.FocusPrevious());
        EXPECT_FALSE(model.Toggle(0));
        EXPECT_EQ(model.HitTest(QPoint(5, 5)), std::nullopt);
    }
}

TEST_F(SelectorModel, PlanChannelsWithinABandAreTickedFromTheSelectionPlan)
{
    // Every 5 GHz channel within the low band, ticked where the Asia/Pacific plan has them.
    model.LoadPlanChannelsInBand(manager, PlanId(23), BandId(16), PlanId(22));
    // More than eight cells are needed here because eight get ticked below; the rest prove that
    // the selection plan sets ticks and does not limit the cells.
    ASSERT_GT(model.Count(), 8);
    QStringList ticked;
    for (int cell = 0; cell < model.Count(); ++cell) {
        const BBCChannel* channel = manager.FindChannel(model.Id(cell));
        ASSERT_NE(channel, nullptr);
        EXPECT_TRUE(channel->GetRFRange().IsWithin(manager.FindBand(BandId(16))->GetRFRange()));
        EXPECT_EQ(model.Label(cell), channel->GetLeastName());
        if (model.IsSelected(cell))
            ticked << model.Label(cell);
    }
    EXPECT_EQ(ticked, QStringList({"36", "40", "44", "48", "52", "56", "60", "64"}));

    // Selecting from another plan replaces the ticks. Had they been added to, the eight from
    // before would remain and the count could not be 4.
    model.SelectFromPlan(manager, PlanId(21));
    int japan = 0;
    for (int cell = 0; cell < model.Count(); ++cell)
        japan += model.IsSelected(cell) ? 1 : 0;
    EXPECT_EQ(japan, 4);
    // An id that finds no plan clears the selection. The first pass has four ticks to remove, the
    // later ones start with none.
    for (const QString& none : {QString(), QStringLiteral(""), PlanId(99)}) {
        model.SelectFromPlan(manager, none);
        for (int cell = 0; cell < model.Count(); ++cell)
            EXPECT_FALSE(model.IsSelected(cell)) << cell;
    }
}

TEST_F(SelectorModel, FocusWrapsAtBothEnds)
{
    ASSERT_EQ(model.Count(), 50);
    EXPECT_EQ(model.FocusCell(), 0);
    // Both moves return true when the focus changes cell, here from 0 back to 49 and then on to 0.
    EXPECT_TRUE(model.FocusPrevious());
    EXPECT_EQ(model.FocusCell(), 49);
    EXPECT_TRUE(model.FocusNext());
    EXPECT_EQ(model.FocusCell(), 0);
    model.SetCount(1);
    // With a single cell the wrap lands where it began, so the move reports false.
    EXPECT_FALSE(model.FocusNext());
    EXPECT_EQ(model.FocusCell(), 0);
}

// Each measure is scaled and truncated on its own: at 120 dpi a cell is 22 wide and a gap 3,
// where scaling the sum would give 30 for the second cell's left edge.
TEST_F(SelectorModel, GeometryAtAnyDpi)
{
    struct Case {
        double scale;
        QRect cell0;
        // Cell 21 is row 1, column 1 of a grid of 20 per row, so its position tests the step in
        // both directions.
        QRect cell21;
        // The expected box is centred across the cell: at 1.25 it is 16 wide in a cell of 22,
        // which leaves 3 on the left and gives x = 6.
        QRect box0;
        QSize size;
    };
    const Case cases[] = {
        {1.0, QRect(3, 3, 18, 28), QRect(3 + 21, 3 + 31, 18, 28), QRect(5, 5, 13, 13), QSize(6 + 360 + 57, 6 + 84 + 6)},
        {1.25, QRect(3, 3, 22, 35), QRect(3 + 25, 3 + 38, 22, 35), QRect(6, 5, 16, 16), QSize(6 + 440 + 57, 6 + 105 + 6)},
        {1.5, QRect(4, 4, 27, 42), QRect(4 + 31, 4 + 46, 27, 42), QRect(8, 7, 19, 19), QSize(8 + 540 + 76, 8 + 126 + 8)},
    };
    for (const Case& c : cases) {
        // The same model serves all the cases, so a new scale must start from the unscaled
        // measures and not from the last result.
        model.SetScale(c.scale, c.scale);
        EXPECT_EQ(model.CellRect(0), c.cell0) << c.scale;
        EXPECT_EQ(model.CellRect(21), c.cell21) << c.scale;
        EXPECT_EQ(model.BoxRect(0), c.box0) << c.scale;
        EXPECT_EQ(model.AutoSize(), c.size) << c.scale;
        // Hits: inside edges count, right and bottom edges and the gaps do not.
        EXPECT_EQ(model.HitTest(c.cell21.topLeft()), 21) << c.scale;
        // QRect's bottomRight is the last pixel inside the rectangle, so one step right or down
        // from it is already in the gap.
        EXPECT_EQ(model.HitTest(c.cell21.bottomRight()), 21) << c.scale;
        EXPECT_EQ(model.HitTest(c.cell21.topLeft() - QPoint(1, 0)), std::nullopt) << c.scale;
        EXPECT_EQ(model.HitTest(c.cell21.bottomRight() + QPoint(1, 0)), std::nullopt) << c.scale;
        EXPECT_EQ(model.HitTest(c.cell21.bottomRight() + QPoint(0, 1)), std::nullopt) << c.scale;
        EXPECT_EQ(model.HitTest(QPoint(0, 0)), std::nullopt) << c.scale;
        // Right of the last column of a row is no hit on the next row's first cell.
        EXPECT_EQ(model.HitTest(QPoint(model.CellRect(19).right() + 2, c.cell0.center().y())), std::nullopt);
    }
    // The two scales are independent: x becomes 3 + 22 + 3 = 28, while the top and height stay at
    // 3 and 28.
    model.SetScale(1.25, 1.0);
    EXPECT_EQ(model.CellRect(1), QRect(28, 3, 22, 28));
}

TEST_F(SelectorModel, ALockedSelectorKeepsItsTicksButShowsAndCollectsNone)
{
    model.LoadPlanChannels(manager, *manager.FindChannelPlan(PlanId(14)));
    ASSERT_TRUE(model.Toggle(3));
    ASSERT_TRUE(model.Toggle(5));
    EXPECT_TRUE(model.SetLocked(true));
    // SetLocked returns whether the state changed, so repeating it gives false.
    EXPECT_FALSE(model.SetLocked(true));
    EXPECT_TRUE(model.IsSelected(3));
    // IsSelected reads the stored tick and IsDrawnTicked also heeds the lock, which is why the
    // ticks return on unlocking.
    EXPECT_FALSE(model.IsDrawnTicked(3));
    EXPECT_FALSE(model.Toggle(4));
    BBCChannelIDList ids;
    model.GetSelectedIds(ids);
    EXPECT_TRUE(ids.empty());

    EXPECT_TRUE(model.SetLocked(false));
    EXPECT_TRUE(model.IsDrawnTicked(3));
    // Collecting appends to the caller's list without clearing it and skips ids already present.
    // Seeding it with cell 5 therefore gives the order 5, 3 instead of cell order.
    ids.Append(bandstest::Id(model.Id(5)));
    model.GetSelectedIds(ids);
    ASSERT_EQ(ids.size(), 2u);  // cell 5's id was there already
    EXPECT_EQ(ids[0].Text(), model.Id(5));
    EXPECT_EQ(ids[1].Text(), model.Id(3));
}

TEST_F(SelectorModel, AnIdWithoutAChannelLeavesAnEmptyCellThatCollectsNothing)
{
    BBCChannelPlan plan(manager, PlanId(97), QStringLiteral("gaps"), QString());
    plan.GetChannelIds().Append(bandstest::Id(manager.FindChannelPlan(PlanId(14))->GetChannelIds()[0].Text()));
    // No channel is found for this id, yet it keeps its place, so the cell count still matches the
    // plan's id count.
    plan.GetChannelIds().Append(bandstest::Id(bandstest::ManyId(7)));
    model.LoadPlanChannels(manager, plan);
    ASSERT_EQ(model.Count(), 2);
    EXPECT_EQ(model.Label(1), QString());
    EXPECT_EQ(model.Id(1), QString());
    model.Toggle(0);
    model.Toggle(1);
    BBCChannelIDList ids;
    model.GetSelectedIds(ids);
    EXPECT_EQ(ids.size(), 1u);
}

TEST_F(SelectorModel, SettingACellBeyondTheArraysGrowsThemButNotTheCount)
{
    model.SetCount(2);
    model.SetLabel(5, QStringLiteral("x"));
    model.SetSelected(6, true);
    EXPECT_EQ(model.Count(), 2);
    EXPECT_EQ(model.Label(5), QStringLiteral("x"));
    EXPECT_TRUE(model.IsSelected(6));
    // Toggle checks the index against the count, not the array size, so stored cell 6 is refused
    // while the count is 2.
    EXPECT_FALSE(model.Toggle(6));  // not a cell of the grid
    // A new count keeps the cells both counts hold.
    model.SetCount(8);
    // Cell 6 survives the step from 2 to 8 because the arrays already held it, though the old
    // count did not cover it.
    EXPECT_TRUE(model.IsSelected(6));
    EXPECT_FALSE(model.IsSelected(7));
    // Dropping to 6 discards cell 6, so it comes back unticked at 7, while cell 5 lies within both
    // counts and keeps its label.
    model.SetCount(6);
    model.SetCount(7);
    EXPECT_FALSE(model.IsSelected(6));
    EXPECT_EQ(model.Label(5), QStringLiteral("x"));
}

TEST_F(SelectorModel, EveryCellOfAPlanOfThreeHundredChannelsIsAddressable)
{
    model.LoadPlanChannels(manager, bandstest::AddManyChannelPlan(manager, 300));
    ASSERT_EQ(model.Count(), 300);
    const std::optional<int> hit = model.HitTest(model.CellRect(290).center());
    // Comparing the optional with a number also fails when there is no hit, which guards the
    // dereference that follows.
    ASSERT_EQ(hit, 290);
    ASSERT_TRUE(model.Toggle(*hit));
    EXPECT_TRUE(model.IsSelected(290));
    // An index cut to eight bits would turn 290 into 34 and tick the wrong cell.
    EXPECT_FALSE(model.IsSelected(34));  // 290 - 256
    BBCChannelIDList ids;
    model.GetSelectedIds(ids);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].Text(), bandstest::ManyId(290));
    // At 20 cells per row, 300 channels make 15 rows with 14 gaps, 468 high.
    EXPECT_EQ(model.AutoSize()->height(), 2 * 3 + 15 * 28 + 14 * 3);
}

}  // namespace
