// The devices view's settings group: defaults, a round trip through the file, hostile files
// and the band-or-channel filter over a hand-made band plan.

#include "common/ProgramRun.h"
#include "common/SettingsGroupFiles.h"
#include "common/XercesTestEnvironment.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "common/BbcManagerRig.h"
#include "settings/CDevicesViewSettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ids = std::vector<int>;

// Gives each test its own temporary folder and a freshly built settings object, so no test sees
// values or a file left by another. The helpers share one path: what read() puts through the group
// reader and what a test writes go to the same file name.
class DevicesViewSettingsTest : public ::testing::Test {
protected:
    QString file() const { return folder.filePath(QStringLiteral("LocalSettings.xml")); }
    void read(const QByteArray& body) { testcommon::ReadGroup(settings, file(), body); }

    QTemporaryDir folder;
    CDevicesViewSettings settings;
};

// Index 0 here is the pair the file calls SortColumnId1 and SortDirection1, index 1 the pair
// numbered 2.
void expectSortKeys(const CDevicesViewSettings& settings, int column1, int direction1, int column2, int direction2)
{
    EXPECT_EQ(settings.GetSortColumnId(0), column1);
    EXPECT_EQ(settings.GetSortDirection(0), direction1);
    EXPECT_EQ(settings.GetSortColumnId(1), column2);
    EXPECT_EQ(settings.GetSortDirection(1), direction2);
}

// Mode 0 is the tree and mode 1 the list, whose defaults are the tree's with column 11 put in
// front. The id streamed after a width names the column that failed.
void expectDefaultColumns(const CDevicesViewSettings& settings)
{
    EXPECT_EQ(settings.GetColumns(0), (Ids{0, 2, 8, 6, 7, 4, 9, 1}));
    EXPECT_EQ(settings.GetColumns(1), (Ids{11, 0, 2, 8, 6, 7, 4, 9, 1}));
    expectSortKeys(settings, 0, 0, 8, 1);
    for (int id = 0; id < CDevicesViewSettings::kColumnCount; ++id)
        EXPECT_EQ(settings.GetColumnWidth(id), CDevicesViewSettings::kDefaultWidths[id]) << id;
}

TEST_F(DevicesViewSettingsTest, AFileWithoutTheGroupKeepsTheDefaults)
{
    EXPECT_EQ(settings.GetName(), QStringLiteral("DevicesViewSettings"));
    read("<AlertSettings/>");
    EXPECT_EQ(settings.GetDefaultViewMode(), 0);
    expectDefaultColumns(settings);
    EXPECT_TRUE(settings.IsAllChannels());
    EXPECT_EQ(settings.GetAgeOutSeconds(), 0);
}

TEST_F(DevicesViewSettingsTest, WrittenAndReadBackTheSame)
{
    settings.SetDefaultViewMode(1);
    settings.ClearColumns(0);
    // Tree mode moves column 0 to the front and drops 10 and 11, so this choice already fits its
    // rules and must come back unchanged. The list mode below takes 10 and 11, and 0 in any place.
    for (int id : {0, 9, 3})
        settings.AppendColumn(0, id);
    settings.ClearColumns(1);
    for (int id : {5, 11, 0, 10})
        settings.AppendColumn(1, id);
    settings.SetColumnWidth(3, 321);
    settings.SetSortColumnId(0, 3);
    settings.SetSortDirection(0, 1);
    settings.SetSortColumnId(1, 9);
    settings.SetSortDirection(1, 0);
    ASSERT_TRUE(testcommon::WriteGroup(settings, file()));
    EXPECT_EQ(testcommon::RunProgram({"xmllint", "--noout", file().toStdString()}).status, 0);

    // A second object starts from the defaults, so the values checked below can only have come
    // from the file.
    CDevicesViewSettings back;
    BXmlDocument document;
    ASSERT_TRUE(back.Read(document.LoadFromFile(file())));
    EXPECT_EQ(back.GetDefaultViewMode(), 1);
    EXPECT_EQ(back.GetColumns(0), (Ids{0, 9, 3}));
    EXPECT_EQ(back.GetColumns(1), (Ids{5, 11, 0, 10}));
    EXPECT_EQ(back.GetColumnWidth(3), 321);
    // Column 4 was never set; its old width shows that the 321 stayed with column 3.
    EXPECT_EQ(back.GetColumnWidth(4), 67);
    expectSortKeys(back, 3, 1, 9, 0);

    back.ResetColumns();
    expectDefaultColumns(back);
    EXPECT_EQ(back.GetDefaultViewMode(), 1);  // the mode is no column setting
}

