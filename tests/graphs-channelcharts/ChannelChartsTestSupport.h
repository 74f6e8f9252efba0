#pragma once
// Shared pieces of the channel chart tests: the program's band/channel manager on the fake
// session (the Wi-Fi plans on 2.4 and 5 GHz monitored), channels by their Wi-Fi number with
// their runtime ids, records of interferers and networks, a category table the fake session
// hands out, and the fake device buffers.
#include "graphs-settings/GraphSettingsTestSupport.h"  // also QString's printer

#include "common/FakeDeviceBuffers.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "settings/CChannelSetSettings.h"

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorSensorRecords.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace charttest {

// The session's categories: an interferer category, the oven, and the network categories.
inline constexpr int kBluetooth = 4;
inline constexpr int kOven = 7;
inline constexpr int kInNetwork = -6;
inline constexpr int kKnownAp = -7;
inline constexpr int kUnknownAp = -3;

struct TableEntry {
    int id;
    std::u16string name;
};

inline const std::vector<TableEntry>& DefaultTable()
{
    static const std::vector<TableEntry> table{{kBluetooth, u"Bluetooth"},
                                               {kOven, u"Microwave Oven"},
                                               {kInNetwork, u"In-Network AP"},
                                               {kKnownAp, u"Known AP"},
                                               {kUnknownAp, u"Unknown AP"}};
    return table;
}

// The fake session hands out the table (ids as their unsigned two's complements).
inline void InstallTable(testcommon::FakeKestor& session, std::vector<TableEntry> table)
{
    using ::testing::_;
    ON_CALL(session, getDeviceCategoryCount).WillByDefault([table] { return static_cast<int>(table.size()); });
    ON_CALL(session, cpyDeviceCategories(_, _)).WillByDefault([table](kestor::DeviceCategory* out, int max) {
        const int count = std::min(max, static_cast<int>(table.size()));
        for (int i = 0; i < count; ++i) {
            out[i].id = static_cast<std::uint32_t>(table[static_cast<std::size_t>(i)].id);
            std::fill(std::begin(out[i].name), std::end(out[i].name), u'\0');
            std::copy(table[static_cast<std::size_t>(i)].name.begin(), table[static_cast<std::size_t>(i)].name.end(),
                      out[i].name);
        }
        return count;
    });
}

using testcommon::FakeBssBuffer;
using testcommon::FakeInterfererBuffer;
using testcommon::FakeSummaryBuffer;

class ChannelChartTest : public graphtest::GraphSettingsTest {
protected:
    ChannelChartTest() { InstallTable(bbc.session, DefaultTable()); }

    // The monitored 2.4 GHz channel with the Wi-Fi number, or the 5 GHz one.
    const BBCChannel& Wifi(int number) const
    {
        const BBCChannel* channel =
            bbc.Manager().GetMonitoredChannelByName(QStringLiteral("WiFi Ch. %1").arg(number));
        EXPECT_NE(channel, nullptr) << "channel " << number << " is not monitored";
        static const BBCChannel none(QString(), QString(), QString(), 0, 0);
        return channel != nullptr ? *channel : none;
    }

    std::uint32_t RuntimeId(int number) const
    {
        std::int32_t id = -1;
        EXPECT_TRUE(bbc.Manager().GetRuntimeId(Wifi(number).GetId(), id)) << number;
        return static_cast<std::uint32_t>(id);
    }

    // The channels in display order, positions 0, 1, ..., grouped by their bands.
    void Select(CChannelSetSettings& set, std::initializer_list<int> numbers) const
    {
        set.ClearChannels();
        std::int32_t position = 0;
        for (const int number : numbers)
            set.SelectChannel(Wifi(number).GetId().Text(), position++);
        NameGroups(set);
    }

    // A display item (a group along the X axis) where the band of the selected channels changes.
    void NameGroups(CChannelSetSettings& set) const
    {
        set.ClearDisplayItems();
        QString band;
        for (int p = 0; p < set.GetSelectedChannelCount(); ++p) {
            const BBCChannel* channel = bbc.Manager().GetChannel(BBCChannelizationID(QStringView(set.GetChannelIdAt(p))));
            const BBCBand* holder =
                channel != nullptr ? bbc.Manager().GetMonitoredBandByFrequency(channel->GetRFRange().GetCenterFreq()) : nullptr;
            if (holder != nullptr && holder->GetName() != band) {
                band = holder->GetName();
                set.AddDisplayItem(band, p);
            }
        }
    }

    // The first `count` monitored channels in the manager's order, each once (the fake session
    // keeps the channels of every monitoring set-up, so a channel may be listed twice).
    std::vector<const BBCChannel*> MonitoredChannels(int count) const
    {
        std::vector<const BBCChannel*> channels;
        for (const BBCChannel* channel : bbc.Manager().GetMonitoredChannels()) {
            if (static_cast<int>(channels.size()) == count)
                break;
            if (std::find(channels.begin(), channels.end(), channel) == channels.end())
                channels.push_back(channel);
        }
        return channels;
    }

    // The first `count` monitored channels in the manager's order.
    void SelectFirst(CChannelSetSettings& set, int count) const
    {
        set.ClearChannels();
        std::int32_t position = 0;
        for (const BBCChannel* channel : MonitoredChannels(count))
            set.SelectChannel(channel->GetId().Text(), position++);
        NameGroups(set);
    }

    // The runtime ids of the first `count` monitored channels.
    std::vector<std::uint32_t> FirstRuntimeIds(int count) const
    {
        std::vector<std::uint32_t> ids;
        for (const BBCChannel* channel : MonitoredChannels(count)) {
            std::int32_t id = -1;
            EXPECT_TRUE(bbc.Manager().GetRuntimeId(channel->GetId(), id));
            ids.push_back(static_cast<std::uint32_t>(id));
        }
        return ids;
    }

    Interferer MakeInterferer(int category, std::initializer_list<std::uint32_t> channels, int transmitters,
                              bool active = true) const
    {
        Interferer record;
        record.category = category;
        record.active = active ? 1 : 0;
        record.transmitterCount = transmitters;
        record.channelCount = static_cast<int>(channels.size());
        std::copy(channels.begin(), channels.end(), record.channelIds);
        return record;
    }

    Bss MakeBss(int category, std::uint32_t primary, std::initializer_list<std::uint32_t> overlaps = {},
                bool active = true) const
    {
        Bss record;
        record.category = category;
        record.active = active ? 1 : 0;
        record.channelId = primary;
        record.channelCount = static_cast<int>(overlaps.size());
        std::copy(overlaps.begin(), overlaps.end(), record.channelIds);
        return record;
    }

    static ChannelCatagorySummary Summary(std::uint32_t channel, int category, float dutyCycle, int count)
    {
        ChannelCatagorySummary record;
        record.channelNumber = static_cast<int>(channel);
        record.category = category;
        record.dutyCycle = dutyCycle;
        record.count = count;
        return record;
    }
};

}  // namespace charttest
