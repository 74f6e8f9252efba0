/*
 * Keeps the selection in two maps, channel id to position and position to id, which SelectChannel
 * updates together and ClearChannels empties together. Band modes sit in a map of their own, where
 * a missing entry means left out. The methods taking a name resolve it through the band/channel
 * manager and then work by id, so the manager must exist before a set is built or loaded. Display
 * items are a separate list that neither Load nor Save touches.
 */
#include "settings/CChannelSetSettings.h"

#include "bbc/BBCExtendedChannelWrpr.h"
#include "bbc/BBCManager.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"
#include "xml/BXmlNodeList.h"

#include <iterator>

namespace {

constexpr const char* kFullBands = "FullBands";
constexpr const char* kPartialBands = "PartialBands";
constexpr const char* kSelectedChannels = "SelectedChannels";
constexpr const char* kBandKey = "BandId";
constexpr const char* kChannelKey = "ChannelId";

BBCChannelizationID idOf(const BXmlElement& element)
{
    return BBCChannelizationID(QStringView(element.GetText()));
}

}  // namespace

CChannelSetSettings::CChannelSetSettings()
{
    const BBCManager& manager = *BBCManager::GetInstance();
    for (const BBCBand* band : manager.GetMonitoredBands())
        m_bandModes[band->GetId().Text()] = kWholeBand;
    // The position advances just for names that resolve to a channel. Names in the order band,
    // channel, channel, band, channel give the channels 0, 1 and 2.
    std::int32_t position = 0;
    for (const QString& name : manager.AddMonitoredNameConstraints()) {
        if (const BBCChannel* channel = manager.GetMonitoredChannelByName(name))
            SelectChannel(channel->GetId().Text(), position++);
    }
}

void CChannelSetSettings::Load(const BXmlElement& section)
{
    m_bandModes.clear();
    loadBands(section, kFullBands, kWholeBand);
    // Loaded second, so a band found in both lists ends up as partly shown.
    loadBands(section, kPartialBands, kPartOfBand);
    ClearChannels();
    const BBCManager& manager = *BBCManager::GetInstance();
    const BXmlNodeList channels = section.GetChildren(kSelectedChannels);
    // Every channel gets position -1, so the reverse map holds a single entry after loading,
    // however many are selected. GetChannelIdAt needs the channels numbered first.
    for (int i = channels.GetCount() - 1; i >= 0; --i) {
        const BBCChannelizationID id = idOf(channels.GetItem(i));
        if (manager.GetChannel(id) != nullptr)
            SelectChannel(id.Text(), kUnnumbered);
    }
}

void CChannelSetSettings::loadBands(const BXmlElement& section, const char* list, std::uint32_t mode)
{
    const BBCManager& manager = *BBCManager::GetInstance();
    const BXmlNodeList bands = section.GetChildren(list);
    for (int i = bands.GetCount() - 1; i >= 0; --i) {
        const BBCChannelizationID id = idOf(bands.GetItem(i));
        if (manager.GetBand(id) != nullptr)
            m_bandModes[id.Text()] = mode;
    }
}

// Writes ids in the maps' key order and no positions, which is why a loaded selection comes back
// unnumbered.
void CChannelSetSettings::Save(BXmlDocument& document) const
{
    for (const auto& [list, mode] : {std::pair{kFullBands, kWholeBand}, std::pair{kPartialBands, kPartOfBand}}) {
        document.BeginElement(list);
        for (const auto& [band, bandMode] : m_bandModes) {
            if (bandMode == mode)
                document.WriteString(band, kBandKey);
        }
        document.EndElement(list);
    }
    document.BeginElement(kSelectedChannels);
    for (const auto& entry : m_selectedChannels)
        document.WriteString(entry.first, kChannelKey);
    document.EndElement(kSelectedChannels);
}

// Two channels may share a position for a while during renumbering. With A at 0 and B at 1, moving
// A to 1 drops entry 0 and gives entry 1 to A; moving B to 2 then leaves entry 1 alone, since it
// now belongs to A.
void CChannelSetSettings::SelectChannel(const QString& channelId, std::int32_t position)
{
    const auto known = m_selectedChannels.find(channelId);
    if (known != m_selectedChannels.end()) {
        // Keep the reverse map the exact reverse: the former position goes unless another
        // channel took it since.
        const auto former = m_channelsByPosition.find(known->second);
        if (former != m_channelsByPosition.end() && former->second == channelId)
            m_channelsByPosition.erase(former);
    }
    m_selectedChannels[channelId] = position;
    m_channelsByPosition[position] = channelId;
}

