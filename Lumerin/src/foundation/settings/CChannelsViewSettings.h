#pragma once
// The channels view's group of LocalSettings.xml ("ChannelsViewSettings"): the columns shown,
// their order and widths, for Wi-Fi sensors (kind 0) and for other sensors (kind 1), and the
// sort column and direction both kinds share. GUI thread only.

#include "settings/BSettingsContainer.h"

#include <array>
#include <vector>

class BLocalSettings;

class CChannelsViewSettings : public BSettingsContainer {
public:
    static constexpr const char* kElementName = "ChannelsViewSettings";
    static constexpr int kWifiKind = 0;
    static constexpr int kOtherKind = 1;
    // Column ids run from 0 to 11; column 0 (the channel) is always shown first.
    static constexpr int kColumnCount = 12;
    // Other sensors may show five columns: 0, 1, 3, 5 and 10.
    static constexpr int kOtherColumnCount = 5;
    static constexpr int kWifiDefaultWidth = 76;
    static constexpr int kOtherDefaultWidth = 104;

    using ColumnIds = std::vector<int>;

    CChannelsViewSettings();

    // The group registered with store, made and registered when missing.
    static CChannelsViewSettings& GetInstance(BLocalSettings& store);

    // Without the group's element every value stays. Ids outside 0-11, ids other sensors may
    // not show, and repeats are dropped; column 0 leads every list; a list keeps at most the
    // kind's number of columns. Widths of ids above 11 are ignored; a width of 0 or below
    // means the default. A direction other than 0 reads as descending.
    bool Read(const BXmlElement& root) override;
    bool Write(BXmlDocument& document) override;

    // The kind's columns and widths back to their defaults, and the sort to column 0 ascending.
    void ResetColumns(int kind);
    static bool IsOtherTypeColumn(int id);
    // Whether the kind may show the column.
    static bool IsKindColumn(int kind, int id);
    static int MaxColumnCount(int kind) { return kind == kWifiKind ? kColumnCount : kOtherColumnCount; }
    static int DefaultWidth(int kind) { return kind == kWifiKind ? kWifiDefaultWidth : kOtherDefaultWidth; }
    static const ColumnIds& DefaultColumns(int kind);

    const ColumnIds& GetColumns(int kind) const { return m_columns[slot(kind)]; }
    int GetColumnCount(int kind) const { return static_cast<int>(GetColumns(kind).size()); }
    // -1 for a position outside the list.
    int GetColumnId(int kind, int position) const;
    void ClearColumns(int kind) { m_columns[slot(kind)].clear(); }
    // Ignores an id the kind may not show, a repeat and one beyond the kind's number.
    void AddColumn(int kind, int id);

    // The stored width of the id; the kind's default for 0 or an id beyond the list.
    int GetColumnWidth(int kind, int id) const;
    // The list grows to hold the id (new entries 0: the default); ids outside 0-11 are ignored.
    void SetColumnWidth(int kind, int id, int width);
    const std::vector<int>& GetColumnWidths(int kind) const { return m_widths[slot(kind)]; }

    // As stored: the view checks it against the shown columns before sorting.
    int GetSortColumnId() const { return m_sortColumnId; }
    void SetSortColumnId(int id) { m_sortColumnId = id; }
    // True for ascending.
    bool GetSortDirection() const { return m_sortDirection == 0; }
    void SetSortDirection(bool ascending) { m_sortDirection = ascending ? 0 : 1; }

private:
    static int slot(int kind) { return kind == kWifiKind ? kWifiKind : kOtherKind; }
    void readColumns(const BXmlElement& group, const char* name, int kind);
    void readWidths(const BXmlElement& group, const char* name, int kind);

    std::array<ColumnIds, 2> m_columns;
    std::array<std::vector<int>, 2> m_widths;
    int m_sortColumnId = 0;
    int m_sortDirection = 0;
};
