/*
 * Keeps a column list for tree mode and one for list mode, one width per column id used by both,
 * and two sort keys. Read and Write move these and the default view mode to and from the settings
 * file. The channel filter beside them is not saved here: SetChannelFilterId stores only the id,
 * RebuildChannelFilter turns it into runtime ids, and IsChannelInFilter searches those, so a
 * rebuild has to follow a new id before the answer fits it.
 */
#include "settings/CDevicesViewSettings.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCExtendedChannelWrpr.h"
#include "bbc/BBCManager.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"
#include "xml/BXmlNodeList.h"

#include <algorithm>

namespace {

constexpr const char* kDefaultViewModeName = "DefaultViewMode";
constexpr const char* kSortColumnId1Name = "SortColumnId1";
constexpr const char* kSortDirection1Name = "SortDirection1";
constexpr const char* kSortColumnId2Name = "SortColumnId2";
constexpr const char* kSortDirection2Name = "SortDirection2";
constexpr const char* kTreeModeColumnsName = "TreeModeColumns";
constexpr const char* kListModeColumnsName = "ListModeColumns";
constexpr const char* kDeviceColumnIdName = "ColumnId";
constexpr const char* kColumnWidthArrayName = "ColumnWidthArray";
constexpr const char* kDeviceColumnWidthName = "ColumnWidth";

constexpr int kDefaultSortColumnIds[2] = {0, 8};
constexpr int kDefaultSortDirections[2] = {0, 1};

bool isDeviceColumnId(int id)
{
    return id >= 0 && id < CDevicesViewSettings::kColumnCount;
}

// Tree mode groups by category and never shows the category and network columns.
bool isShownInMode(int id, int mode)
{
    return isDeviceColumnId(id) && (mode != CDevicesViewSettings::kTreeMode || id < CDevicesViewSettings::kFirstListOnlyColumn);
}

}  // namespace

CDevicesViewSettings::CDevicesViewSettings()
{
    SetName(QString::fromLatin1(kElementName));
    ResetColumns();
}

const CDevicesViewSettings::ColumnIds& CDevicesViewSettings::DefaultColumns(int mode)
{
    static const ColumnIds tree{0, 2, 8, 6, 7, 4, 9, 1};
    static const ColumnIds list{11, 0, 2, 8, 6, 7, 4, 9, 1};
    return mode == kTreeMode ? tree : list;
}

// The default view mode and the channel filter stay as they are.
void CDevicesViewSettings::ResetColumns()
{
    m_widths = kDefaultWidths;
    m_treeColumns = DefaultColumns(kTreeMode);
    m_listColumns = DefaultColumns(kListMode);
    for (int key = 0; key < 2; ++key) {
        m_sortColumnIds[key] = kDefaultSortColumnIds[key];
        m_sortDirections[key] = kDefaultSortDirections[key];
    }
}

int CDevicesViewSettings::GetColumnWidth(int columnId) const
{
    return isDeviceColumnId(columnId) ? m_widths[columnId] : kDefaultWidths[0];
}

void CDevicesViewSettings::SetColumnWidth(int columnId, int width)
{
    if (isDeviceColumnId(columnId))
        m_widths[columnId] = width;
}

void CDevicesViewSettings::SetChannelFilterId(const BBCChannelizationID& id)
{
    m_channelFilterId = id;
    m_allChannels = false;
}

void CDevicesViewSettings::RebuildChannelFilter(const BBCManager& manager)
{
    // The set keeps its earlier contents here, and IsChannelInFilter looks at the set alone, so
    // its answer says nothing about the all-channels state.
    if (m_allChannels)
        return;
    // Cleared before the lookup, so a single channel without a runtime id leaves an empty set,
    // which matches no channel.
    m_channelFilterSet.clear();
    BBCExtendedChannelWrpr subject(manager);
    subject.SetId(m_channelFilterId);
    std::int32_t runtimeId = 0;
    if (!subject.IsBand()) {
        if (subject.GetRuntimeId(runtimeId))
            m_channelFilterSet.push_back(runtimeId);
        return;
    }
    // A band is matched by frequency: listed channels whose range lies within the band's are taken
    // if they have a runtime id. The result is a snapshot, out of date once the manager's channel
    // list changes.
    const BBCRFRange bandRange = subject.GetRFRange();
    for (const BBCChannel* channel : manager.GetChannelList()) {
        if (channel->GetRFRange().IsWithin(bandRange) && channel->GetRuntimeId(runtimeId))
            m_channelFilterSet.push_back(runtimeId);
    }
}

