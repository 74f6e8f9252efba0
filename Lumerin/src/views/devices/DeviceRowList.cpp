/*
 * Turns posted device records into an ordered flat list of row pointers that a view can follow. A
 * record is screened, its rows are made, and Apply compares them with what m_rows holds under the
 * same id to keep, add or remove rows. It goes through insertRow, updateRow and deleteRow, which
 * act at once, leave the order to a closing sort, or hand the change to DeviceStagedMerge,
 * depending on the fill, merge or staged merge that is open. m_rows and m_groups own the rows,
 * while m_shown and the groups' children merely point to them.
 */
#include "devices/DeviceRowList.h"

#include "devices/DeviceRowSorter.h"
#include "devices/DeviceStagedMerge.h"
#include "settings/CDevicesViewSettings.h"
#include "texts/RecordBounds.h"

#include <algorithm>
#include <utility>

namespace {

// Never below 1, because MakeRows fills rows[0] without asking: an interferer whose count comes
// back as 0 still gets its main row.
int rowCountOf(const NetworkDevice& record, DeviceKind kind)
{
    if (kind == DeviceKind::Bss)
        return 1;
    // As many as the row texts fill: a larger count would leave rows no later record finds.
    return std::max(1, recordbounds::TransmitterCount(static_cast<const Interferer&>(record)));
}

// Until the view gives its own: the name column ascending.
DeviceRowOrder nameOrder(bool tree)
{
    return DeviceRowOrder(tree, DevicesSortKeys(), [](int) { return devicecolumn::kName; });
}

}  // namespace

std::size_t DeviceRowKeyHash::operator()(const DeviceRowKey& key) const noexcept
{
    // Index 0 contributes nothing, so a main row hashes as its bare id; the multiplier spreads the
    // small transmitter indexes over all 64 bits before the XOR.
    return std::hash<std::uint64_t>()(key.uniqueId ^ (std::uint64_t(key.transmitterIndex) * 0x9E3779B97F4A7C15ull));
}

// m_order is built from IsTreeMode(), which reads m_context, so m_context must stay declared
// before m_order.
DeviceRowList::DeviceRowList(const CDevicesViewSettings& settings, DeviceRowContext context)
    : m_settings(settings), m_context(std::move(context)), m_order(nameOrder(IsTreeMode()))
{
}

DeviceRowList::~DeviceRowList()
{
    // m_groups holds raw pointers and needs this; m_rows frees its rows through unique_ptr.
    qDeleteAll(m_groups);
}

void DeviceRowList::SetOrder(const DeviceRowOrder& order)
{
    m_order = order;
    sortAll();
}

// The path {"A", "B"} gives "A/B/", its parent level "A/", and an empty path an empty key.
QString DeviceRowList::GroupKey(const QStringList& path)
{
    QString key;
    for (const QString& element : path)
        key += element + QLatin1Char('/');
    return key;
}

// A scan from the top. It returns -1 also for a live row that is hidden under a collapsed group,
// so -1 does not mean that the row is gone.
int DeviceRowList::IndexOf(const DeviceRow* row) const
{
    const auto at = std::find(m_shown.begin(), m_shown.end(), row);
    return at == m_shown.end() ? -1 : static_cast<int>(at - m_shown.begin());
}

DeviceRow* DeviceRowList::Find(std::uint64_t uniqueId, int transmitterIndex) const
{
    const auto at = m_rows.find(DeviceRowKey{uniqueId, transmitterIndex});
    return at == m_rows.end() ? nullptr : at->second.get();
}

bool DeviceRowList::PassesFilter(const NetworkDevice& record) const
{
    const int ageOut = m_settings.GetAgeOutSeconds();
    if (ageOut == 0 && record.active == 0)
        return false;
    // With an age-out of 60, an ended device last seen at 100 still passes at session time 160 and
    // fails from 161.
    if (ageOut > 0 && record.active == 0 && std::int64_t{m_context.sessionTime} - record.lastSeen > ageOut)
        return false;
    if (m_settings.IsAllChannels())
        return true;
    if (record.channelCount == NetworkDevice::NO_CHANNELS)
        return false;
    // The count comes from the record, so it is clamped before it bounds the reads of channelIds.
    // One channel in the filter is enough to pass.
    const int count = std::clamp(record.channelCount, 0, NetworkDevice::MAX_CHANNELS);
    for (int i = 0; i < count; ++i)
        if (m_settings.IsChannelInFilter(static_cast<std::int32_t>(record.channelIds[i])))
            return true;
    return false;
}

