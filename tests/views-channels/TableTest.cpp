// The channels table's rows: the hint while nothing is monitored, the channels without a
// summary, the sorts with their ties, unmonitored summaries left out, what a copy-out really
// copied, HasChannel, and the export read back by python3's csv.

#include "ChannelsTestSupport.h"

#include "channels/ChannelColumns.h"
#include "common/ProgramRun.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace channelcolumn;
using channelstest::ChannelWorld;

// Each test gets its own world and table, so summaries added in one test never show up in the
// next. The world supplies the monitored channels and the summary buffer, and the table reads both
// when it is filled or refreshed.
class ChannelTableTest : public ::testing::Test {
protected:
    // GetCellInfo takes the column's position and its id separately. The same number is passed for
    // both here, which fits as long as the columns stand in id order.
    QString text(int row, int column) { return table.GetCellInfo(row, column, column, world.Sources()).text; }
    // Column 0's text of every row.
    QStringList names()
    {
        QStringList all;
        for (int row = 0; row < table.ItemCount(); ++row)
            all << text(row, kChannel);
        return all;
    }

    // Declared before the table, so it is built first and destroyed last.
    ChannelWorld world;
    ChannelTable table;
};

TEST_F(ChannelTableTest, NoMonitoredChannelGivesTwoRowsWithTheHint)
{
    // An empty monitored list is passed by hand, where the other tests let world.Fill set the
    // table up.
    table.Start({});
    world.Refresh(table);
    // The rest reads rows 0 and 1, so a wrong count has to stop the test here.
    ASSERT_EQ(table.ItemCount(), 2);
    for (int column = 0; column < 4; ++column)
        EXPECT_TRUE(text(0, column).isEmpty()) << column;
    // The hint is one sentence spread over the first three cells of the second row; the first row
    // and the fourth cell stay blank.
    EXPECT_EQ(text(1, 0), QStringLiteral("None"));
    EXPECT_EQ(text(1, 1), QStringLiteral("No channel is"));
    EXPECT_EQ(text(1, 2), QStringLiteral("monitored"));
    EXPECT_TRUE(text(1, 3).isEmpty());
    // The hint makes ItemCount 2 although there is no channel, so a caller has to ask RowHasData
    // before it treats a row as one.
    EXPECT_FALSE(table.RowHasData(1));
}

TEST_F(ChannelTableTest, ChannelsWithoutSummaryFollowTheOthersOrTakeTheirPlaceByChannel)
{
    // The channels named below have to exist, and the subtraction of 3 further down is unsigned: a
    // list of fewer than three would wrap to a huge number.
    ASSERT_GE(world.monitored.size(), 11u);
    // The records arrive as 6, 11, 1 with the counts 1, 3, 2, which is neither channel order nor
    // count order, so a table that kept the buffer's order would fail.
    world.Add(QStringLiteral("6")).interfererCount = 1;
    world.Add(QStringLiteral("11")).interfererCount = 3;
    world.Add(QStringLiteral("1")).interfererCount = 2;
    world.Fill(table);
    const int count = static_cast<int>(world.monitored.size());
    ASSERT_EQ(table.ItemCount(), count);
    EXPECT_EQ(table.SummaryRowCount(), 3);
    EXPECT_EQ(table.ChannelsWithoutSummary().size(), world.monitored.size() - 3);

    // By channel: the monitored list's runtime-id order, both ways, summaries or not.
    QStringList ascending = names();
    // No Sort has been called yet, so this also pins the initial order: by channel, ascending.
    for (int row = 0; row < count; ++row)
        EXPECT_EQ(table.RowRuntimeId(row), world.monitored[static_cast<std::size_t>(row)]) << row;
    table.Sort({kChannel, false});
    // Row 0 has to show the last monitored id: with 11 channels, row 0 maps to index 10 and row 10
    // to index 0.
    for (int row = 0; row < count; ++row)
        EXPECT_EQ(table.RowRuntimeId(row), world.monitored[static_cast<std::size_t>(count - 1 - row)]) << row;
    // The ids were compared above; this checks that the displayed names turn round with them.
    QStringList reversed = names();
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(reversed, ascending);
    // A row without summary shows its name only.
    const int empty = table.RowOf(world.RuntimeId(QStringLiteral("2")));
    ASSERT_GE(empty, 0);
    EXPECT_EQ(text(empty, kChannel), QStringLiteral("2"));
    EXPECT_TRUE(text(empty, kFrequency).isEmpty());
    EXPECT_FALSE(table.RowHasData(empty));
    // An empty cell still carries its channel's runtime id, so a row without summary can be traced
    // back to its channel.
    EXPECT_EQ(table.GetCellInfo(empty, 1, kFrequency, world.Sources()).runtimeId, world.RuntimeId(QStringLiteral("2")));

    // By interferer count: the three summaries first, then the others in runtime-id order.
    table.Sort({kInterfererCount, false});
    // The counts are 3 for channel 11, 2 for channel 1 and 1 for channel 6.
    EXPECT_EQ(names().mid(0, 3), (QStringList{"11", "1", "6"}));
    for (int row = 3; row < count; ++row) {
        // Row 3 is entry 0 of the list without summaries. These rows keep their ascending order
        // although the sort is descending; the direction applies to the summaries alone.
        EXPECT_EQ(table.RowRuntimeId(row), table.ChannelsWithoutSummary()[static_cast<std::size_t>(row - 3)]);
        EXPECT_FALSE(table.RowHasData(row));
    }
    EXPECT_TRUE(std::is_sorted(table.ChannelsWithoutSummary().begin(), table.ChannelsWithoutSummary().end()));
    // A row beyond everything shows nothing.
    EXPECT_TRUE(text(count, kChannel).isEmpty());
    // The index count is one past the last row. Runtime id 0 is the answer for no channel.
    EXPECT_EQ(table.RowRuntimeId(count), 0);
}

