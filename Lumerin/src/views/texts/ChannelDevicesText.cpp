/*
 * Builds the hover text for one channel and keeps the last answer. Text looks in a one-entry cache
 * keyed by channel, sort kind and time; on a miss it calls Compose, which copies the records out
 * of both device buffers. Compose finds the runtime id that records use for the channel, keeps the
 * devices that list it and were up at the asked time, and turns them into lines. The lines are
 * then sorted by duty cycle or power and the first few joined.
 */
#include "texts/ChannelDevicesText.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "support/StringTable.h"
#include "texts/DeviceNames.h"
#include "texts/RecordBounds.h"
#include "texts/ViewStringIds.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// One line of the text with its two sort keys. Networks carry a duty cycle of 0, so in that order
// they come after any interferer with a positive one.
struct DeviceLine {
    QString text;
    float dutyCycle = 0.0f;
    float power = 0.0f;
};

// The runtime id by which records name the channel, when it is monitored. Records match the
// channel by this one id, so a device is not looked up channel by channel.
std::optional<std::uint32_t> MonitoredRuntimeId(const BBCChannelizationID& channel, const DeviceTextSources& sources)
{
    if (sources.channels == nullptr)
        return std::nullopt;
    // The id is checked both ways: the channel gives its runtime id, and that id must lead back to
    // the same channel. If it leads elsewhere the result is none, since records with that id would
    // describe another channel.
    for (const BBCChannel* monitored : sources.channels->GetMonitoredChannels()) {
        std::int32_t runtimeId = 0;
        if (monitored->GetId() == channel && monitored->GetRuntimeId(runtimeId)) {
            const auto id = static_cast<std::uint32_t>(runtimeId);
            const BBCChannel* named = sources.MonitoredChannel(id);
            return named != nullptr && named->GetId() == channel ? std::optional(id) : std::nullopt;
        }
    }
    return std::nullopt;
}

// The device lists the channel and was up at `time` (0: is up now).
bool IsDeviceOnChannelAt(std::uint32_t runtimeId, const NetworkDevice& record, std::int64_t time)
{
    const std::uint32_t* ids = record.channelIds;
    // The count can be negative for a record without a channel list; raised to 0 it makes the
    // search range empty, so the device is not on the channel.
    const int count = std::max(recordbounds::ChannelCount(record), 0);
    if (std::find(ids, ids + count, runtimeId) == ids + count)
        return false;
    if (time == 0)
        return record.active == 1;
    // An active device counts even past its lastSeen. With firstSeen 100 and lastSeen 160, time
    // 170 matches while the device is active and fails once it is down; time 90 fails in both
    // cases.
    return time >= record.firstSeen && (time <= record.lastSeen || record.active == 1);
}

// Adds one line per transmitter, so a record without transmitters adds none. The record is not
// const because FormatInterfererName may change its category; Compose passes its own copies, so
// the change stays out of the buffer's records.
void AddInterfererLines(Interferer& record, const DeviceTextSources& sources, std::vector<DeviceLine>& lines)
{
    const kestor::Classifier* classifier = sources.Classifier(record.templateId);
    const int transmitters = recordbounds::TransmitterCount(record);
    for (int i = 0; i < transmitters; ++i) {
        QString text;
        // The classifier's label names the device when it has a single transmitter and shows no
        // network, the same choice NameInterferer makes. Otherwise each transmitter gets its own
        // name.
        if (classifier != nullptr && transmitters < 2 && classifier->displayNetwork == 0) {
            text = RecordText(classifier->deviceLabel);
            if (text.isEmpty())
                text = RecordText(classifier->name);
        } else {
            text = views::FormatTransmitterName(i, record);
        }
        if (classifier != nullptr)
            views::FormatInterfererName(text, record, *classifier, false);
        // Lines of one record share its duty cycle but have their own power. Sorted by duty cycle
        // they therefore stay together in transmitter order, while by power they may spread.
        lines.push_back(DeviceLine{std::move(text), record.level16, record.transmitters[i].power});
    }
}