void DeviceRowList::BeginFill()
{
    // While this is set, insertRow appends without looking at order or visibility and updateRow
    // returns at once; the sort in EndFill restores the order that later single inserts rely on.
    m_filling = true;
}

void DeviceRowList::EndFill()
{
    if (m_listener)
        m_listener->BeginReset();
    m_filling = false;
    m_placeholder = m_shown.empty();
    sortRows();
    if (m_listener)
        m_listener->EndReset();
}

void DeviceRowList::BeginMerge()
{
    m_merging = true;
    m_mergeChanged = false;
}

void DeviceRowList::EndMerge()
{
    m_merging = false;
    // Rows were added to and taken from m_shown without single notices during the merge; the reset
    // in sortAll tells the listener of them together.
    if (m_mergeChanged)
        sortAll();
}

void DeviceRowList::BeginStagedMerge(std::size_t rows)
{
    // Raising m_merging here as well makes updateRow just note a change, with no search for the
    // row and no notice.
    BeginMerge();
    if (!m_stagedMerge)
        m_stagedMerge = std::make_unique<DeviceStagedMerge>(*this);
    m_stagedMerge->Begin(rows);
    // A non-null m_staged is the switch that sends the row operations to the staged merge.
    // GatherStaged, OrderStaged and EndStagedMerge use it unchecked, so they may be called only
    // after this.
    m_staged = m_stagedMerge.get();
}

bool DeviceRowList::GatherStaged(std::chrono::nanoseconds budget)
{
    return m_staged->Gather(budget);
}

bool DeviceRowList::OrderStaged(std::chrono::nanoseconds budget)
{
    return m_staged->Order(budget);
}

std::vector<std::unique_ptr<DeviceRow>> DeviceRowList::EndStagedMerge()
{
    // Taken out before dropStaged clears the staged merge's tables.
    std::vector<std::unique_ptr<DeviceRow>> retired = m_staged->End();
    dropStaged();
    return retired;
}

void DeviceRowList::dropStaged()
{
    if (!m_staged)
        return;
    m_staged->Clear();
    m_staged = nullptr;
    // EndMerge is not called on this path, so the flag BeginMerge raised is lowered here;
    // otherwise later single changes would be held back as if a merge were still open.
    m_merging = false;
}

void DeviceRowList::clearPlaceholder()
{
    if (!m_placeholder)
        return;
    if (m_staged) {
        m_staged->ClearPlaceholder();
        return;
    }
    // Noting the change makes EndMerge send its reset even when no row was added, so the view
    // still hears that the placeholder went.
    if (m_merging) {
        m_placeholder = false;
        m_mergeChanged = true;
        return;
    }
    if (m_listener)
        m_listener->BeginReset();
    m_placeholder = false;
    if (m_listener)
        m_listener->EndReset();
}

void DeviceRowList::OnDeviceRecord(std::unique_ptr<NetworkDevice> owned, DeviceKind kind)
{
    PreparedDevice prepared = Prepare(std::move(owned), kind);
    Apply(prepared);
}

PreparedDevice DeviceRowList::Prepare(std::unique_ptr<NetworkDevice> owned, DeviceKind kind) const
{
    PreparedDevice prepared = Screen(std::move(owned), kind);
    MakeRows(prepared, m_context);
    return prepared;
}

PreparedDevice DeviceRowList::Screen(std::unique_ptr<NetworkDevice> owned, DeviceKind kind) const
{
    // The tap comes before the filter, so it also hears interferers that the filter then rejects.
    if (kind == DeviceKind::Interferer && m_tap)
        m_tap(static_cast<const Interferer&>(*owned));
    PreparedDevice prepared;
    prepared.uniqueId = owned->uniqueId();
    prepared.passes = PassesFilter(*owned);
    prepared.kind = kind;
    // A rejected record stays in owned and is freed on return. Its id still travels on, since
    // Apply needs it to remove rows the device may already have.
    if (prepared.passes)
        prepared.screened = std::move(owned);
    return prepared;
}

