/*
 * Keeps, for two sensor kinds, the shown columns in display order and a width list indexed by
 * column id, with one sort pair for both, and moves them to and from the group's element in the
 * settings file. The constructor fills in defaults, Read lays the file's values over them, and
 * Write puts out the current state. Ids from the file pass through AddColumn like those of other
 * callers, so both obey the same rules.
 */
#include "settings/CChannelsViewSettings.h"

#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"
#include "xml/BXmlNodeList.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char* kSortColumnIdName = "SortColumnId";
constexpr const char* kSortDirectionName = "SortDirection";
constexpr const char* kColumnIdName = "ColumnId";
constexpr const char* kColumnWidthName = "ColumnWidth";
// Per kind.
constexpr const char* kColumnsNames[2] = {"WifiTypeColumns", "OtherTypeColumns"};
constexpr const char* kWidthsNames[2] = {"WifiTypeColumnWidth", "OtherTypeColumnWidth"};
// Default width lists: one entry per column id for Wi-Fi, ids 0-4 for other sensors (0 = default).
constexpr int kDefaultWidthCounts[2] = {CChannelsViewSettings::kColumnCount, CChannelsViewSettings::kOtherColumnCount};

bool isColumnId(int id)
{
    return id >= 0 && id < CChannelsViewSettings::kColumnCount;
}

}  // namespace

CChannelsViewSettings::CChannelsViewSettings()
{
    SetName(QString::fromLatin1(kElementName));
    ResetColumns(kWifiKind);
    ResetColumns(kOtherKind);
}

const CChannelsViewSettings::ColumnIds& CChannelsViewSettings::DefaultColumns(int kind)
{
    // Column 11 (ad-hoc networks) is hidden by default.
    static const ColumnIds wifi{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Has to stay within IsOtherTypeColumn, because ResetColumns assigns this list without
    // AddColumn's checks.
    static const ColumnIds other{0, 1, 3, 5, 10};
    return kind == kWifiKind ? wifi : other;
}

void CChannelsViewSettings::ResetColumns(int kind)
{
    const int at = slot(kind);
    m_columns[at] = DefaultColumns(at);
    // Other sensors get five entries, for ids 0-4, although they may also show ids 5 and 10;
    // GetColumnWidth gives those the default because they lie beyond the list.
    m_widths[at].assign(kDefaultWidthCounts[at], DefaultWidth(at));
    m_sortColumnId = 0;
    m_sortDirection = 0;
}

bool CChannelsViewSettings::IsOtherTypeColumn(int id)
{
    return id == 0 || id == 1 || id == 3 || id == 5 || id == 10;
}

bool CChannelsViewSettings::IsKindColumn(int kind, int id)
{
    return isColumnId(id) && (slot(kind) == kWifiKind || IsOtherTypeColumn(id));
}

int CChannelsViewSettings::GetColumnId(int kind, int position) const
{
    const ColumnIds& ids = GetColumns(kind);
    return position >= 0 && position < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(position)] : -1;
}

void CChannelsViewSettings::AddColumn(int kind, int id)
{
    ColumnIds& ids = m_columns[slot(kind)];
    if (!IsKindColumn(kind, id) || static_cast<int>(ids.size()) >= MaxColumnCount(slot(kind)) ||
        std::find(ids.begin(), ids.end(), id) != ids.end())
        return;
    ids.push_back(id);
}

int CChannelsViewSettings::GetColumnWidth(int kind, int id) const
{
    const std::vector<int>& widths = m_widths[slot(kind)];
    if (id < 0 || id >= static_cast<int>(widths.size()) || widths[static_cast<std::size_t>(id)] <= 0)
        return DefaultWidth(slot(kind));
    return widths[static_cast<std::size_t>(id)];
}

void CChannelsViewSettings::SetColumnWidth(int kind, int id, int width)
{
    // Checked before the resize: it limits the growth to twelve entries and keeps a negative id
    // out of the index cast.
    if (!isColumnId(id))
        return;
    std::vector<int>& widths = m_widths[slot(kind)];
    // With five entries for other sensors, a width of 90 for id 10 grows the list to eleven; ids
    // 5-9 then hold 0 and still show at 104.
    if (id >= static_cast<int>(widths.size()))
        widths.resize(static_cast<std::size_t>(id) + 1, 0);
    widths[static_cast<std::size_t>(id)] = std::max(width, 0);
}

void CChannelsViewSettings::readColumns(const BXmlElement& group, const char* name, int kind)
{
    if (!group.GetChild(name))
        return;
    // Cleared first because AddColumn refuses repeats, so old entries would otherwise keep their
    // places. A list of 5, 0, 3, 3 ends as 0, 5, 3, and one without ids as 0 alone.
    ClearColumns(kind);
    // The channel column leads whatever the file says.
    AddColumn(kind, 0);
    const BXmlNodeList children = group.GetChildren(name);
    for (int i = 0; i < children.GetCount(); ++i) {
        std::int32_t id = -1;
        if (children.GetItem(i).ReadInt(id, nullptr))
            AddColumn(kind, id);
    }
}

void CChannelsViewSettings::readWidths(const BXmlElement& group, const char* name, int kind)
{
    if (!group.GetChild(name))
        return;
    std::vector<int>& widths = m_widths[slot(kind)];
    widths.clear();
    const BXmlNodeList children = group.GetChildren(name);
    const int count = std::min(children.GetCount(), kColumnCount);
    for (int id = 0; id < count; ++id) {
        std::int32_t width = 0;
        // An entry is added even when the child cannot be read: the position is the column id, and
        // a skipped child would shift the later widths to the wrong columns.
        children.GetItem(id).ReadInt(width, nullptr);
        widths.push_back(std::max(width, 0));
    }
}

bool CChannelsViewSettings::Read(const BXmlElement& root)
{
    const BXmlElement group = root.GetChild(kElementName);
    if (!group)
        return true;
    std::int32_t value = 0;
    if (group.ReadInt(value, kSortColumnIdName))
        m_sortColumnId = value;
    if (group.ReadInt(value, kSortDirectionName))
        m_sortDirection = value != 0 ? 1 : 0;
    for (const int kind : {kWifiKind, kOtherKind}) {
        readColumns(group, kColumnsNames[kind], kind);
        readWidths(group, kWidthsNames[kind], kind);
    }
    return true;
}

// The store compares the group's element as a whole, so a direction read as 5 and written here as
// 1 counts as a change to save.
bool CChannelsViewSettings::Write(BXmlDocument& document)
{
    document.BeginElement(kElementName);
    document.WriteInt(m_sortColumnId, kSortColumnIdName);
    document.WriteInt(m_sortDirection, kSortDirectionName);
    for (const int kind : {kWifiKind, kOtherKind}) {
        document.BeginElement(kColumnsNames[kind]);
        for (int id : m_columns[kind])
            document.WriteInt(id, kColumnIdName);
        document.EndElement(kColumnsNames[kind]);
    }
    for (const int kind : {kWifiKind, kOtherKind}) {
        document.BeginElement(kWidthsNames[kind]);
        // Widths go out by position, without an id, so zero entries must be written too.
        for (int width : m_widths[kind])
            document.WriteInt(width, kColumnWidthName);
        document.EndElement(kWidthsNames[kind]);
    }
    document.EndElement(kElementName);
    return true;
}