TEST_F(ChannelTableTest, SortsBreakTiesByRuntimeIdBothWays)
{
    for (const char* name : {"1", "6", "11", "3"}) {
        ChannelSummary& summary = world.Add(QString::fromLatin1(name));
        // channelNumber holds the runtime id, not the channel's name, hence the lookup. As
        // interferer and ad-hoc counts, channels 1 and 6 get 2 and 1, channel 11 gets 2 and 0, and
        // channel 3 gets 5 and 1.
        summary.interfererCount = summary.channelNumber == world.RuntimeId(QStringLiteral("3")) ? 5 : 2;
        summary.adHocBssCount = summary.channelNumber == world.RuntimeId(QStringLiteral("11")) ? 0 : 1;
    }
    world.Fill(table);
    table.Sort({kInterfererCount, true});
    // Channels 1, 6 and 11 tie at 2 and go by runtime id; channel 3 with 5 comes last.
    EXPECT_EQ(names().mid(0, 4), (QStringList{"1", "6", "11", "3"}));
    table.Sort({kInterfererCount, false});
    // The tied channels turn round as well, to 11, 6, 1, so a descending sort is the exact reverse
    // of the ascending one among the summaries.
    EXPECT_EQ(names().mid(0, 4), (QStringList{"3", "11", "6", "1"}));
    table.Sort({kAdHocCount, true});
    // Channel 11 has 0 and leads; 1, 3 and 6 tie at 1.
    EXPECT_EQ(names().mid(0, 4), (QStringList{"11", "1", "3", "6"}));
    table.Sort({kAdHocCount, false});
    EXPECT_EQ(names().mid(0, 4), (QStringList{"6", "3", "1", "11"}));
}

TEST_F(ChannelTableTest, OnlyMonitoredSummariesAndOnlyWhatWasCopied)
{
    const std::int32_t unmonitored = world.UnmonitoredRuntimeId();
    // An id of 0 would mean that the world has no unmonitored channel to offer, and the test would
    // prove nothing.
    ASSERT_NE(unmonitored, 0);
    // The order of these four records matters below, where the copy limit cuts the list from the
    // end.
    world.AddId(unmonitored).interfererCount = 4;
    world.AddId(60000).interfererCount = 4;
    world.Add(QStringLiteral("6")).interfererCount = 1;
    world.Add(QStringLiteral("1")).interfererCount = 1;
    world.Fill(table);
    // Four records were copied, but the unmonitored channel and the id 60000 are not in the
    // monitored list and drop out.
    EXPECT_EQ(table.SummaryRowCount(), 2);
    EXPECT_EQ(table.FindSummary(unmonitored), nullptr);
    EXPECT_EQ(table.RowOf(unmonitored), -1);

    // The buffer lost records between its count and its copy: only the copied ones count.
    world.buffer.channelCopyLimit = 3;
    world.Refresh(table);
    EXPECT_EQ(table.SummaryRowCount(), 1);
    EXPECT_NE(table.FindSummary(world.RuntimeId(QStringLiteral("6"))), nullptr);
    EXPECT_EQ(table.FindSummary(world.RuntimeId(QStringLiteral("1"))), nullptr);
    world.buffer.channelCopyLimit = 0;
    world.Refresh(table);
    EXPECT_EQ(table.SummaryRowCount(), 0);
    // Nothing copied is not the same as nothing monitored: each monitored channel keeps its row,
    // and no hint appears.
    EXPECT_EQ(table.ItemCount(), static_cast<int>(world.monitored.size()));
    EXPECT_EQ(text(0, kChannel), QStringLiteral("1"));
}

TEST_F(ChannelTableTest, HasChannelNeedsASummaryWithData)
{
    world.Add(QStringLiteral("6")).interfererCount = 1;
    world.Add(QStringLiteral("1")).knownApCount = 3;
    world.Fill(table);
    EXPECT_TRUE(table.HasChannel(world.RuntimeId(QStringLiteral("6"))));
    // Channel 1 has a summary with three known access points but no interferer. RowHasData is true
    // for it while HasChannel is false, so the two are not interchangeable.
    EXPECT_FALSE(table.HasChannel(world.RuntimeId(QStringLiteral("1"))));
    EXPECT_TRUE(table.RowHasData(table.RowOf(world.RuntimeId(QStringLiteral("1")))));
    EXPECT_FALSE(table.HasChannel(world.RuntimeId(QStringLiteral("2"))));
    EXPECT_FALSE(table.HasChannel(60000));
}