void DeviceRowList::MakeRows(PreparedDevice& prepared, const DeviceRowContext& context)
{
    // Null for a record that failed the filter, and also once the rows were made, since the record
    // is moved out below.
    if (!prepared.screened)
        return;
    std::shared_ptr<NetworkDevice> record = std::move(prepared.screened);
    const int count = rowCountOf(*record, prepared.kind);
    prepared.rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        prepared.rows.push_back(std::make_unique<DeviceRow>());
    // The main row must be filled first, because the transmitter rows are filled from it. Three
    // transmitters give rows[0] as the main row and rows[1] and rows[2] with indexes 1 and 2.
    views::FillEntry(*prepared.rows[0], std::move(record), prepared.kind, context);
    for (int i = 1; i < count; ++i)
        views::FillTransmitterEntry(*prepared.rows[static_cast<std::size_t>(i)], *prepared.rows[0], i, context);
}

void DeviceRowList::Apply(PreparedDevice& prepared)
{
    clearPlaceholder();
    const std::uint64_t id = prepared.uniqueId;
    // A device already listed leaves as soon as one of its records fails the filter; for one not
    // listed there is nothing to do.
    if (!prepared.passes) {
        if (DeviceRow* main = Find(id))
            removeEntry(main);
        return;
    }
    const int count = static_cast<int>(prepared.rows.size());
    DeviceRow* main = Find(id);
    const int old = main ? main->rowCount : 0;
    // Rows are reused when the old and new counts are both 1 or both above 1. From 3 to 2, rows 0
    // and 1 are kept and row 2 is removed at the end; from 2 to 4, rows 0 and 1 are kept and 2 and
    // 3 added; from 1 to 2, the entry is removed and both rows are added anew.
    bool reused = main && ((count == 1) == (old == 1));
    // Groups are looked up by key, so equal keys mean the same group row; comparing the lists
    // first saves building the keys in the plain case.
    if (reused && IsTreeMode())
        reused = prepared.rows[0]->groupPath == main->groupPath
                 || GroupKey(prepared.rows[0]->groupPath) == GroupKey(main->groupPath);
    // main must not be read after this. kept is 0 in this case, so the adding loop sets main again
    // at row 0, before matchMain needs it.
    if (!reused && main)
        removeEntry(main);
    // While staging, the rows a view can still read must keep their old record; keepRow then puts
    // the prepared rows, which carry the new one, in their place.
    if (reused && !m_staged) {
        const std::shared_ptr<NetworkDevice> record = prepared.rows[0]->record;
        // Keeps the old record alive until the caller lets go of prepared, so it is not destroyed
        // in the middle of the merge.
        prepared.replaced = main->record;
        // Every row takes the new record before the old one can go.
        for (int i = 0; i < old; ++i)
            if (DeviceRow* row = Find(id, i))
                row->record = record;
    }
    // A transmitter row is its main row's texts with its own name, power and frequency.
    const auto matchMain = [&](DeviceRow& sub) {
        sub.texts[devicecolumn::kDutyCycle] = main->texts[devicecolumn::kDutyCycle];
        if (IsTreeMode())
            sub.groupPath = main->groupPath;
    };
    // Rows kept take what was prepared; new ones are the prepared ones.
    const int kept = reused ? std::min(count, old) : 0;
    for (int i = 0; i < kept; ++i) {
        const DeviceRowKey key{id, i};
        DeviceRow* row = Find(id, i);
        if (!row)
            continue;
        // While staging this returns a different object, so row and main must be taken from the
        // result.
        row = keepRow(key, row, std::move(prepared.rows[static_cast<std::size_t>(i)]));
        if (i == 0)
            main = row;
        else
            matchMain(*row);
        updateRow(row, true);
    }
    for (int i = kept; i < count; ++i) {
        DeviceRow* row = addRow(DeviceRowKey{id, i}, std::move(prepared.rows[static_cast<std::size_t>(i)]));
        if (i == 0)
            main = row;
        else
            matchMain(*row);
        // The group comes before insertRow: isRowVisible treats a row whose group is not in
        // m_groups as hidden, and the row would not be shown. matchMain runs earlier still, as the
        // group is found through groupPath.
        if (IsTreeMode())
            addToGroup(row, true);
        insertRow(row);
    }
    if (reused)
        for (int i = kept; i < old; ++i)
            if (DeviceRow* sub = Find(id, i))
                removeRow(sub);
}

DeviceRow* DeviceRowList::keepRow(const DeviceRowKey& key, DeviceRow* row, std::unique_ptr<DeviceRow> filled)
{
    if (m_staged)
        return m_staged->KeepRow(key, row, std::move(filled));
    views::TakeFill(*row, std::move(*filled));
    return row;
}

void DeviceRowList::retireGroup(DeviceRow* group)
{
    m_groups.remove(GroupKey(group->groupPath));
    // While staging the flat list still points to the group, so it is handed over rather than
    // deleted.
    if (m_staged)
        m_staged->RetireGroup(group);
    else
        delete group;
}

