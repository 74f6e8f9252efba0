#pragma once
// The devices view's group of LocalSettings.xml ("DevicesViewSettings"): the default view mode,
// the columns of both modes, the column widths and the two sort keys. It also holds, for the
// running console only, the age-out time and the band or channel filter that the view's panel
// sets and the view applies. GUI thread only.

#include "bbc/BBCChannelizationID.h"
#include "settings/BSettingsContainer.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class BBCManager;
class BLocalSettings;

class CDevicesViewSettings : public BSettingsContainer {
public:
    static constexpr const char* kElementName = "DevicesViewSettings";
    static constexpr int kColumnCount = 12;
    static constexpr int kTreeMode = 0;
    static constexpr int kListMode = 1;
    // Columns 10 and 11 are shown in list mode only.
    static constexpr int kFirstListOnlyColumn = 10;
    // Widths the file may set; any other takes the column's default.
    static constexpr int kMinColumnWidth = 1;
    static constexpr int kMaxColumnWidth = 2000;
    static constexpr std::array<int, kColumnCount> kDefaultWidths{173, 108, 59, 90, 67, 90,
                                                                  109, 95, 43, 108, 80, 80};

    using ColumnIds = std::vector<int>;

    CDevicesViewSettings();

    // The group registered with store, made and registered when missing.
    static CDevicesViewSettings& GetInstance(BLocalSettings& store);

    // Without the group's element every value stays. Column ids outside 0-11 and repeats are
    // dropped, the mode and directions are clamped, widths outside 1-2000 px and missing ones
    // take their defaults; a mode left without columns gets its defaults, and tree mode always
    // shows column 0 first (it draws the tree).
    bool Read(const BXmlElement& root) override;
    bool Write(BXmlDocument& document) override;

    // Both modes' columns, the widths and the sort keys back to their defaults.
    void ResetColumns();

    int GetDefaultViewMode() const { return m_defaultViewMode; }
    void SetDefaultViewMode(int mode) { m_defaultViewMode = mode >= kListMode ? kListMode : kTreeMode; }

    int GetAgeOutSeconds() const { return m_ageOutSeconds; }
    void SetAgeOutSeconds(int seconds) { m_ageOutSeconds = seconds; }
    const QString& GetAgeOutText() const { return m_ageOutText; }
    void SetAgeOutText(const QString& text) { m_ageOutText = text; }

    bool IsAllChannels() const { return m_allChannels; }
    void SetAllChannels() { m_allChannels = true; }
    // An empty id names the band manager's fallback band.
    const BBCChannelizationID& GetChannelFilterId() const { return m_channelFilterId; }
    // Also clears the all-channels flag.
    void SetChannelFilterId(const BBCChannelizationID& id);
    const QString& GetChannelFilterText() const { return m_channelFilterText; }
    void SetChannelFilterText(const QString& text) { m_channelFilterText = text; }

    // With a filter set: the runtime ids of the filter's channel, or of every defined channel
    // inside the filter's band. Nothing with all channels.
    void RebuildChannelFilter(const BBCManager& manager);
    bool IsChannelInFilter(std::int32_t runtimeId) const;
    const std::vector<std::int32_t>& GetChannelFilterSet() const { return m_channelFilterSet; }

    // Mode 0 tree, 1 list (any other value reads as list).
    const ColumnIds& GetColumns(int mode) const { return mode == kTreeMode ? m_treeColumns : m_listColumns; }
    void ClearColumns(int mode) { columns(mode).clear(); }
    void AppendColumn(int mode, int columnId) { columns(mode).push_back(columnId); }
    static const ColumnIds& DefaultColumns(int mode);

    // The default width for an id outside 0-11.
    int GetColumnWidth(int columnId) const;
    void SetColumnWidth(int columnId, int width);

    // Key 0 primary, 1 secondary; direction 0 ascending, 1 descending.
    int GetSortColumnId(int key) const { return m_sortColumnIds[key != 0]; }
    void SetSortColumnId(int key, int columnId) { m_sortColumnIds[key != 0] = columnId; }
    int GetSortDirection(int key) const { return m_sortDirections[key != 0]; }
    void SetSortDirection(int key, int direction) { m_sortDirections[key != 0] = direction != 0 ? 1 : 0; }

private:
    ColumnIds& columns(int mode) { return mode == kTreeMode ? m_treeColumns : m_listColumns; }
    void readColumns(const BXmlElement& group, const char* name, int mode);
    void readWidths(const BXmlElement& group);
    void readSortKey(const BXmlElement& group, int key, const char* columnName, const char* directionName);

    int m_defaultViewMode = kTreeMode;
    int m_ageOutSeconds = 0;
    QString m_ageOutText;
    bool m_allChannels = true;
    BBCChannelizationID m_channelFilterId;
    QString m_channelFilterText;
    std::vector<std::int32_t> m_channelFilterSet;
    std::array<int, kColumnCount> m_widths{};
    ColumnIds m_treeColumns;
    ColumnIds m_listColumns;
    std::array<int, 2> m_sortColumnIds{};
    std::array<int, 2> m_sortDirections{};
};
