// The channel selection of the channel charts: its default from the monitored names, loading
// with unknown ids dropped, the save and load round trip, and the operations the chart kinds
// and the panel use.

#include "GraphSettingsTestSupport.h"

#include "bbc/BBCManager.h"
#include "settings/CChannelSetSettings.h"
#include "xml/BXmlNodeList.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <map>

namespace {

using graphtest::Key;
using graphtest::ParsedXml;
using graphtest::Section;
using ::testing::ElementsAre;
using ::testing::Pair;

// Walks the set until GetNextChannel returns false and collects id text to position. The map sorts
// by id, so comparisons do not depend on the order of the walk. If an id came twice, emplace would
// keep the first position.
std::map<QString, std::int32_t> selection(CChannelSetSettings& set)
{
    std::map<QString, std::int32_t> channels;
    QString id;
    std::int32_t position = 0;
    while (set.GetNextChannel(id, position))
        channels.emplace(id, position);
    return channels;
}

// Takes its channels from the live manager, so the tests hold no channel names of their own and
// compare against whatever the session monitors.
class ChannelSet : public graphtest::GraphSettingsTest {
protected:
    // The monitored channels in the manager's order of monitored names.
    std::vector<const BBCChannel*> MonitoredChannelsInNameOrder() const
    {
        std::vector<const BBCChannel*> channels;
        for (const QString& name : bbc.Manager().AddMonitoredNameConstraints()) {
            // A name without a monitored channel is skipped rather than stored as null, so the
            // index in the result is also the position a new set is expected to give the channel.
            if (const BBCChannel* channel = bbc.Manager().GetMonitoredChannelByName(name))
                channels.push_back(channel);
        }
        return channels;
    }