DeviceRow* DeviceRowList::addRow(const DeviceRowKey& key, std::unique_ptr<DeviceRow> row)
{
    // The key must be free: assigning to an occupied slot would free a row that m_shown may still
    // point to.
    auto& slot = m_rows[key];
    slot = std::move(row);
    return slot.get();
}

void DeviceRowList::removeRow(DeviceRow* row)
{
    // Copied first, because the row is taken out of its group and the flat list while it still
    // exists, and erasing the key then frees it.
    const DeviceRowKey key{row->record->uniqueId(), row->transmitterIndex};
    if (IsTreeMode())
        removeFromGroup(row, true);
    deleteRow(row);
    if (m_staged)
        m_staged->RetireRow(key);
    else
        m_rows.erase(key);
}

void DeviceRowList::removeEntry(DeviceRow* main)
{
    // Count and id are read up front, since removing the main row may free it.
    const int count = main->rowCount;
    const std::uint64_t id = main->record->uniqueId();
    removeRow(main);
    for (int i = 1; i < count; ++i)
        if (DeviceRow* sub = Find(id, i))
            removeRow(sub);
}

void DeviceRowList::Clear()
{
    if (m_listener)
        m_listener->BeginReset();
    // The pointers go before what they point to: the staged merge and m_shown are emptied, then
    // rows and groups are freed.
    dropStaged();
    m_shown.clear();
    m_rows.clear();
    qDeleteAll(m_groups);
    m_groups.clear();
    m_placeholder = false;
    if (m_listener)
        m_listener->EndReset();
}

DeviceRow* DeviceRowList::groupOf(const DeviceRow& row)
{
    QStringList path = row.groupPath;
    // A group's path ends with its own name, so dropping it leads to the parent: {"A", "B"} means
    // group "A/B/" for a device row, but "A/" for the group row itself.
    if (IsGroup(row))
        path.removeLast();
    if (path.isEmpty())
        return nullptr;
    const QString key = GroupKey(path);
    // Creates the group on first use. It is not in the flat list yet; addToGroup puts it there
    // when its first child joins.
    DeviceRow*& group = m_groups[key];
    if (!group) {
        group = new DeviceRow;
        group->groupPath = path;
        group->kind = row.kind;
    }
    return group;
}

void DeviceRowList::countDevices(DeviceRow& row, int delta)
{
    // Climbs from the nearest group to the outermost: a device at {"A", "B"} changes the counts of
    // "A/B/" and "A/". Missing levels are created on the way by groupOf.
    for (DeviceRow* group = groupOf(row); group; group = group->groupPath.size() > 1 ? groupOf(*group) : nullptr) {
        if (m_staged)
            m_staged->CountDevices(group, delta);
        else
            group->deviceCount += delta;
        updateRow(group, false);
    }
}

void DeviceRowList::addToGroup(DeviceRow* row, bool device)
{
    if (device)
        countDevices(*row, 1);
    DeviceRow* group = groupOf(*row);
    if (!group)
        return;
    // A device row shares its group's path list: the sort compares shared paths at once.
    if (device && row->groupPath == group->groupPath)
        row->groupPath = group->groupPath;
    group->children.push_back(row);
    // With other children present the group is already placed, so only its row has changed. A
    // first child makes the group join its own parent, and the recursion passes device as false
    // because countDevices has already gone through the levels.
    if (group->children.size() > 1) {
        updateRow(group, false);
        return;
    }
    if (group->groupPath.size() > 1)
        addToGroup(group, false);
    insertRow(group);
}

void DeviceRowList::removeFromGroup(DeviceRow* row, bool device)
{
    // Counted down while the levels still exist; after a group is retired, groupOf would create it
    // afresh.
    if (device)
        countDevices(*row, -1);
    DeviceRow* group = groupOf(*row);
    if (!group)
        return;
    bool empty = false;
    if (m_staged) {
        empty = m_staged->LeaveGroup(group);
    } else {
        auto& children = group->children;
        children.erase(std::remove(children.begin(), children.end(), row), children.end());
        empty = children.empty();
    }
    if (!empty) {
        updateRow(group, false);
        return;
    }
    // An emptied group leaves its parent first, which may empty that one too, then the flat list;
    // retireGroup is last because it may free the group.
    if (group->groupPath.size() > 1)
        removeFromGroup(group, false);
    deleteRow(group);
    retireGroup(group);
}