// Counting and copying are two calls, so the number of records can differ between them. The vector
// is sized by the first and cut to what the second reports: 10 counted and 8 copied leaves 8, and
// a negative result leaves none.
template <typename Record, typename Count, typename Copy>
std::vector<Record> CopyAll(Count count, Copy copy)
{
    std::vector<Record> records(static_cast<std::size_t>(std::max(count(), 0)));
    const int copied = copy(records.data(), static_cast<int>(records.size()));
    records.resize(static_cast<std::size_t>(std::clamp(copied, 0, static_cast<int>(records.size()))));
    return records;
}

}  // namespace

ChannelDevicesText::ChannelDevicesText(ChannelDeviceSource& source, std::function<std::int64_t()> dataTime)
    : m_source(source), m_dataTime(std::move(dataTime))
{
}

QString ChannelDevicesText::Text(const BBCChannelizationID& channel, std::int64_t time, int sortKind,
                                 const DeviceTextSources& sources)
{
    // The data time stands in for 0 in the cache key, so a hover on live data is composed again
    // once that time moves on. Compose still gets the original 0, which makes it judge devices by
    // their active flag.
    const std::int64_t at = time != 0 ? time : m_dataTime();
    if (m_cache && m_cache->channel == channel && m_cache->sortKind == sortKind && m_cache->time == at)
        return m_cache->text;
    m_cache = CachedText{channel, sortKind, at, NormalizeSpaces(Compose(channel, time, sortKind, sources))};
    return m_cache->text;
}

QString ChannelDevicesText::Compose(const BBCChannelizationID& channel, std::int64_t time, int sortKind,
                                    const DeviceTextSources& sources)
{
    std::vector<DeviceLine> lines;
    InterfererBuffer* interferers = m_source.Interferers();
    BssBuffer* networks = m_source.Networks();
    const std::optional<std::uint32_t> runtimeId = MonitoredRuntimeId(channel, sources);
    if (interferers != nullptr) {
        std::vector<Interferer> allInterferers = CopyAll<Interferer>(
            [interferers] { return interferers->getAllInterfererCount(); },
            [interferers](Interferer* out, int max) { return interferers->cpyAllInterferers(out, max); });
        std::vector<Bss> allNetworks;
        if (networks != nullptr)
            allNetworks = CopyAll<Bss>([networks] { return networks->getBssCount(); },
                                       [networks](Bss* out, int max) { return networks->cpyBss(out, max); });
        // Without a runtime id no record can be matched; the lines stay empty and the text says
        // that there are no devices.
        if (runtimeId) {
            for (Interferer& record : allInterferers) {
                if (IsDeviceOnChannelAt(*runtimeId, record, time))
                    AddInterfererLines(record, sources, lines);
            }
            for (const Bss& record : allNetworks) {
                if (IsDeviceOnChannelAt(*runtimeId, record, time))
                    lines.push_back(DeviceLine{views::FormatBssName(record, sources), 0.0f, record.rssi});
            }
        }
    }

    // Largest first; lines of equal value keep the order they came in.
    std::stable_sort(lines.begin(), lines.end(), [sortKind](const DeviceLine& a, const DeviceLine& b) {
        // The comparison must be strict: with >= two equal lines would each come before the other,
        // which std::stable_sort does not allow.
        return sortKind == ByDutyCycle ? a.dutyCycle > b.dutyCycle : a.power > b.power;
    });

    QString text;
    const int shown = std::min<int>(kMostLines, static_cast<int>(lines.size()));
    for (int i = 0; i < shown; ++i) {
        if (i > 0)
            text += u'\n';
        // The name of a network without an SSID begins with a space, which would indent its line
        // here.
        text += lines[static_cast<std::size_t>(i)].text.trimmed();
    }
    if (shown == kMostLines)
        text += StringText(viewtext::kMoreChannelDevices);
    else if (shown == 0)
        text += StringText(viewtext::kNoChannelDevices);
    return text;
}
