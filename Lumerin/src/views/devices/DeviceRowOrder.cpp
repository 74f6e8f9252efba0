/*
 * Compares two rows in layers, each consulted only when the one before it ties: group path, group
 * row before device row, primary column, secondary column. The constructor turns the keys' display
 * positions into column ids once, and the comparisons work from those ids. HasNumericPrimary and
 * PrimaryNumber expose the primary key as a plain number, so that a sort can settle most pairs
 * without the full comparison.
 */
#include "devices/DeviceRowOrder.h"

#include "texts/DeviceRow.h"

#include <algorithm>

namespace {

// Needs only operator<, and yields exactly -1, 0 or 1, so a caller can negate the result to
// reverse the order.
template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The first differing frequency decides, and a list that is a prefix of the other comes first:
// {100, 300} follows {100, 200}, while {100} precedes both.
int compareChannelFrequencies(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (const int result = threeWay(a[i], b[i]))
            return result;
    return threeWay(a.size(), b.size());
}

bool isGroup(const DeviceRow& row)
{
    return row.texts[devicecolumn::kName].isEmpty();
}

// A row without a record comes before one with a record when ascending, and two without tie; the
// check also keeps the null pointers from being read.
int compareStartTimes(const DeviceRow& a, const DeviceRow& b)
{
    if (!a.record || !b.record)
        return threeWay(a.record != nullptr, b.record != nullptr);
    return threeWay(a.record->firstSeen, b.record->firstSeen);
}

}  // namespace

// columnAt is not kept: if the columns are moved afterwards, this order goes on using the ids
// found here.
DeviceRowOrder::DeviceRowOrder(bool treeMode, const DevicesSortKeys& keys, ColumnAt columnAt)
    : m_treeMode(treeMode), m_keys(keys),
      m_primaryId(columnAt(keys[DevicesSortKeys::kPrimary].position)),
      m_secondaryId(columnAt(keys[DevicesSortKeys::kSecondary].position))
{
}

int DeviceRowOrder::CompareByColumn(const DeviceRow& a, const DeviceRow& b, int columnId, bool ascending)
{
    namespace col = devicecolumn;
    int result = 0;
    switch (columnId) {
    case col::kPower: result = threeWay(a.powerKey, b.powerKey); break;
    case col::kFrequency: result = threeWay(a.frequencyKey, b.frequencyKey); break;
    case col::kChannels: result = compareChannelFrequencies(a.channelFreqs, b.channelFreqs); break;
    case col::kStartTime: result = compareStartTimes(a, b); break;
    case col::kUpTime: result = threeWay(a.seconds, b.seconds); break;
    case col::kDutyCycle: result = threeWay(a.dutyCycleKey, b.dutyCycleKey); break;
    default:
        // An id outside the table, such as -1 for a position without a column, leaves the result
        // 0, so the rows tie and the next key decides.
        if (columnId >= 0 && columnId < col::kCount)
            result = a.texts[columnId].compare(b.texts[columnId], Qt::CaseInsensitive);
        result = threeWay(result, 0);
        break;
    }
    return ascending ? result : -result;
}

int DeviceRowOrder::ComparePaths(const QStringList& a, const QStringList& b) const
{
    // Rows of one group share their path list.
    if (a.constData() == b.constData() && a.size() == b.size())
        return 0;
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int result = threeWay(a[i].compare(b[i], Qt::CaseInsensitive), 0);
        if (result == 0)
            continue;
        // The group names read downwards when the name column sorts descending.
        const bool reversed = m_primaryId == devicecolumn::kName
                                  ? !m_keys[DevicesSortKeys::kPrimary].ascending
                                  : m_secondaryId == devicecolumn::kName && !m_keys[DevicesSortKeys::kSecondary].ascending;
        return reversed ? -result : result;
    }
    // Not reversed: a parent path stays ahead of its subgroups even when names descend, so {"A"}
    // comes before {"A", "B"} either way.
    return threeWay(a.size(), b.size());
}

int DeviceRowOrder::CompareGroupPaths(const DeviceRow& a, const DeviceRow& b) const
{
    if (const int result = ComparePaths(a.groupPath, b.groupPath))
        return result;
    // A group row gives false, which is less than true, so it leads its devices whatever the sort
    // direction.
    return threeWay(!isGroup(a), !isGroup(b));
}

int DeviceRowOrder::Compare(const DeviceRow& a, const DeviceRow& b) const
{
    if (m_treeMode)
        if (const int result = CompareGroupPaths(a, b))
            return result;
    return CompareColumns(a, b);
}

int DeviceRowOrder::CompareColumns(const DeviceRow& a, const DeviceRow& b) const
{
    const DevicesSortKey& primary = m_keys[DevicesSortKeys::kPrimary];
    if (const int result = CompareByColumn(a, b, m_primaryId, primary.ascending))
        return result;
    const DevicesSortKey& secondary = m_keys[DevicesSortKeys::kSecondary];
    // The same position again would compare the same column, which has just tied.
    if (secondary.position == primary.position)
        return 0;
    return CompareByColumn(a, b, m_secondaryId, secondary.ascending);
}

// These columns must match the cases in PrimaryNumber and the keys CompareByColumn reads, or a
// sort by number would disagree with Compare.
bool DeviceRowOrder::HasNumericPrimary() const
{
    namespace col = devicecolumn;
    return m_primaryId == col::kPower || m_primaryId == col::kFrequency || m_primaryId == col::kUpTime
           || m_primaryId == col::kDutyCycle;
}

// Returns the key without the sort direction. Large integers may round to the same double, so
// equal numbers do not prove a tie and need CompareColumns.
double DeviceRowOrder::PrimaryNumber(const DeviceRow& row) const
{
    namespace col = devicecolumn;
    switch (m_primaryId) {
    case col::kPower: return row.powerKey;
    case col::kFrequency: return static_cast<double>(row.frequencyKey);
    case col::kUpTime: return static_cast<double>(row.seconds);
    case col::kDutyCycle: return row.dutyCycleKey;
    default: return 0.0;
    }
}