bool DeviceRowList::isRowVisible(const DeviceRow& row) const
{
    // A group row is judged by the groups above it, not by its own state, so a collapsed group's
    // own row stays visible.
    QStringList path = row.groupPath;
    if (IsGroup(row))
        path.removeLast();
    // Every group above the row must be expanded.
    while (!path.isEmpty()) {
        const DeviceRow* group = m_groups.value(GroupKey(path));
        if (!group || !group->expanded)
            return false;
        path.removeLast();
    }
    return true;
}

void DeviceRowList::insertRow(DeviceRow* row)
{
    if (m_filling) {
        m_shown.push_back(row);
        return;
    }
    // A hidden row stays in m_rows and in its group's children, from where appendChildRows brings
    // it back when the group is expanded.
    if (IsTreeMode() && !isRowVisible(*row))
        return;
    if (m_staged) {
        m_staged->InsertRow(row);
        return;
    }
    if (m_merging) {
        m_shown.push_back(row);
        m_mergeChanged = true;
        return;
    }
    // The first row that is not less than the new one: where a scan from the top would stop.
    const auto at = std::lower_bound(m_shown.begin(), m_shown.end(), row,
                                     [this](const DeviceRow* a, const DeviceRow* b) { return less(a, b); });
    const int index = static_cast<int>(at - m_shown.begin());
    if (m_listener)
        m_listener->BeginInsertRows(index, 1);
    m_shown.insert(at, row);
    if (m_listener)
        m_listener->EndInsertRows();
}

void DeviceRowList::updateRow(DeviceRow* row, bool resort)
{
    if (m_filling)
        return;
    if (m_merging) {
        m_mergeChanged = true;
        return;
    }
    const int index = IndexOf(row);
    if (index < 0)
        return;
    const std::size_t i = static_cast<std::size_t>(index);
    // The rest of the list is in order, so comparing with the two neighbours is enough. Equal
    // neighbours do not count as out of order, and the row then stays where it is.
    const bool outOfOrder = resort && ((i > 0 && less(row, m_shown[i - 1])) ||
                                       (i + 1 < m_shown.size() && less(m_shown[i + 1], row)));
    if (!outOfOrder) {
        if (m_listener)
            m_listener->RowChanged(index);
        return;
    }
    // Taken out before it is placed again, since the binary search in insertRow needs a list
    // without the misplaced row.
    deleteRow(row);
    insertRow(row);
}

void DeviceRowList::deleteRow(DeviceRow* row)
{
    if (m_staged) {
        m_staged->DeleteRow(row);
        return;
    }
    const int index = IndexOf(row);
    if (index < 0)
        return;
    // Takes the row out of the flat list without freeing it. Single removals are not announced
    // during a fill or merge; a merge notes the change for its closing reset.
    const bool tell = m_listener && !m_filling && !m_merging;
    m_mergeChanged = m_mergeChanged || m_merging;
    if (tell)
        m_listener->BeginRemoveRows(index, 1);
    m_shown.erase(m_shown.begin() + index);
    if (tell)
        m_listener->EndRemoveRows();
}

void DeviceRowList::sortRows(std::vector<DeviceRow*>& rows) const
{
    DeviceRowSorter sorter;
    sorter.Start(rows, m_order);
    sorter.Step();
}

void DeviceRowList::sortAll()
{
    if (m_listener)
        m_listener->BeginReset();
    sortRows();
    if (m_listener)
        m_listener->EndReset();
}

void DeviceRowList::appendChildRows(const DeviceRow& group, std::vector<DeviceRow*>& rows) const
{
    for (DeviceRow* child : group.children) {
        rows.push_back(child);
        // A collapsed subgroup is listed without its rows, so it keeps its state when an outer
        // group is expanded. The rows come in joining order, and the caller sorts.
        if (IsGroup(*child) && child->expanded)
            appendChildRows(*child, rows);
    }
}

