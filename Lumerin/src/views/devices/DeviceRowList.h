#pragma once
// The devices list without widgets: every device's rows (keyed by uniqueId and transmitter
// index), the tree mode's group rows, and the flat list of the rows shown, kept in order. It
// merges each record the session posts, filters by age-out time and band or channel, groups,
// expands and collapses, ages devices out and refreshes up-times; a listener hears of every
// change of the flat list, so a table model can follow it. GUI thread only.

#include "devices/DeviceRowOrder.h"
#include "texts/DeviceRow.h"
#include "texts/DeviceRowTexts.h"

#include <Kestor/KestorDevices.h>

#include <QHash>
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CDevicesViewSettings;
class DeviceStagedMerge;

// What a view of the flat list hears: each change announced before it is made and reported
// after, as a table model must pass it on.
class DeviceListListener {
public:
    virtual ~DeviceListListener() = default;
    virtual void BeginInsertRows(int first, int count) = 0;
    virtual void EndInsertRows() = 0;
    virtual void BeginRemoveRows(int first, int count) = 0;
    virtual void EndRemoveRows() = 0;
    virtual void RowChanged(int index) = 0;
    // Everything may change (a sort, a fill, the placeholder).
    virtual void BeginReset() = 0;
    virtual void EndReset() = 0;
};

struct DeviceRowKey {
    std::uint64_t uniqueId = 0;
    int transmitterIndex = 0;

    bool operator==(const DeviceRowKey&) const = default;
};

// A record with its rows' texts and keys made, not yet in the list: the costly part of a merge,
// which needs nothing of the list and can be made ahead, on another thread.
struct PreparedDevice {
    std::uint64_t uniqueId = 0;
    bool passes = false;          // through the age-out and channel filter
    // Screened, its rows not made yet: the record and its kind (a record that does not pass
    // has neither rows nor record).
    std::shared_ptr<NetworkDevice> screened;
    DeviceKind kind = DeviceKind::Bss;
    // The main row, then one per further transmitter; each its own allocation, as the list
    // keeps a new row as it is.
    std::vector<std::unique_ptr<DeviceRow>> rows;
    // After Apply: the record it replaced, freed with the rest by the caller.
    std::shared_ptr<NetworkDevice> replaced;
};

struct DeviceRowKeyHash {
    std::size_t operator()(const DeviceRowKey& key) const noexcept;
};

class DeviceRowList {
public:
    // Every interferer record, before anything else looks at it (the trap feed).
    using InterfererTap = std::function<void(const Interferer&)>;

    // settings: the age-out time and the channel filter, read at each record; borrowed.
    DeviceRowList(const CDevicesViewSettings& settings, DeviceRowContext context);
    ~DeviceRowList();
    DeviceRowList(const DeviceRowList&) = delete;
    DeviceRowList& operator=(const DeviceRowList&) = delete;

    void SetListener(DeviceListListener* listener) { m_listener = listener; }
    void SetInterfererTap(InterfererTap tap) { m_tap = std::move(tap); }
    // The texts' sources, mode and date format; its session time is the clock of the filter.
    DeviceRowContext& Context() { return m_context; }
    const DeviceRowContext& Context() const { return m_context; }
    bool IsTreeMode() const { return m_context.mode == DeviceListMode::Tree; }
    // Sorts the flat list by the new order.
    void SetOrder(const DeviceRowOrder& order);

    // The first fill: rows are appended unsorted until EndFill sorts them once; an empty list
    // then shows the placeholder.
    void BeginFill();
    void EndFill();
    // Records merged together: between the two the rows are not placed one by one; the end
    // sorts once and tells the listener once (a reset), when anything changed.
    void BeginMerge();
    void EndMerge();
    // The same merge built aside (DeviceStagedMerge), so it can be spread over many short
    // steps: until the end the flat list and every row in it stay as they were, so a view may
    // read the list at any time in between. GatherStaged builds the new flat list aside,
    // OrderStaged sorts it (gathering first when that is still to do), each for up to a time
    // budget and true once done; EndStagedMerge puts it in place with one notice (a reset, when
    // anything changed) and hands back the rows it replaced or removed, for the caller to free.
    // Between Begin and End only Apply may change the list, and only before the gathering
    // begins.
    // rows: how many rows the merge will place, to make room for what it replaces.
    void BeginStagedMerge(std::size_t rows = 0);
    bool IsStaging() const { return m_staged != nullptr; }
    bool GatherStaged(std::chrono::nanoseconds budget = std::chrono::nanoseconds::max());
    bool OrderStaged(std::chrono::nanoseconds budget = std::chrono::nanoseconds::max());
    std::vector<std::unique_ptr<DeviceRow>> EndStagedMerge();
    // Merges a record the session posted (the list owns it from now on).
    void OnDeviceRecord(std::unique_ptr<NetworkDevice> record, DeviceKind kind);
    // The same in two halves: the tap, the filter and the rows' texts at the context of now
    // (nothing in the list changes), then the rows placed, as the record would have been.
    PreparedDevice Prepare(std::unique_ptr<NetworkDevice> record, DeviceKind kind) const;
    // The first half in two parts: the tap and the filter on the list's thread, then the rows'
    // texts, which need nothing of the list: any thread may make them at a context whose
    // sources are frozen (DeviceTextSources::Frozen).
    PreparedDevice Screen(std::unique_ptr<NetworkDevice> record, DeviceKind kind) const;
    static void MakeRows(PreparedDevice& screened, const DeviceRowContext& context);
    // What it leaves in `prepared` (the rows' old texts) is the caller's to free.
    void Apply(PreparedDevice& prepared);
    // Frees every row and group; the placeholder goes too.
    void Clear();