    const BBCChannel& AnyChannelNotMonitored() const
    {
        for (const BBCChannel* channel : bbc.Manager().GetChannelList()) {
            if (!bbc.Manager().IsMonitored(channel->GetId()))
                return *channel;
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so a reference
        // still has to be returned.
        ADD_FAILURE() << "every channel is monitored";
        return *bbc.Manager().GetChannelList().front();
    }
};

TEST_F(ChannelSet, StartsWithEveryMonitoredBandWholeAndChannelsNumberedInNameOrder)
{
    ASSERT_TRUE(bbc.monitoring);
    const std::vector<const BBCChannel*> channels = MonitoredChannelsInNameOrder();
    // The checks below index up to channels[2], so fewer than three channels must end the test
    // here.
    ASSERT_GE(channels.size(), 3u);
    CChannelSetSettings set;
    std::map<QString, std::int32_t> expected;
    // The first name gets 0, the second 1, and so on without gaps, because a skipped name takes no
    // number.
    for (std::size_t i = 0; i < channels.size(); ++i)
        expected.emplace(channels[i]->GetId().Text(), static_cast<std::int32_t>(i));
    EXPECT_EQ(selection(set), expected);
    // A second walk starts again at the beginning.
    EXPECT_EQ(selection(set), expected);
    for (const BBCBand* band : bbc.Manager().GetMonitoredBands()) {
        EXPECT_EQ(set.GetBandMode(band->GetId()), CChannelSetSettings::kWholeBand);
        EXPECT_EQ(set.GetBandModeByName(band->GetName()), CChannelSetSettings::kWholeBand);
    }
    // Numbering starts at 0, so -5 can only remain if the lookup did not write the position.
    std::int32_t position = -5;
    ASSERT_TRUE(set.GetChannelPositionByName(channels[2]->GetName(), position));
    EXPECT_EQ(position, 2);
}

TEST_F(ChannelSet, LoadDropsUnknownIdsAndLeavesChannelsUnnumbered)
{
    const BBCBand& wifi = MonitoredBand("2.4 GHz");
    const BBCBand* other = nullptr;
    // Bands are compared by address. This works because the manager hands out the same object
    // through its list and through the lookup by name; with copies, the chosen band could be the
    // 2.4 GHz band itself. The last other band in the list wins.
    for (const BBCBand* band : bbc.Manager().GetBandList()) {
        if (band != &wifi)
            other = band;
    }
    ASSERT_NE(other, nullptr);
    const std::vector<const BBCChannel*> channels = MonitoredChannelsInNameOrder();
    const BBCChannel& notMonitored = AnyChannelNotMonitored();
    // Well formed as an id but expected to match nothing. It is put in the band list and in the
    // channel list, so both must drop it, while "garbage" tries text that is not an id.
    const QString unknown = QStringLiteral("87654321-4321-8765-2109-876543210987");

    // The band in both lists ends partial; the upper-case id text still names the band.
    const QString body =
        Key("FullBands", Key("BandId", unknown) + Key("BandId", wifi.GetId().Text().toUpper()) +
                             Key("BandId", other->GetId().Text())) +
        Key("PartialBands", Key("BandId", other->GetId().Text()) + Key("BandId", "garbage")) +
        Key("SelectedChannels", Key("ChannelId", channels[1]->GetId().Text()) + Key("ChannelId", unknown) +
                                    Key("ChannelId", notMonitored.GetId().Text()) + "<!-- note -->");
    const ParsedXml xml(Section("DevicesVsChannelGraphSettings", body));
    CChannelSetSettings set;
    // Loading replaces the numbered default selection. Positions are not part of the lists, so
    // each loaded channel reads back as -1.
    set.Load(xml.Root());

    EXPECT_EQ(set.GetBandMode(wifi.GetId()), CChannelSetSettings::kWholeBand);
    // This band is listed under FullBands and PartialBands, and the partial entry decides.
    EXPECT_EQ(set.GetBandMode(other->GetId()), CChannelSetSettings::kPartOfBand);
    // The id stood in FullBands, yet it reads like a band never selected, so the entry was dropped
    // and not kept as a whole band.
    EXPECT_EQ(set.GetBandMode(BBCChannelizationID(QStringView(unknown))), CChannelSetSettings::kBandLeftOut);
    // Channels the definitions know stay, monitored now or not.
    EXPECT_THAT(selection(set), ElementsAre(Pair(std::min(channels[1]->GetId().Text(), notMonitored.GetId().Text()), -1),
                                            Pair(std::max(channels[1]->GetId().Text(), notMonitored.GetId().Text()), -1)));

    // Saved and loaded again: the same modes and channels.
    BXmlDocument document("DevicesVsChannelGraphSettings");
    set.Save(document);
    const ParsedXml again(QString::fromUtf8(document.SaveToMemory()));
    const BXmlNodeList lists = again.Root().GetChildren(nullptr);
    // The indexes below need all three lists. Their order is checked too, since the saved section
    // has a fixed order.
    ASSERT_EQ(lists.GetCount(), 3);
    EXPECT_TRUE(lists.GetItem(0).IsNamed("FullBands"));
    EXPECT_TRUE(lists.GetItem(1).IsNamed("PartialBands"));
    EXPECT_TRUE(lists.GetItem(2).IsNamed("SelectedChannels"));
    // The unknown id came first in the loaded list and the band's id was in upper case. The saved
    // list starts with the band in its own spelling, so ids are written from what was recognised,
    // not from the text read.
    EXPECT_EQ(lists.GetItem(0).GetChildren(nullptr).GetItem(0).GetText(), wifi.GetId().Text());
    CChannelSetSettings reloaded;
    reloaded.Load(again.Root());
    EXPECT_EQ(selection(reloaded), selection(set));
    EXPECT_EQ(reloaded.GetBandMode(wifi.GetId()), CChannelSetSettings::kWholeBand);
    EXPECT_EQ(reloaded.GetBandMode(other->GetId()), CChannelSetSettings::kPartOfBand);

    // A section without the lists empties the set.
    const ParsedXml empty(Section("DevicesVsChannelGraphSettings", QString()));
    // The set loaded before is used again on purpose: a fresh one could not show that Load clears
    // the old bands and channels instead of adding to them.
    reloaded.Load(empty.Root());
    EXPECT_TRUE(selection(reloaded).empty());
    EXPECT_EQ(reloaded.GetBandMode(wifi.GetId()), CChannelSetSettings::kBandLeftOut);
}

TEST_F(ChannelSet, OperationsByNameAndDisplayItems)
{
    const BBCBand& wifi = MonitoredBand("2.4 GHz");
    const std::vector<const BBCChannel*> channels = MonitoredChannelsInNameOrder();
    CChannelSetSettings set;
    // A new set already selects every monitored channel, so it is emptied first to make the counts
    // below exact.
    set.ClearChannels();
    EXPECT_EQ(set.GetSelectedChannelCount(), 0);

    EXPECT_TRUE(set.SelectChannelByName(channels[0]->GetName(), 0));
    EXPECT_TRUE(set.SelectChannelByName(channels[1]->GetName(), 1));
    EXPECT_FALSE(set.SelectChannelByName(QStringLiteral("no such channel"), 2));
    // Selected again at a new position: the former position is free again.
    set.SelectChannel(channels[0]->GetId().Text(), 5);
    std::int32_t position = 0;
    ASSERT_TRUE(set.GetChannelPositionByName(channels[0]->GetName(), position));
    EXPECT_EQ(position, 5);
    // The channel exists but is not selected, which gives the same answer as a name nobody knows.
    EXPECT_FALSE(set.GetChannelPositionByName(channels[2]->GetName(), position));
    EXPECT_FALSE(set.GetChannelPositionByName(QStringLiteral("no such channel"), position));
    // Three successful selections leave two channels: the first one moved from position 0 to 5 and
    // was not added again, and the unknown name added nothing.
    EXPECT_EQ(set.GetSelectedChannelCount(), 2);

    EXPECT_TRUE(set.SetBandModeByName(wifi.GetName(), CChannelSetSettings::kPartOfBand));
    EXPECT_EQ(set.GetBandModeByName(wifi.GetName()), CChannelSetSettings::kPartOfBand);
    EXPECT_TRUE(set.SetBandModeByName(wifi.GetName(), CChannelSetSettings::kBandLeftOut));
    EXPECT_EQ(set.GetBandMode(wifi.GetId()), CChannelSetSettings::kBandLeftOut);
    EXPECT_FALSE(set.SetBandModeByName(QStringLiteral("no such band"), CChannelSetSettings::kWholeBand));
    // An unknown name reads as left out, the same as a known band that is not selected. Only the
    // false from SetBandModeByName tells the two apart.
    EXPECT_EQ(set.GetBandModeByName(QStringLiteral("no such band")), CChannelSetSettings::kBandLeftOut);

    set.AddDisplayItem(channels[0]->GetName(), 0);
    set.AddDisplayItem(wifi.GetName(), 1);
    QString name;
    std::int32_t number = -1;
    ASSERT_TRUE(set.GetDisplayItem(1, name, number));
    EXPECT_EQ(name, wifi.GetName());
    EXPECT_EQ(number, 1);
    // Two items were added, so 2 is the first index past the end. It and -1 are refused rather
    // than clamped to a valid item.
    EXPECT_FALSE(set.GetDisplayItem(2, name, number));
    EXPECT_FALSE(set.GetDisplayItem(-1, name, number));
    EXPECT_EQ(set.GetDisplayName(0), channels[0]->GetName());
    EXPECT_EQ(set.GetDisplayName(7), QString());
    EXPECT_EQ(set.FindDisplayItemByRange(wifi.GetRFRange()), 1);
    EXPECT_EQ(set.FindDisplayItemByRange(channels[0]->GetRFRange()), 0);
    // No item covers 1 to 2 Hz, and -1 cannot be mistaken for an item because indexes start at 0.
    EXPECT_EQ(set.FindDisplayItemByRange(BBCRFRange(1, 2)), -1);
    set.ClearDisplayItems();
    EXPECT_EQ(set.GetDisplayItemCount(), 0);
}

}  // namespace
