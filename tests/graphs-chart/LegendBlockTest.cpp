// The legend block: its grid by column rule, row by row, and texts cut after a whole word.
#include "common/TestPictures.h"

#include "chart/ui/LegendBlock.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <vector>

using chart::LegendBlock;
using chart::LegendEntry;

namespace {

// Checks how a legend lays out its entries and shortens their texts. The column rule and the
// number of entries give the grid, the widget's width gives the cells, and the cell width decides
// how much of a text is shown. Hit testing and the uncut text build on the same cells. The
// numbered entries made here serve the grid tests, where only their count matters.
std::vector<LegendEntry> Entries(int count)
{
    std::vector<LegendEntry> entries;
    for (int index = 0; index < count; ++index)
        entries.push_back({0xFF0000FFu, QStringLiteral("Category %1").arg(index)});
    return entries;
}

TEST(LegendBlock, TheColumnRuleSetsTheGrid)
{
    struct Case { LegendBlock::ColumnRule rule; int entries; int columns; int rows; };
    // A rule holds the least number of columns and the most rows. Columns are added once the rows
    // would exceed the limit: 17 entries in 4 rows need 5 columns, and 17 / 5 rounded up gives 4
    // rows.
    const std::vector<Case> cases = {
        {{2, 0}, 5, 2, 3},   // the trace legend: two columns
        {{3, 4}, 12, 3, 4},  // the chart legends: three columns up to four rows
        {{3, 4}, 13, 4, 4},
        {{3, 4}, 17, 5, 4},
        {{3, 4}, 0, 3, 0},
        {{0, -1}, 3, 1, 3},  // at least one column, no row limit
    };
    for (const Case& c : cases) {
        LegendBlock legend;
        legend.setColumnRule(c.rule);
        legend.setEntries(Entries(c.entries));
        EXPECT_EQ(legend.columnCount(), c.columns) << c.entries;
        EXPECT_EQ(legend.rowCount(), c.rows) << c.entries;
        // The height follows from the rows alone; an empty legend takes none.
        EXPECT_EQ(legend.heightForWidth(300), c.rows * LegendBlock::kRowHeight);
    }
}

TEST(LegendBlock, EntriesFillTheGridRowByRow)
{
    LegendBlock legend;
    legend.resize(301, 60);
    legend.setColumnRule({3, 4});
    legend.setEntries(Entries(7));
    EXPECT_EQ(legend.cellRect(0), QRect(0, 0, 100, 14));
    EXPECT_EQ(legend.cellRect(4), QRect(100, 14, 100, 14));
    // 301 / 3 is 100 with one pixel left over. Entry 5 is in row 5 / 3 = 1 and column 5 % 3 = 2.
    EXPECT_EQ(legend.cellRect(5), QRect(200, 14, 101, 14)) << "the last column takes the rest";
    EXPECT_EQ(legend.cellRect(6), QRect(0, 28, 100, 14));
    // The grid has a free place there, but without an entry it gives a null rectangle.
    EXPECT_EQ(legend.cellRect(7), QRect());
}

TEST(LegendBlock, ALongTextIsCutAfterAWholeWord)
{
    LegendBlock legend;
    // Three columns of 110 pixels: too narrow for the long text, wide enough for the one-word
    // entry.
    legend.resize(330, 42);
    legend.setColumnRule({3, 4});
    legend.setColours(Qt::white, Qt::black);
    const QString longText = QStringLiteral("Microwave oven interference");
    legend.setEntries({{0xFFFF8000u, longText}, {0xFF00A000u, QStringLiteral("Bluetooth")},
                       {0xFF0000FFu, QStringLiteral("In-network access points")}, {0xFFFF00FFu, QStringLiteral("Cordless phone")}});
    const QString cut = legend.shownText(0);
    ASSERT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    // Drops the ellipsis. What remains must be followed by a space in the full text, which proves
    // the cut falls at the end of a word.
    const QString kept = cut.chopped(1);
    EXPECT_TRUE(longText.startsWith(kept + QLatin1Char(' '))) << "ends at a word: " << cut.toStdString();
    EXPECT_EQ(legend.accessibleName(), longText + QStringLiteral("; Bluetooth; In-network access points; Cordless phone"))
        << "a screen reader reads the entries whole";
    // 20 pixels of the cell aren't available to the text, so 90 of the 110 remain.
    EXPECT_LE(QFontMetrics(legend.font()).horizontalAdvance(cut), legend.cellRect(0).width() - 20);
    EXPECT_EQ(legend.shownText(1), QStringLiteral("Bluetooth"));
    // The entry under a point, and the whole text of one shown cut.
    EXPECT_EQ(legend.entryAt(legend.cellRect(0).center()), 0);
    EXPECT_EQ(legend.entryAt(legend.cellRect(3).center()), 3);
    // Four entries fill two rows of 14 pixels, so row 41 is still inside the widget but under the
    // grid.
    EXPECT_EQ(legend.entryAt(QPoint(5, 41)), -1) << "below the entries";
    EXPECT_EQ(legend.cutText(0), longText);
    // A text shown whole gives an empty string, and so does -1, so the result of entryAt can be
    // passed on unchecked.
    EXPECT_EQ(legend.cutText(1), QString());
    EXPECT_EQ(legend.cutText(-1), QString());

    const QImage picture = test_pictures::Picture(legend, QStringLiteral("graphs-chart"), QStringLiteral("widget-legend"));
    // Each entry's square in its colour, at the start of its cell.
    EXPECT_EQ(picture.pixel(legend.cellRect(0).left() + 8, 7), 0xFFFF8000u);
    // Entry 3 opens the second row, so its square is looked for 14 pixels lower.
    EXPECT_EQ(picture.pixel(legend.cellRect(3).left() + 8, 14 + 7), 0xFFFF00FFu);
}

}  // namespace
