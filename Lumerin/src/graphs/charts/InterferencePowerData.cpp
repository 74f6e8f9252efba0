/*
 * Reduces active interferers and networks to rows of peak dBm values, one row per key and one cell
 * per chart position. PowerBuilder does the collecting: it makes rows on first use and raises the
 * shared kAllPowerKey row along with each category row. DrawnCategories then picks the table
 * entries that received a row, and the hover and export texts combine that list with the same
 * data. A key without a row means that nothing was placed for it, so the existence of a row
 * carries meaning.
 */
#include "charts/InterferencePowerData.h"

#include "charts/ChartTexts.h"
#include "charts/PowerChartTexts.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "format/CsvText.h"
#include "settings/CChannelSetSettings.h"
#include "support/StringTable.h"

#include <algorithm>
#include <limits>

namespace channelcharts {

namespace {

QString PowerText(float power)
{
    return QString::number(static_cast<double>(power), 'f', 1);
}

// Fills one InterferencePower in place. It holds references to the sources and the result, so both
// must outlive it, and the row length is fixed from the positions at construction.
class PowerBuilder {
public:
    PowerBuilder(const PowerSources& sources, InterferencePower& data)
        : m_sources(sources), m_data(data), m_count(sources.positions.Count())
    {
    }

    void AddInterferer(const Interferer& interferer)
    {
        // The weight is used as the number of entries read from the transmitters, so it must not
        // exceed what that array holds.
        const int transmitters = WeightOf(interferer);
        for (int t = 0; t < transmitters; ++t) {
            // The first test keeps an interferer whose category happens to be -1 from being taken
            // for a reader when the session has no reader category. A reader adds to no power row.
            if (m_sources.readerCategory != kNoReaderCategory && interferer.category == m_sources.readerCategory)
                RecordReader(interferer);
            else
                AddPower(interferer.category, ChannelsOf(interferer), interferer.transmitters[t].power);
        }
    }

    void AddNetwork(const Bss& network)
    {
        if (network.category == kInNetworkApCategory) {
            // Only the strongest in-network access point of a position stays in the cross row. The
            // power handed back goes to the other access points and so into the overall peak,
            // whereas the strongest one's own signal is not entered there by this step.
            const float other = TakeStrongestInNetwork(network);
            if (other > kNoPower)
                AddPower(kOtherAccessPointKey, PrimaryChannel(network), other);
        } else {
            AddPower(kOtherAccessPointKey, PrimaryChannel(network), network.rssi);
        }
        // Runs for in-network and other networks alike. The callback does no range check, so it
        // relies on getting positions that lie within the row.
        if (HasAdjacentChannels(network)) {
            ForEachAdjacentPower(network, m_sources.positions, [&](int position, float power) {
                KeepHighestAt(Row(kAdjacentPowerKey), position, power);
                KeepHighestAt(Row(kAllPowerKey), position, power);
            });
        }
    }

private:
    // Makes the row on first use with every cell at kNoPower. References into a std::map survive
    // later insertions, so asking for a second row does not invalidate the first.
    PowerRow& Row(int key)
    {
        PowerRow& row = m_data.powers[key];
        if (row.empty())
            row = MakePowerRow(m_count, kNoPower);
        return row;
    }

    void AddPower(int key, std::span<const std::uint32_t> channels, float power)
    {
        for (const std::uint32_t channel : channels) {
            // The position is checked before Row is called, so a device seen only on channels
            // outside the chart does not create an empty category in the legend.
            const int p = m_sources.positions.PositionOf(channel);
            if (p == ChannelPositions::kNone || p >= m_count)
                continue;
            KeepHighestAt(Row(key), p, power);
            KeepHighestAt(Row(kAllPowerKey), p, power);
        }
    }

    // Returns the power that did not win the cross. A network whose channelId has no position
    // cannot compete, so its rssi comes back unchanged.
    float TakeStrongestInNetwork(const Bss& network)
    {
        const int p = m_sources.positions.PositionOf(network.channelId);
        if (p == ChannelPositions::kNone || p >= m_count)
            return network.rssi;
        const Displaced displaced = TakeStronger(Row(kInNetworkPowerKey), p, network.rssi);
        // The name changes only together with the power, so both describe the same access point.
        // An empty nameOf is skipped because calling an empty std::function throws.
        if (displaced.took && m_sources.nameOf)
            m_data.accessPointNames[p] = m_sources.nameOf(network);
        return displaced.power;
    }

    void RecordReader(const Interferer& reader)
    {
        m_data.readerPower = reader.transmitters[0].power;
        // Band and group are cleared first because a later reader overwrites an earlier one; if
        // its channel cannot be resolved, the previous reader's band must not remain beside the
        // new power.
        m_data.readerBand = nullptr;
        m_data.readerGroup = -1;
        const std::span<const std::uint32_t> channels = ChannelsOf(reader);
        // The lookup takes a 16-bit id. Without the range check 65537 would be cut to 1 and find a
        // different channel.
        if (channels.empty() || channels.front() > std::numeric_limits<std::uint16_t>::max())
            return;
        const BBCChannel* channel = m_sources.manager.GetChannelByRuntimeId(static_cast<std::uint16_t>(channels.front()));
        if (channel == nullptr)
            return;
        // The band is found from the channel's centre frequency, and the group from that band's
        // whole range.
        m_data.readerBand = m_sources.manager.GetMonitoredBandByFrequency(channel->GetRFRange().GetCenterFreq());
        if (m_data.readerBand != nullptr)
            m_data.readerGroup = m_sources.channelSet.FindDisplayItemByRange(m_data.readerBand->GetRFRange());
    }

