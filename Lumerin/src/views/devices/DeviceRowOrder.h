#pragma once
// The order of the devices list's rows: in tree mode first by group path, then by the primary
// sort column and, unless both keys name the same position, by the secondary one. A group row
// (no name) comes before the device rows of its own path.

#include "devices/DevicesColumns.h"

#include <QStringList>

#include <functional>

struct DeviceRow;

class DeviceRowOrder {
public:
    // The column id shown at a display position (-1 when none).
    using ColumnAt = std::function<int(int position)>;

    DeviceRowOrder(bool treeMode, const DevicesSortKeys& keys, ColumnAt columnAt);

    // Negative, 0 or positive.
    int Compare(const DeviceRow& a, const DeviceRow& b) const;
    bool operator()(const DeviceRow* a, const DeviceRow* b) const { return Compare(*a, *b) < 0; }

    bool IsTreeMode() const { return m_treeMode; }
    int CompareGroupPaths(const DeviceRow& a, const DeviceRow& b) const;
    // The group paths alone (tree mode), and the sort columns alone: Compare is the first,
    // a group row before the devices of its own path, then the second.
    int ComparePaths(const QStringList& a, const QStringList& b) const;
    int CompareColumns(const DeviceRow& a, const DeviceRow& b) const;
    // The column is one of the two keys.
    bool SortsBy(int columnId) const { return m_primaryId == columnId || m_secondaryId == columnId; }
    static int CompareByColumn(const DeviceRow& a, const DeviceRow& b, int columnId, bool ascending);
    // Whether the primary column compares by a number, and that number of a row: rows whose
    // numbers differ compare as the numbers do (in the key's direction).
    bool HasNumericPrimary() const;
    double PrimaryNumber(const DeviceRow& row) const;
    bool IsPrimaryAscending() const { return m_keys[DevicesSortKeys::kPrimary].ascending; }

private:
    bool m_treeMode;
    DevicesSortKeys m_keys;
    int m_primaryId;
    int m_secondaryId;
};