bool DeviceRowList::SetGroupExpanded(int index, bool expanded)
{
    if (index < 0 || index >= Count() || !IsGroup(At(index)) || m_shown[static_cast<std::size_t>(index)]->expanded == expanded)
        return false;
    DeviceRow* group = m_shown[static_cast<std::size_t>(index)];
    group->expanded = expanded;
    if (expanded) {
        if (m_listener)
            m_listener->BeginReset();
        appendChildRows(*group, m_shown);
        sortRows();
        if (m_listener)
            m_listener->EndReset();
        return true;
    }
    const auto depth = group->groupPath.size();
    auto end = m_shown.begin() + index + 1;
    // In tree order a group's rows follow it up to the next group row of the same or a lesser
    // depth. With A at 0, its subgroup at 1, two devices at 2 and 3 and group C at 4, collapsing A
    // removes the 3 rows from 1 to 3.
    while (end != m_shown.end() && !(IsGroup(**end) && (*end)->groupPath.size() <= depth))
        ++end;
    const int removed = static_cast<int>(end - (m_shown.begin() + index + 1));
    if (removed == 0)
        return true;
    if (m_listener)
        m_listener->BeginRemoveRows(index + 1, removed);
    m_shown.erase(m_shown.begin() + index + 1, end);
    if (m_listener)
        m_listener->EndRemoveRows();
    return true;
}

void DeviceRowList::FormatStartTimes(const QByteArray& dateFormat)
{
    m_context.dateFormat = dateFormat;
    // Goes over m_rows rather than m_shown, so rows under collapsed groups are already right when
    // they are expanded.
    for (const auto& entry : m_rows)
        views::FormatStartTime(*entry.second, dateFormat);
}

bool DeviceRowList::ToggleGroup(int index)
{
    if (index < 0 || index >= Count() || !IsGroup(At(index)))
        return false;
    return SetGroupExpanded(index, !At(index).expanded);
}

bool DeviceRowList::AgeOutDevices()
{
    const int ageOut = m_settings.GetAgeOutSeconds();
    // Collected first and removed after the loop, because removeEntry erases from the map being
    // walked.
    std::vector<DeviceRow*> aged;
    std::vector<DeviceRow*> ended;
    for (const auto& [key, row] : m_rows) {
        const NetworkDevice& record = *row->record;
        if (key.transmitterIndex != 0 || record.active != 0)
            continue;
        if (std::int64_t{m_context.sessionTime} - record.lastSeen > ageOut)
            aged.push_back(row.get());
        else
            ended.push_back(row.get());
    }
    if (ended.size() > kMostEndedDevices) {
        // The longest-ended go first; equal times by id, so that the choice does not depend on
        // the map's order.
        const auto surplus = static_cast<std::ptrdiff_t>(ended.size() - kMostEndedDevices);
        // With 503 ended devices surplus is 3: the third oldest lands at index 2 with the two
        // older ones before it, so the first 3 entries go. surplus is at least 1 here, which keeps
        // the position valid.
        std::nth_element(ended.begin(), ended.begin() + surplus - 1, ended.end(),
                         [](const DeviceRow* a, const DeviceRow* b) {
                             return std::pair(a->record->lastSeen, a->record->uniqueId())
                                    < std::pair(b->record->lastSeen, b->record->uniqueId());
                         });
        aged.insert(aged.end(), ended.begin(), ended.begin() + surplus);
    }
    for (DeviceRow* main : aged)
        removeEntry(main);
    return !aged.empty();
}

bool DeviceRowList::UpdateUpTimes()
{
    // These are indexes into m_shown and hold only until the next sort, so they are used just
    // where the order stays.
    std::vector<int> changed;
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        DeviceRow* row = m_shown[i];
        if (IsGroup(*row) || row->record->active != 1)
            continue;
        const std::int64_t before = row->seconds;
        views::FormatUpTime(*row, m_context.sessionTime);
        if (row->seconds != before)
            changed.push_back(static_cast<int>(i));
    }
    if (changed.empty())
        return false;
    // The list is in order and the sort is stable: only an order by up-time can change.
    if (m_order.SortsBy(devicecolumn::kUpTime)) {
        sortAll();
    } else if (m_listener) {
        for (int index : changed)
            m_listener->RowChanged(index);
    }
    return true;
}

void DeviceRowList::ApplyNetworkCategory(std::uint64_t uniqueId, int category, const QString& categoryName)
{
    DeviceRow* main = Find(uniqueId);
    if (!main || main->kind != DeviceKind::Bss)
        return;
    // The rows share the record; a category written into it is seen by every holder.
    main->record->category = category;
    if (IsTreeMode()) {
        // The row leaves the flat list and its old group while groupPath still names that group;
        // only then does the path change. Joining the new group comes before insertRow, which
        // needs the group to find the row visible.
        deleteRow(main);
        removeFromGroup(main, true);
        main->groupPath = QStringList{categoryName};
        addToGroup(main, true);
        insertRow(main);
    } else {
        main->texts[devicecolumn::kGroup] = categoryName;
        updateRow(main, true);
    }
}