    const PowerSources& m_sources;
    InterferencePower& m_data;
    const int m_count;
};

}  // namespace

const PowerRow* InterferencePower::Row(int key) const
{
    const auto found = powers.find(key);
    return found != powers.end() ? &found->second : nullptr;
}

InterferencePower BuildInterferencePower(std::span<const Interferer> interferers, std::span<const Bss> networks,
                                         const PowerSources& sources)
{
    InterferencePower data;
    PowerBuilder builder(sources, data);
    for (const Interferer& interferer : interferers) {
        if (interferer.active != 0)
            builder.AddInterferer(interferer);
    }
    for (const Bss& network : networks) {
        if (network.active != 0)
            builder.AddNetwork(network);
    }
    return data;
}

std::vector<DrawnCategory> DrawnCategories(const InterferencePower& data, const CategoryTable& table)
{
    const StringTable& strings = StringTable::Instance();
    std::vector<DrawnCategory> drawn;
    // tableIndex refers to the full table, not to the result: if only entries 0 and 3 have rows,
    // the result has two elements with table indices 0 and 3.
    for (std::size_t index = 0; index < table.size(); ++index) {
        const Category& category = table[index];
        if (data.Row(category.id) == nullptr)
            continue;
        QString text = category.name;
        if (category.id == kOtherAccessPointKey)
            text = strings.Text(charttext::kOtherAccessPoints);
        else if (category.id == kAdjacentPowerKey)
            text = strings.Text(charttext::kAdjacentChannelPower);
        drawn.push_back({category.id, static_cast<int>(index), text});
    }
    return drawn;
}

QString CrossHoverText(const QString& accessPoint, float power)
{
    const StringTable& strings = StringTable::Instance();
    return accessPoint + strings.Text(charttext::kPowerSeparator) + u' ' + PowerText(power) + u' '
        + strings.Text(charttext::kDbm);
}

QString ColumnHoverText(const QString& channel, const InterferencePower& data, const std::vector<DrawnCategory>& drawn,
                        int position)
{
    const PowerRow* all = data.Row(kAllPowerKey);
    if (all == nullptr || position < 0 || static_cast<std::size_t>(position) >= all->size())
        return {};
    const StringTable& strings = StringTable::Instance();
    const QString unit = strings.Text(charttext::kDbm);
    QString text = strings.Text(charttext::kChannelCaption) + u' ' + channel + u'\n'
        + strings.Text(charttext::kInterferenceCaption) + u' ' + PowerText((*all)[static_cast<std::size_t>(position)])
        + u' ' + unit + QStringLiteral("\n-----");
    std::vector<std::pair<float, const DrawnCategory*>> shown;
    for (const DrawnCategory& category : drawn) {
        // The row is dereferenced unchecked, so `drawn` must come from DrawnCategories for this
        // same data. Rows made by the builder share one length, which lets the position check on
        // the overall row cover them too.
        const PowerRow* row = data.Row(category.key);
        const float power = (*row)[static_cast<std::size_t>(position)];
        if (power > kNoPower)
            shown.emplace_back(power, &category);
    }
    // Stable, so categories with equal power keep their table order.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [power, category] : shown)
        text += u'\n' + category->text + strings.Text(charttext::kPowerSeparator) + u' ' + PowerText(power) + u' ' + unit;
    return text;
}

QString InterferencePowerExportText(const InterferencePower& data, const std::vector<DrawnCategory>& drawn,
                                    const ChannelPositions& positions, bool hasCrosses, const QString& readerName)
{
    const StringTable& strings = StringTable::Instance();
    // Crosses take precedence over the reader for the first field, and a reader power of 0 means
    // no reader.
    const bool hasReader = !hasCrosses && data.readerPower != 0.0f;
    QStringList header{strings.Text(charttext::kChannel),
                       hasCrosses ? strings.Text(charttext::kInNetworkAccessPoint) : hasReader ? readerName : QString(),
                       strings.Text(charttext::kInterferenceHeading)};
    for (const DrawnCategory& category : drawn)
        header << category.text;
    QString text = format::CsvRow(header) + u'\n';

    const PowerRow* inNetwork = data.Row(kInNetworkPowerKey);
    const PowerRow* all = data.Row(kAllPowerKey);
    // A missing row or position reads as kNoPower, which ends up as an empty field.
    const auto at = [](const PowerRow* row, int p) {
        return row != nullptr && static_cast<std::size_t>(p) < row->size() ? (*row)[static_cast<std::size_t>(p)] : kNoPower;
    };
    for (int p = 0; p < positions.Count(); ++p) {
        const BBCChannel* channel = positions.ChannelAt(p);
        if (channel == nullptr)
            continue;
        QString first;
        // With crosses present, a channel at or below the floor gets an empty field: -95 dBm is
        // not written, matching the chart, which draws no cross there.
        if (hasCrosses && at(inNetwork, p) > kFloorDbm)
            first = PowerText(at(inNetwork, p));
        else if (hasReader)
            first = PowerText(data.readerPower);
        QStringList row{channel->GetName(), first, at(all, p) > kNoPower ? PowerText(at(all, p)) : QString()};
        for (const DrawnCategory& category : drawn) {
            const float power = at(data.Row(category.key), p);
            row << (power > kNoPower ? PowerText(power) : QString());
        }
        text += format::CsvRow(row) + u'\n';
    }
    // The additional newline ends the export with a blank line.
    return text + u'\n';
}

}  // namespace channelcharts