TEST_F(ChannelTableTest, UncheckedRecordingValuesSortAndShowNotAvailable)
{
    // NaN compares false with every number, itself included, so a plain less-than cannot place it
    // in an order.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}) {
        ChannelSummary& summary = world.Add(QString::fromLatin1(name));
        summary.interfererCount = -summary.channelNumber;
        // The values mix NaN and -50 by the parity of the runtime id, so the sort meets both in
        // one column.
        summary.maxInterferencePower = summary.channelNumber % 2 == 0 ? nan : -50.0f;
        summary.signalMargin = nan;
        summary.measuredDutyCycle = -1;
    }
    world.Fill(table);
    for (const int column : {kInterfererMaxPower, kSnr, kInterfererCount, kTotalDutyCycle}) {
        for (const bool ascending : {true, false}) {
            table.Sort({column, ascending});
            // The order is left open; what counts is that each sort ends and that all eleven
            // summaries are still there.
            EXPECT_EQ(table.SummaryRowCount(), 11);
        }
    }
    const int row = table.RowOf(world.RuntimeId(QStringLiteral("3")));
    // A negative count, here minus the runtime id, is shown as text and not as a number; so is the
    // duty cycle of -1.
    EXPECT_EQ(text(row, kInterfererCount), QStringLiteral("N/A"));
    EXPECT_EQ(text(row, kTotalDutyCycle), QStringLiteral("N/A"));
}

TEST_F(ChannelTableTest, TheSortKeyIsCheckedAgainstTheShownColumns)
{
    const std::vector<int> shown{0, 1, 3, 5, 10};
    const struct {
        int id;
        bool ascending;
        int expectedId;
        // A column that is not shown falls back to column 0 and also resets the direction: 2
        // descending becomes 0 ascending. Column 0 itself keeps the requested direction.
        bool expectedAscending;
    } cases[] = {{10, false, 10, false}, {2, false, 0, true}, {12, false, 0, true}, {-1, false, 0, true},
                 {2147483647, true, 0, true}, {0, false, 0, false}};
    for (const auto& c : cases) {
        const SortKey key = CheckedSortKey(c.id, c.ascending, shown);
        EXPECT_EQ(key.columnId, c.expectedId) << c.id;
        EXPECT_EQ(key.ascending, c.expectedAscending) << c.id;
    }
    EXPECT_EQ(HiddenColumns(1, shown), std::vector<int>{});
    // Of the ids 0 to 11, five are shown, so seven are left. With 1 as first argument the same
    // five columns leave nothing to add.
    EXPECT_EQ(HiddenColumns(0, shown), (std::vector<int>{2, 4, 6, 7, 8, 9, 11}));
    // A new column goes to the right of the given one, so 0 gives 1; with -1 it goes to the end,
    // here 5.
    EXPECT_EQ(InsertPosition(0, 5), 1);
    EXPECT_EQ(InsertPosition(-1, 5), 5);
    EXPECT_EQ(IdOfHeaderString(863), kAdHocCount);
    // The id 32882 belongs to a menu command and not to a column title, so it yields -1.
    EXPECT_EQ(IdOfHeaderString(32882), -1);
}

TEST(ChannelTableExport, AChannelNameWithACommaReadsBackByPythonsCsv)
{
    // The world is built from this folder, so the folder is declared first and is removed only
    // after the world is gone.
    QTemporaryDir program;
    ChannelWorld world(channelstest::ProgramFolderRenamingChannel6(program, "6, \"left\""));
    world.Add(QStringLiteral("6, \"left\"")).centerFrequencyHz = 2437000000;
    ChannelTable table;
    world.Fill(table);
    const std::vector<int> columns{kChannel, kFrequency, kInterfererCount};
    const QString exported = table.ExportText(QStringLiteral("Channels"), {"Channel", "Frequency (MHz)", "Interferers"},
                                              columns, world.Sources());
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("channels.csv")));
    // Opened without the Text flag, so Qt writes the line ends exactly as ExportText produced
    // them.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(exported.toUtf8());
    // Closing flushes the buffered text; python would otherwise read a short or empty file.
    file.close();
    // The script takes row 0 as the title, row 2 as the headers and the rows from 3 on as data.
    // The empty newline argument leaves the line ends to the csv module.
    const std::string script =
        "import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline='')))\n"
        "print(len(rows)); print(rows[0][0]); print('|'.join(rows[2]))\n"
        "six=[r for r in rows[3:] if r and r[0].startswith('6')][0]\nprint(len(six)); print(six[0]); print(six[1])\n";
    const testcommon::ProgramRun run = testcommon::RunProgram({"python3", "-c", script, file.fileName().toStdString()});
    ASSERT_EQ(run.status, 0);
    // The row for channel 6 has to read back as 3 fields. An unquoted comma in the name would
    // split it into 4.
    EXPECT_EQ(run.output, std::to_string(3 + world.monitored.size()) +
                              "\nChannels\nChannel|Frequency (MHz)|Interferers\n3\n6, \"left\"\n2437\n");
}

}  // namespace
