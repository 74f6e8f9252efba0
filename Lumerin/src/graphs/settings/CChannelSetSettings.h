#pragma once
// Which bands and channels a channel chart shows: per band a mode (0 the whole band, 1 part of
// it, 2 left out, the mode of a band not mentioned), the selected channels with their display
// positions, and the display items (a name and the position of its first channel) in the order
// the chart lists them. Saved inside the chart's section as "FullBands", "PartialBands" and
// "SelectedChannels"; ids the band/channel manager no longer knows are dropped on load.

#include "bbc/BBCRFRange.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class BBCChannelizationID;
class BXmlDocument;
class BXmlElement;

class CChannelSetSettings {
public:
    static constexpr std::uint32_t kWholeBand = 0;
    static constexpr std::uint32_t kPartOfBand = 1;
    static constexpr std::uint32_t kBandLeftOut = 2;
    // The position of a channel read from a file, until the panel numbers the selection.
    static constexpr std::int32_t kUnnumbered = -1;

    // Every monitored band whole and every monitored channel selected, numbered 0, 1, 2 ... in
    // the manager's order of monitored names (each band followed by its channels).
    CChannelSetSettings();
    virtual ~CChannelSetSettings() = default;
    CChannelSetSettings(const CChannelSetSettings&) = delete;
    CChannelSetSettings& operator=(const CChannelSetSettings&) = delete;

    // The three lists from the chart's section element; unknown ids are dropped and the
    // selected channels come unnumbered.
    virtual void Load(const BXmlElement& section);
    // The three lists into the element open in the document.
    virtual void Save(BXmlDocument& document) const;

    // Selects the channel (by id text) at the position, replacing its former position.
    void SelectChannel(const QString& channelId, std::int32_t position);
    // Via the manager's monitored channel of that name; false when there is none.
    bool SelectChannelByName(const QString& name, std::int32_t position);
    // False when no monitored channel has the name or the set does not select it.
    bool GetChannelPositionByName(const QString& name, std::int32_t& position) const;
    void ClearChannels();
    int GetSelectedChannelCount() const { return static_cast<int>(m_selectedChannels.size()); }
    // Yields the selected channels one by one (the first call starts at the beginning); false,
    // and back to the beginning, after the last.
    bool GetNextChannel(QString& channelId, std::int32_t& position);
    // The id of the index-th selected channel in display position order; empty outside.
    QString GetChannelIdAt(int index) const;
    // The selected channels by id text, with their positions (kUnnumbered until numbered).
    const std::map<QString, std::int32_t>& GetSelectedChannels() const { return m_selectedChannels; }

    std::uint32_t GetBandMode(const BBCChannelizationID& bandId) const;
    // Via the manager's monitored band of that name.
    std::uint32_t GetBandModeByName(const QString& name) const;
    // Mode 2 (left out) forgets the band.
    void SetBandMode(const BBCChannelizationID& bandId, std::uint32_t mode);
    // False when no monitored band has the name.
    bool SetBandModeByName(const QString& name, std::uint32_t mode);

    void ClearDisplayItems() { m_displayItems.clear(); }
    void AddDisplayItem(const QString& name, std::int32_t number);
    int GetDisplayItemCount() const { return static_cast<int>(m_displayItems.size()); }
    // False outside the list.
    bool GetDisplayItem(int index, QString& name, std::int32_t& number) const;
    // Empty outside the list.
    QString GetDisplayName(int index) const;
    // The first display item whose channel or band (the manager's monitored one of that name)
    // covers exactly this range; -1 when none.
    int FindDisplayItemByRange(const BBCRFRange& range) const;

private:
    void loadBands(const BXmlElement& section, const char* list, std::uint32_t mode);

    std::map<QString, std::int32_t> m_selectedChannels;
    std::map<std::int32_t, QString> m_channelsByPosition;
    std::map<QString, std::uint32_t> m_bandModes;
    // The id last yielded by GetNextChannel; empty before the first call.
    std::optional<QString> m_channelCursor;
    std::vector<std::pair<QString, std::int32_t>> m_displayItems;
};