    // Ended devices the list keeps at most, however long the age-out time: as many as the
    // session's history keeps, so a week of devices coming and going stays bounded.
    static constexpr std::size_t kMostEndedDevices = 500;

    // Removes the devices ended more than the age-out time before the context's session time,
    // then the longest-ended ones above kMostEndedDevices; true when any went.
    bool AgeOutDevices();
    // Refreshes the up-times of active devices at the context's session time; returns true when
    // any changed, and re-sorts then when the order is by up-time (else the rows changed are told).
    bool UpdateUpTimes();

    // Column 6 of every device row again, after a change of the date format (the order keeps:
    // it follows the records' start times).
    void FormatStartTimes(const QByteArray& dateFormat);

    // Tree mode: flips the group at index; false when index is no group row.
    bool ToggleGroup(int index);
    // Expands (true) or collapses the group at index; false when nothing changed.
    bool SetGroupExpanded(int index, bool expanded);

    // The flat list.
    int Count() const { return static_cast<int>(m_shown.size()); }
    const DeviceRow& At(int index) const { return *m_shown[static_cast<std::size_t>(index)]; }
    int IndexOf(const DeviceRow* row) const;
    bool IsPlaceholderShown() const { return m_placeholder; }
    static bool IsGroup(const DeviceRow& row) { return row.texts[devicecolumn::kName].isEmpty(); }

    // Rows of the map, for look-ups by key (the finder, the network category); during a staged
    // merge, the rows as placed so far.
    DeviceRow* Find(std::uint64_t uniqueId, int transmitterIndex = 0) const;
    // The group row of a group key (GroupKey), shown or not; null when there is none.
    DeviceRow* FindGroup(const QString& key) const { return m_groups.value(key); }
    std::size_t RowCount() const { return m_rows.size(); }
    std::size_t GroupCount() const { return static_cast<std::size_t>(m_groups.size()); }

    bool PassesFilter(const NetworkDevice& record) const;
    // Tree mode: the group key of a row, each path element followed by "/".
    static QString GroupKey(const QStringList& path);

    // Moves a BSS to another category (its rows re-grouped or its category text re-written).
    void ApplyNetworkCategory(std::uint64_t uniqueId, int category, const QString& categoryName);

private:
    friend class DeviceStagedMerge;

    DeviceRow* addRow(const DeviceRowKey& key, std::unique_ptr<DeviceRow> row);
    void removeEntry(DeviceRow* main);
    void removeRow(DeviceRow* row);
    // A kept row of a device takes the prepared one's texts; returns the row the list now holds
    // (the prepared one itself while staging).
    DeviceRow* keepRow(const DeviceRowKey& key, DeviceRow* row, std::unique_ptr<DeviceRow> filled);
    void retireGroup(DeviceRow* group);
    void dropStaged();
    DeviceRow* groupOf(const DeviceRow& row);
    void countDevices(DeviceRow& row, int delta);
    void addToGroup(DeviceRow* row, bool device);
    void removeFromGroup(DeviceRow* row, bool device);
    bool isRowVisible(const DeviceRow& row) const;
    void insertRow(DeviceRow* row);
    void updateRow(DeviceRow* row, bool resort);
    void deleteRow(DeviceRow* row);
    void appendChildRows(const DeviceRow& group, std::vector<DeviceRow*>& rows) const;
    void sortRows() { sortRows(m_shown); }
    void sortRows(std::vector<DeviceRow*>& rows) const;
    // Sorted with a reset around it.
    void sortAll();
    void clearPlaceholder();
    bool less(const DeviceRow* a, const DeviceRow* b) const { return m_order.Compare(*a, *b) < 0; }

    const CDevicesViewSettings& m_settings;
    DeviceRowContext m_context;
    DeviceRowOrder m_order;
    DeviceListListener* m_listener = nullptr;
    InterfererTap m_tap;
    std::unordered_map<DeviceRowKey, std::unique_ptr<DeviceRow>, DeviceRowKeyHash> m_rows;
    QHash<QString, DeviceRow*> m_groups;  // owned
    std::vector<DeviceRow*> m_shown;
    bool m_filling = false;
    bool m_merging = false;
    bool m_mergeChanged = false;
    bool m_placeholder = false;
    // The staged merge under way, if any: it takes every change until its end. The list keeps
    // one for its life (m_stagedMerge), so its tables keep their room from merge to merge.
    std::unique_ptr<DeviceStagedMerge> m_stagedMerge;
    DeviceStagedMerge* m_staged = nullptr;
};