bool CDevicesViewSettings::IsChannelInFilter(std::int32_t runtimeId) const
{
    return std::find(m_channelFilterSet.begin(), m_channelFilterSet.end(), runtimeId) != m_channelFilterSet.end();
}

void CDevicesViewSettings::readColumns(const BXmlElement& group, const char* name, int mode)
{
    ColumnIds& ids = columns(mode);
    ids.clear();
    const BXmlNodeList children = group.GetChildren(name);
    std::array<bool, kColumnCount> seen{};
    for (int i = 0; i < children.GetCount() && static_cast<int>(ids.size()) < kColumnCount; ++i) {
        std::int32_t id = -1;
        // The mode check has to come before seen[id], as it also keeps an id out of range from
        // indexing the array.
        if (!children.GetItem(i).ReadInt(id, nullptr) || !isShownInMode(id, mode) || seen[id])
            continue;
        seen[id] = true;
        ids.push_back(id);
    }
    // Also reached when the file holds only ids the mode cannot show, so a mode is not left
    // without columns.
    if (ids.empty())
        ids = DefaultColumns(mode);
    if (mode == kTreeMode) {
        // Column 0 draws the tree: it leads whatever the file says.
        ids.erase(std::remove(ids.begin(), ids.end(), 0), ids.end());
        // Column 0 is taken out before it is put in front, so it stands there once: 2, 0, 8
        // becomes 2, 8 and then 0, 2, 8. A list that lacked it gains it.
        ids.insert(ids.begin(), 0);
    }
}

void CDevicesViewSettings::readWidths(const BXmlElement& group)
{
    // Starting from the defaults gives a missing, unreadable or out-of-range width its own
    // column's default instead of the value held before. The child's position is the column id, so
    // a bad entry does not shift the others.
    m_widths = kDefaultWidths;
    const BXmlNodeList children = group.GetChildren(kColumnWidthArrayName);
    const int count = std::min(children.GetCount(), kColumnCount);
    for (int id = 0; id < count; ++id) {
        std::int32_t width = 0;
        if (children.GetItem(id).ReadInt(width, nullptr) && width >= kMinColumnWidth && width <= kMaxColumnWidth)
            m_widths[id] = width;
    }
}

void CDevicesViewSettings::readSortKey(const BXmlElement& group, int key, const char* columnName,
                                       const char* directionName)
{
    // Column and direction are read independently, and a missing one keeps its current value. A
    // column id that is not valid takes the default of its key: -1 for the second key becomes 8.
    std::int32_t value = 0;
    if (group.ReadInt(value, columnName))
        m_sortColumnIds[key] = isDeviceColumnId(value) ? value : kDefaultSortColumnIds[key];
    if (group.ReadInt(value, directionName))
        m_sortDirections[key] = value != 0 ? 1 : 0;
}

bool CDevicesViewSettings::Read(const BXmlElement& root)
{
    const BXmlElement group = root.GetChild(kElementName);
    if (!group)
        return true;
    std::int32_t mode = 0;
    if (group.ReadInt(mode, kDefaultViewModeName))
        SetDefaultViewMode(mode);
    readSortKey(group, 0, kSortColumnId1Name, kSortDirection1Name);
    readSortKey(group, 1, kSortColumnId2Name, kSortDirection2Name);
    // Once the group exists, a missing column or width list goes back to its defaults, unlike a
    // missing sort value.
    readColumns(group, kTreeModeColumnsName, kTreeMode);
    readColumns(group, kListModeColumnsName, kListMode);
    readWidths(group);
    return true;
}

bool CDevicesViewSettings::Write(BXmlDocument& document)
{
    document.BeginElement(kElementName);
    document.WriteInt(m_defaultViewMode, kDefaultViewModeName);
    document.WriteInt(m_sortColumnIds[0], kSortColumnId1Name);
    document.WriteInt(m_sortDirections[0], kSortDirection1Name);
    document.WriteInt(m_sortColumnIds[1], kSortColumnId2Name);
    document.WriteInt(m_sortDirections[1], kSortDirection2Name);
    for (const auto& [name, ids] : {std::pair{kTreeModeColumnsName, &m_treeColumns},
                                    std::pair{kListModeColumnsName, &m_listColumns}}) {
        document.BeginElement(name);
        for (int id : *ids)
            document.WriteInt(id, kDeviceColumnIdName);
        document.EndElement(name);
    }
    document.BeginElement(kColumnWidthArrayName);
    // Hidden columns are written too, because readWidths takes the position as the column id.
    for (int width : m_widths)
        document.WriteInt(width, kDeviceColumnWidthName);
    document.EndElement(kColumnWidthArrayName);
    document.EndElement(kElementName);
    return true;
}