bool CChannelSetSettings::SelectChannelByName(const QString& name, std::int32_t position)
{
    const BBCChannel* channel = BBCManager::GetInstance()->GetMonitoredChannelByName(name);
    if (channel == nullptr)
        return false;
    SelectChannel(channel->GetId().Text(), position);
    return true;
}

bool CChannelSetSettings::GetChannelPositionByName(const QString& name, std::int32_t& position) const
{
    const BBCChannel* channel = BBCManager::GetInstance()->GetMonitoredChannelByName(name);
    if (channel == nullptr)
        return false;
    const auto selected = m_selectedChannels.find(channel->GetId().Text());
    if (selected == m_selectedChannels.end())
        return false;
    position = selected->second;
    return true;
}

void CChannelSetSettings::ClearChannels()
{
    m_selectedChannels.clear();
    m_channelsByPosition.clear();
    m_channelCursor.reset();
}

QString CChannelSetSettings::GetChannelIdAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_channelsByPosition.size()))
        return {};
    // The index is a rank, not a position: with positions 0, 4 and 9, index 1 gives the channel at
    // 4.
    return std::next(m_channelsByPosition.begin(), index)->second;
}

// Walks in id order, not display order. The cursor is a key rather than an iterator, so selecting
// channels between calls does not invalidate it. A walk left early resumes where it stopped,
// unless ClearChannels resets it.
bool CChannelSetSettings::GetNextChannel(QString& channelId, std::int32_t& position)
{
    const auto next =
        m_channelCursor ? m_selectedChannels.upper_bound(*m_channelCursor) : m_selectedChannels.begin();
    if (next == m_selectedChannels.end()) {
        m_channelCursor.reset();
        return false;
    }
    m_channelCursor = next->first;
    channelId = next->first;
    position = next->second;
    return true;
}

std::uint32_t CChannelSetSettings::GetBandMode(const BBCChannelizationID& bandId) const
{
    const auto known = m_bandModes.find(bandId.Text());
    return known == m_bandModes.end() ? kBandLeftOut : known->second;
}

std::uint32_t CChannelSetSettings::GetBandModeByName(const QString& name) const
{
    const BBCBand* band = BBCManager::GetInstance()->GetMonitoredBandByName(name);
    return band == nullptr ? kBandLeftOut : GetBandMode(band->GetId());
}

void CChannelSetSettings::SetBandMode(const BBCChannelizationID& bandId, std::uint32_t mode)
{
    // Any mode other than 0 and 1 removes the entry, so the map holds just the two modes that Save
    // writes.
    if (mode == kWholeBand || mode == kPartOfBand)
        m_bandModes[bandId.Text()] = mode;
    else
        m_bandModes.erase(bandId.Text());
}

bool CChannelSetSettings::SetBandModeByName(const QString& name, std::uint32_t mode)
{
    const BBCBand* band = BBCManager::GetInstance()->GetMonitoredBandByName(name);
    if (band == nullptr)
        return false;
    SetBandMode(band->GetId(), mode);
    return true;
}

void CChannelSetSettings::AddDisplayItem(const QString& name, std::int32_t number)
{
    m_displayItems.emplace_back(name, number);
}

bool CChannelSetSettings::GetDisplayItem(int index, QString& name, std::int32_t& number) const
{
    if (index < 0 || index >= GetDisplayItemCount())
        return false;
    name = m_displayItems[static_cast<std::size_t>(index)].first;
    number = m_displayItems[static_cast<std::size_t>(index)].second;
    return true;
}

QString CChannelSetSettings::GetDisplayName(int index) const
{
    if (index < 0 || index >= GetDisplayItemCount())
        return QString();
    return m_displayItems[static_cast<std::size_t>(index)].first;
}

// Looks each name up again on every call and skips those that don't resolve. Start and width must
// both be equal, so a channel with the same start as a wider band is not taken for it.
int CChannelSetSettings::FindDisplayItemByRange(const BBCRFRange& range) const
{
    BBCExtendedChannelWrpr subject(*BBCManager::GetInstance());
    for (int i = 0; i < GetDisplayItemCount(); ++i) {
        if (!subject.SetByName(m_displayItems[static_cast<std::size_t>(i)].first))
            continue;
        const BBCRFRange covered = subject.GetRFRange();
        if (covered.GetStartFreq() == range.GetStartFreq() && covered.GetWidth() == range.GetWidth())
            return i;
    }
    return -1;
}