TEST_F(DevicesViewSettingsTest, AHostileGroupIsMadeSafe)
{
    // Ids outside 0-11 and repeats dropped, mode 7 clamped, three widths (one out of range),
    // no TreeModeColumns: tree mode takes its defaults.
    read("<DevicesViewSettings><DefaultViewMode>7</DefaultViewMode>"
         "<SortColumnId1>99999</SortColumnId1><SortDirection1>5</SortDirection1>"
         "<SortColumnId2>-1</SortColumnId2><SortDirection2>0</SortDirection2>"
         "<ListModeColumns><ColumnId>12</ColumnId><ColumnId>-1</ColumnId><ColumnId>99999</ColumnId>"
         "<ColumnId>4</ColumnId><ColumnId>4</ColumnId><ColumnId>11</ColumnId><ColumnId>x</ColumnId>"
         "<ColumnId>4</ColumnId></ListModeColumns>"
         "<ColumnWidthArray><ColumnWidth>50</ColumnWidth><ColumnWidth>0</ColumnWidth>"
         "<ColumnWidth>2001</ColumnWidth></ColumnWidthArray></DevicesViewSettings>");
    EXPECT_EQ(settings.GetDefaultViewMode(), 1);
    EXPECT_EQ(settings.GetColumns(0), (Ids{0, 2, 8, 6, 7, 4, 9, 1}));
    // Traced in file order: 12, -1 and 99999 are dropped, 4 is kept, its repeat dropped, 11 kept,
    // "x" becomes 0, and the last 4 is a repeat again.
    EXPECT_EQ(settings.GetColumns(1), (Ids{4, 11, 0}));  // "x" reads as 0, as every number does
    // Widths belong to columns by position: 50 goes to column 0, while the 0 and the 2001 are not
    // taken for columns 1 and 2. Column 11 has no entry at all.
    EXPECT_EQ(settings.GetColumnWidth(0), 50);
    EXPECT_EQ(settings.GetColumnWidth(1), 108);
    EXPECT_EQ(settings.GetColumnWidth(2), 59);
    EXPECT_EQ(settings.GetColumnWidth(11), 80);
    // Column and direction are judged separately. Both column ids are refused and fall back to 0
    // and 8, yet direction 5 becomes 1 and the valid 0 is kept beside the replaced second column,
    // whose default direction is 1.
    expectSortKeys(settings, 0, 1, 8, 0);
}

TEST_F(DevicesViewSettingsTest, TreeModeLeadsWithColumnZeroAndNeverShowsTheListColumns)
{
    read("<DevicesViewSettings><TreeModeColumns><ColumnId>4</ColumnId><ColumnId>10</ColumnId>"
         "<ColumnId>0</ColumnId><ColumnId>11</ColumnId><ColumnId>2</ColumnId></TreeModeColumns>"
         "<ListModeColumns/></DevicesViewSettings>");
    // Column 0 stood third in the file and moves to the front; 10 and 11 go, and 4 and 2 keep
    // their order.
    EXPECT_EQ(settings.GetColumns(0), (Ids{0, 4, 2}));
    // An empty column element gives the defaults, just as a missing one does.
    EXPECT_EQ(settings.GetColumns(1), CDevicesViewSettings::DefaultColumns(1));
}

TEST(DevicesViewChannelFilter, ABandTakesExactlyItsRegisteredChannels)
{
    testcommon::ManagerRig rig(testcommon::ShippedDefinitions());
    BBCManager& manager = *rig.manager;
    ASSERT_TRUE(manager.Init());
    const BBCBand* band = nullptr;
    for (const BBCBand* candidate : manager.GetBandList())
        if (candidate->GetName() == QStringLiteral("5 GHz Low"))
            band = candidate;
    ASSERT_NE(band, nullptr);
    // Three channels of the band registered with the session, one not; one outside registered.
    std::vector<std::int32_t> registered;
    BBCChannel* inBandUnregistered = nullptr;
    BBCChannel* outside = nullptr;
    // The first three channels inside the band get runtime ids 100, 101 and 102, and the fourth
    // stays unregistered. Ids are given in list order, which matters because the filter set is
    // later compared as an ordered vector.
    for (BBCChannel* channel : manager.GetChannelList()) {
        if (!channel->GetRFRange().IsWithin(band->GetRFRange())) {
            outside = outside ? outside : channel;
        } else if (registered.size() < 3) {
            registered.push_back(100 + static_cast<std::int32_t>(registered.size()));
            channel->SetRuntimeId(registered.back());
        } else if (!inBandUnregistered) {
            inBandUnregistered = channel;
        }
    }
    ASSERT_EQ(registered.size(), 3u);
    ASSERT_NE(inBandUnregistered, nullptr);
    ASSERT_NE(outside, nullptr);
    // 7 lies apart from 100 to 102, so if this channel slipped into the band's set it would show.
    outside->SetRuntimeId(7);

    CDevicesViewSettings settings;
    settings.RebuildChannelFilter(manager);
    EXPECT_TRUE(settings.GetChannelFilterSet().empty());  // all channels: nothing to rebuild

    settings.SetChannelFilterId(band->GetId());
    EXPECT_FALSE(settings.IsAllChannels());
    // The set is read only after a rebuild that follows the change of filter id.
    settings.RebuildChannelFilter(manager);
    EXPECT_EQ(settings.GetChannelFilterSet(), registered);
    EXPECT_TRUE(settings.IsChannelInFilter(101));
    EXPECT_FALSE(settings.IsChannelInFilter(7));

    // The same setter takes a channel's id as well as a band's; a single channel yields just its
    // own runtime id.
    settings.SetChannelFilterId(outside->GetId());
    settings.RebuildChannelFilter(manager);
    EXPECT_EQ(settings.GetChannelFilterSet(), (std::vector<std::int32_t>{7}));
    settings.SetChannelFilterId(inBandUnregistered->GetId());
    settings.RebuildChannelFilter(manager);
    // An empty set also came from the unfiltered case above, so emptiness alone does not tell "all
    // channels" from "nothing registered matches"; IsAllChannels makes that difference.
    EXPECT_TRUE(settings.GetChannelFilterSet().empty());
}

}  // namespace
