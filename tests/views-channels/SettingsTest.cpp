// The channels view's settings group: its defaults, a round trip through the file (checked by
// xmllint) and hostile files.

#include "common/ProgramRun.h"
#include "common/SettingsGroupFiles.h"
#include "common/XercesTestEnvironment.h"

#include "settings/CChannelsViewSettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ids = std::vector<int>;
// Columns and widths are kept separately for these two kinds, while the sort column and direction
// are shared by both.
constexpr int kWifi = CChannelsViewSettings::kWifiKind;
constexpr int kOther = CChannelsViewSettings::kOtherKind;

// Each test gets default settings and its own temporary folder, which is deleted with the fixture.
class ChannelsViewSettingsTest : public ::testing::Test {
protected:
    QString file() const { return folder.filePath(QStringLiteral("LocalSettings.xml")); }
    void read(const QByteArray& body) { testcommon::ReadGroup(settings, file(), body); }

    QTemporaryDir folder;
    CChannelsViewSettings settings;
};

TEST_F(ChannelsViewSettingsTest, AFileWithoutTheGroupKeepsTheDefaults)
{
    // The file holds only another group, so reading it must leave every value checked below at its
    // default.
    read("<AlertSettings/>");
    EXPECT_EQ(settings.GetName(), QStringLiteral("ChannelsViewSettings"));
    EXPECT_EQ(settings.GetColumns(kWifi), (Ids{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(settings.GetColumns(kOther), (Ids{0, 1, 3, 5, 10}));
    // Covers ids 0 to 11 for both kinds. The other kind stores only five widths, yet ids 5 to 11
    // still answer with 104, so a missing entry falls back to the default.
    for (int id = 0; id < 12; ++id) {
        EXPECT_EQ(settings.GetColumnWidth(kWifi, id), 76) << id;
        EXPECT_EQ(settings.GetColumnWidth(kOther, id), 104) << id;
    }
    // Twelve widths for eleven default columns: id 11 has a width although it is not shown at
    // first.
    EXPECT_EQ(settings.GetColumnWidths(kWifi).size(), 12u);
    EXPECT_EQ(settings.GetColumnWidths(kOther).size(), 5u);
    EXPECT_EQ(settings.GetSortColumnId(), 0);
    EXPECT_TRUE(settings.GetSortDirection());
}

TEST_F(ChannelsViewSettingsTest, WrittenAndReadBackTheSame)
{
    // The default list already holds 0, 4 and 6, so it is emptied first to let the added order
    // stand.
    settings.ClearColumns(kWifi);
    for (int id : {0, 11, 4, 6})
        settings.AddColumn(kWifi, id);
    // Column 10's width lands at index 10 of the other kind's list, grown from five entries.
    settings.SetColumnWidth(kOther, 10, 150);
    settings.SetColumnWidth(kWifi, 4, 90);
    settings.SetSortColumnId(6);
    settings.SetSortDirection(false);
    ASSERT_TRUE(testcommon::WriteGroup(settings, file()));
    EXPECT_EQ(testcommon::RunProgram({"xmllint", "--noout", file().toStdString()}).status, 0);

    // A new object, so the values checked can only come from the file or the defaults.
    CChannelsViewSettings back;
    BXmlDocument document;
    ASSERT_TRUE(back.Read(document.LoadFromFile(file())));
    EXPECT_EQ(back.GetColumns(kWifi), (Ids{0, 11, 4, 6}));
    EXPECT_EQ(back.GetColumns(kOther), (Ids{0, 1, 3, 5, 10}));
    // Setting index 10 grew the list from 5 to 11 entries. The gap, indexes 5 to 9, is filled with
    // the default 104, as the check of id 9 shows.
    EXPECT_EQ(back.GetColumnWidths(kOther).size(), 11u);
    EXPECT_EQ(back.GetColumnWidth(kOther, 10), 150);
    EXPECT_EQ(back.GetColumnWidth(kOther, 9), 104);
    EXPECT_EQ(back.GetColumnWidth(kWifi, 4), 90);
    EXPECT_EQ(back.GetSortColumnId(), 6);
    EXPECT_FALSE(back.GetSortDirection());

    // Resetting one kind's columns also restores its widths and the shared sort column and
    // direction.
    back.ResetColumns(kWifi);
    EXPECT_EQ(back.GetColumns(kWifi).size(), 11u);
    EXPECT_EQ(back.GetColumnWidth(kWifi, 4), 76);
    EXPECT_EQ(back.GetSortColumnId(), 0);
    EXPECT_TRUE(back.GetSortDirection());
}

TEST_F(ChannelsViewSettingsTest, HostileFilesLeaveSaneColumns)
{
    read("<ChannelsViewSettings><SortColumnId>4000000000</SortColumnId><SortDirection>7</SortDirection>"
         "<WifiTypeColumns><ColumnId>3</ColumnId><ColumnId>4000000000</ColumnId><ColumnId>3</ColumnId>"
         "<ColumnId>-1</ColumnId><ColumnId>x</ColumnId><ColumnId>11</ColumnId><ColumnId>12</ColumnId></WifiTypeColumns>"
         "<OtherTypeColumns><ColumnId>2</ColumnId><ColumnId>10</ColumnId><ColumnId>5</ColumnId><ColumnId>1</ColumnId>"
         "<ColumnId>3</ColumnId><ColumnId>0</ColumnId><ColumnId>1</ColumnId><ColumnId>4</ColumnId></OtherTypeColumns>"
         "<WifiTypeColumnWidth><ColumnWidth>0</ColumnWidth><ColumnWidth>-5</ColumnWidth><ColumnWidth>200</ColumnWidth>"
         "</WifiTypeColumnWidth>"
         "<OtherTypeColumnWidth>" +
         QByteArray("<ColumnWidth>99</ColumnWidth>").repeated(40) +
         "</OtherTypeColumnWidth></ChannelsViewSettings>");
    // Column 0 leads; out-of-range ids, repeats, and ids other sensors may not show go.
    EXPECT_EQ(settings.GetColumns(kWifi), (Ids{0, 3, 11}));
    // From 2, 10, 5, 1, 3, 0, 1, 4 the ids 2 and 4 and the second 1 are dropped and 0 moves to the
    // front; the rest keep the file's order.
    EXPECT_EQ(settings.GetColumns(kOther), (Ids{0, 10, 5, 1, 3}));
    // Widths of 0 and -5 become the default but keep their places, so the 200 after them still
    // belongs to id 2.
    EXPECT_EQ(settings.GetColumnWidth(kWifi, 0), 76);
    EXPECT_EQ(settings.GetColumnWidth(kWifi, 1), 76);
    EXPECT_EQ(settings.GetColumnWidth(kWifi, 2), 200);
    // Forty widths are cut to twelve, one for each id from 0 to 11.
    EXPECT_EQ(settings.GetColumnWidths(kOther).size(), 12u);
    // 4000000000 does not fit an int and is held at the largest one instead of wrapping to a
    // negative id.
    EXPECT_EQ(settings.GetSortColumnId(), 2147483647);
    EXPECT_FALSE(settings.GetSortDirection());

    // A width under a huge id grows nothing.
    settings.SetColumnWidth(kOther, 100000, 80);
    // A negative id must be ignored too, since it would index before the start of the list.
    settings.SetColumnWidth(kOther, -3, 80);
    EXPECT_EQ(settings.GetColumnWidths(kOther).size(), 12u);
    // Column 10 is already in the list, so the count stays at five.
    settings.AddColumn(kOther, 10);
    EXPECT_EQ(settings.GetColumnCount(kOther), 5);
    EXPECT_EQ(settings.GetColumnId(kOther, 4), 3);
    // An index past the last column gives -1, which is no column's id.
    EXPECT_EQ(settings.GetColumnId(kOther, 5), -1);
}

TEST_F(ChannelsViewSettingsTest, EightOtherColumnIdsKeepFive)
{
    // Five distinct ids followed by three repeats: the repeats go and the first five stay in
    // order. The Wi-Fi list is absent from the file and keeps its eleven defaults.
    read("<ChannelsViewSettings><OtherTypeColumns><ColumnId>0</ColumnId><ColumnId>1</ColumnId><ColumnId>3</ColumnId>"
         "<ColumnId>5</ColumnId><ColumnId>10</ColumnId><ColumnId>0</ColumnId><ColumnId>1</ColumnId><ColumnId>3</ColumnId>"
         "</OtherTypeColumns></ChannelsViewSettings>");
    EXPECT_EQ(settings.GetColumns(kOther), (Ids{0, 1, 3, 5, 10}));
    EXPECT_EQ(settings.GetColumns(kWifi).size(), 11u);
}

}  // namespace
